// The wizard's shared data and the session interface of the result views.
#include "Proofers/CRWizardData.h"

#include "Preferences/GeneralPreferences.h"

#include "Models/DevicePreferencesModel.h"
#include "Models/ProoferModel.h"

#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include <cstdio>

// Holds what the wizard's pages share: the tolerances, the charts, the page ids and the record of
// each measured cycle. The session computes the figures, recordCycle copies them here after a
// measurement, and refreshCycleStatistics reads one cycle again when its judgement may have
// changed. The free functions turn a cycle's figures into text about missed limits and into
// entries for the device history. They rely on one numbering of the metrics, from 0 for the
// average to 4 for grey.
bool toleranceSwitch(const CAndRTolerances& tolerances, int metric)
{
    switch (metric) {
    case 0: return tolerances.useAverageDE;
    case 1: return tolerances.useMaximumDE;
    case 2: return tolerances.useSubstrateDE;
    case 3: return tolerances.usePrimariesDE;
    case 4: return tolerances.useGreyDE;
    default: return false;
    }
}

// Uses the same metric numbers as toleranceSwitch; the two must change together, or a metric would
// be judged by another one's limit.
double toleranceLimit(const CAndRTolerances& tolerances, int metric)
{
    switch (metric) {
    case 0: return tolerances.averageDE;
    case 1: return tolerances.maximumDE;
    case 2: return tolerances.substrateDE;
    case 3: return tolerances.primariesDE;
    case 4: return tolerances.greyDE;
    default: return 0.0;
    }
}

std::string missedTolerances(const ProoferRecalibrationStatistics& statistics, const CAndRTolerances& tolerances)
{
    static const char* const names[ProoferRecalibrationStatistics::MetricCount] = {
        "average \u0394E", "maximum \u0394E", "substrate \u0394E", "primaries \u0394H", "grey \u0394E"};
    std::string text;
    for (int m = 0; m < ProoferRecalibrationStatistics::MetricCount; ++m) {
        if (!toleranceSwitch(tolerances, m) || statistics.onTarget[m])
            continue;
        char figures[96];
        std::snprintf(figures, sizeof figures, " %.2f over its limit %.2f", statistics.values[m],
                      toleranceLimit(tolerances, m));
        text += (text.empty() ? "" : ", ") + std::string(names[m]) + figures;
    }
    return text;
}

// Empty means there is nothing to report: fewer than two cycles, no statistics for the last one,
// or a last cycle on target. Otherwise the text counts recalibrations without the first check, so
// 3 cycles read as 2 recalibration cycles.
std::string outOfToleranceOutcome(RecalibrationResults& session)
{
    // A check the user finishes without recalibrating is the user's choice,
    // told on the result page; no recalibration failed.
    const int cycles = session.cycleCount();
    if (cycles < 2)
        return std::string();
    const ProoferRecalibrationStatistics* last = session.cycleStatistics(cycles - 1, true);
    if (!last || last->allOnTarget)
        return std::string();
    const std::string missed = missedTolerances(*last, session.tolerances());
    const std::string figures = missed.empty() ? std::string() : ": " + missed;
    const int recalibrations = cycles - 1;
    return "the recalibration failed on one or more thresholds after " + std::to_string(recalibrations)
           + (recalibrations == 1 ? " recalibration cycle" : " recalibration cycles") + figures
           + "; it was saved on the proofer all the same";
}

CycleStatistics historyStatistics(const ProoferRecalibrationStatistics& statistics, int formula)
{
    CycleStatistics out;
    out.cycle = statistics.cycle;
    out.allOnTarget = statistics.allOnTarget;
    out.formula = formula;
    // The order must follow the metric numbers, as the loop writes value and on-target flag by
    // position.
    std::pair<double, bool>* metrics[] = {&out.averageDE, &out.maximumDE, &out.substrateDE, &out.primariesDH,
                                          &out.greyDE};
    for (int i = 0; i < ProoferRecalibrationStatistics::MetricCount; ++i)
        *metrics[i] = {statistics.values[i], statistics.onTarget[i]};
    return out;
}

RecalibrationResults::~RecalibrationResults() = default;

TProcRefinement* RecalibrationResults::procRefinement() const { return nullptr; }

