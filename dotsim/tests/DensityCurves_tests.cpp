/*
 * Checks the density curves that turn a DensityInputs block into printed density per screen step,
 * along with the calibration fits, dot geometry and per-level pixel counts they draw on. Each test
 * fills a block, lets densityMethod or densityCurve choose a model from it, and compares the
 * curve, return code or captured stdout with values worked out by hand. Logical names set through
 * deflognam also steer that choice and are shared by the whole process, so a test that sets one
 * must clear it again. Synthetic calibration strings are built from known coefficients, which the
 * fits must then recover. Per-level records come from files written here or from ScrGenLevelData,
 * whose counts are compared with a plain recount.
 */
#include "dotsim/DensityCurves.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "Imported/HalftoneLibShared/ScreenLibrary.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The defaults describe a 169-pixel tile with 200 screen steps and 255 output levels. A curve has
// maxLevel + 1 entries because step 0 is included, so these defaults give 201. Fields not set here
// keep the defaults of DensityInputs; tests adjust them on the returned copy.
dotsim::DensityInputs block(int gamma, int gamType, const std::string& dot, int maxLevel = 200, int pixels = 169)
{
    dotsim::DensityInputs in;
    in.gammaValue = gamma;
    in.gamType = gamType;
    in.dot = dot;
    in.hasBlock = true;
    in.maxLevel = maxLevel;
    in.gamPix = pixels;
    in.levels = 255;
    in.debug = -1;
    return in;
}

} // namespace

// With gamma 0 and type 0 there is no dot gain, so step i of 200 gives 255 * i / 200. Step 100,
// for example, gives 127.5.
TEST(DensityCurves, GammaZeroGivesTheLinearCurve)
{
    std::vector<double> curve;
    ASSERT_EQ(dotsim::densityCurve(block(0, 0, "c"), curve), 0);
    ASSERT_EQ(curve.size(), 201u);
    for (int i = 0; i <= 200; ++i)
        EXPECT_NEAR(curve[size_t(i)], 255.0 * i / 200, 1e-9);
}

// A curve that fell anywhere would give a higher screen step less density than a lower one, so
// each model is checked step by step, including with negative gammas and with dgcMode switched.
TEST(DensityCurves, EveryModelGivesACurveThatStartsAtZeroAndNeverFalls)
{
    struct Case
    {
        int gamma;
        int gamType;
        const char* dot;
        int dgc;
    };
    // The values from 8000000 upwards pack several coefficients into one integer with the weights
    // 8000000, 40000, 200 and 1, the form that codedCoefficients unpacks below. They reach the
    // models through the same gammaValue field as the plain values.
    const Case cases[] = {{400, 0, "c", 0},
                          {400, 0, "c", 1},
                          {-900, 0, "e", 0},
                          {1600, 2, "c", 0},
                          {1600, 2, "h", 0},
                          {1600, 2, "s", 1},
                          {-1600, 2, "d", 0},
                          {8000000 + 40000 * 150 + 200 * 120 + 80, 2, "e", 0},
                          {6400, 2, "k", 0},
                          {25000, 0, "c", 0},
                          // Dot loss whose curve overshoots its top level before the top.
                          {8000000 + 40000 * 50 + 175, 0, "c", 1}};
    for (const Case& c : cases) {
        auto in = block(c.gamma, c.gamType, c.dot);
        in.dgcMode = c.dgc;
        std::vector<double> curve;
        ASSERT_EQ(dotsim::densityCurve(in, curve), 0) << c.gamma << c.dot;
        // The start must be exactly zero, without a tolerance: step 0 prints nothing, whatever
        // gain the model adds.
        EXPECT_EQ(curve[0], 0.0) << c.gamma << c.dot;
        for (size_t i = 1; i < curve.size(); ++i)
            ASSERT_GE(curve[i], curve[i - 1]) << c.gamma << " " << c.dot << " at " << i;
        EXPECT_LE(curve.back(), 255.0 + 1e-9);
    }
}

// The number of entries is maxLevel + 1, so maxLevel = kMaxDensitySteps - 1 is the largest value
// accepted and kMaxDensitySteps itself is one too many. The formula and linear methods share one
// error code, while the coded model reports its own.
TEST(DensityCurves, CurvesBeyondAnyScreensStepsRunOutOfMemoryWithTheMethodsCode)
{
    struct Case
    {
        const char* what;
        int gamma, gamType, method;
        int code;
    } cases[] = {
        {"formula", 400, 0, 0, dotsim::kDensityNoMemory},
        {"linear", 400, 0, 5, dotsim::kDensityNoMemory},
        {"coded model", 1600, 2, 0, dotsim::kModelNoMemory},
    };
    const int bound = int(dotsim::kMaxDensitySteps);
    for (const Case& c : cases) {
        // The last screen step still within the bound gives a whole curve.
        auto in = block(c.gamma, c.gamType, "c", bound - 1);
        in.methodOverride = c.method;
        std::vector<double> curve;
        ASSERT_EQ(dotsim::densityCurve(in, curve), 0) << c.what;
        EXPECT_EQ(curve.size(), size_t(bound)) << c.what;
        // One more is refused as memory the module cannot have, and said so
        // with the module's allocation line.
        in.maxLevel = bound;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(dotsim::densityCurve(in, curve), c.code) << c.what;
        const std::string log = ::testing::internal::GetCapturedStdout();
        // The search text stops before the line number, so the check does not depend on where in
        // the module the message is raised.
        EXPECT_NE(log.find("Qrn Error : key 6 message (File Qrndgcgam line "), std::string::npos) << c.what << log;
        EXPECT_NE(log.find(" pmod Qrndgcgam info DGCGAM"), std::string::npos) << c.what << log;
    }
}

