/*
 * Checks the Lab colour difference formulas and the chart measures built on Lab and XYZ readings.
 * The formulas are held against published data, Little CMS, direct recalculation and pinned
 * results. The CIEDE2000 and CMC functions take pi as an argument, and CIEDE2000 is run with both
 * kPi and kExportPi because the two give slightly different results that must be kept apart. In
 * CMC and CIE94 the first colour is the reference and sets the weights, so argument order matters.
 * Failures are reported as values, -1 or for tone values -101.
 */
#include "RirAreviLib/colormath/ColorDifference.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <random>

using namespace RirAreviLib::colormath;

namespace {

// Published CIEDE2000 test data (Sharma, Wu and Dalal, 2005): Lab 1, Lab 2,
// expected difference rounded to four decimals.
struct SharmaPair
{
    double L1, a1, b1, L2, a2, b2, dE;
};
// Some rows differ by only 0.0001 in one b value, on purpose of the data: around a = 2.49 and
// -2.49 the two hues pass through exact opposition and the result jumps from 7.1792 to 7.2195.
// Changing a digit, or the side on which the mean hue is taken, breaks these rows.
constexpr SharmaPair kSharma[34] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

TEST(ColorDifference, CIEDE2000ReproducesThePublishedTestData)
{
    for (const SharmaPair& p : kSharma) {
        const LabRecord r{p.L1, p.a1, p.b1}, s{p.L2, p.a2, p.b2};
        // The table is rounded to four decimals, an error of up to 0.00005, so a tolerance of 1e-4
        // is about as tight as it allows.
        EXPECT_NEAR(deltaE2000(r, s, kExportPi), p.dE, 1e-4) << p.L1 << " " << p.a1 << " " << p.b1;
        EXPECT_NEAR(deltaE2000(r, s, kPi), p.dE, 1e-4);
        EXPECT_NEAR(deltaE2000(s, r, kExportPi), p.dE, 1e-4) << "symmetric";
    }
}

TEST(ColorDifference, CIEDE2000AgreesWithLittleCMSOnRandomPairs)
{
    // The fixed seed makes a failing pair come back on the next run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> L(0, 100), ab(-128, 127);
    for (int i = 0; i < 5000; ++i) {
        // Braces evaluate their values from left to right, so the random numbers go to L, a and b
        // in a fixed order although they share one generator.
        const cmsCIELab x{L(rng), ab(rng), ab(rng)}, y{L(rng), ab(rng), ab(rng)};
        const double ours = deltaE2000({x.L, x.a, x.b}, {y.L, y.a, y.b}, kPi);
        // The tolerance is absolute up to a difference of 1 and relative above it; a difference of
        // 100 may be off by 1e-4.
        EXPECT_NEAR(ours, cmsCIE2000DeltaE(&x, &y, 1, 1, 1), 1e-6 * std::max(1.0, ours));
    }
}

TEST(ColorDifference, CMCAgreesWithLittleCMSAndWeightsTheReference)
{
    std::mt19937 rng(11);
    // CMC changes to a constant lightness weight below L 16. Starting at 16.5 keeps the pairs on
    // the side where the weight depends on L.
    std::uniform_real_distribution<double> L(16.5, 100), ab(-128, 127);
    for (int i = 0; i < 5000; ++i) {
        const cmsCIELab x{L(rng), ab(rng), ab(rng)}, y{L(rng), ab(rng), ab(rng)};
        for (double l : {1.0, 2.0}) {
            const double ours = deltaECMC({x.L, x.a, x.b}, {y.L, y.a, y.b}, l, 1.0, kPi);
            EXPECT_NEAR(ours, cmsCMCdeltaE(&x, &y, l, 1.0), 1e-9 * std::max(1.0, ours));
        }
    }
    // Asymmetric: the first colour's chroma and hue weight the difference.
    const LabRecord a{50, 60, 10}, b{55, 20, -30};
    EXPECT_GT(std::fabs(deltaECMC(a, b, 1, 1, kPi) - deltaECMC(b, a, 1, 1, kPi)), 0.1);
}

TEST(ColorDifference, CMCHueBranchIncludesItsEnds)
{
    // At H1 = 164 and 345 the term 0.56 + |0.2 cos(H1 + 168)| applies.
    for (double h : {164.0, 345.0, 100.0, 350.0}) {
        const double rad = h * kPi / 180.0;
        const LabRecord r{50, 30 * std::cos(rad), 30 * std::sin(rad)};
        const LabRecord s{50, r.a + 1.0, r.b - 2.0};
        // The hue is measured again from a and b because the trip through cosine and sine can move
        // 164 by a rounding step. The branch below must follow the hue that deltaECMC sees, not
        // the nominal one.
        const double h1 = hueAngle(r.a, r.b, 180.0 / kPi);
        const double t = (h1 >= 164 && h1 <= 345) ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168) * kPi / 180))
                                                  : 0.36 + std::fabs(0.4 * std::cos((h1 + 35) * kPi / 180));
        const double c1 = 30.0, c2 = std::hypot(s.a, s.b);
        const double dC = c2 - c1;
        // The colours differ by 1 in a and 2 in b at equal L, so the squared difference is 5. What
        // the chroma does not explain is hue. The max keeps rounding from putting a negative
        // number under the root.
        const double dH = std::sqrt(std::max(0.0, 5.0 - dC * dC));
        // All weights come from the chroma of the reference: for 30, sc is 1.914 / 1.393 + 0.638,
        // about 2.01.
        const double sc = 0.0638 * c1 / (1 + 0.0131 * c1) + 0.638;
        const double f = std::sqrt(std::pow(c1, 4) / (std::pow(c1, 4) + 1900));
        const double sh = sc * (f * t + 1 - f);
        EXPECT_NEAR(deltaECMC(r, s, 1, 1, kPi), std::sqrt(std::pow(dC / sc, 2) + std::pow(dH / sh, 2)), 1e-9) << h;
    }
}