std::vector<RecalibrationSampleHistory> RecalibrationResults::sampleHistories()
{
    // The base class has no refinement and passes null here. A result other than 0 clears the
    // list, so a partly filled history is never returned.
    std::vector<RecalibrationSampleHistory> histories;
    if (TCMS_ProcRefinementGetHistory(procRefinement(), histories) != 0)
        histories.clear();
    return histories;
}

CRWizardData::CRWizardData(WizardWithHistory* wizard, int mode)
    : tolerances(GeneralPreferences::instance()->checkAndRecalibrateTolerances()), m_wizard(wizard), m_mode(mode)
{}

CRWizardData::~CRWizardData() = default;

// Gives -1 for a stage that has no page id.
int CRWizardData::pageId(int stage) const
{
    return stage >= 0 && stage < int(m_pageIds.size()) ? m_pageIds[std::size_t(stage)] : -1;
}

// A model set through setChartModel wins; without one the model of the measuring parameters is
// used, which may be null.
boost::shared_ptr<Measure::Model> CRWizardData::chartModel(bool checkChart) const
{
    const auto& set = checkChart ? m_checkChart : m_relinearizationChart;
    return set ? set : measureModel(checkChart);
}

boost::shared_ptr<Measure::Model> CRWizardData::measureModel(bool isCycle) const
{
    const auto& params = isCycle ? m_cycleMeasureParams : m_relinearizationMeasureParams;
    return params ? params->model() : nullptr;
}

void CRWizardData::setChartModel(bool checkChart, const boost::shared_ptr<Measure::Model>& model)
{
    (checkChart ? m_checkChart : m_relinearizationChart) = model;
}

void CRWizardData::recordCycle()
{
    // Raised first, because the new value is the index asked of the session just below and later
    // used by refreshCycleStatistics.
    ++currentCycle;
    const ProoferRecalibrationStatistics* s =
        m_recalibration ? m_recalibration->cycleStatistics(currentCycle, false) : nullptr;
    // An entry is added even when the session has no statistics, since the number of entries is
    // the wizard's cycle count.
    cycleStatistics.push_back(s ? *s : ProoferRecalibrationStatistics());
    if (!m_recalibration)
        return;
    std::vector<TCMS::TProcRefinementPairHistory> history;
    if (TCMS_ProcRefinementGetHistory(m_recalibration->procRefinement(), history) == 0) {
        // The curves are taken from the first recorded cycle only; later cycles add just their
        // newest step and the state. The channel values are inverted, so 0.25 is stored as 0.75.
        if (channelHistory.empty()) {
            channelHistory.resize(history.size());
            for (std::size_t i = 0; i < history.size(); ++i) {
                for (double v : history[i].channels)
                    channelHistory[i].curve.push_back(1.0 - v);
                channelHistory[i].secondCurve = history[i].revertedChannels;
            }
        }
        for (std::size_t i = 0; i < history.size() && i < channelHistory.size(); ++i) {
            if (!history[i].steps.empty())
                channelHistory[i].records.push_back(history[i].steps.back());
            channelHistory[i].value = history[i].state;
        }
    }
    // The sample list shows every sample of the check chart with one Lab
    // per recorded cycle; the session counts device values as 1 for no ink.
    std::vector<CRSampleRecord> samples;
    for (const RecalibrationSampleHistory& history : m_recalibration->sampleHistories()) {
        CRSampleRecord record;
        for (double v : history.channels)
            record.channels.push_back(1.0 - v);
        record.reference = history.target;
        for (const auto& step : history.steps)
            record.measured.push_back(step.lab);
        record.state = history.state;
        samples.push_back(std::move(record));
    }
    // The list is rebuilt from the full history each time and then replaced, so samples are not
    // doubled from cycle to cycle.
    m_samples = std::move(samples);
}

// A negative index stands for the current cycle. An index without an entry, or a session without
// statistics for it, leaves the stored figures unchanged.
void CRWizardData::refreshCycleStatistics(int index)
{
    if (index < 0)
        index = currentCycle;
    if (index < 0 || index >= int(cycleStatistics.size()) || !m_recalibration)
        return;
    if (const ProoferRecalibrationStatistics* s = m_recalibration->cycleStatistics(index, false))
        cycleStatistics[std::size_t(index)] = *s;
}