// Small values such as 1600 and packed values from 8000000 upwards take different routes to the
// four coefficients. Both are pinned here because the coded model's curves rest on them.
TEST(DensityCurves, DecodesGammaValuesIntoCoefficients)
{
    double s[4];
    dotsim::codedCoefficients(1600, s);
    EXPECT_DOUBLE_EQ(s[0], 1.0);
    EXPECT_DOUBLE_EQ(s[1], 1.0);
    EXPECT_DOUBLE_EQ(s[2], 0.3333);
    EXPECT_DOUBLE_EQ(s[3], -0.3333);
    // The packed value has the base-200 digits 1, 100, 100 and 100. A digit of 100 is the neutral
    // one and decodes to exactly 0, as the last three coefficients show.
    dotsim::codedCoefficients(1 * 8000000 + 100 * 40000 + 100 * 200 + 100, s);
    // The leading digit 1 lies 99 below the neutral 100, and 0.9801 is 0.99 squared. The divisor
    // is e - 1, so the size grows exponentially to at most 6: 6 * 1.6647 / 1.7183 gives 5.813,
    // negative because the digit is below 100.
    EXPECT_NEAR(s[0], -6 * (std::exp(0.9801) - 1) / 1.71828182845905, 1e-12);
    EXPECT_NEAR(s[0], -5.813, 0.001);
    EXPECT_EQ(s[1], 0.0);
    EXPECT_EQ(s[2], 0.0);
    EXPECT_EQ(s[3], 0.0);
}

// The checks run in sequence on one block, each changing a single thing, so their order matters.
// They show the precedence: a calibration string outranks the gamma type, GAMMA_FORCE_FORMULA
// outranks type 2, and methodOverride outranks what the inputs would choose.
TEST(DensityCurves, ChoosesTheMethodFromTheInputs)
{
    auto in = block(400, 0, "c");
    EXPECT_EQ(dotsim::densityMethod(in), 1);
    in.gamType = 2;
    EXPECT_EQ(dotsim::densityMethod(in), 2);
    in.calibration = "50=55";
    EXPECT_EQ(dotsim::densityMethod(in), 6);
    // Only EXPECT checks stand between setting and clearing a logical name. An ASSERT that failed
    // there would leave the test early, and the name would stay set for the tests that follow.
    deflognam("VANTRELCAL_FORCE_NONATURAL", "1");
    EXPECT_EQ(dotsim::densityMethod(in), 4);
    deflognam("VANTRELCAL_FORCE_NONATURAL", nullptr);
    deflognam("GAMMA_FORCE_FORMULA", "1");
    in.calibration.clear();
    EXPECT_EQ(dotsim::densityMethod(in), 1);
    deflognam("GAMMA_FORCE_FORMULA", nullptr);
    // Method 5 is the linear one: step 100 of 200 gives 127.5 although the block still holds gamma
    // 400 and type 2.
    in.methodOverride = 5;
    std::vector<double> curve;
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    EXPECT_DOUBLE_EQ(curve[100], 127.5);
    in.methodOverride = 9;
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kDensityUnknownMethod);
    // A known method is put back first, so that the next error comes from the step count and not
    // from the unknown method 9.
    in.methodOverride = 1;
    in.maxLevel = 1;
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kDensityTooFewSteps);
}

// The fit is tested by a round trip: known coefficients are turned into the percentages a print
// would measure, and the fit must find them again. Six measurements for four unknowns leave the
// system overdetermined, yet it has an exact solution because the data hold no noise.
TEST(DensityCurves, CalibrationFitRecoversTheCoefficientsOfItsMeasurements)
{
    // Measurements the "k" reference cell gives for known coefficients.
    const double truth[4] = {0.8, 1.1, 0.3, -0.2};
    struct Row
    {
        int index;
        double periv, perih, inang, outang, area;
    };
    // The index is the nominal percentage used as the key, and the area is the pixel count of the
    // cell nearest to hand for it: 17 of 169 pixels is about 10 percent.
    const Row rows[] = {{10, 6, 12, 1, 5, 17},    {20, 12, 16, 6, 10, 34},   {30, 18, 20, 14, 18, 50},
                        {50, 20, 26, 20, 20, 84}, {70, 18, 18, 17, 13, 118}, {90, 6, 12, 5, 1, 152}};
    std::string text = "dot=k|algo=1";
    for (const Row& r : rows) {
        // Each edge or corner count adds its coefficient's share to the area. For the first row:
        // 17 + 0.8 * 6 + 1.1 * 12 + 0.3 * 1 - 0.2 * 5 = 34.3 pixels, written as 20.2959 percent of
        // 169. Twelve decimals keep the rounding of the text far below the tolerance of 1e-6.
        double area = r.area + truth[0] * r.periv + truth[1] * r.perih + truth[2] * r.inang + truth[3] * r.outang;
        char token[64];
        std::snprintf(token, sizeof token, "|%d = %.12f", r.index, area / 169 * 100);
        text += token;
    }
    double s[4];
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitClassicCalibration(text, "k", 0, 0, 0, 0, s), 0);
    std::string log = ::testing::internal::GetCapturedStdout();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s[i], truth[i], 1e-6) << i;
    EXPECT_NE(log.find("VANTRELCAL Calibration info"), std::string::npos);
    // Reversed: Sv and Sh negated, Si and So swapped and negated.
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitClassicCalibration(text + "|rev=1", "k", 0, 0, 0, -1, s), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NEAR(s[0], -truth[0], 1e-6);
    EXPECT_NEAR(s[2], -truth[3], 1e-6);
    EXPECT_NEAR(s[3], -truth[2], 1e-6);
}