TEST(ColorDifference, CIE94UsesGraphicArtsWeightsOfTheReference)
{
    const struct
    {
        LabRecord r, s;
    } cases[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}},
                 {{60, 40, 30}, {55, 35, 40}},
                 {{20, -10, 5}, {22, -12, 3}},
                 {{90, 0, 0}, {80, 5, 5}}};
    for (const auto& c : cases) {
        const double c1 = std::hypot(c.r.a, c.r.b), c2 = std::hypot(c.s.a, c.s.b);
        const double dL = c.s.L - c.r.L, dC = c2 - c1;
        const double e2 = std::pow(deltaE76(c.r, c.s), 2);
        // The hue part is what remains of the squared total, so no angle is needed. For the grey
        // reference 90, 0, 0 it is zero apart from rounding: 150 - 100 - 50. The max catches a
        // slightly negative rest.
        const double dH2 = std::max(0.0, e2 - dL * dL - dC * dC);
        const double expected =
            std::sqrt(dL * dL + std::pow(dC / (1 + 0.045 * c1), 2) + dH2 / std::pow(1 + 0.015 * c1, 2));
        EXPECT_NEAR(deltaE94(c.r, c.s), expected, 1e-12);
    }
    // Example by hand: a pure lightness step is unweighted.
    EXPECT_DOUBLE_EQ(deltaE94({50, 20, 20}, {53, 20, 20}), 3.0);
}

TEST(ColorDifference, IdenticalColoursGiveZeroForEveryFormula)
{
    const LabRecord c{42.5, -17.25, 33.0};
    for (int formula = 0; formula <= 5; ++formula)
        EXPECT_NEAR(getDeltaE(&c, &c, formula), 0.0, 1e-12) << formula;
    EXPECT_EQ(deltaF(c, c), 0.0);
    EXPECT_EQ(deltaH(c, c), 0.0);
    // The loop reaches CIEDE2000 only through index 5, which uses kPi, so the other pi is tested
    // by a direct call.
    EXPECT_NEAR(deltaE2000(c, c, kExportPi), 0.0, 1e-12);
}

