// Cycle history: matching by device values within 0.005, the best value per
// patch over cycles, and the statistics of the patch groups.
#include "recalibrate/RecalibrationHistory.h"

#include "Imported/HueCoreShared/CgatsCharts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using recal::CycleStatistics;
using recal::RecalibrationHistory;
using ChartPtr = std::unique_ptr<TCGATS, void (*)(TCGATS*)>;

// Rows come from the device vector's length: 20 values over 4 channels give 5 patches, so lab must
// hold three values for each of those rows. An empty lab passes a null pointer and makes a chart
// without Lab values. The deleter frees the chart, so a temporary passed to addCycle is gone
// before the statistics are read.
ChartPtr chart(const std::vector<double>& device, const std::vector<double>& lab, int channels = 4)
{
    return ChartPtr(TCMS_CGATSNew(device.data(), 1, int(device.size()) / channels, channels,
                                  lab.empty() ? nullptr : lab.data(), nullptr, 0),
                    TCMS_CGATSKill);
}

// Paper, cyan solid, black only, a grey of three inks, and a mix.
const std::vector<double> kDevice = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0.5, 0.5, 0.5, 1, 0.2, 0.7, 0.9, 1};
// Patch p starts at index 3 * p, so L of the cyan solid is at 3 and L of the mix at 12. The tests
// change only L, which makes each expected colour difference a plain subtraction.
const std::vector<double> kLab = {95, 0, 0, 55, -37, -50, 20, 0, 0, 50, 0, 0, 60, 10, 10};

TEST(RecalibrationHistory, MatchesMeasuredPatchesWithinHalfAPercent)
{
    auto reference = chart(kDevice, kLab);
    struct MatchCase
    {
        double shift;
        int result;
    };
    for (const MatchCase& k : {MatchCase{0.004, 0}, MatchCase{0.006, -1}}) {
        // A fresh history per case makes both charts a first cycle, where an unmatched patch
        // refuses the whole chart.
        RecalibrationHistory h(reference.get());
        ASSERT_FALSE(h.failed());
        std::vector<double> device = kDevice;
        // The reference holds 0 here, so the measured value becomes -0.004, which still matches,
        // or -0.006, which doesn't.
        device[4] += -k.shift; // the cyan solid's cyan
        auto measured = chart(device, kLab);
        EXPECT_EQ(h.addCycle(measured.get(), {}), k.result) << k.shift;
    }
}

TEST(RecalibrationHistory, FirstCycleNeedsEveryReferencePatch)
{
    auto reference = chart(kDevice, kLab);
    RecalibrationHistory h(reference.get());
    // Drops the mix from both vectors, four device values and three Lab values, so that the rows
    // stay aligned. The refused chart must not count as a cycle.
    std::vector<double> device(kDevice.begin(), kDevice.end() - 4);
    std::vector<double> lab(kLab.begin(), kLab.end() - 3);
    auto measured = chart(device, lab);
    EXPECT_EQ(h.addCycle(measured.get(), {}), -1);
    EXPECT_EQ(h.cycles(), 0);
    auto noLab = chart(kDevice, {});
    RecalibrationHistory failed(noLab.get());
    EXPECT_TRUE(failed.failed());
    EXPECT_EQ(failed.addCycle(reference.get(), {}), -1);
}

TEST(RecalibrationHistory, KeepsTheBetterMeasurementOfEachPatch)
{
    auto reference = chart(kDevice, kLab);
    RecalibrationHistory h(reference.get());
    std::vector<double> first = kLab, second = kLab;
    first[0] = 92;  // paper 3 off
    second[0] = 90; // worse: keeps 92
    first[3] = 50;  // cyan L 5 off
    second[3] = 54; // better: takes 54
    first[12] = 75; // mix 15 off
    ASSERT_EQ(h.addCycle(chart(kDevice, first).get(), {}), 0);
    // A grid-point triple close to the mix's reference wins over the held value.
    std::vector<double> third = second;
    third[12] = 70;
    TGridPointSet set;
    // Zero-based patch number: 4 is the mix.
    set.index = 4;
    set.labs = {{61, 10, 10}, {80, 0, 0}};
    std::vector<TGridPointSet*> sets{&set};
    ASSERT_EQ(h.addCycle(chart(kDevice, third).get(), sets), 0);
    CycleStatistics st;
    // Cycles count from 0, so 1 asks for the state after the second chart.
    ASSERT_EQ(h.cycleStatistics(1, 0, st), 0);
    EXPECT_NEAR(st.value[2], 3.0, 1e-9) << "paper kept at 92";
    std::vector<double> max, avg;
    ASSERT_EQ(h.channelStatistics(1, 0, max, avg), 4);
    EXPECT_NEAR(max[0], 1.0, 1e-9) << "cyan took 54";
    EXPECT_NEAR(avg[0], 1.0, 1e-9);
    EXPECT_EQ(max[1], 0.0) << "no magenta-only patch";
    // Mix: reference 60; 70 beats 75, and the grid point's 61 beats 70.
    EXPECT_NEAR(st.value[1], 3.0, 1e-9);
    // Without the held paper value of 92 the sum would be 5 + 1 + 0 + 0 + 1, a mean of 1.4 instead
    // of 1.
    EXPECT_NEAR(st.value[0], (3.0 + 1.0 + 0 + 0 + 1.0) / 5, 1e-9);
}