// Two kinds of bad input give two codes. In "lpi=150|50" the last item has no value, so the string
// itself is illegal. "50=50" is well formed but names no dot, ruling or resolution, and the call
// passes zeros for the numbers, so the setup fails instead.
TEST(DensityCurves, IllegalCalibrationStringsEndTheSelection)
{
    double s[4];
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::fitClassicCalibration("lpi=150|50", "c", 150, 2400, 0, 0, s), dotsim::kIllegalCalibration);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "illegal calibinfo string \n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::fitClassicCalibration("50=50", "c", 0, 0, 0, 0, s), dotsim::kCalibrationSetupFailed);
    ::testing::internal::GetCapturedStdout();
}

namespace {

// Gives each test its own folder of rule and curve files, a curve context rooted there, and a
// block whose dot and ruling match the first rule. While GAMMA_SCRDGC names a rule file,
// densityMethod answers 3 for this block.
class MeasuredCurve : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A random suffix keeps test processes that run at the same time from sharing, and then
        // deleting, one folder.
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("measured-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        // The context is opened on a folder that is still empty, so the tests rely on files being
        // found when they are looked up, not when the context is made.
        curves = CCurveInitByRootDir(dir.c_str());
        // The first rule applies to dot "c" at ruling 150 and names one curve for ct and another
        // for lw; dgcMode decides between them. The second rule matches dot "e" and expressly
        // names no curve.
        write("meas.scrdgc", "[rule1]\ndot = c\nruling = 150\nct = half\nlw = whole\n"
                             "[rule2]\ndot = e\nct = <none>\n");
        write("half.scrdgc", "[curve]\npoints = 0:0 100:50\n");
        write("whole.scrdgc", "[curve]\npoints = 0:0 100:100\n");
        // This rule has no dot or ruling condition, and its ct entry leads to a file that holds
        // rules instead of points. The lookup therefore succeeds and the failure comes only when
        // the curve is read.
        write("flat.scrdgc", "[rule1]\nct = meas\n");
        deflognam("GAMMA_SCRDGC", "meas");
        in.hasBlock = true;
        // Four levels give curves of five entries, short enough to work out by hand.
        in.maxLevel = 4;
        in.levels = 4;
        in.gamPix = 16;
        in.dot = "c";
        in.ruling = 150;
        in.angle = 45;
        in.curves = curves;
    }
    void TearDown() override
    {
        deflognam("GAMMA_SCRDGC", nullptr);
        // The context is released before its folder is removed. The fixture keeps its own pointer,
        // so this works even when a test has set in.curves to null.
        CCurveExit(curves);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& body)
    {
        // The two header lines are put before every body. The stream is a temporary, closed at the
        // end of the statement, so the file is complete before anything reads it.
        std::ofstream(dir / name) << "#RDB 1\n[_internal_]\n" << body;
    }
    std::filesystem::path dir;
    CCurveContext* curves = nullptr;
    dotsim::DensityInputs in;
};

} // namespace

TEST_F(MeasuredCurve, InvertsTheMeasuredCompensationCurveOfTheBlock)
{
    ASSERT_EQ(dotsim::densityMethod(in), 3);
    std::vector<double> curve;
    // The CT curve prints half the tone and never reaches more than 2 of 4
    // levels: the steps beyond it take the full tone.
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    // The curve is read backwards: the entry is the tone needed to print that level. Since "half"
    // prints half the tone, level 1 needs tone 2 and level 2 needs tone 4.
    EXPECT_EQ(curve, (std::vector<double>{0, 2, 4, 4, 4}));
    in.dgcMode = 1; // the LW name: the identity curve gives the linear curve
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    for (int j = 0; j <= 4; ++j)
        EXPECT_NEAR(curve[size_t(j)], j, 1e-12);
}

TEST_F(MeasuredCurve, WithoutACompensationNameUsesTheFormula)
{
    in.dot = "e"; // "<none>"
    std::vector<double> measured, formula;
    ASSERT_EQ(dotsim::densityCurve(in, measured), 0);
    deflognam("GAMMA_SCRDGC", nullptr);
    ASSERT_EQ(dotsim::densityMethod(in), 1);
    ASSERT_EQ(dotsim::densityCurve(in, formula), 0);
    EXPECT_EQ(measured, formula);
}

// Separates a resource that cannot be opened from one that opens but holds no curve. A rule file
// that is missing, a curve file that is missing and a null context all give the first code; only
// "flat" gives the second.
TEST_F(MeasuredCurve, UnreadableResourcesFail)
{
    std::vector<double> curve;
    deflognam("GAMMA_SCRDGC", "gone");
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kMeasuredResourceNotOpened);
    deflognam("GAMMA_SCRDGC", "flat"); // names "meas", which holds no curve
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kMeasuredTableUnreadable);
    write("lost.scrdgc", "[rule1]\nct = absent\n"); // names a missing curve
    deflognam("GAMMA_SCRDGC", "lost");
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kMeasuredResourceNotOpened);
    in.curves = nullptr;
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kMeasuredResourceNotOpened);
}

// Two allocations are bounded separately: levels sizes the measured table and maxLevel sizes the
// finished curve. Each case pushes one of them to its limit while the other stays at 4, so the
// code tells which allocation was refused.
TEST_F(MeasuredCurve, TablesAndCurvesBeyondTheBoundRunOutOfMemory)
{
    const int bound = int(dotsim::kMaxDensitySteps);
    std::vector<double> curve;
    struct Case
    {
        int levels, maxLevel, code;
    } cases[] = {
        {bound - 1, 4, 0}, // the longest table within the bound
        {bound, 4, dotsim::kMeasuredTableNoMemory},
        {4, bound - 1, 0}, // the longest curve within the bound
        {4, bound, dotsim::kMeasuredCurveNoMemory},
    };
    for (const Case& c : cases) {
        in.levels = c.levels;
        in.maxLevel = c.maxLevel;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(dotsim::densityCurve(in, curve), c.code) << c.levels << "/" << c.maxLevel;
        const std::string log = ::testing::internal::GetCapturedStdout();
        // The allocation message must appear exactly when the call fails; the accepted sizes have
        // to stay silent about memory.
        EXPECT_EQ(log.find("key 6 message (File Qrndgcgam line ") != std::string::npos, c.code != 0) << log;
        if (c.code == 0)
            EXPECT_EQ(curve.size(), size_t(c.maxLevel) + 1);
    }
}

