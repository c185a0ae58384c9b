// The recalibration session over the desktop recalibration library.
#include "Proofers/ProoferRecalibrationSession.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSession.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

// The library calls back with the session object as context.
struct ProoferRecalibrationSession::Callbacks
{
    static void progress(void* context, int percent)
    {
        auto* self = static_cast<ProoferRecalibrationSession*>(context);
        if (!self || !self->m_progress)
            return;
        self->m_progress->setValue(percent);
        if (self->m_progress->isCancelled() && !self->m_cancelled) {
            TRECAL_Cancel(self->m_session);
            self->m_cancelled = true;
        }
    }
    static void status(void* context, const char* text)
    {
        auto* self = static_cast<ProoferRecalibrationSession*>(context);
        if (!self || !self->m_progress || !text)
            return;
        self->m_progress->setText(localizeKey(text));
    }
};

ProoferRecalibrationSession::ProoferRecalibrationSession(int mode, const boost::shared_ptr<ProoferModel>& proofer,
                                                         const CheckAndRecalibrateTolerances& t, int patchesPerPage,
                                                         const std::vector<double>& inkValues,
                                                         bool passRefinementDatabase,
                                                         const boost::shared_ptr<ProfileModel>& profile,
                                                         bool startsWithCheck)
    : m_mode(mode), m_proofer(proofer), m_tolerances(t)
{
    m_profile = profile ? profile : (proofer ? proofer->outputProfile() : nullptr);
    if (mode != LinearizationSession && !m_profile)
        throw std::runtime_error("Cannot recalibrate proofer without profile");
    if (mode == InlineSession)
        patchesPerPage = 0;
    const int instrument = proofer ? proofer->inlineDeviceIdentification() : -1;
    const std::string name = proofer ? proofer->prooferName() : std::string();
    TRecalibration* session = nullptr;
    if (mode == LinearizationSession) {
        session =
            TRECAL_CreateLinearizationSession(colorLibrary(), name.c_str(), proofer ? proofer->inkSetNumber() : -1,
                                              inkValues, patchesPerPage, false, instrument);
    } else {
        const std::string path = passRefinementDatabase && proofer ? proofer->refinementName() : std::string();
        session = TRECAL_CreateSession(colorLibrary(), name.c_str(), m_profile->profileName().c_str(), path.c_str(),
                                       patchesPerPage, mode == InlineSession, instrument, startsWithCheck);
    }
    setSession(session);
}

void ProoferRecalibrationSession::setSession(TRecalibration* session)
{
    if (!session)
        throw std::runtime_error("Could not create recalibration object");
    m_session = session;
    TRECAL_SetProgressCallback(m_session, this, &Callbacks::progress);
    TRECAL_SetStatusCallback(m_session, this, &Callbacks::status);
    if (thresholds() != 0) {
        TRECAL_KillSession(m_session);
        m_session = nullptr;
        throw std::runtime_error("Could not set recalibration thresholds");
    }
}

int ProoferRecalibrationSession::thresholds() const
{
    const auto& t = m_tolerances;
    return TRECAL_SetThresholds(m_session, t.differenceFunction, t.useAverageDE, t.useMaximumDE, t.useSubstrateDE,
                                t.usePrimariesDE, t.useGreyDE, t.averageDE, t.maximumDE, t.substrateDE, t.primariesDE,
                                t.greyDE, t.relinearizationDeltaH, t.relinearizationDeltaE);
}

ProoferRecalibrationSession::~ProoferRecalibrationSession()
{
    if (m_session) {
        TRECAL_SetProgressCallback(m_session, nullptr, nullptr);
        TRECAL_SetStatusCallback(m_session, nullptr, nullptr);
        TRECAL_KillSession(m_session);
    }
    m_statisticsCache.reset();
    m_proofer.reset();
}

boost::shared_ptr<ProoferRecalibrationSession>
ProoferRecalibrationSession::createForWizard(const boost::shared_ptr<ProoferModel>& proofer,
                                             const CheckAndRecalibrateTolerances& t, int patchesPerPage,
                                             bool startsWithCheck)
{
    return boost::shared_ptr<ProoferRecalibrationSession>(
        new ProoferRecalibrationSession(WizardSession, proofer, t, patchesPerPage, {}, true, nullptr, startsWithCheck));
}

boost::shared_ptr<ProoferRecalibrationSession>
ProoferRecalibrationSession::createForLinearization(const boost::shared_ptr<ProoferModel>& proofer,
                                                    const CheckAndRecalibrateTolerances& t,
                                                    const std::vector<double>& inkValues, int patchesPerPage)
{
    return boost::shared_ptr<ProoferRecalibrationSession>(new ProoferRecalibrationSession(
        LinearizationSession, proofer, t, patchesPerPage, inkValues, false, nullptr, false));
}

