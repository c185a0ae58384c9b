// Ink refinement against the simulated print world: the demo's six-ink
// proofer, drifted as the demo makes it, prints each round's patches and
// the simulated instrument reads them with its noise.
#include "Imported/HueCoreShared/InkRefinement.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/HueCoreShared/tests/DemoWorldFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kProofer = "Sim Proofer 6";
constexpr const char* kProfile = "Proof Paper";

// The designer colours of the demo: two within the proofer's gamut, one far
// outside it.
struct Colour
{
    const char* name;
    std::array<double, 3> lab;
};
const Colour kWarmSand{"Warm Sand", {70, 9, 25}};
const Colour kDustyRose{"Dusty Rose", {75, 8, 0}};
const Colour kNeonGreen{"Neon Green", {88, -95, 85}};

using RefinementPtr = std::unique_ptr<TTintRefinement, void (*)(TTintRefinement*)>;

// What an ink looked like after one round.
struct Round
{
    double deltaE = 0;      // of its best recipe
    double firstDeltaE = 0; // of its first reading
    int status = 0;
    std::vector<double> recipe; // coverage 0..1
};

class InkRefinementDemo : public huecore::test::DemoWorldTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoWorldTest::SetUp());
        proc_ = TCMS_ProcDBNew(lib_, kProfile);
        ASSERT_TRUE(proc_);
        channels_ = TCMS_ProcGetChannels(proc_);
        ASSERT_EQ(channels_, 6);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        world_ = std::make_unique<printworld::World>((dir_ / ("world-" + name)).string());
        printworld::DeviceSpec spec = world_->device(kProofer);
        spec.profile = (dir_ / "cms" / "profiles" / (std::string(kProfile) + ".icc")).string();
        ASSERT_TRUE(fs::exists(spec.profile)) << spec.profile;
        spec.drift = 1.0;
        std::string error;
        ASSERT_TRUE(world_->setDevice(spec, &error)) << error;
    }
    void TearDown() override
    {
        world_.reset();
        TCMS_ProcKill(proc_);
    }

    // A refinement of the colours, each starting from the profile's own
    // recipe for it (library values, 1 no ink) unless given.
    RefinementPtr refinement(const std::vector<Colour>& colours, int patchesPerInk,
                             const std::vector<std::vector<double>>& starts = {})
    {
        std::vector<double> start, labs;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::vector<double> values(std::size_t(channels_), 1.0);
            if (i < starts.size() && !starts[i].empty())
                for (std::size_t c = 0; c < values.size(); ++c)
                    values[c] = 1.0 - starts[i][c];
            else
                EXPECT_EQ(TCMS_ProcFromLAB(proc_, colours[i].lab.data(), 1, values.data(), nullptr), 0);
            start.insert(start.end(), values.begin(), values.end());
            labs.insert(labs.end(), colours[i].lab.begin(), colours[i].lab.end());
        }
        RefinementPtr r(TCMS_TintRefinementNew(lib_, kProfile, nullptr, 1.0, patchesPerInk * int(colours.size()), 2,
                                               int(colours.size()), start.data(), labs.data(), nullptr, nullptr,
                                               nullptr, nullptr),
                        TCMS_TintRefinementKill);
        EXPECT_TRUE(r);
        if (r)
            EXPECT_EQ(TCMS_TintRefinementIterate(r.get(), 0, nullptr, nullptr), 0);
        return r;
    }

    // Prints and reads every ink's patches, then lets the refinement learn.
    std::vector<Round> round(TTintRefinement* r, const std::vector<Colour>& colours)
    {
        ++rounds_;
        std::unique_ptr<TCMSRefinementInfo, void (*)(TCMSRefinementInfo*)> info(
            TCMS_TintRefinementGetInfo(r, nullptr, nullptr), TCMS_RefinementInfoKill);
        EXPECT_TRUE(info);
        if (!info)
            return {};
        for (std::size_t i = 0; i < info->inks.size(); ++i) {
            std::vector<std::array<double, 3>> read;
            for (const auto& patch : info->inks[i].patches) {
                std::vector<double> percent;
                for (double v : patch)
                    percent.push_back((1.0 - v) * 100.0);
                const printworld::Lab l = world_->predict(kProofer, percent);
                const printworld::Lab e = printworld::instrumentNoise(
                    "round " + std::to_string(rounds_), std::to_string(i) + "/" + std::to_string(read.size()));
                read.push_back({l.L + e.L, l.a + e.a, l.b + e.b});
            }
            std::vector<const double*> rows;
            for (const auto& lab : read)
                rows.push_back(lab.data());
            if (!rows.empty())
                EXPECT_EQ(TCMS_TintRefinementProcessPoints(r, int(i), rows.data()), 0);
        }
        EXPECT_EQ(TCMS_TintRefinementIterate(r, 0, nullptr, nullptr), 0);
        info.reset(TCMS_TintRefinementGetInfo(r, nullptr, nullptr));
        std::vector<Round> out;
        for (std::size_t i = 0; info && i < info->inks.size(); ++i) {
            const auto& ink = info->inks[i];
            const auto& target = colours[i].lab;
            Round o;
            o.deltaE = printworld::deltaE2000({ink.bestLab[0], ink.bestLab[1], ink.bestLab[2]},
                                              {target[0], target[1], target[2]});
            o.firstDeltaE = printworld::deltaE2000({ink.firstLab[0], ink.firstLab[1], ink.firstLab[2]},
                                                   {target[0], target[1], target[2]});
            o.status = ink.status;
            for (double v : ink.bestValues)
                o.recipe.push_back(1.0 - v);
            out.push_back(std::move(o));
        }
        return out;
    }

    TProc* proc_ = nullptr;
    int channels_ = 0;
    std::unique_ptr<printworld::World> world_;
    int rounds_ = 0;
};