// The four results are perimeter, touchings, lowlaser and fillin, in that order, for a dot of a
// pixels in a tile of b pixels. Lowlaser fades out as the dot grows to 60 pixels: 30 pixels give 1
// - 30 / 60 = 0.5. Fillin starts when few pixels stay open: 150 of 169 leaves 19, so 1 - 19 / 20 =
// 0.05. An area of 0 gives zeros throughout, although the lowlaser rule alone would give 1.
TEST(NaturalModel, GeometryOfTheDotShapes)
{
    struct Case
    {
        const char* dot;
        double a, b;
        int g;
        double peri, touchings, lowlaser, fillin;
    } cases[] = {
        {"e", 10, 169, 0, 14.272992929222, 0, 1 - 10.0 / 60, 0},      // small dot, lowlaser below R
        {"e", 10, 169, 1, 14.272992929222, 1, 0, 0.5},                // reversed: touchings and fillin
        {"e", 80, 169, 0, 32.891912918636, 0.535691724574, 0, 0},     // between I and U
        {"c", 150, 169, 0, 26.202437532522, 1.002564102564, 0, 0.05}, // joined round dot near solid
        {"h", 30, 169, 0, 26.290682760248, 0, 0.5, 0},
        {"h", 30, 676, 0, 26.290682760248, 0, 1.481327459744, 0}, // lowlaser scaled by r^0.33
        {"e", 0, 169, 0, 0, 0, 0, 0},                             // no dot at all
    };
    for (const Case& c : cases) {
        double n[4];
        dotsim::naturalGeometry(c.dot, c.a, c.b, c.g, n);
        EXPECT_NEAR(n[0], c.peri, 1e-9) << c.dot << " " << c.a << " " << c.b;
        EXPECT_NEAR(n[1], c.touchings, 1e-9) << c.dot << " " << c.a << " " << c.b;
        EXPECT_NEAR(n[2], c.lowlaser, 1e-9) << c.dot << " " << c.a << " " << c.b;
        EXPECT_NEAR(n[3], c.fillin, 1e-9) << c.dot << " " << c.a << " " << c.b;
    }
    // The same "h" dot gave a lowlaser of 0.5 in the table, so a zero here can only come from the
    // logical name.
    deflognam("VANTRELCAL_NO_LOWLASER", "1");
    double n[4];
    dotsim::naturalGeometry("h", 30, 169, 0, n);
    deflognam("VANTRELCAL_NO_LOWLASER", nullptr);
    EXPECT_EQ(n[2], 0);
}

// The same round trip as for the classic fit, but with perimeter, touchings, lowlaser and fillin
// as the four terms. The rows between them must make every term non-zero somewhere, or its
// coefficient could not be determined.
TEST(NaturalModel, FitRecoversTheCoefficientsOfItsMeasurements)
{
    // The "k" cell: peri = periv + perih; touchings, lowlaser and fillin by
    // the "k" rules at the reference area.
    const double truth[4] = {0.4, 2.0, -3.0, 5.0};
    struct Row
    {
        int index;
        double peri, touchings, lowlaser, fillin, area;
    };
    // clang-format off
    const Row rows[] = {{10, 18, 0, 1 - 17.0 / 60, 0, 17},   {20, 28, 0, 1 - 34.0 / 60, 0, 34},
                        {30, 38, 0, 1 - 50.0 / 60, 0, 50},   {50, 46, 0.6, 0, 0, 84}, // touchings rise from 75 to 90
                        {70, 36, 1, 0, 0, 118},              {90, 18, 1, 0, 1 - 17.0 / 20, 152}};
    // clang-format on
    std::string text = "dot=k";
    for (const Row& r : rows) {
        // For the first row: 17 + 0.4 * 18 + 2 * 0 - 3 * (1 - 17 / 60) + 5 * 0 = 22.05 pixels,
        // which is 13.0473 percent of 169.
        const double area =
            r.area + truth[0] * r.peri + truth[1] * r.touchings + truth[2] * r.lowlaser + truth[3] * r.fillin;
        char token[64];
        std::snprintf(token, sizeof token, "|%d = %.12f", r.index, area / 169 * 100);
        text += token;
    }
    double s[4];
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitNaturalCalibration(text, "k", 0, 0, 0, 0, s), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("VANTRELCAL_NATURAL Calibration info"), std::string::npos);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s[i], truth[i], 1e-6) << i;
    ::testing::internal::CaptureStdout();
    // Reversal negates all four natural coefficients in place. The classic fit also swaps its last
    // two, since those belong to inner and outer corners.
    ASSERT_EQ(dotsim::fitNaturalCalibration(text + "|rev=1", "k", 0, 0, 0, -1, s), 0);
    ::testing::internal::GetCapturedStdout();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s[i], -truth[i], 1e-6) << i;
}