TEST(ColorDifference, GetDeltaESelectsByIndex)
{
    const LabRecord r{50, 10, -20}, s{52, 14, -15};
    EXPECT_DOUBLE_EQ(getDeltaE(&r, &s, 0), deltaE76(r, s));
    EXPECT_DOUBLE_EQ(getDeltaE(&r, &s, 1), deltaE94(r, s));
    EXPECT_DOUBLE_EQ(getDeltaE(&r, &s, 2), deltaECMC(r, s, 1, 1, kPi));
    // Indices 3 and 4 are one formula, CMC with the lightness divided by 2; index 2 is CMC 1:1.
    EXPECT_DOUBLE_EQ(getDeltaE(&r, &s, 3), getDeltaE(&r, &s, 4));
    EXPECT_DOUBLE_EQ(getDeltaE(&r, &s, 3), deltaECMC(r, s, 2, 1, kPi));
    EXPECT_DOUBLE_EQ(getDeltaE(&r, &s, 5), deltaE2000(r, s, kPi));
    // An unknown index or a null colour gives -1, which no real difference can be.
    EXPECT_EQ(getDeltaE(&r, &s, 6), -1.0);
    EXPECT_EQ(getDeltaE(&r, &s, -1), -1.0);
    EXPECT_EQ(getDeltaE(nullptr, &s, 0), -1.0);
    // The two families of pi differ only in the last digits.
    EXPECT_NEAR(deltaE2000(r, s, kPi), deltaE2000(r, s, kExportPi), 1e-5);
    // The values must not be equal: replacing one pi by the other would pass the loose test above
    // but fail here.
    EXPECT_NE(deltaE2000(r, s, kPi), deltaE2000(r, s, kExportPi));
}

TEST(ColorDifference, CIEDE2000KeepsEachFamilysDigitsWhereHuesWrap)
{
    // Pairs whose hues straddle 0 or 180 degrees, lie opposite, have no
    // chroma or sit where the blue rotation term peaks. The single-precision
    // pi of the exported family moves each wrap by a few ulps of pi, which
    // shows in the sixth digit; both families keep their own values.
    struct Case
    {
        LabRecord r, s;
        double exportFamily, internalFamily;
    };
    // clang-format off
    const Case cases[] = {
        {{50, 40, -2},   {55, 38, 3},      5.71222720299054, 5.71222719784107},
        {{50, 40, 2},    {55, 38, -3},     5.70035076913709, 5.70035088345847},
        {{60, -30, 1},   {62, -35, -2},    3.34248401043429, 3.34248803244508},
        {{60, -30, -1},  {62, -35, 2},     3.33777114304783, 3.33777514202613},
        {{40, 5, -60},   {45, -4, -58},    6.80445548107531, 6.80445663743735},
        {{70, 0, 0},     {72, 20, -10},   18.3457109135603, 18.3457109135603},
        {{30, 20, 20},   {35, -20, -20},  37.5178927925242, 37.5178918020036},
        {{50, 2, -0.5},  {50, 60, 0.25},  24.7007031549923, 24.7007031599248},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The tolerance is far below the gap between the families. In the second row it is about
        // 1.1e-7, so using the wrong pi fails. The grey row gives the same value with both.
        EXPECT_NEAR(deltaE2000(c.r, c.s, kExportPi), c.exportFamily, 1e-12) << c.r.a << " " << c.r.b;
        EXPECT_NEAR(deltaE2000(c.r, c.s, kPi), c.internalFamily, 1e-12) << c.r.a << " " << c.r.b;
    }
}

TEST(ColorDifference, CIEDE2000TakesTheShortMeanHue)
{
    // h'1 = 350 and h'2 = 20: the mean hue is 5, so T is evaluated there.
    const double c = 40.0;
    auto lab = [c](double h) { return LabRecord{50, c * std::cos(h * kPi / 180), c * std::sin(h * kPi / 180)}; };
    // The plain Lab distance of this pair is 2 x 40 x sin 15, about 20.7, which gives a scale for
    // the limits below.
    const double d1 = deltaE2000(lab(350), lab(20), kPi);
    const double d2 = deltaE2000(lab(20), lab(350), kPi);
    EXPECT_NEAR(d1, d2, 1e-12);
    // A 30 degree hue step about 5 degrees is far smaller than the same step
    // about 185 would suggest through the long way round.
    EXPECT_LT(d1, 25.0);
    EXPECT_GT(d1, 10.0);
}