boost::shared_ptr<ProoferRecalibrationSession>
ProoferRecalibrationSession::createForInline(const boost::shared_ptr<ProoferModel>& proofer,
                                             const CheckAndRecalibrateTolerances& t, bool passRefinementDatabase,
                                             bool startsWithCheck)
{
    return boost::shared_ptr<ProoferRecalibrationSession>(new ProoferRecalibrationSession(
        InlineSession, proofer, t, 0, {}, passRefinementDatabase, nullptr, startsWithCheck));
}

boost::shared_ptr<ProoferRecalibrationSession>
ProoferRecalibrationSession::createWithProfile(int mode, const boost::shared_ptr<ProoferModel>& proofer,
                                               const boost::shared_ptr<ProfileModel>& profile,
                                               const CheckAndRecalibrateTolerances& t, int patchesPerPage)
{
    return boost::shared_ptr<ProoferRecalibrationSession>(
        new ProoferRecalibrationSession(mode, proofer, t, patchesPerPage, {}, false, profile, false));
}

bool ProoferRecalibrationSession::setTolerances(const CheckAndRecalibrateTolerances& tolerances)
{
    m_tolerances = tolerances;
    m_statisticsCache.reset();
    return thresholds() == 0;
}

void ProoferRecalibrationSession::cancel()
{
    if (!m_cancelled) {
        TRECAL_Cancel(m_session);
        m_cancelled = true;
    }
}

const TCgats* ProoferRecalibrationSession::generateChart(Progress* progress)
{
    if (m_chart) {
        if (progress)
            progress->setValue(100);
        return m_chart;
    }
    m_progress = progress;
    int error = 0;
    const TCgats* chart = TRECAL_GenerateChart(m_session, error);
    if (!chart || error != 0)
        throw std::runtime_error("");
    m_chart = chart;
    return m_chart;
}

boost::shared_ptr<TCgats> ProoferRecalibrationSession::generateReferenceChart()
{
    int error = 0;
    TCgats* chart = TRECAL_GenerateReferenceChart(m_session, error);
    boost::shared_ptr<TCgats> owned(chart);
    if (!chart || error != 0)
        throw std::runtime_error("");
    return owned;
}

void ProoferRecalibrationSession::processMeasurements(const TCgats* measurements, Progress* progress)
{
    m_progress = nullptr;
    if (!m_reference)
        m_reference = generateReferenceChart();
    if (TRECAL_ProcessChartMeasurements(m_session, measurements) != 0)
        throw std::runtime_error("");
    if (std::string problem = TRECAL_GetReportProblem(m_session); !problem.empty())
        m_reportProblems.push_back(std::move(problem));
    std::vector<std::vector<double>> labs;
    for (int i = 0; i < measurements->GetNrSamples(0); ++i) {
        std::vector<double> lab(3);
        measurements->GetLab(0, i, lab.data());
        labs.push_back(lab);
    }
    m_measured.push_back(std::move(labs));
    // The set counts as processed before the next chart is asked for: a
    // chart that fails must not lose the cycle the library has taken.
    ++m_processedCount;
    m_statisticsCache.reset();
    m_progress = progress;
    m_chart = nullptr;
    generateChart(progress);
}

boost::shared_ptr<ProoferRecalibrationStatistics> ProoferRecalibrationSession::statistics(int cycle, bool refresh)
{
    if (m_statisticsCache && !refresh)
        return m_statisticsCache;
    m_statisticsCache = boost::shared_ptr<ProoferRecalibrationStatistics>(new ProoferRecalibrationStatistics);
    if (!m_session)
        return m_statisticsCache;
    if (cycle < 0)
        cycle = m_processedCount;
    std::vector<bool> flags(ProoferRecalibrationStatistics::MetricCount, false);
    int patches = 0;
    double v[ProoferRecalibrationStatistics::MetricCount] = {0, 0, 0, 0, 0};
    if (TRECAL_GetStatistics(m_session, cycle, flags, patches, v[0], v[1], v[2], v[3], v[4]) == 0) {
        auto& s = *m_statisticsCache;
        s.cycle = cycle;
        s.patchCount = patches;
        s.allOnTarget = true;
        for (int i = 0; i < ProoferRecalibrationStatistics::MetricCount; ++i) {
            s.values[i] = v[i];
            s.onTarget[i] = i < int(flags.size()) && flags[std::size_t(i)];
            s.allOnTarget = s.allOnTarget && s.onTarget[i];
        }
    }
    return m_statisticsCache;
}

