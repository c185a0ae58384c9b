// Dot-gain sets, compensation names and compensation tables over the
// curve library.
#include "dotsim/DotGain.h"

#include "dotsim/DensityCurves.h"

#include "Imported/ToneCurveShared/ToneCurve.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own with small curve resources and a library context rooted
// there. The curves are straight lines, so expected table values can be worked out by hand from
// the points written in SetUp.
class DgcCurves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("dgccurves-" + std::to_string(rd()));
        fs::create_directories(dir);
        curves = CCurveInitByRootDir(dir.c_str());
        // press p(x) = x / 2, global g(x) = x + 20, plate q(x) = x / 2 (percent)
        write("press", "[curve]\npoints = 0:0 100:50\n");
        write("pressLw", "[curve]\npoints = 0:0 100:100\n");
        write("global", "[curve]\npoints = 0:20 100:120\n");
        write("plate", "[curve]\npoints = 0:0 100:50\n");
        // The first rule needs its colour, its dot and a ruling within 100-200; the last has no
        // conditions and catches what the others leave. There is no [curve] section, so the same
        // file also stands for a resource that opens but holds no curve.
        write("screens", "[rule1]\ncolor = cyan\ndot = c\nruling = 100-200\nct = press\nlw = pressLw\n"
                         "[rule2]\ncolor = magenta\nct = <NONE>\nlw = None\n"
                         "[rule3]\nct = press\n");
    }
    void TearDown() override
    {
        CCurveExit(curves);
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::string& body)
    {
        // The stream is a temporary, closed at the end of the statement, so the whole file is
        // written before a test asks for it.
        std::ofstream(dir / (name + ".scrdgc")) << "#RDB 1\n[_internal_]\n" << body;
    }
    using Set = std::unique_ptr<dgc_set, void (*)(dgc_set*)>;
    // A null global gives a set without a global curve. When creation fails the result is an empty
    // Set, on which the release function is not run.
    Set makeSet(const char* global, int levels) const
    {
        return Set(dotsim::dgcSetCreate(curves, 0, global, 0, levels, 0), dotsim::dgcSetRelease);
    }
    fs::path dir;
    CCurveContext* curves = nullptr;
};

// Press and plate are the same line, so their places show in the pairs with global. At input 1,
// press and then global gives 25, 12.5, 32.5 percent, or 1.3 levels; global and then plate gives
// 25, 45, 22.5 percent, or 0.9.
TEST_F(DgcCurves, ChainsPressGlobalAndPlateCurvesInThatOrder)
{
    // L = 4: inputs 0, 25, 50, 75, 100 percent; results in levels.
    struct Case
    {
        bool press, global, plate;
        double at1, at4;
    } cases[] = {
        // plate after global at 100 %: 120 lies beyond the plate curve, which stays at 50
        {false, false, false, 1, 4},   {true, false, false, 0.5, 2},  {false, true, false, 1.8, 4.8},
        {true, true, false, 1.3, 2.8}, {false, false, true, 0.5, 2},  {true, false, true, 0.25, 1},
        {false, true, true, 0.9, 2},   {true, true, true, 0.65, 1.4},
    };
    for (const Case& c : cases) {
        Set set = makeSet(c.global ? "global" : nullptr, 4);
        ASSERT_NE(set, nullptr);
        std::vector<double> ct, lw;
        const std::string press = c.press ? "press" : "", plate = c.plate ? "plate" : "";
        ASSERT_EQ(dotsim::compensationTables(set.get(), ct, lw, press, press, plate, plate), 0);
        ASSERT_EQ(ct.size(), 5u);
        EXPECT_NEAR(ct[1], c.at1, 1e-12) << c.press << c.global << c.plate;
        EXPECT_NEAR(ct[4], c.at4, 1e-12) << c.press << c.global << c.plate;
        EXPECT_TRUE(lw.empty());
    }
}

// The names are compared, not the curves: press and plate hold the same points, yet giving them as
// the two plate names still makes an LW table.
TEST_F(DgcCurves, LineWorkTablesOnlyWhenTheirNamesDiffer)
{
    Set set = makeSet(nullptr, 4);
    std::vector<double> ct, lw;
    ASSERT_EQ(dotsim::compensationTables(set.get(), ct, lw, "press", "pressLw", "", ""), 0);
    ASSERT_EQ(lw.size(), 5u);
    EXPECT_NEAR(ct[4], 2, 1e-12);
    EXPECT_NEAR(lw[2], 2, 1e-12);
    ASSERT_EQ(dotsim::compensationTables(set.get(), ct, lw, "", "", "plate", "press"), 0);
    EXPECT_EQ(lw.size(), 5u);
    // lw still holds five values from the call before, so this also shows that the table is
    // cleared and not just left alone.
    ASSERT_EQ(dotsim::compensationTables(set.get(), ct, lw, "press", "press", "plate", "plate"), 0);
    EXPECT_TRUE(lw.empty());
    EXPECT_FALSE(dotsim::lineWorkDiffers("a", "A", "", "")); // letter case does not count
    EXPECT_TRUE(dotsim::lineWorkDiffers("", "", "a", "b"));
}

