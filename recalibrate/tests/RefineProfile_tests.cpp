// The profile-refinement interface over a built-in ink process: progress
// steps, cancel and revert, measuring through a second process.
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueMeasureShared/ChartLayouts.h"
#include "recalibrate/Recalibrate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using ChartPtr = std::unique_ptr<TCGATS, void (*)(TCGATS*)>;

// Owns one session for the length of a test; s is null when RefineProfile_New refuses, as it does
// for an unknown process name.
struct Session
{
    explicit Session(const char* second = "")
        : s(RefineProfile_New("crom_offs", second, "Inline", "test", "inline_check_and_recalibrate", nullptr))
    {}
    ~Session() { RefineProfile_Kill(s); }
    void* s;
};

// n patches of a cyan ramp with Lab a little lighter than the process says.
ChartPtr measuredChart(int n)
{
    std::vector<double> device, lab(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        // The first channel falls from 1 to 0 while the others stay at 1: six patches give 1, 0.8,
        // 0.6, 0.4, 0.2, 0. The max keeps a single patch from dividing by zero.
        double v = 1.0 - double(i) / std::max(1, n - 1);
        device.insert(device.end(), {v, 1, 1, 1});
    }
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    TCMS_ProcToLAB(proc, device.data(), n, lab.data(), nullptr);
    TCMS_ProcKill(proc);
    // Index i * 3 is L of patch i, so a and b keep the process's values and only lightness
    // differs.
    for (int i = 0; i < n; ++i)
        lab[size_t(i) * 3] += 2.0;
    return ChartPtr(TCMS_CGATSNew(device.data(), 1, n, 4, lab.data(), nullptr, 4), TCMS_CGATSKill);
}

// Passed as the callback's context: cancelAt is the number of reports let through before record
// asks to stop, and a negative value never stops.
struct Steps
{
    std::vector<int> percents;
    int cancelAt = -1;
};
int record(void* c, int percent)
{
    auto* s = static_cast<Steps*>(c);
    s->percents.push_back(percent);
    // The report is stored before the test, so with cancelAt at 3 the first three calls return 0
    // and the fourth returns 1.
    return s->cancelAt >= 0 && int(s->percents.size()) > s->cancelAt ? 1 : 0;
}

TEST(RefineProfile, ReportsProgressOverPatchesThenGridPoints)
{
    Session session;
    ASSERT_NE(session.s, nullptr);
    auto chart = measuredChart(10);
    std::vector<TGridPointSet> sets(5);
    std::vector<TGridPointSet*> pointers;
    for (auto& g : sets) {
        g.index = 0;
        g.device = {1, 1, 1, 1};
        g.labs = {{95, 0, 0}};
        pointers.push_back(&g);
    }
    Steps steps;
    ASSERT_EQ(RefineProfile_Refine(session.s, chart.get(), false, pointers, &steps, record), 0);
    // Ten patches and five grid points make 15 reports, the k-th from zero being k * 100 / 14
    // rounded: 4 gives 28.57, so 29, and 14 gives 100.
    EXPECT_EQ(steps.percents, (std::vector<int>{0, 7, 14, 21, 29, 36, 43, 50, 57, 64, 71, 79, 86, 93, 100}));
}

TEST(RefineProfile, CancelInTheFirstRefinementKeepsTheRefinement)
{
    Session session;
    auto chart = measuredChart(10);
    Steps steps;
    steps.cancelAt = 3;
    void* before = RefineProfile_GetRefinement(session.s);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(RefineProfile_Refine(session.s, chart.get(), false, {}, &steps, record), 1);
    ASSERT_NE(RefineProfile_GetRefinement(session.s), nullptr) << "the copy took its place";
    EXPECT_EQ(RefineProfile_Revert(session.s), nullptr) << "no previous refinement yet";
    // A fresh Steps has cancelAt at -1, so this run goes to its end and shows that the cancelled
    // one left the session usable.
    Steps again;
    EXPECT_EQ(RefineProfile_Refine(session.s, chart.get(), false, {}, &again, record), 0);
}

TEST(RefineProfile, KeepsThePreviousRefinementForRevert)
{
    Session session;
    auto chart = measuredChart(6);
    EXPECT_EQ(RefineProfile_Refine(session.s, chart.get(), false, {}, nullptr, nullptr), 0);
    EXPECT_EQ(RefineProfile_Revert(session.s), nullptr);
    // Revert has an earlier refinement to return only after this second completed run; after the
    // first it still gives null.
    EXPECT_EQ(RefineProfile_Refine(session.s, chart.get(), false, {}, nullptr, nullptr), 0);
    void* previous = RefineProfile_Revert(session.s);
    void* current = RefineProfile_GetRefinement(session.s);
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous, current);
    EXPECT_EQ(RefineProfile_Revert(session.s), previous) << "reverting changes nothing";
    EXPECT_EQ(RefineProfile_GetRefinement(session.s), current);
}

TEST(RefineProfile, RefusesUnreadableChartsAndMissingSessions)
{
    Session session;
    // One patch with device values but a null Lab pointer: Refine must return -1 and name Lab on
    // standard output.
    ChartPtr noLab(TCMS_CGATSNew(std::vector<double>{1, 1, 1, 1}.data(), 1, 1, 4, nullptr, nullptr, 4), TCMS_CGATSKill);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RefineProfile_Refine(session.s, noLab.get(), false, {}, nullptr, nullptr), -1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Lab"), std::string::npos);
    EXPECT_EQ(RefineProfile_Refine(nullptr, noLab.get(), false, {}, nullptr, nullptr), -1);
    EXPECT_EQ(RefineProfile_New("No Such Process", "", "Inline", "t", "k", nullptr), nullptr);
    EXPECT_EQ(RefineProfile_GetRefinement(nullptr), nullptr);
    EXPECT_EQ(RefineProfile_SaveReport(nullptr, "/tmp/x"), -1);
    EXPECT_EQ(RefineProfile_SetBaseChart(nullptr, noLab.get(), 1), -1);
}

TEST(RefineProfile, MeasuresThroughTheSecondProcess)
{
    Session without;
    const double device[4] = {0.5, 1, 1, 1};
    double expected[3], measured[3], d1[4], d2[4];
    TCMSMeasurement m;
    EXPECT_EQ(RefineProfile_Measure(without.s, device, &m, expected, measured, d1, d2), -1);
    Session with("crom_offs");
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    // The reading is the process's own XYZ for this device colour, so expected and measured must
    // agree, and both device results must come back near 0.5 in the first channel.
    TCMS_ProcToXYZ(proc, device, 1, m.xyz);
    TCMS_ProcKill(proc);
    ASSERT_EQ(RefineProfile_Measure(with.s, device, &m, expected, measured, d1, d2), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(expected[k], measured[k], 0.05) << k;
    EXPECT_NEAR(d1[0], 0.5, 0.03);
    EXPECT_NEAR(d2[0], 0.5, 0.03);
}

} // namespace
