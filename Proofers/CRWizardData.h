// What the check-and-recalibrate result views read of a run: the cycle
// statistics, sample histories and relinearization outcome of the
// recalibration session (RecalibrationResults), and the data the wizard
// shares with its pages (CRWizardData). The session and the wizard fill
// them; the views change nothing but the relinearization they recompute.
#pragma once

#include "Widgets/ProoferRecalibration.h"

#include "Imported/HueCoreShared/ProcessRefinementHistory.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class ProfileModel;
class ProoferModel;
class ProoferPreferencesModel;
class MeasureChartWizardPagesParams;
class Progress;
class TCgats;
class WizardWithHistory;
namespace Measure {
class Model;
}

// The statistics of one cycle; the five metrics in the order of the
// tolerances: average, maximum, substrate, primaries (a hue difference), grey.
struct ProoferRecalibrationStatistics
{
    static constexpr int MetricCount = 5;

    int cycle = 0;
    bool allOnTarget = false;
    int patchCount = 0;
    double values[MetricCount] = {0, 0, 0, 0, 0};
    bool onTarget[MetricCount] = {false, false, false, false, false};
};

struct CycleStatistics;

// A cycle's statistics as the proofer's device history records them.
CycleStatistics historyStatistics(const ProoferRecalibrationStatistics& statistics, int formula);

// The use switches of the tolerance block by metric, in the same order.
bool toleranceSwitch(const CAndRTolerances& tolerances, int metric);
// The limit of a metric in the tolerance block, in the same order.
double toleranceLimit(const CAndRTolerances& tolerances, int metric);
// The used thresholds a cycle missed, for the run's end: "average ΔE 1.52
// over its limit 1.00, grey ΔE 2.31 over its limit 2.00"; empty when it
// missed none.
std::string missedTolerances(const ProoferRecalibrationStatistics& statistics, const CAndRTolerances& tolerances);
class RecalibrationResults;
// Why a wizard run that was finished is a failed recalibration, for the end
// of a settings-file run: its last recalibration cycle missed a used
// threshold. Empty when that cycle was within them, or without a
// recalibration cycle (a check finished without one).
std::string outOfToleranceOutcome(RecalibrationResults& session);

// One chart patch through the process refinement, as the colour library
// keeps it: device values (1.0 is no ink), the aim, one step per cycle.
using RecalibrationSampleHistory = TCMS::TProcRefinementPairHistory;

// One entry of the refinement's history, as the wizard keeps it cycle by
// cycle: the patch as ink fractions (1.0 is 100 %), the device values a
// revert went back to, the entry's latest step of every recorded cycle and
// its state.
struct CRChannelHistory
{
    std::vector<double> curve;
    std::vector<double> secondCurve;
    std::vector<TCMS::TProcRefinementPairHistory::Step> records;
    int value = 0;
};

// The recalibration session as the result views see it. Curves are lists
// of output percentages, one list per ink in ink order.
class RecalibrationResults : public ProoferRecalibration
{
public:
    ~RecalibrationResults() override;

    virtual boost::shared_ptr<ProoferModel> prooferModel() const = 0;
    // The profile the session recalibrates (the proofer's output profile
    // unless the session was made with another one); may be null.
    virtual boost::shared_ptr<ProfileModel> outputProfile() const = 0;
    // The ink set of the proofer's output device; -1 when unknown.
    virtual int inkSetNumber() const = 0;
    virtual int cycleCount() const = 0;
    // Null outside the cycles run; valid until the next refresh.
    virtual const ProoferRecalibrationStatistics* cycleStatistics(int cycle, bool refresh) = 0;
    // A negative cycle is the last one.
    virtual void channelStatistics(int cycle, std::vector<double>* maxima, std::vector<double>* averages) = 0;
    // The process refinement the session learns in; null without one.
    virtual TProcRefinement* procRefinement() const;
    // The refinement's history of the chart patches; empty without a
    // refinement.
    virtual std::vector<RecalibrationSampleHistory> sampleHistories();

    virtual const TCgats* relinearizationChart() const = 0;
    virtual bool setRelinearizationCurves(const TCgats* measurements, const std::vector<double>& gamutReduction,
                                          bool apply) = 0;
    virtual std::vector<std::vector<double>> relinearizationMeasuredCurves() const = 0;
    virtual std::vector<std::vector<double>> relinearizationCurves() const = 0;
    virtual std::vector<std::vector<double>> oldRelinearizationCurves() const = 0;
    // Per ink: 0 error, 1 on target, 2 corrected, 3 density error, 4 hue shift.
    virtual std::vector<int> relinearizationChannelStates() const = 0;
    // 1 on target, 0 error.
    virtual int substrateLinearizationState() const = 0;
    // Translated, UTF-8.
    virtual std::string recommendationText(bool continuationAdvice) const = 0;
    // Saves (or reverts) under the name; throws std::runtime_error on failure.
    virtual void finalize(const std::string& name, Progress* progress, bool revert, bool flag) = 0;
};

// One sample of the last processed check chart: device values as fractions
// of full ink (1.0 is 100 %), the target Lab, one Lab per measurement
// (oldest first) and the state (0 on target, 1 can be improved, 2 cannot
// be improved, 3 unknown).
struct CRSampleRecord
{
    std::vector<double> channels;
    std::vector<double> reference;
    std::vector<std::vector<double>> measured;
    int state = 3;
};

// The stages whose page ids the run keeps (pageId).
enum CRPageKind {
    RelinearizationPrint = 0,
    RelinearizationFirstMeasure = 1,
    RelinearizationResult = 2,
    CycleFirstMeasure = 3,
    CycleMeasureEnd = 4,
    CyclePrint = 5,
    CycleResult = 6,
    Summary = 7
};

