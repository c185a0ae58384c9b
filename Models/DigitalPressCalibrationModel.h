// The model of one configuration of a digital press: substrate, screening,
// ink type and ink set as the front end keeps them under a CMS id, the
// assigned profile and ink limitation with their device history, the
// printing preferences, and the hand-off of charts to the press's hot
// folder with their job tickets.
#pragma once

#include "Models/PrintingPreferences.h"
#include "Models/ProfileModel.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DigitalPressModel;
class InkLimitationModel;
using InkLimitationModelPtr = boost::shared_ptr<InkLimitationModel>;

class DigitalPressCalibrationModel : public ColorObjectModel
{
public:
    // Two values the inline-measurement code supplies for a hand-off.
    struct InlineSettings
    {
        // The job id, a 32-bit session key.
        std::uint32_t first = 0;
        int second = 0;
    };

    DigitalPressCalibrationModel(DigitalPressModel* press, const std::string& pressId, int cmsId);
    ~DigitalPressCalibrationModel() override;

    boost::shared_ptr<DigitalPressModel> press() const;
    const std::string& pressId() const { return m_pressId; }
    int cmsId() const { return m_cmsId; }
    bool isCurrent() const;

    int inkSet() const;
    std::string substrate() const;
    std::string screening() const;
    std::string inkType() const;
    std::string substrateDisplayName() const;
    std::string screeningDisplayName() const;
    std::string inkTypeDisplayName() const;
    std::string inkSetName() const;
    std::string configurationText() const;
    std::pair<double, double> printDimensions(bool* lowered = nullptr) const;
    bool isMagentaOneAvailable() const;

    ProfileModelPtr profile() const;
    // Raise Exceptions::Exception when a step fails; nothing is undone.
    void setProfile(const ProfileModelPtr& profile);
    // The assigned ink limitation's name, empty when none.
    std::string inkLimitationName() const;
    void setInkLimitationName(const std::string& name);
    // The assigned set of the ink-limitations collection; empty when none is
    // assigned or the collection does not hold it.
    InkLimitationModelPtr inkLimitation() const;
    void setInkLimitation(const InkLimitationModelPtr& limitation);
    std::string profileDisplayName() const;

    int profileStatus() const;
    std::string profileStatusText() const;
    Keywords::DateTime lastHistoryDate() const;
    Keywords::DateTime lastCalibrationDate() const;
    Keywords::DateTime lastRecalibrationDate() const;
    Keywords::DateTime lastCheckDate() const;

    const PrintingPreferences& printingPreferences() const { return m_preferences; }
    int setPrintingPreferences(bool mirror, bool magentaOne, bool whiteUnderprint, int rotation);

    // Hand-off to the hot folder; false when some target was already there.
    bool copyChartToHotfolder(const std::vector<std::string>& pageFiles, const std::string& jobName, bool addTimeStamp,
                              const boost::shared_ptr<PrintingPreferences>& preferences, double chartSize,
                              const InlineSettings* inlineSettings, bool unused, bool nameAfterJob);
    bool moveChartToHotfolder(const std::vector<std::string>& pageFiles, const std::string& jobName, bool addTimeStamp,
                              const boost::shared_ptr<PrintingPreferences>& preferences,
                              const std::vector<double>& chartSizes, const InlineSettings* inlineSettings, bool unused,
                              bool nameAfterJob);
    // 0 sent, 1 a file of the target name is already there, 2 failed.
    int sendChartFile(const std::string& source, const std::string& hotFolder, const std::string& targetName, bool copy,
                      const boost::shared_ptr<PrintingPreferences>& preferences, const std::string& jobName,
                      double chartSize, const InlineSettings* inlineSettings);
    bool writeJobTicket(const std::string& baseName, const std::string& targetPath, const std::string& jobName,
                        double chartSize, const PrintingPreferences& preferences, const InlineSettings* inlineSettings,
                        const std::string& hotFolder);

    bool isDigitalPressCalibration() const override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;

private:
    enum class Assigned {
        Profile,
        InkLimitation
    };
    void assign(Assigned what, const std::string& name);
    bool handOff(const std::vector<std::string>& pageFiles, const std::string& jobName, bool addTimeStamp,
                 const boost::shared_ptr<PrintingPreferences>& preferences, const std::vector<double>& chartSizes,
                 const InlineSettings* inlineSettings, bool nameAfterJob, bool copy);

    DigitalPressModel* const m_press;
    const std::string m_pressId;
    const int m_cmsId;
    PrintingPreferences m_preferences;
    // The chart reference of the page being handed over (found from the
    // whole job's name, which a page's own job name no longer is).
    std::string m_pageReference;
};

Keywords::ObjectKey digitalPressCalibrationKey(const std::string& pressId, int cmsId);
// The substrate (or "<DEFAULT>"), a comma, and the ink set's name.
std::string configurationText(const std::string& substrate, int inkSet);
