// What the pages of the press calibration wizard share: the configuration,
// the wizard's own copy of its printing preferences, the chosen chart and
// its measure-page parameters, the profile's name, keywords and strategies,
// the inline measurement session and, while a saved calibration is
// replayed, its record. Also the page ids and the common base of the
// wizard's pages, so that a page needs nothing of the wizard itself.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class DigitalPressCalibrationModel;
class IncompleteProfileRecord;
class InlineMeasurementSessionControl;
class LockFile;
class MeasureChartWizardPagesParams;
class PrintingPreferences;

namespace Measure {
class Model;
} // namespace Measure

// The calibration wizard's page ids, as Qt knows them.
struct DPCPageIds
{
    // clang-format off
    enum PageId {
        SelectChartPage = 0,
        PrintChartPage = 1,
        FirstMeasurePage = 2,
        MeasurePageRange = 101,
        CheckMeasurementsPageId = 103,
        SelectProfileNamePageId = 104,
        CreateStrategyPageId = 105,
        SummaryPageId = 106
    };
    // clang-format on
};

class DPCWizardData
{
public:
    struct Strategy
    {
        std::string name;
        int inkSetNumber = -1;
        bool operator==(const Strategy& other) const
        {
            return name == other.name && inkSetNumber == other.inkSetNumber;
        }
    };

    // The wizard is the dialog the pages sit in; the data does not own it.
    DPCWizardData(WizardWithHistory* wizard, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                  const boost::shared_ptr<MeasureChartWizardPagesParams>& measurePagesParams);
    ~DPCWizardData();
    DPCWizardData(const DPCWizardData&) = delete;
    DPCWizardData& operator=(const DPCWizardData&) = delete;

    WizardWithHistory* wizard() const { return m_wizard; }
    void setWizard(WizardWithHistory* wizard) { m_wizard = wizard; }
    boost::shared_ptr<DigitalPressCalibrationModel> configuration() const { return m_configuration; }
    void setConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
    {
        m_configuration = configuration;
    }
    boost::shared_ptr<PrintingPreferences> printingPreferences() const { return m_printingPreferences; }
    void setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& prefs) { m_printingPreferences = prefs; }
    int inkSetNumber() const { return m_inkSetNumber; }
    void setInkSetNumber(int number) { m_inkSetNumber = number; }
    int standardInkSetNumber() const { return m_standardInkSetNumber; }
    void setStandardInkSetNumber(int number) { m_standardInkSetNumber = number; }

    boost::shared_ptr<InlineMeasurementSessionControl> inlineSession() const { return m_inlineSession; }
    // Ends the session held so far unless it is the same one or the one the
    // configuration's saved calibration waits for.
    void setInlineSession(const boost::shared_ptr<InlineMeasurementSessionControl>& session);
    boost::shared_ptr<LockFile> sessionLock() const { return m_sessionLock; }
    void setSessionLock(const boost::shared_ptr<LockFile>& lock) { m_sessionLock = lock; }

    boost::shared_ptr<MeasureChartWizardPagesParams> measurePagesParams() const { return m_measurePagesParams; }
    void setMeasurePagesParams(const boost::shared_ptr<MeasureChartWizardPagesParams>& params)
    {
        m_measurePagesParams = params;
    }
    boost::shared_ptr<Measure::Model> measureModel() const;
    std::string chartPath() const;
    int sampleCount() const;
    int pageCount() const;

    const std::string& profileName() const { return m_profileName; }
    bool profileNameChanged() const { return m_profileNameChanged; }
    void setProfileName(const std::string& name, bool changed);
    void profileKeywords(std::set<std::string>& out) const { out = m_profileKeywords; }
    const std::set<std::string>& profileKeywords() const { return m_profileKeywords; }
    void setProfileKeywords(const std::set<std::string>& keywords) { m_profileKeywords = keywords; }
    const std::string& profileDescription() const { return m_profileDescription; }
    void setProfileDescription(const std::string& text) { m_profileDescription = text; }
    bool createStrategies() const { return m_createStrategies; }
    void setCreateStrategies(bool on) { m_createStrategies = on; }
    const std::vector<Strategy>& strategies() const { return m_strategies; }
    void setStrategies(const std::vector<Strategy>& strategies) { m_strategies = strategies; }
    bool addWhiteInk() const { return m_addWhiteInk; }
    void setAddWhiteInk(bool on) { m_addWhiteInk = on; }

    bool inlineMeasurement() const { return m_inlineMeasurement; }
    void setInlineMeasurement(bool on) { m_inlineMeasurement = on; }
    double chartLength() const { return m_chartLength; }
    void setChartLength(double millimetres) { m_chartLength = millimetres; }
    boost::shared_ptr<IncompleteProfileRecord> resumedRecord() const { return m_resumedRecord; }
    void setResumedRecord(const boost::shared_ptr<IncompleteProfileRecord>& record) { m_resumedRecord = record; }
    bool largeChart() const { return m_largeChart; }
    void setLargeChart(bool on) { m_largeChart = on; }
    bool simulateInline() const { return m_simulateInline; }
    void setSimulateInline(bool on) { m_simulateInline = on; }
    const std::string& chosenChartPath() const { return m_chosenChartPath; }
    void setChosenChartPath(const std::string& path) { m_chosenChartPath = path; }

    // While a saved calibration is replayed: go on past the current page
    // only while it comes before the page that was current when saved.
    bool shouldContinueResume();
    // The configuration's saved calibration, or null.
    boost::shared_ptr<IncompleteProfileRecord> savedRecord() const;

private:
    WizardWithHistory* m_wizard = nullptr;
    boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
    boost::shared_ptr<PrintingPreferences> m_printingPreferences;
    int m_inkSetNumber = -1;
    int m_standardInkSetNumber = -1;
    boost::shared_ptr<InlineMeasurementSessionControl> m_inlineSession;
    boost::shared_ptr<LockFile> m_sessionLock;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_measurePagesParams;
    std::string m_profileName;
    std::set<std::string> m_profileKeywords;
    std::string m_profileDescription;
    bool m_createStrategies = true;
    bool m_profileNameChanged = false;
    bool m_inlineMeasurement = false;
    double m_chartLength = -1.0;
    std::vector<Strategy> m_strategies;
    boost::shared_ptr<IncompleteProfileRecord> m_resumedRecord;
    bool m_largeChart = false;
    bool m_simulateInline = false;
    std::string m_chosenChartPath;
    bool m_addWhiteInk = false;
};

using DPCWizardDataPtr = boost::shared_ptr<DPCWizardData>;

// Ends a session of the wizard; a failure is logged, never thrown.
void finishInlineSession(const boost::shared_ptr<InlineMeasurementSessionControl>& session);

// The base of the calibration wizard's pages: the shared data, and the
// replay rule of the data as the page's resume decision.
class DPCWizardPage : public WizardWithHistoryPage
{
public:
    explicit DPCWizardPage(const DPCWizardDataPtr& data);
    ~DPCWizardPage() override;

    bool autoAdvanceOnResume() override;

protected:
    DPCWizardDataPtr m_data;
};
