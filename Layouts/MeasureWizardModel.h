// What the measure wizard, its pages and the caller share: the layout or
// ink set, the chosen inks, the measurements and where they were saved.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class ColorObjectModel;
class InkModel;
class LayoutModel;
class MeasureChartWizardPagesParams;
class ProfileModel;
class TCgats;

namespace Measure {
class Model;
}

class MeasureWizardModel
{
public:
    MeasureWizardModel(int inkSet, int mode);
    MeasureWizardModel(const boost::shared_ptr<ColorObjectModel>& layout, int mode);
    virtual ~MeasureWizardModel();

    int mode() const { return m_mode; }
    boost::shared_ptr<ColorObjectModel> layoutModel() const { return m_layout; }
    // The chart the layout page starts on.
    void setLayoutModel(const boost::shared_ptr<ColorObjectModel>& layout) { m_layout = layout; }
    int inkSet() const { return m_inkSet; }
    void setOfferSections(bool offer) { m_offerSections = offer; }
    bool offersSections() const { return m_offerSections; }
    // Without ink models, those of the ink-set inks are looked up.
    void setInks(const std::vector<TCMS::InkSetInk>& inkSetInks, const std::vector<boost::shared_ptr<InkModel>>& inks);
    bool inksChosen() const { return m_inksChosen; }
    const std::vector<TCMS::InkSetInk>& inkSetInks() const { return m_inkSetInks; }
    const std::vector<boost::shared_ptr<InkModel>>& inks() const { return m_inks; }
    void setMeasureParams(const boost::shared_ptr<MeasureChartWizardPagesParams>& params) { m_params = params; }
    boost::shared_ptr<MeasureChartWizardPagesParams> measureParams() const { return m_params; }
    void setMeasurements(const boost::shared_ptr<TCgats>& measurements) { m_measurements = measurements; }
    boost::shared_ptr<TCgats> measurements() const { return m_measurements; }
    void setMeasurementName(const std::string& name) { m_measurementName = name; }
    const std::string& measurementName() const { return m_measurementName; }
    // The folder of the file into which the summary page saved the
    // measurements; empty while they were not saved.
    void setSavedFolder(const std::string& folder) { m_savedFolder = folder; }
    const std::string& savedFolder() const { return m_savedFolder; }
    void setDefaultMeasurementName(const std::string& name) { m_defaultMeasurementName = name; }
    std::string defaultMeasurementName() const;
    void setNameSuffix(const std::string& suffix) { m_nameSuffix = suffix; }
    const std::string& nameSuffix() const { return m_nameSuffix; }
    void setUsedNames(const std::set<std::string>& names) { m_usedNames = names; }
    const std::set<std::string>& usedNames() const { return m_usedNames; }
    std::string windowTitleName() const;
    // The layout name of the loaded chart; empty before one is loaded.
    std::string loadedChartName() const;

    // The layouts of the model's ink set for the resolution (-1: any), the
    // instrument (exactly) and the protection, in the library's order.
    virtual std::vector<boost::shared_ptr<LayoutModel>> findLayouts(int resolution, const std::string& instrument,
                                                                    bool writeProtected);
    // A profile made from the chosen inks; null without chosen inks.
    virtual boost::shared_ptr<ProfileModel> createTemporaryProfile();
    // What the simulated instrument reads on the chart's patches (the sheet
    // of it printed last in the print world, blank paper when none), for a
    // chart of the profile's channels; null without chosen inks.
    virtual boost::shared_ptr<TCgats> createDummyMeasurements(const boost::shared_ptr<ProfileModel>& profile,
                                                              const boost::shared_ptr<Measure::Model>& chart);

private:
    int m_mode;
    boost::shared_ptr<ColorObjectModel> m_layout;
    int m_inkSet;
    bool m_inksChosen = false;
    std::vector<TCMS::InkSetInk> m_inkSetInks;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_params;
    boost::shared_ptr<TCgats> m_measurements;
    std::string m_measurementName;
    std::string m_savedFolder;
    std::string m_defaultMeasurementName;
    std::string m_nameSuffix;
    std::set<std::string> m_usedNames;
    bool m_offerSections = false;
};

// The measured chart with its layout and the instrument's measurement
// condition; null when the chart model gives no CGATS.
boost::shared_ptr<TCgats> exportMeasuredChart(const boost::shared_ptr<Measure::Model>& chart);
