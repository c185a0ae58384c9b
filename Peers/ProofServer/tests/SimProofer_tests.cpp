/*
 * Checks a simulated proof printer: the ICC profile it writes, the colours it predicts, its
 * measurements of strips and ramps, its colour difference formulas and its tone drift. The fixture
 * tests load a profile first, because colours are looked up through it, while the drift curves can
 * be asked for without one. Repeatability is checked by comparing equal calls, or two proofers
 * built with the same seed and strength.
 */
#include "Peers/ProofServer/SimProofer.h"

#include "ProofServerTestSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

namespace fs = std::filesystem;
using namespace proofsim;

namespace {
const std::string kData = ZQ_TEST_DATA_DIR;

// GoogleTest builds a new fixture for each test, so no test sees another's directory or proofer.
// Loading leaves SimProofer.icc in that directory, which the profile test then opens by name.
struct ProoferFixture : ::testing::Test
{
    fs::path dir = test::makeTempDir("proofer");
    SimProofer proofer{7};
    void SetUp() override { proofer.load(dir / "SimProofer.icc"); }
    void TearDown() override { fs::remove_all(dir); }
};
} // namespace

TEST_F(ProoferFixture, WritesARealOutputProfile)
{
    cmsHPROFILE p = cmsOpenProfileFromFile((dir / "SimProofer.icc").c_str(), "r");
    // A fatal check, since the lcms calls below need an open handle. The later checks are
    // non-fatal, so the profile is closed even when one of them fails.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(p), cmsSigOutputClass);
    EXPECT_EQ(cmsGetColorSpace(p), cmsSigCmykData);
    EXPECT_TRUE(cmsIsTag(p, cmsSigAToB0Tag));
    cmsCloseProfile(p);
}

TEST_F(ProoferFixture, PrintsPlausibleColours)
{
    // Device values are ink percentages in the order cyan, magenta, yellow, black. The limits
    // below are loose and test just the direction of each colour: in Lab, negative a is towards
    // green, positive a towards red, negative b towards blue and positive b towards yellow.
    Lab paper = proofer.deviceToLab({0, 0, 0, 0});
    Lab cyan = proofer.deviceToLab({100, 0, 0, 0});
    Lab magenta = proofer.deviceToLab({0, 100, 0, 0});
    Lab yellow = proofer.deviceToLab({0, 0, 100, 0});
    Lab black = proofer.deviceToLab({0, 0, 0, 100});
    EXPECT_GT(paper.L, 90);
    EXPECT_LT(std::abs(paper.a), 3);
    EXPECT_LT(cyan.b, -20);
    EXPECT_LT(cyan.a, -10);
    EXPECT_GT(magenta.a, 30);
    EXPECT_GT(yellow.b, 50);
    EXPECT_LT(black.L, 30);
    // More ink, darker.
    EXPECT_GT(proofer.deviceToLab({0, 0, 0, 40}).L, proofer.deviceToLab({0, 0, 0, 60}).L);
}

TEST_F(ProoferFixture, MeasuresStripsWithASmallRepeatableDrift)
{
    // Both calls pass the same arguments, so their lightness values must agree to within
    // floating-point rounding. The call further down changes the third argument from 3 to 4 and
    // must give another first reading.
    auto a = proofer.measure(kData + "/strip-cmyk-lab.it8", 0, 3, 42);
    auto b = proofer.measure(kData + "/strip-cmyk-lab.it8", 0, 3, 42);
    ASSERT_EQ(a.measured.size(), 6u);
    EXPECT_EQ(a.source, "it8-device");
    for (size_t i = 0; i < a.measured.size(); ++i) {
        EXPECT_DOUBLE_EQ(a.measured[i].L, b.measured[i].L);
    }
    // The drift itself stays small.
    Lab off = proofer.printerOffset(3);
    EXPECT_LT(std::abs(off.L), 1.0);
    auto other = proofer.measure(kData + "/strip-cmyk-lab.it8", 0, 4, 42);
    EXPECT_NE(a.measured[0].L, other.measured[0].L);
    // The first patch of the strip is compared with bare paper; the limit of 2.0 leaves room for
    // the simulated deviation.
    double paperError = deltaE76(a.measured[0], proofer.deviceToLab({0, 0, 0, 0}));
    EXPECT_LT(paperError, 2.0);
}

