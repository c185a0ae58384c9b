// One recalibration session of a proofer: the check and recalibration
// charts, the measurements fed back cycle by cycle, the statistics and
// highlights read from them, the relinearization outcome with its advice,
// and the final save or revert of the refinement.
#pragma once

#include "Proofers/CRWizardData.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

struct TRecalibration;

class ProoferRecalibrationSession : public RecalibrationResults
{
public:
    enum Mode {
        WizardSession = 0,
        InlineSession = 1,
        LinearizationSession = 2
    };

    static boost::shared_ptr<ProoferRecalibrationSession>
    createForWizard(const boost::shared_ptr<ProoferModel>& proofer, const CheckAndRecalibrateTolerances& t,
                    int patchesPerPage, bool startsWithCheck);
    static boost::shared_ptr<ProoferRecalibrationSession>
    createForLinearization(const boost::shared_ptr<ProoferModel>& proofer, const CheckAndRecalibrateTolerances& t,
                           const std::vector<double>& inkValues, int patchesPerPage);
    static boost::shared_ptr<ProoferRecalibrationSession>
    createForInline(const boost::shared_ptr<ProoferModel>& proofer, const CheckAndRecalibrateTolerances& t,
                    bool passRefinementDatabase, bool startsWithCheck);
    static boost::shared_ptr<ProoferRecalibrationSession>
    createWithProfile(int mode, const boost::shared_ptr<ProoferModel>& proofer,
                      const boost::shared_ptr<ProfileModel>& profile, const CheckAndRecalibrateTolerances& t,
                      int patchesPerPage);

    ~ProoferRecalibrationSession() override;
    ProoferRecalibrationSession(const ProoferRecalibrationSession&) = delete;
    ProoferRecalibrationSession& operator=(const ProoferRecalibrationSession&) = delete;

    int mode() const { return m_mode; }
    TRecalibration* session() const { return m_session; }
    int processedCount() const { return m_processedCount; }
    void cancel();

    CheckAndRecalibrateTolerances tolerances() const override { return m_tolerances; }
    bool setTolerances(const CheckAndRecalibrateTolerances& tolerances) override;

    // Throws std::runtime_error when the library fails.
    const TCgats* generateChart(Progress* progress);
    boost::shared_ptr<TCgats> generateReferenceChart();
    void processMeasurements(const TCgats* measurements, Progress* progress);
    // The cycle reports of this session that could not be written, each
    // "<file>: <reason>", in cycle order; empty when every one was.
    const std::vector<std::string>& reportProblems() const { return m_reportProblems; }

    boost::shared_ptr<ProoferRecalibrationStatistics> statistics(int cycle, bool refresh);
    int highlights(bool inSamples, std::set<unsigned>& aboveAverage, std::set<unsigned>& worst,
                   std::set<unsigned>& substrate, std::set<unsigned>& primaries, std::set<unsigned>& greys,
                   std::set<unsigned>& maximum, int cycle);
    void channels(int cycle, std::vector<double>* maxima, std::vector<double>* averages);

    const TCgats* createRelinearizationChart(int steps);
    // 0 the measurements could not be used, 1 all on target, 2 some not,
    // 3 density, 4 hue, 5 substrate.
    int relinearizationVerdict() const;
    bool isSubstrateOnTarget() const;
    bool shouldContinue() const;
    std::string recommendation(bool continuationAdvice) const;

    // RecalibrationResults
    boost::shared_ptr<ProoferModel> prooferModel() const override { return m_proofer; }
    boost::shared_ptr<ProfileModel> outputProfile() const override { return m_profile; }
    int inkSetNumber() const override;
    int cycleCount() const override { return m_processedCount; }
    const ProoferRecalibrationStatistics* cycleStatistics(int cycle, bool refresh) override;
    void channelStatistics(int cycle, std::vector<double>* maxima, std::vector<double>* averages) override;
    TProcRefinement* procRefinement() const override;
    const TCgats* relinearizationChart() const override;
    bool setRelinearizationCurves(const TCgats* measurements, const std::vector<double>& gamutReduction,
                                  bool apply) override;
    std::vector<std::vector<double>> relinearizationMeasuredCurves() const override { return m_measuredCurves; }
    std::vector<std::vector<double>> relinearizationCurves() const override { return m_curves; }
    std::vector<std::vector<double>> oldRelinearizationCurves() const override { return m_oldCurves; }
    std::vector<int> relinearizationChannelStates() const override;
    int substrateLinearizationState() const override { return isSubstrateOnTarget() ? 1 : 0; }
    std::string recommendationText(bool continuationAdvice) const override
    {
        return recommendation(continuationAdvice);
    }
    void finalize(const std::string& name, Progress* progress, bool revert, bool flag) override;

private:
    struct Callbacks;

    ProoferRecalibrationSession(int mode, const boost::shared_ptr<ProoferModel>& proofer,
                                const CheckAndRecalibrateTolerances& t, int patchesPerPage,
                                const std::vector<double>& inkValues, bool passRefinementDatabase,
                                const boost::shared_ptr<ProfileModel>& profile, bool startsWithCheck);
    void setSession(TRecalibration* session);
    int thresholds() const;

    int m_mode;
    boost::shared_ptr<ProoferModel> m_proofer;
    boost::shared_ptr<ProfileModel> m_profile;
    CheckAndRecalibrateTolerances m_tolerances;
    boost::shared_ptr<ProoferRecalibrationStatistics> m_statisticsCache;
    int m_processedCount = 0;
    TRecalibration* m_session = nullptr;
    Progress* m_progress = nullptr;
    bool m_cancelled = false;
    const TCgats* m_chart = nullptr;
    // The reference and the measured Lab of every processed cycle, for the
    // sample histories.
    boost::shared_ptr<TCgats> m_reference;
    std::vector<std::vector<std::vector<double>>> m_measured;
    std::vector<std::vector<double>> m_measuredCurves, m_curves, m_oldCurves;
    std::vector<std::string> m_reportProblems;
};

// The verdict of mapped channel states (0 error, 1 on target, 2 corrected,
// 3 density, 4 hue), the substrate left aside: 0 when any is an error, else
// 3 over 4 over 2 over 1.
int crRelinearizationVerdict(const std::vector<int>& states);
// A problem of reportProblems as the end of a run tells it: "the report
// <file> could not be written: <reason>".
std::string unwrittenReportSentence(const std::string& problem);
// The translated advice of a verdict.
std::string crRecommendation(int verdict, bool continuationAdvice);