namespace {

// The special patches P9 ... M80 as the natural fit of the dots "m" and "ys"
// sees them, worked out by hand from the 169-pixel reference: peri =
// periv + perih; P9 ... P151 by the "k" rules at their area; M20, M50, M80
// touchings 0.15 inang and fillin 0.15 (inang - outang) when positive, the
// corner counts swapped with "rev".
struct SpecialPatch
{
    // The number in a P key is the dot's area in pixels, while in an M key it is a percentage: M20
    // covers 0.2 * 169 = 33.8 pixels. Areas and counts can therefore be fractional.
    const char* key;
    double peri, touchings, lowlaser, fillin, area;
};
// clang-format off
const SpecialPatch kSpecialPatches[] = {
    {"P9",   12,     0,      1 - 9.0 / 60,  0,      9},
    {"P18",  18,     0,      1 - 18.0 / 60, 0,      18},
    {"P66",  38,     0,      0,             0,      66},    // from 60 to 75: nothing but the perimeter
    {"P151", 18,     1,      0,             0.1,    151},   // above 149: fillin 1 - 18 / 20
    {"M20",  67.6,   0.3525, 0,             0,      33.8},  // 0.15 * 2.35; 2.35 < 31.45
    {"M50",  135.36, 8.109,  0,             7.6305, 84.5},  // 0.15 * 54.06; 0.15 * (54.06 - 3.19)
    {"M80",  67.6,   5.07,   0,             5.07,   135.2}, // 0.15 * 33.8; 0.15 * (33.8 - 0)
};
// Only the M rows change under "rev", because swapping the corner counts alters their touchings
// and fillin. The P rows are used as they stand in both directions.
const SpecialPatch kReversedMixedPatches[] = {
    {"M20",  67.6,   4.7175, 0,             4.365,  33.8},  // 0.15 * 31.45; 0.15 * (31.45 - 2.35)
    {"M50",  135.36, 0.4785, 0,             0,      84.5},  // 0.15 * 3.19; 3.19 < 54.06
    {"M80",  67.6,   0,      0,             0,      135.2},
};
// clang-format on

// The calibration string of what the patches print with the coefficients
// s: each tile's area grown by them, in percent of its 169 pixels.
std::string specialPatchText(const std::string& head, const double s[4], bool reversed)
{
    std::string text = head;
    for (const SpecialPatch& p : kSpecialPatches) {
        // The upright row is the default and is replaced only if the reversed table has a row with
        // the same key. Matching by key keeps the two tables independent of each other's order.
        const SpecialPatch* q = &p;
        if (reversed)
            for (const SpecialPatch& r : kReversedMixedPatches)
                if (std::string(r.key) == p.key)
                    q = &r;
        // With the coefficients 0.5, 2, -3 and 1.5, M20 prints 33.8 + 33.8 + 0.705 = 68.305
        // pixels, or 40.417 percent.
        const double printed = q->area + s[0] * q->peri + s[1] * q->touchings + s[2] * q->lowlaser + s[3] * q->fillin;
        char token[64];
        std::snprintf(token, sizeof token, "|%s=%.12f", q->key, printed / 169 * 100);
        text += token;
    }
    return text;
}

} // namespace

TEST(NaturalModel, FitOfTheDotsMAndYsRecoversTheCoefficientsOfTheirSpecialPatches)
{
    const double truth[4] = {0.5, 2.0, -3.0, 1.5};
    for (const char* dot : {"m", "ys"}) {
        for (bool reversed : {false, true}) {
            const std::string text = specialPatchText(
                std::string("dot=") + dot + "|lpi=150|res=2400" + (reversed ? "|rev=1" : ""), truth, reversed);
            // The start value 9 matches none of the expected coefficients, so an entry the fit
            // left unwritten would show.
            double s[4] = {9, 9, 9, 9};
            ::testing::internal::CaptureStdout();
            ASSERT_EQ(dotsim::fitNaturalCalibration(text, dot, 0, 0, 0, 0, s), 0);
            const std::string log = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(log.find("Not enough measurements"), std::string::npos) << dot << " " << log;
            // With "rev" the fitted coefficients are negated.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(s[i], reversed ? -truth[i] : truth[i], 1e-6) << dot << " rev " << reversed << " " << i;
        }
    }
}

// The argument before the result array sets how much is logged. At 1 the fit lists its
// measurements, P patches by key and plain percentages with "Perc"; at 2 it reports the standard
// deviation.
TEST(NaturalModel, FitLogsItsSpecialMeasurementsAndItsDeviation)
{
    // Patches of the "k" cell, the 9 and 151 pixel dots among them.
    const std::string text = "dot=k|10=12|20=23|30=33|50=52|70=72|90=91|P9=6|P151=90";
    double s[4];
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitNaturalCalibration(text, "k", 0, 0, 0, 1, s), 0);
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Measurement P9 measured 6 percent"), std::string::npos) << log;
    EXPECT_NE(log.find("Measurement P151 measured 90 percent"), std::string::npos) << log;
    EXPECT_NE(log.find("Measurement 10 Perc measured 12 percent"), std::string::npos) << log;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitNaturalCalibration(text, "k", 0, 0, 0, 2, s), 0);
    log = ::testing::internal::GetCapturedStdout();
    const size_t at = log.find("std deviation ");
    ASSERT_NE(at, std::string::npos) << log;
    double deviation = -1, test = 0;
    // Parsing starts at the found position, and both numbers must be read before they are
    // compared.
    ASSERT_EQ(std::sscanf(log.c_str() + at, "std deviation %lf test %lf", &deviation, &test), 2) << log;
    EXPECT_GE(deviation, 0);
    EXPECT_LE(std::fabs(test), deviation * 3 + 1e-9); // the mean difference lies within the spread
}

// One measurement cannot determine four coefficients. That is not an error: the call returns 0,
// logs that the calibration is off and sets the coefficients to 0, so a curve built from them has
// no correction. Malformed strings, in contrast, return a failure code.
TEST(NaturalModel, TooFewMeasurementsDisableTheFitAndBadStringsFail)
{
    double s[4] = {1, 1, 1, 1};
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitNaturalCalibration("dot=k|50=60", "k", 0, 0, 0, 0, s), 0);
    EXPECT_NE(
        ::testing::internal::GetCapturedStdout().find("Not enough measurements for VantrelCal, VantrelCal is disabled"),
        std::string::npos);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[3], 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::fitNaturalCalibration("lpi=150|50", "c", 150, 2400, 0, 0, s), dotsim::kIllegalCalibration);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Illegal calibinfo string lpi=150|50"), std::string::npos);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::fitNaturalCalibration("50=50", "c", 0, 0, 0, 0, s), dotsim::kCalibrationSetupFailed);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Vantrelcal_setup failed"), std::string::npos);
}