TEST_F(DgcCurves, MissingResourcesGiveTheirCodes)
{
    Set set = makeSet("global", 4);
    std::vector<double> ct, lw;
    EXPECT_EQ(dotsim::compensationTables(set.get(), ct, lw, "gone", "gone", "", ""), dotsim::kPressResourceNotOpened);
    EXPECT_EQ(dotsim::compensationTables(set.get(), ct, lw, "", "", "gone", "gone"), dotsim::kPlateResourceNotOpened);
    EXPECT_EQ(dotsim::compensationTables(set.get(), ct, lw, "press", "gone", "", ""), dotsim::kPressResourceNotOpened);
    // The set already holds its global table, but compensationTables opens the resource again, so
    // removing the file after creation is enough to fail the call.
    fs::remove(dir / "global.scrdgc");
    EXPECT_EQ(dotsim::compensationTables(set.get(), ct, lw, "", "", "", ""), dotsim::kGlobalResourceNotOpened);
    EXPECT_EQ(dotsim::compensationTables(nullptr, ct, lw, "", "", "", ""), dotsim::kNoDgcSet);
    // A resource without a curve passes the curve library's code on.
    Set plain = makeSet(nullptr, 4);
    EXPECT_EQ(dotsim::compensationTables(plain.get(), ct, lw, "screens", "screens", "", ""), kCCurveNoCurve);
}

// Results are percent times levels over 100: with 4 levels, 20 percent is 0.8 and 120 percent is
// 4.8. With 100 levels percent and level are the same number, so 50 gives 70 as it stands.
TEST_F(DgcCurves, GlobalTableIsScaledToTheLevelsExceptAtOneHundred)
{
    Set none = makeSet(nullptr, 4);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->global, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(none->globalFile.empty());
    Set four = makeSet("global", 4);
    ASSERT_NE(four, nullptr);
    EXPECT_NEAR(four->global[0], 0.8, 1e-12);
    EXPECT_NEAR(four->global[4], 4.8, 1e-12);
    Set hundred = makeSet("global", 100);
    ASSERT_NE(hundred, nullptr);
    EXPECT_DOUBLE_EQ(hundred->global[50], 70);
    EXPECT_EQ(makeSet("gone", 4), nullptr);
    EXPECT_EQ(makeSet("screens", 4), nullptr); // no curve in it
}

// A ruling of 250 lies outside the first rule and a null colour matches neither coloured rule, so
// both fall to the third. That one names no LW curve, and the CT name is then used for both.
TEST_F(DgcCurves, CompensationNamesOfAScreen)
{
    Set set = makeSet(nullptr, 255);
    struct Case
    {
        const char* file;
        const char* colour;
        double ruling;
        int rc;
        const char* ct;
        const char* lw;
    } cases[] = {
        {"", "cyan", 150, 0, "", ""},
        {nullptr, "cyan", 150, 0, "", ""},
        {"screens", "cyan", 150, 0, "press", "pressLw"},
        {"screens.scrdgc", "cyan", 150, 0, "press", "pressLw"},
        {"screens", "cyan", 250, 0, "press", "press"},
        {"screens", "magenta", 150, 0, "", ""}, // "<NONE>" and "None"
        {"screens", nullptr, 150, 0, "press", "press"},
        {"gone", "cyan", 150, dotsim::kDgcFileNotFound, "", ""},
    };
    for (const Case& c : cases) {
        // Filled with a text no row expects, so a call that leaves a buffer untouched fails the
        // comparison with an empty name.
        char ct[256] = "x", lw[256] = "x";
        EXPECT_EQ(dotsim::getscrdgcnam(*set, true, c.file, ct, lw, "c", c.ruling, 45, 1, c.colour, "process", false),
                  c.rc)
            << (c.file ? c.file : "(null)");
        if (c.rc == 0) {
            EXPECT_STREQ(ct, c.ct);
            EXPECT_STREQ(lw, c.lw);
        }
    }
}

} // namespace

// With an override of 0 the model is chosen from the inputs; 5 forces the linear one.
TEST_F(DgcCurves, MethodOverrideForcesTheDensityModelOfTheSet)
{
    const Set set = makeSet(nullptr, 255);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->methodOverride, 0);
    dotsim::DensityInputs in;
    in.gammaValue = 400;
    in.hasBlock = true;
    in.maxLevel = 200;
    in.gamPix = 169;
    in.levels = 255;
    in.dot = "c";
    in.debug = -1;
    in.methodOverride = set->methodOverride;
    EXPECT_EQ(dotsim::densityMethod(in), 1); // the formula, chosen from the screen
    dotsim::dgcSetMethodOverride(set.get(), 5);
    EXPECT_EQ(set->methodOverride, 5);
    // The inputs hold a plain copy of the value, so it has to be taken over again after the set
    // changes.
    in.methodOverride = set->methodOverride;
    EXPECT_EQ(dotsim::densityMethod(in), 5);
    std::vector<double> curve;
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    EXPECT_DOUBLE_EQ(curve[100], 127.5); // the linear model
    dotsim::dgcSetMethodOverride(set.get(), 0);
    EXPECT_EQ(set->methodOverride, 0);
    dotsim::dgcSetMethodOverride(nullptr, 5); // no set: nothing to force
}