// The colours within the gamut read within 0.5 after the first step, with
// few patches or a page of them: the probes around each recipe are fitted
// together, so the instrument's noise on one small step cannot mislead it.
TEST_F(InkRefinementDemo, ColoursWithinTheGamutReachHalfADeltaEInTheSecondRound)
{
    const std::vector<Colour> colours{kWarmSand, kDustyRose};
    for (int patchesPerInk : {13, 30, 60}) {
        SCOPED_TRACE(::testing::Message() << patchesPerInk << " patches per ink");
        RefinementPtr r = refinement(colours, patchesPerInk);
        ASSERT_TRUE(r);
        const std::vector<Round> first = round(r.get(), colours);
        const std::vector<Round> second = round(r.get(), colours);
        ASSERT_EQ(second.size(), colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            SCOPED_TRACE(colours[i].name);
            EXPECT_GT(first[i].deltaE, 1.0) << "the drifted proofer starts off target";
            // The first round's figure is the reading of the start recipe,
            // the figure the refinement calls its first.
            EXPECT_DOUBLE_EQ(first[i].deltaE, first[i].firstDeltaE);
            EXPECT_LE(second[i].deltaE, 0.5);
            EXPECT_EQ(second[i].status, TCMS_RefinementOnTarget);
        }
    }
}

// While an ink is refined its figure moves: a round that gains little ends
// it as one that cannot improve further, and its recipe stays the best one
// read.
TEST_F(InkRefinementDemo, NoRoundRepeatsTheFigureOfAnInkStillRefined)
{
    const std::vector<Colour> colours{kWarmSand, kDustyRose, kNeonGreen};
    RefinementPtr r = refinement(colours, 9, {{}, {}, {0.78, 0.0, 0.96, 0.10, 0.0, 0.0}});
    ASSERT_TRUE(r);
    std::vector<Round> last = round(r.get(), colours);
    for (int n = 2; n <= 8; ++n) {
        const std::vector<Round> next = round(r.get(), colours);
        ASSERT_EQ(next.size(), colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << colours[i].name << ", round " << n);
            EXPECT_LE(next[i].deltaE, last[i].deltaE + 1e-9);
            if (next[i].status == TCMS_RefinementRefining)
                EXPECT_LT(next[i].deltaE, last[i].deltaE * 0.95);
        }
        last = next;
    }
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_NE(last[i].status, TCMS_RefinementRefining) << colours[i].name;
    // The colour outside the gamut moves from its start towards the target
    // and ends as one that cannot improve.
    EXPECT_EQ(last[2].status, TCMS_RefinementCannotImprove);
    EXPECT_LT(last[2].deltaE, last[2].firstDeltaE - 1.0);
}

} // namespace