// Gamma is 0 here, so the rise above the linear curve comes from the calibration alone. Dot "e"
// gets its geometry from formulas for its shape, while "k" needs per-level records, and block()
// supplies neither a screen file nor generated ones.
TEST(NaturalModel, CalibratedCurveGrowsFromZeroAndLevelDataDotsFail)
{
    dotsim::DensityInputs in = block(0, 0, "e", 200, 169);
    in.calibration = "lpi=150|res=1800|10=14|20=27|30=39|50=60|70=78|90=94";
    in.ruling = 150;
    in.resolution = 1800;
    ASSERT_EQ(dotsim::densityMethod(in), 6);
    std::vector<double> curve;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(curve.size(), 201u);
    EXPECT_EQ(curve[0], 0);
    for (size_t i = 1; i < curve.size(); ++i)
        EXPECT_GE(curve[i], curve[i - 1]) << i;
    EXPECT_GT(curve[100], 127.5); // the measurements print darker than nominal
    in.dot = "k";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kDensityNoLevelData);
    ::testing::internal::GetCapturedStdout();
}

namespace {

// A screen file head with per-level records: 4 x 4 pixels, records at 256.
std::string levelFile(const outputtest::ScratchFolder& folder, const std::vector<std::array<int32_t, 5>>& records,
                      int32_t count, size_t cut = 0)
{
    // The head takes 256 bytes and each record five 32-bit words, 20 bytes. The count is written
    // as given, not taken from the records, so a test can make the head contradict the data.
    std::vector<unsigned char> bytes(256 + records.size() * 20, 0);
    // Writes the low byte first by shifting, so the file is the same whatever the byte order of
    // the machine.
    auto put = [&bytes](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = static_cast<unsigned char>(uint32_t(v) >> (8 * i));
    };
    put(24, 4);
    put(28, 4);
    put(32, count);
    // This word is the offset at which the records start, directly after the head.
    put(128, 256);
    for (size_t k = 0; k < records.size(); ++k)
        for (size_t w = 0; w < 5; ++w)
            put(256 + k * 20 + w * 4, records[k][w]);
    // Cutting from the end can reach into the head: with no records and a cut of 100, 156 bytes
    // are left.
    bytes.resize(bytes.size() - cut);
    // Count and cut make up the file name. Two calls with the same pair in one folder would
    // overwrite each other, even with different records.
    const std::string path = folder.file("levels-" + std::to_string(count) + "-" + std::to_string(cut) + ".csb");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The first word of each record is the printed area, here 2, 6, 10 and 16 of 16 pixels; then come
// two edge counts and two corner counts. The last level is solid and has no edges left.
const std::vector<std::array<int32_t, 5>> kLevels = {
    {2, 1, 1, 3, 3}, {6, 2, 2, 5, 5}, {10, 2, 2, 5, 5}, {16, 0, 0, 0, 0}};

} // namespace

// The records replace the block's own figures: the curve has five entries, not 201, and is scaled
// to 16 pixels, not 169. Without coefficients, level 1 gives 2 * 255 / 16 = 31.875. With gamma
// 1600 both edge counts are added in full and the equal corner counts cancel, so it gives (2 + 1 +
// 1) * 255 / 16 = 63.75.
TEST(LevelData, ClassicModelTakesAreaAndGeometryFromTheRecords)
{
    const outputtest::ScratchFolder folder;
    dotsim::DensityInputs in = block(0, 3, "e", 200, 169);
    in.screenFile = levelFile(folder, kLevels, 4);
    struct Case
    {
        int gamma;
        std::vector<double> curve;
    } cases[] = {
        {0, {0, 31.875, 95.625, 159.375, 255}},    // no coefficients: the records' areas
        {1600, {0, 63.75, 159.375, 223.125, 255}}, // Sv = Sh = 1, Si = -So
    };
    for (const Case& c : cases) {
        in.gammaValue = c.gamma;
        ASSERT_EQ(dotsim::densityMethod(in), 2);
        std::vector<double> curve;
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(curve.size(), c.curve.size());
        for (size_t i = 0; i < curve.size(); ++i)
            EXPECT_NEAR(curve[i], c.curve[i], 1e-3) << c.gamma << " " << i;
    }
}

TEST(LevelData, NaturalModelOfLevelDataDotsUsesTheRecords)
{
    const outputtest::ScratchFolder folder;
    dotsim::DensityInputs in = block(0, 3, "m", 200, 169);
    in.screenFile = levelFile(folder, kLevels, 4);
    in.calibration = "dot=m|lpi=150|res=1800|50=50"; // no special patch measured: no correction
    std::vector<double> curve;
    ::testing::internal::CaptureStdout();
    // The code is kept and asserted only after the capture has ended, so a failure cannot leave
    // stdout captured.
    const int rc = dotsim::densityCurve(in, curve);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(curve, (std::vector<double>{0, 31.875, 95.625, 159.375, 255}));
}

TEST(LevelData, NaturalCurveOfTheDotsMAndYsTakesTheCoefficientsOfTheirSpecialPatches)
{
    const outputtest::ScratchFolder folder;
    // Only the first two coefficients show up in the expected curve. These records have equal
    // corner counts, so fillin drops out, and lowlaser plays no part in the sums for these two
    // dots.
    const double truth[4] = {0.5, 2.0, -3.0, 1.5};
    for (const char* dot : {"m", "ys"}) {
        dotsim::DensityInputs in = block(0, 3, dot, 200, 169);
        in.screenFile = levelFile(folder, kLevels, 4);
        in.calibration = specialPatchText(std::string("dot=") + dot + "|lpi=150|res=1800", truth, false);
        in.debug = 0;
        ASSERT_EQ(dotsim::densityMethod(in), 6);
        std::vector<double> curve;
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("VantrelCal is disabled"), std::string::npos) << log;
        // Each record: area + 0.5 (periv + perih) + 2 * 0.15 inang (no
        // fillin: inang = outang), over 16 pixels, in 255 levels:
        // (2 + 1 + 0.9), (6 + 2 + 1.5), (10 + 2 + 1.5), 16.
        const std::vector<double> expected{0, 3.9 * 255 / 16, 9.5 * 255 / 16, 13.5 * 255 / 16, 255};
        // The sizes must agree before the loop, which indexes both vectors.
        ASSERT_EQ(curve.size(), expected.size()) << dot;
        for (size_t i = 0; i < curve.size(); ++i)
            EXPECT_NEAR(curve[i], expected[i], 1e-6) << dot << " " << i;
    }
}