TEST_F(ProoferFixture, MeasuresLabOnlyStripsAndRamps)
{
    auto lab = proofer.measure(kData + "/strip-lab.it8", 0, 1, 1);
    ASSERT_EQ(lab.measured.size(), 3u);
    EXPECT_EQ(lab.source, "it8-lab");
    EXPECT_NEAR(lab.measured[1].L, 50.0, 1.5);
    // Without a reference file the second argument sets the number of patches, here 8.
    auto ramp = proofer.measure("", 8, 1, 1);
    EXPECT_EQ(ramp.measured.size(), 8u);
    EXPECT_EQ(ramp.source, "ramp");
}

TEST_F(ProoferFixture, RejectsBrokenReferenceFiles)
{
    for (const char* name : {"short-row.it8", "no-end.it8", "no-colour.it8", "missing.it8"})
        EXPECT_THROW(proofer.measure(kData + "/bad/" + name, 0, 1, 1), std::runtime_error) << name;
}

TEST(ColourDifference, EachModeUsesItsFormula)
{
    // Modes 1 and 7 share one formula, sqrt(4 + 9 + 16) = 5.385 for their pair. The second CIE94
    // row can be followed by hand: the chromas are 50 and 60, the weight is 1 + 0.045 * 50 = 3.25,
    // and 10 / 3.25 = 3.076923.
    struct Case
    {
        int mode;
        Lab reference, sample;
        double expected;
    } cases[] = {
        // CIE76
        {1, {50, 30, 40}, {52, 33, 44}, std::sqrt(4.0 + 9.0 + 16.0)},
        {7, {50, 30, 40}, {52, 33, 44}, std::sqrt(4.0 + 9.0 + 16.0)},
        // CMC 2:1, worked by hand: lightness, chroma and hue apart
        {2, {50, 30, 40}, {52, 30, 40}, 0.918859},
        {2, {50, 30, 40}, {50, 36, 48}, 3.897888},
        {2, {50, 50, 0}, {50, 0, 50}, 40.0785},
        // CIE94, graphic arts
        {3, {50, 30, 40}, {52, 30, 40}, 2.0},
        {3, {50, 30, 40}, {50, 36, 48}, 3.076923},
        {3, {50, 50, 0}, {50, 0, 50}, 40.40610},
        // CIEDE2000, published test pairs
        {4, {50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {4, {50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {4, {60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    // The order of the two colours matters: the CIE94 weight comes from the reference chroma.
    // Swapped, the same row would give 10 / (1 + 0.045 * 60) = 2.70 and miss its expected value.
    for (const auto& c : cases)
        EXPECT_NEAR(deltaE(c.mode, c.reference, c.sample), c.expected, 1e-3) << "mode " << c.mode;
}

TEST(ToneDrift, NoDriftLeavesDeviceValuesAsTheyAre)
{
    // The second constructor argument is the drift strength. At zero the values must come back bit
    // for bit, as the arrays are compared exactly and not within a tolerance.
    SimProofer exact(7, 0.0);
    // clang-format off
    const std::array<double, 4> values[] = {
        {0, 0, 0, 0}, {100, 100, 100, 100}, {12.5, 50, 87.5, 3}, {99.9, 0.1, 42, 64}};
    // clang-format on
    for (const auto& v : values)
        EXPECT_EQ(exact.drifted(v, 3), v);
}

TEST(ToneDrift, EachInkFollowsItsOwnSeededMonotoneCurveThatKeepsPaperWhite)
{
    SimProofer drifting(7, 0.3);
    SimProofer again(7, 0.3);
    SimProofer otherSeed(8, 0.3);
    EXPECT_EQ(drifting.drifted({0, 0, 0, 0}, 3), (std::array<double, 4>{0, 0, 0, 0})) << "no ink stays no ink";
    // The differences are gathered over all steps, because separate curves may still meet at one
    // of them, for example where both reach the limit of 100.
    bool inksDiffer = false, printersDiffer = false, seedsDiffer = false;
    // Starts at zero ink, so the first step, 5 percent, is compared with bare paper.
    std::array<double, 4> previous{};
    for (int step = 1; step <= 20; ++step) {
        const double v = 5.0 * step;
        const auto d = drifting.drifted({v, v, v, v}, 3);
        EXPECT_EQ(d, again.drifted({v, v, v, v}, 3)) << "repeatable for one seed and printer";
        for (size_t ink = 0; ink < 4; ++ink) {
            EXPECT_GE(d[ink], 0.0);
            EXPECT_LE(d[ink], 100.0);
            EXPECT_GE(d[ink], previous[ink]) << "more coverage never prints less, ink " << ink << " at " << v;
            // A power curve with an exponent within 1 +- 0.3 and a gain
            // within 1 +- 0.09 moves no value by more than 25 points.
            EXPECT_LT(std::abs(d[ink] - v), 25.0) << ink << " at " << v;
        }
        inksDiffer = inksDiffer || d[0] != d[1] || d[1] != d[2] || d[2] != d[3];
        printersDiffer = printersDiffer || d != drifting.drifted({v, v, v, v}, 4);
        seedsDiffer = seedsDiffer || d != otherSeed.drifted({v, v, v, v}, 3);
        previous = d;
    }
    EXPECT_TRUE(inksDiffer) << "every ink has its own curve";
    EXPECT_TRUE(printersDiffer) << "every printer drifts its own way";
    EXPECT_TRUE(seedsDiffer);
    // Out-of-range device values are taken at their limits.
    EXPECT_EQ(drifting.drifted({-10, 0, 0, 0}, 3)[0], 0.0);
    // 150 percent must print like 100 percent, which need not be 100 itself because the curve
    // still applies.
    EXPECT_EQ(drifting.drifted({150, 0, 0, 0}, 3)[0], drifting.drifted({100, 0, 0, 0}, 3)[0]);
}

TEST(ToneDrift, StrongerDriftMovesPrintedColoursFurtherFromTheProfile)
{
    fs::path dir = test::makeTempDir("tone-drift");
    double meanError[3] = {};
    const double strengths[3] = {0.0, 0.1, 0.3};
    for (int k = 0; k < 3; ++k) {
        SimProofer proofer(7, strengths[k]);
        proofer.load(dir / "SimProofer.icc");
        int n = 0;
        for (double c : {20.0, 50.0, 80.0})
            for (double m : {20.0, 50.0, 80.0}) {
                // Yellow runs against cyan, so c = 20 goes with yellow 80, and black stays at 10.
                // The two loops give nine mixes per strength.
                const std::array<double, 4> v{c, m, 100.0 - c, 10.0};
                // Both colours pass through the same profile, so the difference comes from the
                // drift alone. With strength 0 both inputs are identical, which is why the mean
                // can be compared with exactly 0.0 below.
                meanError[k] += deltaE76(proofer.deviceToLab(proofer.drifted(v, 3)), proofer.deviceToLab(v));
                ++n;
            }
        meanError[k] /= n;
    }
    fs::remove_all(dir);
    EXPECT_EQ(meanError[0], 0.0);
    EXPECT_GT(meanError[1], 0.2) << "a weak drift is measurable";
    EXPECT_GT(meanError[2], meanError[1]);
    EXPECT_LT(meanError[2], 20.0) << "a strong drift stays plausible";
}
