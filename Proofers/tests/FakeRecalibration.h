// A recalibration session for the views' tests: every answer is a field
// the test sets, and every call that changes something is recorded.
#pragma once

#include "Proofers/CRWizardData.h"

#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"

#include <QAbstractItemModel>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

namespace ProofersTest {

// Stands in for a recalibration session by keeping its whole state in public members, which a test
// fills before handing the object to a view. Getters return those members without computing
// anything, so a setter call does not alter what the curve getters report. Calls that would do
// work leave a trace instead: a counter, the last arguments or a line of text, which the test
// reads afterwards. The free helpers below build cycle statistics and curves to put into these
// members and read back a model's column titles.
class FakeRecalibration : public RecalibrationResults
{
public:
    CAndRTolerances tolerances() const override { return toleranceBlock; }
    bool setTolerances(const CAndRTolerances& t) override
    {
        // Any tolerances are accepted and replace the whole block, so the next tolerances() call
        // returns them.
        toleranceBlock = t;
        return true;
    }
    boost::shared_ptr<ProoferModel> prooferModel() const override { return proofer; }
    boost::shared_ptr<ProfileModel> outputProfile() const override { return profile; }
    int inkSetNumber() const override { return inkSet; }
    int cycleCount() const override { return int(cycles.size()); }
    const ProoferRecalibrationStatistics* cycleStatistics(int cycle, bool) override
    {
        if (cycle < 0)
            cycle = cycleCount();
        // The pointer refers to an element of cycles, so adding to or clearing that vector can
        // leave a caller's pointer dangling.
        return cycle < cycleCount() ? &cycles[std::size_t(cycle)] : nullptr;
    }
    void channelStatistics(int cycle, std::vector<double>* maxima, std::vector<double>* averages) override
    {
        // A negative cycle picks the last entry: with three entries, -1 becomes 2. With no entries
        // it stays -1, and the check below then leaves both output vectors untouched.
        if (cycle < 0)
            cycle = int(channelMaxima.size()) - 1;
        if (cycle >= 0 && cycle < int(channelMaxima.size())) {
            *maxima = channelMaxima[std::size_t(cycle)];
            *averages = channelAverages[std::size_t(cycle)];
        }
    }
    std::vector<RecalibrationSampleHistory> sampleHistories() override { return histories; }
    const TCgats* relinearizationChart() const override { return chart; }
    bool setRelinearizationCurves(const TCgats* measurements, const std::vector<double>& reduction, bool apply) override
    {
        ++curveComputations;
        // Only the pointer is kept, so the chart must outlive any look into it through
        // lastMeasurements; the reduction is copied.
        lastMeasurements = measurements;
        lastReduction = reduction;
        lastApply = apply;
        return true;
    }
    std::vector<std::vector<double>> relinearizationMeasuredCurves() const override { return measuredCurves; }
    std::vector<std::vector<double>> relinearizationCurves() const override { return correctionCurves; }
    std::vector<std::vector<double>> oldRelinearizationCurves() const override { return oldCurves; }
    std::vector<int> relinearizationChannelStates() const override { return channelStates; }
    int substrateLinearizationState() const override { return substrateState; }
    std::string recommendationText(bool continuation) const override
    {
        return continuation ? recommendation + " (continue)" : recommendation;
    }
    void finalize(const std::string& name, Progress*, bool revert, bool flag) override
    {
        // Recorded before the possible throw, so a failed attempt is listed too. The name "A" with
        // revert true and flag false gives "A revert 0".
        finalized.push_back(name + (revert ? " revert" : " save") + (flag ? " 1" : " 0"));
        if (finalizeFails)
            throw std::runtime_error("");
    }

    CAndRTolerances toleranceBlock;
    boost::shared_ptr<ProoferModel> proofer;
    boost::shared_ptr<ProfileModel> profile;
    int inkSet = -1;
    std::vector<ProoferRecalibrationStatistics> cycles;
    // Parallel lists indexed by cycle: channelStatistics() checks its index against channelMaxima
    // alone, so channelAverages needs at least as many entries.
    std::vector<std::vector<double>> channelMaxima, channelAverages;
    std::vector<RecalibrationSampleHistory> histories;
    // Not owned; the test keeps the chart alive while a view may use it.
    const TCgats* chart = nullptr;
    std::vector<std::vector<double>> measuredCurves, correctionCurves, oldCurves;
    std::vector<int> channelStates;
    int substrateState = 1;
    std::string recommendation = "ALL CHANNELS WERE ON TARGET.";
    bool finalizeFails = false;

    int curveComputations = 0;
    const TCgats* lastMeasurements = nullptr;
    std::vector<double> lastReduction;
    bool lastApply = false;
    std::vector<std::string> finalized;
};

// A cycle whose five metrics have these values and verdicts.
inline ProoferRecalibrationStatistics cycleWith(int cycle, std::vector<double> values, std::vector<bool> onTarget)
{
    ProoferRecalibrationStatistics s;
    s.cycle = cycle;
    // Starts true because the loop ANDs in each verdict, so a single false one makes the whole
    // cycle off target.
    s.allOnTarget = true;
    for (int m = 0; m < ProoferRecalibrationStatistics::MetricCount; ++m) {
        // The index is unchecked, so both vectors must hold at least MetricCount entries.
        s.values[m] = values[std::size_t(m)];
        s.onTarget[m] = onTarget[std::size_t(m)];
        s.allOnTarget = s.allOnTarget && s.onTarget[m];
    }
    return s;
}

// The 101 output percentages k + offset of the inputs k = 0..100.
inline std::vector<double> ramp(double offset)
{
    std::vector<double> v;
    // The end is inclusive and nothing is clamped: ramp(2.5) runs from 2.5 to 102.5.
    for (int k = 0; k <= 100; ++k)
        v.push_back(k + offset);
    return v;
}

// The horizontal header titles of a model.
inline std::vector<QString> headers(const QAbstractItemModel& model)
{
    std::vector<QString> out;
    // One entry per top-level column, in order; a column without a title gives an empty string, so
    // positions still match column numbers.
    for (int c = 0; c < model.columnCount(); ++c)
        out.push_back(model.headerData(c, Qt::Horizontal).toString());
    return out;
}

} // namespace ProofersTest
