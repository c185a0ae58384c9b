// The data of one run of the refine-spot-colours wizard: the shared
// refinement model plus the press configuration printed to, the refining
// cycle and its method, the spot colours of the cycle, the indices the
// variation pages work with, the task being resumed, the measurements of
// each automatic iteration and the inline measurement session.
#pragma once

#include "WizardParts/InksRefinementWizardModel.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <atomic>
#include <map>
#include <string>
#include <vector>

class DigitalPressCalibrationModel;
class LockFile;
class PressInlineMeasurementSession;
class RefineSpotColorsRecord;
class TCgats;

enum RefiningMethod {
    Visual = 0,
    MeasureSample = 1,
    Automatic = 2,
    Manual = 3
};

enum RSCStartFlag {
    SpotColorsGiven = 1,
    StrategyGiven = 2,
    Resumed = 4
};

// How the values a spot colour was last given were checked: not since they
// changed (typed by hand, or refined from a measured sample), measured on
// or off target in a test chart iteration, or chosen on the printed
// variations.
enum SpotColorCheck {
    NotChecked = 0,
    MeasuredOnTarget = 1,
    MeasuredOffTarget = 2,
    ChosenOnPrint = 3
};

class RSCRefineSpotColorsModel : public InksRefinementWizardModel
{
public:
    using CgatsList = std::vector<boost::shared_ptr<TCgats>>;
    using SessionPtr = boost::shared_ptr<PressInlineMeasurementSession>;

    RSCRefineSpotColorsModel();
    // Leaves a held session open: only the wizard's end closes it.
    ~RSCRefineSpotColorsModel() override;

    // A new test chart file (its path; empty when there is none any more).
    boost::signals2::signal<void(const std::string&)> chartFileChanged;

    // Asked afresh from the configuration each time.
    boost::shared_ptr<PrintDeviceInfo> printDeviceInfo() override;

    boost::shared_ptr<DigitalPressCalibrationModel> pressConfiguration() const { return m_pressConfiguration; }
    void setPressConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
    {
        m_pressConfiguration = configuration;
    }
    // The press of the configuration as the simulated press of the print
    // world: the paths that print on it without a job ticket (the sample
    // the user prints, the swatch of a manual cycle) print as the front end
    // knows it, as a job ticket does. False when the front end does not know
    // the configuration.
    bool pressJoinsPrintWorld() const;
    int cycle() const { return m_cycle; }
    void setCycle(int cycle) { m_cycle = cycle; }
    RefiningMethod refiningMethod() const { return m_refiningMethod; }
    void setRefiningMethod(RefiningMethod method) { m_refiningMethod = method; }
    InkList& cycleSpotColors() { return m_cycleSpotColors; }
    void setCycleSpotColors(const InkList& inks) { m_cycleSpotColors = inks; }
    int currentSpotColorIndex() const { return m_currentSpotColorIndex; }
    void setCurrentSpotColorIndex(int index) { m_currentSpotColorIndex = index; }
    // Empty while the index is outside the cycle's list.
    InkPtr currentSpotColor() const;
    int combinedPreviewPageIndex() const { return m_combinedPreviewPageIndex; }
    void setCombinedPreviewPageIndex(int index) { m_combinedPreviewPageIndex = index; }
    // Whether the variations chart of this cycle went to the press (or the
    // task resumed recorded that it had): only then is a variation chosen
    // from it. Set by the print's worker thread.
    bool variationsPrinted() const { return m_variationsPrintedCycle.load() == m_cycle; }
    void setVariationsPrinted(bool printed) { m_variationsPrintedCycle = printed ? m_cycle : -1; }
    int startFlags() const { return m_startFlags; }
    void setStartFlags(int flags) { m_startFlags = flags; }
    bool printTargetOption() const { return m_printTargetOption; }
    void setPrintTargetOption(bool option) { m_printTargetOption = option; }
    boost::shared_ptr<RefineSpotColorsRecord> resumeRecord() const { return m_resumeRecord; }
    // Marks the run as resumed, also for an empty record.
    void setResumeRecord(const boost::shared_ptr<RefineSpotColorsRecord>& record);
    // Empty for an iteration without measurements.
    CgatsList iterationMeasurements(int iteration) const;
    // An empty list forgets the iteration.
    void setIterationMeasurements(int iteration, const CgatsList& measurements);
    // The print world's identity of each iteration's chart ("" where none
    // was made): a resumed task measures the sheet printed from it.
    const std::vector<std::string>& iterationChartIds() const { return m_iterationChartIds; }
    void setIterationChartId(int iteration, const std::string& id)
    {
        if (iteration < 0)
            return;
        if (m_iterationChartIds.size() <= std::size_t(iteration))
            m_iterationChartIds.resize(std::size_t(iteration) + 1);
        m_iterationChartIds[std::size_t(iteration)] = id;
    }
    bool useInlineSpectro() const { return m_useInlineSpectro; }
    void setUseInlineSpectro(bool use) { m_useInlineSpectro = use; }
    bool useDummyMeasurementsForInline() const { return m_useDummyMeasurementsForInline; }
    void setUseDummyMeasurementsForInline(bool use) { m_useDummyMeasurementsForInline = use; }
    SessionPtr inlineSession() const { return m_inlineSession; }
    // Closes the session held before unless it is the same one, or the
    // configuration's saved automatic task still waits on it.
    void setInlineSession(const SessionPtr& session);
    boost::shared_ptr<LockFile> inlineSessionLock() const { return m_inlineSessionLock; }
    void setInlineSessionLock(const boost::shared_ptr<LockFile>& lock) { m_inlineSessionLock = lock; }

    // Writes the current values of every selected ink that has a conversion
    // option into the strategy's exceptions, then saves the strategy; a
    // failed save throws. Gives the inks whose exception could not be set.
    InkList applyRefinedConversions();
    // The new values of the inks become their current ones, under option;
    // they are not checked yet.
    void commitNewValues(const InkList& inks, int option);
    void setSpotColorCheck(const InkPtr& ink, SpotColorCheck check) { m_checks[ink] = check; }
    // NotChecked for an ink no cycle changed or checked.
    SpotColorCheck spotColorCheck(const InkPtr& ink) const;

private:
    boost::shared_ptr<DigitalPressCalibrationModel> m_pressConfiguration;
    int m_cycle = 0;
    RefiningMethod m_refiningMethod = Manual;
    InkList m_cycleSpotColors;
    int m_currentSpotColorIndex = 0;
    int m_combinedPreviewPageIndex = -1;
    std::atomic<int> m_variationsPrintedCycle{-1};
    int m_startFlags = 0;
    bool m_printTargetOption = true;
    boost::shared_ptr<RefineSpotColorsRecord> m_resumeRecord;
    std::map<int, CgatsList> m_iterationMeasurements;
    std::vector<std::string> m_iterationChartIds;
    bool m_useInlineSpectro = false;
    bool m_useDummyMeasurementsForInline = false;
    SessionPtr m_inlineSession;
    boost::shared_ptr<LockFile> m_inlineSessionLock;
    std::map<InkPtr, SpotColorCheck> m_checks;
};

using RSCRefineSpotColorsModelPtr = boost::shared_ptr<RSCRefineSpotColorsModel>;