// The data the check-and-recalibrate wizard shares with its pages and views.
class CRWizardData
{
public:
    // How the wizard was started: from the proofers explorer, from the
    // launcher, or to create a linearization.
    enum Mode {
        ExplorerMode = 0,
        LauncherMode = 1,
        CreateLinearizationMode = 2
    };

    CRWizardData(WizardWithHistory* wizard, int mode);
    ~CRWizardData();
    CRWizardData(const CRWizardData&) = delete;
    CRWizardData& operator=(const CRWizardData&) = delete;

    WizardWithHistory* wizard() const { return m_wizard; }
    int mode() const { return m_mode; }
    // The page ids of the wizard's stages (stage 7 the summary); -1 for a
    // stage without one.
    void setPageIds(const std::vector<int>& ids) { m_pageIds = ids; }
    int pageId(int stage) const;

    boost::shared_ptr<ProoferModel> proofer() const { return m_proofer; }
    void setProofer(const boost::shared_ptr<ProoferModel>& proofer) { m_proofer = proofer; }
    boost::shared_ptr<RecalibrationResults> recalibration() const { return m_recalibration; }
    void setRecalibration(const boost::shared_ptr<RecalibrationResults>& r) { m_recalibration = r; }
    const std::vector<CRSampleRecord>& samples() const { return m_samples; }
    void setSamples(const std::vector<CRSampleRecord>& samples) { m_samples = samples; }
    // One reduction percentage per ink.
    const std::vector<double>& gamutReduction() const { return m_gamutReduction; }
    void setGamutReduction(const std::vector<double>& values) { m_gamutReduction = values; }
    // The measured check chart (true) or relinearization chart (false).
    boost::shared_ptr<Measure::Model> chartModel(bool checkChart) const;
    void setChartModel(bool checkChart, const boost::shared_ptr<Measure::Model>& model);

    // The measure pages' parameters of the current cycle and of the
    // relinearization stage (null when the stage is not set up).
    boost::shared_ptr<MeasureChartWizardPagesParams> cycleMeasureParams() const { return m_cycleMeasureParams; }
    void setCycleMeasureParams(const boost::shared_ptr<MeasureChartWizardPagesParams>& p) { m_cycleMeasureParams = p; }
    boost::shared_ptr<MeasureChartWizardPagesParams> relinearizationMeasureParams() const
    {
        return m_relinearizationMeasureParams;
    }
    void setRelinearizationMeasureParams(const boost::shared_ptr<MeasureChartWizardPagesParams>& p)
    {
        m_relinearizationMeasureParams = p;
    }

    // The measurement model the stage's measure pages were loaded with;
    // empty until a chart was loaded.
    boost::shared_ptr<Measure::Model> measureModel(bool isCycle) const;

    // A print page wrote the chart of a stage (the cycles, or the
    // relinearization when isCycle is false); the wizard builds the
    // stage's measure pages from it. One receiver, the wizard.
    using ChartReadyFunction = std::function<void(const std::string& chartPath, bool isCycle)>;
    void connectChartReady(ChartReadyFunction slot) { m_chartReady = std::move(slot); }
    void chartReady(const std::string& chartPath, bool isCycle) const
    {
        if (m_chartReady)
            m_chartReady(chartPath, isCycle);
    }

    // A result page asks for the pages of the next cycle; false when no
    // further cycle fits or no wizard answers. One receiver, the wizard.
    using AddCycleFunction = std::function<bool()>;
    void connectAddCycle(AddCycleFunction slot) { m_addCycle = std::move(slot); }
    bool canAddCycle() const { return bool(m_addCycle); }
    bool addCycle() const { return m_addCycle && m_addCycle(); }

    // The print options of the run's charts.
    boost::shared_ptr<ProoferPreferencesModel> preferences() const { return m_preferences; }
    void setPreferences(const boost::shared_ptr<ProoferPreferencesModel>& p) { m_preferences = p; }

    // The statistics of every recorded cycle, in cycle order, and the index
    // of the last one (-1 before any).
    std::vector<ProoferRecalibrationStatistics> cycleStatistics;
    // The chart the last print page made (the session's); null before.
    const TCgats* chart = nullptr;
    // One per entry of the refinement's history, filled as cycles are
    // recorded.
    std::vector<CRChannelHistory> channelHistory;
    int currentCycle = -1;
    // One target value per ink for a linearization-only run; else empty.
    std::vector<double> relinearizationInkValues;
    // The tolerances the run's sessions are made with: the general
    // preferences' when the wizard is made (a settings-file run has put the
    // file's there first).
    CAndRTolerances tolerances;
    // Records the session's statistics of the next cycle.
    void recordCycle();
    // Reads a recorded cycle's statistics again (a negative index is the
    // current cycle); an index not recorded does nothing.
    void refreshCycleStatistics(int index);

private:
    WizardWithHistory* m_wizard;
    int m_mode;
    std::vector<int> m_pageIds;
    boost::shared_ptr<ProoferModel> m_proofer;
    boost::shared_ptr<RecalibrationResults> m_recalibration;
    std::vector<CRSampleRecord> m_samples;
    std::vector<double> m_gamutReduction;
    boost::shared_ptr<Measure::Model> m_checkChart;
    boost::shared_ptr<Measure::Model> m_relinearizationChart;
    boost::shared_ptr<ProoferPreferencesModel> m_preferences;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_cycleMeasureParams;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_relinearizationMeasureParams;
    ChartReadyFunction m_chartReady;
    AddCycleFunction m_addCycle;
};
