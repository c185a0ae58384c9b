// Recalibration sessions against the simulated print world: the demo's
// CMYK proofer, drifted as the demo makes it and twice as far, printed and
// measured cycle by cycle.
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSession.h"

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/HueCoreShared/tests/DemoWorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kProofer = "Sim Proofer 24";
constexpr const char* kProfile = "SP24 Semimatte";

struct Figures
{
    double values[5] = {0, 0, 0, 0, 0};
    bool within = false;
};

class RecalSessionTest : public huecore::test::DemoWorldTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoWorldTest::SetUp());
        world_ = dir_ / ("world-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(world_);
    }
    void TearDown() override { fs::remove_all(world_); }

    // The demo's proofer in a world of its own, drifted by drift.
    void makeProofer(printworld::World& world, double drift)
    {
        printworld::DeviceSpec spec = world.device(kProofer);
        spec.profile = profileFile();
        spec.drift = drift;
        std::string error;
        ASSERT_TRUE(world.setDevice(spec, &error)) << error;
    }
    std::string profileFile() const
    {
        for (const auto& e : fs::directory_iterator(dir_ / "cms" / "profiles"))
            if (e.path().extension() == ".icc" && e.path().filename().string().find("SP24") == 0)
                return e.path().string();
        return {};
    }

    // Prints the session's chart on the proofer and hands back what the
    // instrument reads; the figures of the cycle.
    Figures cycle(TRecalibration* session, printworld::World& world)
    {
        Figures f;
        int error = -1;
        const TCgats* chart = TRECAL_GenerateChart(session, error);
        EXPECT_TRUE(chart);
        EXPECT_EQ(error, 0);
        if (!chart)
            return f;
        const fs::path file = world_ / ("chart-" + std::to_string(++charts_) + ".it8");
        EXPECT_EQ(chart->SaveAs(file.c_str()), 0);
        std::string why;
        const auto table = printworld::readChartFile(file.string(), &why);
        EXPECT_TRUE(table) << why;
        if (!table)
            return f;
        EXPECT_TRUE(printworld::printChart(world, kProofer, *table, &why)) << why;
        const TCgats measured = TCgats::FromText(printworld::measuredCgats(world, file.string()));
        EXPECT_TRUE(measured.IsValid());
        EXPECT_EQ(TRECAL_ProcessChartMeasurements(session, &measured), 0);
        std::vector<bool> flags;
        int patches = 0;
        EXPECT_EQ(TRECAL_GetStatistics(session, 1000, flags, patches, f.values[0], f.values[1], f.values[2],
                                       f.values[3], f.values[4]),
                  0);
        f.within = flags.size() == 5;
        for (bool b : flags)
            f.within = f.within && b;
        return f;
    }

    fs::path world_;
    int charts_ = 0;
};

// The demo's tolerances (its settings file's recalibration block).
void setDemoTolerances(TRecalibration* session)
{
    ASSERT_EQ(TRECAL_SetThresholds(session, 2, true, true, true, true, true, 1.5, 4.0, 1.0, 2.0, 2.0, 1.0, 2.0), 0);
}

// The check finds the drifted proofer out of tolerance; the recalibration
// cycles that follow correct what they measured, so that the demo's drift
// is within every tolerance after one cycle and twice that drift within
// the cycle limit of three (the check and two recalibration cycles).
TEST_F(RecalSessionTest, RecalibrationBringsTheDriftedProoferWithinItsTolerancesInFewCycles)
{
    // clang-format off
    const struct { int patches; double drift; int cycles; } cases[] = {
        {0, 1.0, 2},   // the inline dialog's chart, the demo's drift
        {60, 1.0, 2},  // a page of the wizard's chart
        {0, 2.0, 3},
        {60, 2.0, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.patches << " patches, drift " << c.drift);
        fs::remove_all(world_);
        fs::create_directories(world_);
        printworld::World world(world_.string());
        ASSERT_NO_FATAL_FAILURE(makeProofer(world, c.drift));
        std::unique_ptr<TRecalibration, void (*)(TRecalibration*)> session(
            TRECAL_CreateSession(lib_, kProofer, kProfile, "", c.patches, c.patches == 0, 45, true),
            TRECAL_KillSession);
        ASSERT_TRUE(session);
        ASSERT_NO_FATAL_FAILURE(setDemoTolerances(session.get()));
        const Figures check = cycle(session.get(), world);
        EXPECT_FALSE(check.within);
        EXPECT_GT(check.values[0], 1.5);
        EXPECT_GT(check.values[4], 2.0) << "the greys are off balance";
        Figures last = check;
        int cycles = 1;
        while (!last.within && cycles < c.cycles) {
            const Figures next = cycle(session.get(), world);
            EXPECT_LT(next.values[0], last.values[0] / 3) << "cycle " << cycles + 1;
            last = next;
            ++cycles;
        }
        EXPECT_TRUE(last.within) << "average " << last.values[0] << ", maximum " << last.values[1] << ", paper "
                                 << last.values[2] << ", solids' hue " << last.values[3] << ", grey " << last.values[4];
        // The cycles that follow keep it there.
        const Figures after = cycle(session.get(), world);
        EXPECT_TRUE(after.within) << "average " << after.values[0] << ", grey " << after.values[4];
    }
}

// The check chart measures each ink's tone: its solid and tints of it alone.
TEST_F(RecalSessionTest, CheckChartHoldsTintsOfEachInk)
{
    std::unique_ptr<TRecalibration, void (*)(TRecalibration*)> session(
        TRECAL_CreateSession(lib_, kProofer, kProfile, "", 0, true, 45, true), TRECAL_KillSession);
    ASSERT_TRUE(session);
    int error = -1;
    const TCgats* chart = TRECAL_GenerateChart(session.get(), error);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->GetNrSamples(0), 40);
    std::set<std::pair<int, int>> tints;
    for (int i = 0; i < chart->GetNrSamples(0); ++i) {
        double v[4] = {0, 0, 0, 0};
        chart->GetCoordinates(0, i, v);
        int inked = 0, channel = -1;
        for (int k = 0; k < 4; ++k)
            if (v[k] > 0.0)
                ++inked, channel = k;
        if (inked == 1)
            tints.insert({channel, int(std::lround(v[channel]))});
    }
    for (int k = 0; k < 4; ++k)
        for (int percent : {33, 67, 100})
            EXPECT_EQ(tints.count({k, percent}), 1u) << "channel " << k << " at " << percent << " %";
}

// The relinearisation chart names the ink set it was asked for, and reads
// it back so from its text.
TEST_F(RecalSessionTest, RelinearizationChartNamesItsInkSet)
{
    std::unique_ptr<TRecalibration, void (*)(TRecalibration*)> session(
        TRECAL_CreateSession(lib_, kProofer, kProfile, "", 0, true, 45, true), TRECAL_KillSession);
    ASSERT_TRUE(session);
    for (int inkSet : {0, 3, 7, 18}) {
        const TCgats* chart = TRECAL_CreateRelinearizationChart(session.get(), inkSet, 3);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->GetInkSetNumber(), inkSet);
        EXPECT_EQ(TCgats::FromText(chart->GetText()).GetInkSetNumber(), inkSet);
    }
}

} // namespace