TEST(ColorDifference, HueAndChromaDifferences)
{
    // The chroma is 5 against 0, and the lightness step of 80 does not count.
    EXPECT_DOUBLE_EQ(deltaF({10, 3, 4}, {90, 0, 0}), 5.0);
    EXPECT_NEAR(deltaH({40, 30, 0}, {60, 30, 0}), 0.0, 1e-12);
    // 90 degrees apart on chroma 10: dH = sqrt(200).
    EXPECT_NEAR(deltaH({50, 10, 0}, {50, 0, 10}), std::sqrt(200.0), 1e-12);
}

TEST(ColorDifference, HueAngleQuadrants)
{
    // The factor turns radians into degrees and is passed in, so the caller decides which pi is
    // used.
    const double k = 180.0 / kPi;
    const struct
    {
        // The axes are listed because b / a cannot be formed for a = 0. Angles run from 0 up to
        // 360: straight down is 270, not -90, and a colour without hue gets 0.
        double a, b, h;
    } cases[] = {{0, 0, 0},  {0, 5, 90},   {0, -5, 270},  {5, 0, 0},   {-5, 0, 180},
                 {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}};
    for (const auto& c : cases)
        EXPECT_NEAR(hueAngle(c.a, c.b, k), c.h, 1e-12) << c.a << "," << c.b;
}

TEST(ColorDifference, DarkAreaDeltaLNeedsFivePatches)
{
    const double full = 255.0;
    std::vector<ColorQuadruple> cmyk = {{0, 0, 0, full},  {full, 0, 0, full}, {0, full, 0, full},
                                        {10, 10, 10, 10}, {0, 0, full, full}, {full, full, full, 0}};
    // Of the patches that count, the darkest has L 15 here and 17.5 in the second list, hence 2.5.
    // Patch 3 has L 1 in both lists, so it would be the darkest in each and give 0 if it counted.
    std::vector<LabRecord> first = {{20, 0, 0}, {15, 0, 0}, {18, 0, 0}, {1, 0, 0}, {19, 0, 0}, {22, 0, 0}};
    std::vector<LabRecord> second = {{21, 0, 0}, {17.5, 0, 0}, {18, 0, 0}, {1, 0, 0}, {19, 0, 0}, {22, 0, 0}};
    // Patch 3 is not in the set and does not count.
    EXPECT_DOUBLE_EQ(fograDarkAreaDeltaL(6, cmyk.data(), first.data(), second.data()), 2.5);
    // A count of 5 drops the last patch. As patch 3 does not count, four are left, one too few.
    EXPECT_EQ(fograDarkAreaDeltaL(5, cmyk.data(), first.data(), second.data()), -1.0);
    EXPECT_EQ(fograDarkAreaDeltaL(0, cmyk.data(), first.data(), second.data()), -1.0);
    EXPECT_EQ(fograDarkAreaDeltaL(6, nullptr, first.data(), second.data()), -1.0);

    // Five patches all matching K 100 are enough; within 0.1 per cent.
    std::vector<ColorQuadruple> black(5, ColorQuadruple{0.2, 0, 0, 254.9});
    std::vector<LabRecord> l1 = {{30, 0, 0}, {25, 0, 0}, {26, 0, 0}, {27, 0, 0}, {28, 0, 0}};
    std::vector<LabRecord> l2 = {{30, 0, 0}, {29, 0, 0}, {24, 0, 0}, {27, 0, 0}, {28, 0, 0}};
    // The darkest patch is found in each list on its own: 25 at index 1 and 24 at index 2, a
    // difference of 1. Comparing patch by patch would give up to 4.
    EXPECT_DOUBLE_EQ(fograDarkAreaDeltaL(5, black.data(), l1.data(), l2.data()), 1.0);
    black[0].C = 0.3; // 0.12 per cent: outside the 0.1 tolerance
    // With the first patch out, only four match, so the result is -1 and not a difference from
    // fewer patches.
    EXPECT_EQ(fograDarkAreaDeltaL(5, black.data(), l1.data(), l2.data()), -1.0);
}