const ProoferRecalibrationStatistics* ProoferRecalibrationSession::cycleStatistics(int cycle, bool refresh)
{
    if (cycle < 0)
        cycle = m_processedCount - 1;
    if (cycle < 0 || cycle >= m_processedCount)
        return nullptr;
    return statistics(cycle, refresh || (m_statisticsCache && m_statisticsCache->cycle != cycle)).get();
}

int ProoferRecalibrationSession::highlights(bool inSamples, std::set<unsigned>& aboveAverage, std::set<unsigned>& worst,
                                            std::set<unsigned>& substrate, std::set<unsigned>& primaries,
                                            std::set<unsigned>& greys, std::set<unsigned>& maximum, int cycle)
{
    if (!m_session)
        return 0;
    if (cycle < 0)
        cycle = m_processedCount - 1;
    return TRECAL_GetHighlights(m_session, cycle, inSamples, aboveAverage, worst, substrate, primaries, greys, maximum);
}

void ProoferRecalibrationSession::channels(int cycle, std::vector<double>* maxima, std::vector<double>* averages)
{
    if (!m_session)
        return;
    if (cycle < 0)
        cycle = m_processedCount - 1;
    TRECAL_GetChannels(m_session, cycle, maxima, averages);
}

void ProoferRecalibrationSession::channelStatistics(int cycle, std::vector<double>* maxima,
                                                    std::vector<double>* averages)
{
    channels(cycle, maxima, averages);
}

int ProoferRecalibrationSession::inkSetNumber() const { return m_proofer ? m_proofer->inkSetNumber() : -1; }

TProcRefinement* ProoferRecalibrationSession::procRefinement() const { return TRECAL_GetProcRefinement(m_session); }

const TCgats* ProoferRecalibrationSession::createRelinearizationChart(int steps)
{
    return TRECAL_CreateRelinearizationChart(m_session, inkSetNumber(), steps);
}

const TCgats* ProoferRecalibrationSession::relinearizationChart() const
{
    return TRECAL_GetRelinearizationChart(m_session);
}

bool ProoferRecalibrationSession::setRelinearizationCurves(const TCgats* measurements,
                                                           const std::vector<double>& gamutReduction, bool)
{
    const TCgats* chart = relinearizationChart();
    if (!chart || !measurements || measurements->GetNrSamples(0) != chart->GetNrSamples(0))
        return false;
    const int inks = chart->GetNrProcessColors(0);
    const int samples = chart->GetNrSamples(0);
    if (inks <= 0 || samples < 1 + inks || (samples - 1) % inks != 0)
        return false;
    const int steps = (samples - 1) / inks;
    double paper[3];
    if (measurements->GetLab(0, 0, paper) != 0)
        return false;
    m_oldCurves = m_curves;
    m_measuredCurves.assign(std::size_t(inks), {0.0});
    m_curves.clear();
    // The colour difference from the paper as the share of the solid's:
    // what the ink gives at each step.
    for (int k = 0; k < inks; ++k) {
        std::vector<double> de;
        for (int s = 0; s < steps; ++s) {
            double lab[3];
            if (measurements->GetLab(0, 1 + k * steps + s, lab) != 0)
                return false;
            de.push_back(std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(lab, paper, 0)));
        }
        const double solid = de.back() > 0 ? de.back() : 1.0;
        const double reduction =
            std::clamp(std::size_t(k) < gamutReduction.size() ? gamutReduction[std::size_t(k)] : 0.0, 0.0, 100.0);
        auto& measured = m_measuredCurves[std::size_t(k)];
        for (double v : de)
            measured.push_back(std::clamp(100.0 * v / solid, 0.0, 100.0));
        // The input that gives each wanted share of the reduced solid, by
        // inverting the measured response; 101 values.
        std::vector<double> curve;
        for (int p = 0; p <= 100; ++p) {
            const double want = p * (100.0 - reduction) / 100.0;
            double input = 100.0;
            for (std::size_t s = 1; s < measured.size(); ++s)
                if (measured[s] >= want) {
                    const double lo = measured[s - 1], hi = measured[s];
                    const double step = 100.0 / double(measured.size() - 1);
                    const double f = hi > lo ? (want - lo) / (hi - lo) : 0.0;
                    input = step * (double(s - 1) + f);
                    break;
                }
            curve.push_back(input);
        }
        m_curves.push_back(std::move(curve));
    }
    return true;
}

std::vector<int> ProoferRecalibrationSession::relinearizationChannelStates() const
{
    std::vector<int> out;
    for (int s : TRECAL_GetRelinearizationChannelStates(m_session)) {
        switch (s) {
        case 0: out.push_back(1); break;
        case 1: out.push_back(2); break;
        case 2: out.push_back(3); break;
        case 3: out.push_back(4); break;
        default: out.push_back(0); break;
        }
    }
    return out;
}