// Every failure gives the same code and leaves the records empty, so a caller cannot go on with
// half a table; the message tells a missing file from a damaged one. The count of 2^30 would claim
// 20 GiB of records in a file that holds 80 bytes of them, so it has to be checked against the
// data.
TEST(LevelData, BadOrMissingLevelDataFails)
{
    const outputtest::ScratchFolder folder;
    struct Case
    {
        std::string path;
        const char* text;
    } cases[] = {
        {folder.file("no-such-levels.csb"), "Screen data file"},
        {levelFile(folder, kLevels, 4, 10), "unreadable"},   // records cut short
        {levelFile(folder, kLevels, 0), "unreadable"},       // no records
        {levelFile(folder, kLevels, 1 << 30), "unreadable"}, // absurd count
        {levelFile(folder, {}, 4, 100), "unreadable"},       // head cut short
    };
    for (const Case& c : cases) {
        dotsim::LevelData data;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(dotsim::readLevelData(c.path, data), dotsim::kDensityNoLevelData) << c.path;
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(c.text), std::string::npos) << c.path;
        EXPECT_TRUE(data.records.empty());
    }
}

namespace {

// The five words of one level by a full count over the repeating tile: the
// plain reading of "edges" and "corners" the generator's counts must match.
std::array<int32_t, 5> countLevel(const std::vector<unsigned char>& t, int w, int h, int level)
{
    // A pixel prints once the level reaches its threshold. Adding the size before the modulo wraps
    // both edges, so the pixel to the right of the last column is the first one.
    auto on = [&](int x, int y) { return t[size_t(((y + h) % h) * w + (x + w) % w)] <= level ? 1 : 0; };
    std::array<int32_t, 5> r = {0, 0, 0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each pixel is compared only with its right and lower neighbour, so every edge of the
            // repeating tile is counted once. A single pixel in a 4 x 4 tile has two edges across
            // and two down.
            r[0] += on(x, y);
            r[1] += on(x, y) != on(x + 1, y);
            r[2] += on(x, y) != on(x, y + 1);
            const int a = on(x, y), b = on(x + 1, y), c = on(x, y + 1), d = on(x + 1, y + 1);
            // Corners are found in the 2 x 2 window at each pixel. Three printed pixels form an
            // inner corner and one an outer corner. Two on a diagonal (a equals d) touch at a
            // point and count as two outer corners, while two side by side form a straight edge
            // and count as none.
            const int n = a + b + c + d;
            r[3] += n == 3;
            r[4] += n == 1 ? 1 : (n == 2 && a == d) ? 2 : 0;
        }
    return r;
}

// Runs the generator on a tile of w columns and h rows and returns one record per level, level 1
// at index 0. If the generator gives no buffer, the records stay zero and the caller's comparison
// fails.
std::vector<std::array<int32_t, 5>> generatedLevels(const std::vector<unsigned char>& tile, int w, int h, int levels)
{
    ScreenHeader header;
    header.NC = h;
    header.CL = w;
    header.MAXLEVEL = levels;
    header.ZMODSC = 1;
    header.SCRDATLEN = w * h;
    int32_t* words = nullptr;
    EXPECT_EQ(ScrGenLevelData(&header, tile.data(), &words), 0);
    std::vector<std::array<int32_t, 5>> out(static_cast<size_t>(levels));
    for (size_t k = 0; words && k < out.size(); ++k)
        std::copy(words + k * 5, words + k * 5 + 5, out[k].begin());
    // The generator hands over a buffer that its caller must release with free; a null pointer is
    // harmless here.
    std::free(words);
    return out;
}

} // namespace