// Three parallel lists: one index means the same patch in the ink values and in both measurements.
struct ToneChart
{
    std::vector<ColorQuadruple> cmyk;
    std::vector<ColorTriplex> first, second;
};

ToneChart toneChart()
{
    ToneChart chart;
    // Adding through one function keeps the three lists equally long, which the tests rely on when
    // they pass one count for all of them.
    auto add = [&](ColorQuadruple q, ColorTriplex a, ColorTriplex b) {
        chart.cmyk.push_back(q);
        chart.first.push_back(a);
        chart.second.push_back(b);
    };
    add({0, 0, 0, 0}, {90, 92, 80}, {90, 92, 80});     // 0 paper
    add({255, 0, 0, 0}, {20, 30, 50}, {22, 30, 50});   // 1 cyan solid
    add({127.5, 0, 0, 0}, {55, 60, 65}, {50, 60, 65}); // 2 cyan 50 %
    add({0, 0, 0, 255}, {5, 4, 3}, {5, 4, 3});         // 3 black solid
    add({0, 0, 0, 100}, {50, 48, 40}, {50, 46, 40});   // 4 black tint
    add({100, 100, 0, 0}, {1, 1, 1}, {1, 1, 1});       // 5 overprint
    add({0, 60, 0, 0}, {60, 50, 60}, {60, 50, 60});    // 6 magenta tint, no solid
    return chart;
}

TEST(ColorDifference, ToneValueDifferences)
{
    ToneChart c = toneChart();
    // The count covers the whole chart, since deltaT has to find the paper and the matching solid
    // among the other patches.
    const unsigned n = unsigned(c.cmyk.size());
    // Cyan 50 %: TV1 = (90-55)/(90-20)*100 = 50, TV2 = (90-50)/(90-22)*100.
    EXPECT_NEAR(deltaT(2, c.first.data(), c.second.data(), c.cmyk.data(), n), 4000.0 / 68.0 - 50.0, 1e-12);
    // Black tint uses Y: TV1 = (92-48)/(92-4)*100 = 50, TV2 = (92-46)/88*100.
    EXPECT_NEAR(deltaT(4, c.first.data(), c.second.data(), c.cmyk.data(), n), 4600.0 / 88.0 - 50.0, 1e-12);
    // The solid has a tone value of 100 in both measurements by definition, although its X
    // differs, 20 against 22. This 0 is a real result, while -101 below means that no tone value
    // exists.
    EXPECT_EQ(deltaT(1, c.first.data(), c.second.data(), c.cmyk.data(), n), 0.0);    // solid
    EXPECT_EQ(deltaT(5, c.first.data(), c.second.data(), c.cmyk.data(), n), -101.0); // overprint
    EXPECT_EQ(deltaT(0, c.first.data(), c.second.data(), c.cmyk.data(), n), -101.0); // paper
    EXPECT_EQ(deltaT(6, c.first.data(), c.second.data(), c.cmyk.data(), n), -101.0); // no solid
    EXPECT_EQ(deltaT(7, c.first.data(), c.second.data(), c.cmyk.data(), n), -101.0); // outside the list
    EXPECT_EQ(deltaT(-1, c.first.data(), c.second.data(), c.cmyk.data(), n), -101.0);

    // The 99 shows whether an entry was written at all, since the untouched ones would keep it.
    std::vector<double> out(n, 99.0);
    EXPECT_EQ(deltaTArray(out.data(), c.first.data(), c.second.data(), c.cmyk.data(), n), 0);
    EXPECT_NEAR(out[2], 4000.0 / 68.0 - 50.0, 1e-12);
    EXPECT_NEAR(out[4], 4600.0 / 88.0 - 50.0, 1e-12);
    // The array form stores 0 where deltaT gives -101, here for patches 0, 5 and 6. A reader of
    // the array cannot tell these from a true difference of 0.
    for (int i : {0, 1, 3, 5, 6})
        EXPECT_EQ(out[std::size_t(i)], 0.0) << i;

    // Without a paper patch nothing can be computed.
    c.cmyk[0].C = 5; // 2 per cent: no longer paper
    EXPECT_EQ(deltaT(2, c.first.data(), c.second.data(), c.cmyk.data(), n), -101.0);
}

} // namespace