TEST(RecalibrationHistory, ComputesTheFiveStatisticsByGroup)
{
    auto reference = chart(kDevice, kLab);
    RecalibrationHistory h(reference.get());
    // Each patch gets a different error, so a patch put in the wrong group changes that group's
    // result.
    std::vector<double> lab = kLab;
    lab[0] += 1;  // paper 1
    lab[3] += 2;  // cyan 2
    lab[6] += 4;  // black only 4 (a grey, not a single ink here)
    lab[9] += 6;  // grey 6
    lab[12] += 8; // mix 8
    ASSERT_EQ(h.addCycle(chart(kDevice, lab).get(), {}), 0);
    CycleStatistics st;
    // The values are, in order, the mean of all patches, the largest difference, paper, single
    // inks and grey.
    ASSERT_EQ(h.cycleStatistics(0, 0, st), 0);
    EXPECT_NEAR(st.value[0], (1 + 2 + 4 + 6 + 8) / 5.0, 1e-9);
    EXPECT_NEAR(st.value[1], 8.0, 1e-9);
    EXPECT_NEAR(st.value[2], 1.0, 1e-9);
    EXPECT_NEAR(st.value[3], 2.0, 1e-9) << "only cyan: black is the fourth channel";
    // The mean of 4 and 6.
    EXPECT_NEAR(st.value[4], 5.0, 1e-9) << "black only and the three-ink grey";
    EXPECT_TRUE(st.note.empty());
    EXPECT_EQ(h.cycleStatistics(1, 0, st), -1);
    EXPECT_EQ(h.cycleStatistics(-1, 0, st), -1);
}

TEST(RecalibrationHistory, EmptyGroupsGiveNoPatchesInsteadOfADivisionByZero)
{
    // Two inks: no grey, and only a mixed patch besides paper.
    const std::vector<double> device = {1, 1, 0.5, 0.5};
    const std::vector<double> lab = {95, 0, 0, 50, 0, 0};
    auto reference = chart(device, lab, 2);
    RecalibrationHistory h(reference.get());
    ASSERT_EQ(h.addCycle(chart(device, lab, 2).get(), {}), 0);
    CycleStatistics st;
    ASSERT_EQ(h.cycleStatistics(0, 2, st), 0);
    EXPECT_EQ(st.value[3], 0.0);
    EXPECT_EQ(st.value[4], 0.0);
    // Measurement and reference are equal here, so a 0 could also mean a perfect match; hasPatches
    // tells an empty group from that.
    EXPECT_FALSE(st.hasPatches[3]);
    EXPECT_FALSE(st.hasPatches[4]);
    EXPECT_EQ(st.note, "single inks: no patches; grey: no patches");
    for (double v : st.value)
        EXPECT_FALSE(std::isnan(v));
}

struct GroupCase
{
    std::vector<double> device;
    // Channel index of the only ink, or -1 for paper and for mixtures.
    int single;
    bool grey;
};

TEST(RecalibrationHistory, SortsPatchesIntoGroups)
{
    // clang-format off
    const GroupCase cases[] = {
        {{1, 1, 1, 1},           -1, false},
        {{0.2, 1, 1, 1},          0, false},
        {{1, 1, 1, 0.3},          3, true},
        {{0.5, 0.504, 0.496, 1}, -1, true},
        {{0.5, 0.51, 0.5, 1},    -1, false},
        {{0.5, 0.5, 1, 1},       -1, false},
        {{0.996, 1, 1, 1},       -1, false},
    };
    // clang-format on
    for (const auto& k : cases) {
        // Device value 1 is no ink, and 0.996 still counts as none. Black alone is both single ink
        // 3 and grey; the statistics count it with the greys.
        EXPECT_EQ(recal::singleInk(k.device.data(), 4), k.single) << ::testing::PrintToString(k.device);
        // 0.504 and 0.496 are 0.008 apart yet grey, each being within 0.005 of the first ink's
        // 0.5; 0.51 is too far off. Paper has equal inks but isn't grey.
        EXPECT_EQ(recal::isGrey(k.device.data(), 4), k.grey) << ::testing::PrintToString(k.device);
    }
    // Equal values alone don't make a grey: two channels lack the third ink.
    const double two[] = {0.5, 0.5};
    EXPECT_FALSE(recal::isGrey(two, 2));
}

} // namespace