// The expected values follow from the wrap-around. The full row joins itself at the sides, so it
// has no edges across and 4 + 4 = 8 down. In the diagonal pair, six windows hold one pixel and the
// shared one counts double, which makes 8 outer corners.
TEST(GeneratedLevelData, CountsAreaEdgesAndCornersOfSmallDots)
{
    // 4 x 4 tiles, level 1 printed; the rest of the tile at level 2.
    struct Case
    {
        std::vector<int> printed; // pixel indices at threshold 1
        std::array<int32_t, 5> level1;
    } cases[] = {
        // clang-format off
        {{5}, {1, 2, 2, 0, 4}},                                      // one pixel: the "k" cell's first row
        {{5, 6}, {2, 2, 4, 0, 4}},                                   // a domino across
        {{5, 9}, {2, 4, 2, 0, 4}},                                   // a domino down
        {{0, 5}, {2, 4, 4, 0, 8}},                                   // a diagonal pair
        {{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {15, 2, 2, 4, 0}}, // one hole
        {{0, 1, 2, 3}, {4, 0, 8, 0, 0}},                             // a full row: a line, no corners
        // clang-format on
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> tile(16, 2);
        for (int p : c.printed)
            tile[size_t(p)] = 1;
        const auto levels = generatedLevels(tile, 4, 4, 2);
        EXPECT_EQ(levels[0], c.level1) << c.printed.size();
        EXPECT_EQ(levels[1], (std::array<int32_t, 5>{16, 0, 0, 0, 0})) << c.printed.size();
    }
}

TEST(GeneratedLevelData, AgreesWithAFullCountOnRandomTiles)
{
    // The fixed seed repeats the same tiles from run to run, so a failure can be reproduced.
    std::mt19937 rng(7);
    struct Size
    {
        // The sizes with a width of 1 test the wrap-around: there a pixel is its own right-hand
        // neighbour and can have no edge across.
        int w, h, levels;
    } sizes[] = {{1, 1, 3}, {1, 5, 4}, {2, 2, 5}, {7, 3, 9}, {16, 16, 200}, {13, 29, 255}};
    for (const Size& s : sizes) {
        // Thresholds run from 0 to levels + 1, one beyond the counted range at both ends: 0 prints
        // from the first level on, and levels + 1 stays unprinted. With 255 levels the draw 256
        // does not fit the byte and becomes 0.
        std::vector<unsigned char> tile(size_t(s.w * s.h));
        for (auto& v : tile)
            v = (unsigned char)(std::uniform_int_distribution<int>(0, s.levels + 1)(rng));
        const auto levels = generatedLevels(tile, s.w, s.h, s.levels);
        for (int k = 1; k <= s.levels; ++k)
            ASSERT_EQ(levels[size_t(k - 1)], countLevel(tile, s.w, s.h, k)) << s.w << "x" << s.h << " level " << k;
    }
}

// Each case copies a good header and changes one field, so the refusal can be traced to that
// field. A length of 15 is one short of the 4 * 4 pixels, and a width of 2^20 needs far more data
// than the header declares.
TEST(GeneratedLevelData, RefusesWhatItCannotCount)
{
    std::vector<unsigned char> tile(16, 1);
    ScreenHeader good;
    good.NC = good.CL = 4;
    good.MAXLEVEL = 2;
    good.ZMODSC = 1;
    good.SCRDATLEN = 16;
    struct Case
    {
        void (*change)(ScreenHeader&);
    } cases[] = {
        {[](ScreenHeader& h) { h.NC = 0; }},         {[](ScreenHeader& h) { h.MAXLEVEL = 0; }},
        {[](ScreenHeader& h) { h.MAXLEVEL = 256; }}, {[](ScreenHeader& h) { h.flags = 2; }},
        {[](ScreenHeader& h) { h.SCRDATLEN = 15; }}, {[](ScreenHeader& h) { h.CL = 1 << 20; }},
    };
    int32_t* words = nullptr;
    for (const Case& c : cases) {
        ScreenHeader h = good;
        c.change(h);
        EXPECT_EQ(ScrGenLevelData(&h, tile.data(), &words), kScrGenBadArgument);
        // A refusal must leave the pointer null, so the caller has nothing to free.
        EXPECT_EQ(words, nullptr);
    }
    EXPECT_EQ(ScrGenLevelData(&good, nullptr, &words), kScrGenBadArgument);
    // The unchanged header is accepted, which shows that the refusals above came from the changes
    // and not from the base values.
    ASSERT_EQ(ScrGenLevelData(&good, tile.data(), &words), 0);
    std::free(words);
}

TEST(GeneratedLevelData, DensityCurveTakesTheGeneratorsRecords)
{
    dotsim::DensityInputs in = block(0, 3, "def", 4, 16);
    dotsim::LevelData data;
    data.pixels = 16;
    data.records = kLevels;
    // The block only points to the records, so data has to outlive every densityCurve call made
    // with it.
    in.generated = &data;
    in.screenFile = "/no/such/file"; // never read: the generator's records stand instead
    std::vector<double> curve;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(curve, (std::vector<double>{0, 31.875, 95.625, 159.375, 255}));
    // Records that do not cover MAXLEVEL are refused, not read past.
    in.maxLevel = 5;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::densityCurve(in, curve), dotsim::kDensityNoLevelData);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Screen data of a generated screen"), std::string::npos);
}

// Special patches must be listed under the key they have in the calibration string; the number 101
// must not appear in place of a name.
TEST(NaturalModel, DebugOneNamesTheSpecialPatchesOfTheFit)
{
    double s[4];
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::fitNaturalCalibration("dot=k|10=12|30=35|50=55|70=75|90=92|P9=7", "k", 0, 0, 0, 1, s), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Measurement P9 measured 7 percent"), std::string::npos) << out;
    EXPECT_NE(out.find("Measurement 10 Perc measured 12 percent"), std::string::npos) << out;
    EXPECT_EQ(out.find("Measurement 101 "), std::string::npos) << out;
}

TEST(DensityCurves, DebugTwoListsTheCurveAtItsPercentages)
{
    dotsim::DensityInputs in = block(1600, 2, "c");
    in.debug = 3;
    std::vector<double> curve;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::densityCurve(in, curve), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    char line[128];
    // The expected lines are built from the returned curve, so the listing must agree with it to
    // six decimals. Percentages are turned into steps of 200, so 50 percent is step 100 and 99
    // percent is step 198; dividing by 2.55 turns 255 levels into 100 percent.
    std::snprintf(line, sizeof line, "50 percent: screenstep 100 dens %f densperc %f", curve[100], curve[100] / 2.55);
    EXPECT_NE(out.find(line), std::string::npos) << out;
    std::snprintf(line, sizeof line, "99 percent: screenstep 198 dens %f", curve[198]);
    EXPECT_NE(out.find(line), std::string::npos);
    std::snprintf(line, sizeof line, "screenstep 200 dens %f", curve[200]);
    EXPECT_NE(out.find(line), std::string::npos);
}