bool ProoferRecalibrationSession::isSubstrateOnTarget() const
{
    return TRECAL_GetRelinearizationWhiteState(m_session) == 0;
}

int ProoferRecalibrationSession::relinearizationVerdict() const
{
    if (!isSubstrateOnTarget())
        return 5;
    return crRelinearizationVerdict(relinearizationChannelStates());
}

bool ProoferRecalibrationSession::shouldContinue() const
{
    const int verdict = relinearizationVerdict();
    return verdict == 1 || verdict == 2;
}

std::string ProoferRecalibrationSession::recommendation(bool continuationAdvice) const
{
    return crRecommendation(relinearizationVerdict(), continuationAdvice);
}

void ProoferRecalibrationSession::finalize(const std::string& name, Progress* progress, bool revert, bool flag)
{
    m_progress = progress;
    const int result =
        revert ? TRECAL_Revert(m_session, name.c_str()) : TRECAL_FinalizeAndSave(m_session, name.c_str(), flag);
    if (result != 0) {
        const char* reason = error_get();
        FaultJournal::ErrorLogger::instance().writeError(std::string("Could not save the recalibration '") + name
                                                         + "': " + (reason && *reason ? reason : "no reason given"));
        throw std::runtime_error("");
    }
}

std::string unwrittenReportSentence(const std::string& problem)
{
    const std::size_t reason = problem.rfind(": ");
    if (reason == std::string::npos)
        return "a report could not be written: " + problem;
    return "the report " + problem.substr(0, reason) + " could not be written: " + problem.substr(reason + 2);
}

int crRelinearizationVerdict(const std::vector<int>& states)
{
    int verdict = 1;
    for (int s : states) {
        if (s == 0)
            return 0;
        if (s == 2 && verdict == 1)
            verdict = 2;
        else if (s == 3)
            verdict = 3;
        else if (s == 4 && verdict != 3)
            verdict = 4;
    }
    return verdict;
}

std::string crRecommendation(int verdict, bool continuationAdvice)
{
    std::ostringstream out;
    const auto heading = [&] {
        out << "\n\n"
            << localizeKey(continuationAdvice ? "PLEASE EXIT THE WIZARD AND TAKE THE FOLLOWING STEPS: "
                                              : "YOU SHOULD EXIT THE WIZARD AND TAKE THE FOLLOWING STEPS: ")
            << "\n";
    };
    const auto steps = [&](std::initializer_list<const char*> keys, bool lastBreak) {
        int number = 1;
        for (auto it = keys.begin(); it != keys.end(); ++it, ++number) {
            out << number << ") " << localizeKey(*it);
            if (lastBreak || it + 1 != keys.end())
                out << "\n";
        }
    };
    switch (verdict) {
    case 1:
        out << localizeKey("ALL CHANNELS WERE ON TARGET.") << "\n"
            << localizeKey("HOWEVER THE DIFFERENCES CAN STILL BE REDUCED.");
        if (continuationAdvice)
            out << "\n\n" << localizeKey("YOU SHOULD CONTINUE WITH RECALIBRATION.");
        break;
    case 2:
        out << localizeKey("ONE OR MORE CHANNELS WERE NOT ON TARGET.");
        if (continuationAdvice)
            out << "\n\n" << localizeKey("YOU SHOULD CONTINUE WITH RECALIBRATION.");
        break;
    case 3:
        out << localizeKey("COULD NOT ACHIEVE THE REQUIRED DENSITY FOR ONE OR MORE SOLIDS.");
        heading();
        steps({"CHECK INK LEVELS.", "PERFORM A NOZZLE CHECK.", "CHECK THE EXPIRATION DATE OF THE INKS ON THE PROOFER.",
               "ENSURE THAT THE PROOFER IS IN A ROOM WITH CONSTANT TEMPERATURE AND HUMIDITY."},
              true);
        break;
    case 4:
        out << localizeKey("THE HUE IS WRONG FOR ONE OR MORE INKS.");
        heading();
        steps({"CONTACT YOUR INK VENDOR."}, false);
        break;
    case 5:
        out << localizeKey("MEASUREMENT FOR SUBSTRATE IS NOT WITHIN TOLERANCE.");
        heading();
        steps({"CHECK THAT THE CORRECT PAPER IS LOADED.",
               "MANUALLY REMEASURE TO ENSURE THERE IS NO SPECTROPHOTOMETER ERROR.", "CONTACT YOUR SUBSTRATE VENDOR."},
              false);
        break;
    default: out << localizeKey("INVALID RECOMMENDATION"); break;
    }
    return out.str();
}
