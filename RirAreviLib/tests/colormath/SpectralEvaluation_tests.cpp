/*
 * Checks how a sampled spectrum becomes XYZ and densities, mostly with flat spectra whose answers
 * are known by calculation. For XYZ, illuminant and observer tables are fetched by number, read
 * through lookup() and summed at 1 nm; densities weigh the 10 nm samples with filter tables
 * instead. The later tests go to the tables themselves and compare single samples, ranges and
 * white points, so a failure there can explain one in the evaluations. Unknown table numbers give
 * null pointers, which the evaluation has to turn into an error.
 */
#include "RirAreviLib/colormath/SpectralEvaluation.h"
#include "RirAreviLib/colormath/SpectralTables.h"
#include "RirAreviLib/VynChartColorMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace RirAreviLib::spectral;

namespace {

// Fills the whole array, also beyond count, so a changed count does not expose unset samples. The
// defaults cover 380 to 380 + 35 x 10 = 730 nm.
SpectRecord flat(double value, int start = 380, int step = 10, int count = 36)
{
    SpectRecord s{};
    for (double& v : s.values)
        v = value;
    s.start = start;
    s.step = step;
    s.count = count;
    return s;
}

TEST(SpectralEvaluation, PerfectWhiteUnderD50GivesTheD50White)
{
    ColorTriplex xyz{};
    ASSERT_EQ(xyzFromSpectrum(flat(1.0), &xyz, 5, 3), 0);
    EXPECT_NEAR(xyz.Y, 100.0, 1e-9);
    // The 1 nm sum over D50's 5 nm table read linearly; the CIE's white
    // (96.422, 82.521) is the 5 nm sum.
    EXPECT_NEAR(xyz.X, 96.422, 0.005);
    EXPECT_NEAR(xyz.Z, 82.521, 0.01);
    // The export without table numbers must give bit for bit the result of illuminant 5 with
    // observer 3.
    const ColorTriplex exported = GetXYZfromSPECTRAL(flat(1.0));
    EXPECT_EQ(exported.X, xyz.X);
    EXPECT_EQ(exported.Z, xyz.Z);
}

TEST(SpectralEvaluation, WhitesOfTheOtherIlluminantsAndObservers)
{
    const struct
    {
        unsigned illuminant, observer;
        double X, Z, tolerance;
    } cases[] = {
        // The CIE's whites; the evaluation sums at 1 nm, so illuminants of
        // 5 nm tables (D50, A, C) come out within their linear reading.
        {6, 3, 95.047, 108.883, 0.001}, // D65, 2 degrees
        {6, 4, 94.811, 107.304, 0.001}, // D65, 10 degrees
        {0, 4, 96.720, 81.427, 0.015},  // D50, 10 degrees
        {3, 0, 109.850, 35.585, 0.01},  // A
        {4, 0, 98.074, 118.232, 0.07},  // C
        {7, 0, 100.0, 100.0, 0.2},      // equal energy
    };
    for (const auto& c : cases) {
        ColorTriplex xyz{};
        ASSERT_EQ(xyzFromSpectrum(flat(1.0), &xyz, c.illuminant, c.observer), 0);
        // Y is scaled so that a perfect white gives 100 whatever the illuminant, which leaves only
        // X and Z to tell the tables apart.
        EXPECT_NEAR(xyz.Y, 100.0, 1e-9);
        EXPECT_NEAR(xyz.X, c.X, c.tolerance) << c.illuminant << "/" << c.observer;
        EXPECT_NEAR(xyz.Z, c.Z, c.tolerance) << c.illuminant << "/" << c.observer;
    }
    // For these illuminants and observers only the scaling is checked, in all twelve combinations.
    for (unsigned illuminant : {8u, 9u, 10u, 11u}) {
        for (unsigned observer : {5u, 6u, 7u}) {
            ColorTriplex xyz{};
            EXPECT_EQ(xyzFromSpectrum(flat(1.0), &xyz, illuminant, observer), 0);
            EXPECT_NEAR(xyz.Y, 100.0, 1e-6) << illuminant << "/" << observer;
        }
    }
}

// Illuminant 1 is the exception to the scaling: Y keeps the factor 0.683 x 100 on the plain sum of
// the y curve and does not come out as 100.
TEST(SpectralEvaluation, EqualEnergyIlluminantOneIsAbsolute)
{
    double sumY = 0;
    const ObserverTables& cie = *observerTables(0);
    // Counts in steps of 1, which a double holds exactly, so the end point 830 is included and 471
    // samples are summed.
    for (double l = 360; l <= 830; l += 1)
        sumY += lookup(cie.y, l);
    ColorTriplex xyz{};
    ASSERT_EQ(xyzFromSpectrum(flat(1.0), &xyz, 1, 0), 0);
    EXPECT_NEAR(xyz.Y, 0.683 * sumY * 100.0, 1e-6);
}

// The first five cases name tables that do not exist, the others break the sampling: too many
// samples, only one, a zero or negative step, a negative count.
TEST(SpectralEvaluation, UnknownTablesAndBadSamplingFail)
{
    const struct
    {
        SpectRecord s;
        unsigned illuminant, observer;
    } cases[] = {
        {flat(1.0), 2, 0},
        {flat(1.0), 12, 0},
        {flat(1.0), 0, 1},
        {flat(1.0), 0, 2},
        {flat(1.0), 0, 8},
        {flat(1.0, 380, 10, 37), 0, 0},
        {flat(1.0, 380, 10, 1), 0, 0},
        {flat(1.0, 380, 0, 36), 0, 0},
        {flat(1.0, 380, -10, 36), 0, 0},
        {flat(1.0, 380, 10, -5), 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from 1, 1, 1 shows that a failed call clears the output and does not merely
        // leave it alone.
        ColorTriplex xyz{1, 1, 1};
        EXPECT_EQ(xyzFromSpectrum(c.s, &xyz, c.illuminant, c.observer), -1);
        EXPECT_EQ(xyz.X + xyz.Y + xyz.Z, 0.0);
        EXPECT_EQ(GetXYZfromSPECTRAL_Ex(c.s, &xyz, c.illuminant, c.observer), -1);
    }
    // This export returns the colour itself and has no error code, so a failure can only be seen
    // as zeros.
    EXPECT_EQ(GetXYZfromSPECTRAL(flat(1.0, 380, 0, 36)).Y, 0.0);
    EXPECT_EQ(GetXYZfromSPECTRAL_Ex(flat(1.0), nullptr, 0, 0), -1);
}

TEST(SpectralEvaluation, SpectraStartingLateRepeatTheirFirstValue)
{
    // The 1931 table starts at 360 nm: a spectrum from 400 nm contributes its
    // 400 nm value below.
    SpectRecord late = flat(0.5, 400, 10, 36);
    late.values[0] = 0.5;
    ColorTriplex a{}, b{};
    ASSERT_EQ(xyzFromSpectrum(late, &a, 5, 3), 0);
    ASSERT_EQ(xyzFromSpectrum(flat(0.5), &b, 5, 3), 0);
    // Half the reflectance gives half of 100. If the wavelengths before 400 nm counted as 0, Y and
    // X would both come out lower.
    EXPECT_NEAR(a.Y, 50.0, 1e-9);
    EXPECT_NEAR(a.X, b.X, 1e-9);
}

TEST(SpectralEvaluation, FiveNanometreSpectraInterpolateLinearly)
{
    // Three values from 400 to 410 nm make an interval of 5 nm, so 402.5 lies halfway between 0
    // and 10.
    SpectralTable ramp5{3, 400.0, 410.0, 1.0, nullptr};
    const double five[3] = {0.0, 10.0, 0.0};
    ramp5.values = five;
    EXPECT_NEAR(lookup(ramp5, 402.5), 5.0, 1e-12);
    // At 10 nm the cubic through the neighbours is used.
    const double ten[4] = {0.0, 1.0, 8.0, 27.0};
    // Four cubes at 10 nm spacing: position 15 is 1.5 steps in, and the cubic gives 1.5^3 = 3.375
    // where a straight line would give 4.5.
    const SpectralTable cubic{4, 0.0, 30.0, 1.0, ten};
    EXPECT_NEAR(lookup(cubic, 15.0), 3.375, 1e-12); // (1.5)^3
    EXPECT_NEAR(lookup(cubic, -5.0), 0.0, 1e-12);   // clamped to the range
    const double dip[4] = {1.0, 0.0, 0.0, 1.0};
    // The cubic through 1, 0, 0, 1 dips to -0.125 in the middle, a value that has no meaning for
    // light or reflectance.
    const SpectralTable negative{4, 0.0, 30.0, 1.0, dip};
    EXPECT_EQ(lookup(negative, 15.0), 0.0); // negative overshoot becomes 0
}

// The density is -log10(0.1) = 1. A weighted mean of a constant is that constant, so every filter
// must agree whatever its weights.
TEST(SpectralEvaluation, TenPerCentReflectanceHasDensityOne)
{
    for (long type = 0; type <= 6; ++type) {
        const ColorQuadruple d = densityFromSpectrum(type, flat(0.1));
        EXPECT_NEAR(d.C, 1.0, 1e-12) << type;
        EXPECT_NEAR(d.M, 1.0, 1e-12) << type;
        EXPECT_NEAR(d.Y, 1.0, 1e-12) << type;
        EXPECT_NEAR(d.K, 1.0, 1e-12) << type;
    }
    // An unknown type has no colour filters and leaves C, M and Y at 0, but the visual density
    // does not depend on the type and is still computed.
    const ColorQuadruple unknown = GetDesityfromSPECTRAL(9, flat(0.1));
    EXPECT_EQ(unknown.C, 0.0);
    EXPECT_NEAR(unknown.K, 1.0, 1e-12);
}

// Each spectrum breaks one of the three conditions: step, start or count. C = -1 marks the
// failure, and the other three stay 0.
TEST(SpectralEvaluation, WronglySampledSpectraHaveNoDensity)
{
    for (const SpectRecord& s : {flat(0.5, 380, 5, 36), flat(0.5, 390, 10, 36), flat(0.5, 380, 10, 35)}) {
        const ColorQuadruple d = densityFromSpectrum(0, s);
        EXPECT_EQ(d.C, -1.0);
        EXPECT_EQ(d.M + d.Y + d.K, 0.0);
    }
}

TEST(SpectralEvaluation, FiltersWeighOnlyTheirPassBand)
{
    // A cyan-like ink: dark in the red, white elsewhere. Status A red (type 0)
    // sees 600..730 nm only; light outside the band must not dilute it.
    SpectRecord cyan = flat(1.0);
    // Sample i lies at 380 + 10 x i nm, so the dark part begins at i = 21, one sample before the
    // red band. The density there is -log10(0.01) = 2.
    for (int i = 0; i < 36; ++i) {
        if (380 + 10 * i >= 590)
            cyan.values[i] = 0.01;
    }
    const ColorQuadruple d = densityFromSpectrum(0, cyan);
    EXPECT_NEAR(d.C, 2.0, 1e-9);
    EXPECT_NEAR(d.Y, 0.0, 1e-9);
    // Types 2 and 3 differ only in the blue filter.
    const ColorQuadruple t = densityFromSpectrum(2, cyan), e = densityFromSpectrum(3, cyan);
    // Exact equality, because the red and green weights of both types have to be the same numbers.
    EXPECT_EQ(t.C, e.C);
    EXPECT_EQ(t.M, e.M);
    const DensityFilters& status = *densityFilters(2);
    // The first index picks the filter, 0 red for C, 1 green for M and 2 blue for Y. The second is
    // the sample, and 22 stands for 380 + 220 = 600 nm.
    EXPECT_NEAR(status.filter[0][22], 5.0, 1e-12);   // red, 600 nm
    EXPECT_NEAR(status.filter[1][22], 2.845, 1e-12); // green, 600 nm
    EXPECT_NEAR(densityFilters(0)->filter[0][22], 2.568, 1e-12);
    EXPECT_NEAR(densityFilters(3)->filter[2][6], 5.0, 1e-12); // blue, 440 nm
    EXPECT_EQ(densityFilters(7), nullptr);
}

TEST(SpectralEvaluation, VisualDensityUsesThePhotopicCurve)
{
    const double* v = visualWeights();
    EXPECT_NEAR(v[0], 0.000039, 1e-12);
    EXPECT_NEAR(v[18], 0.995, 1e-12); // 560 nm
    // The logarithm of zero light would be infinite, so K is reported as 0. A single NaN sample,
    // set below, must end the same way and not spread into the result.
    SpectRecord s = flat(0.0);
    EXPECT_EQ(densityFromSpectrum(0, s).K, 0.0); // no light: reported as 0
    s.values[18] = std::nan("");
    EXPECT_EQ(densityFromSpectrum(0, s).K, 0.0);
}

// The CIE tables hold the published CIE values, over the ranges and at the
// intervals the evaluation gives them.
TEST(SpectralEvaluation, CieTablesHoldThePublishedValues)
{
    const ObserverTables& cie1931 = *observerTables(3);
    const ObserverTables& cie1964 = *observerTables(4);
    // Observer numbers 0 and 3 lead to the same table object, not to two copies.
    EXPECT_EQ(&cie1931, observerTables(0));
    for (const SpectralTable* t : {&cie1931.x, &cie1931.y, &cie1931.z, &cie1964.x, &cie1964.y, &cie1964.z}) {
        // One sample per nanometre from 360 to 830, both included: 830 - 360 + 1 = 471.
        EXPECT_EQ(t->count, 471);
        EXPECT_EQ(t->start, 360.0);
        EXPECT_EQ(t->end, 830.0);
    }
    const struct
    {
        const SpectralTable* table;
        double nm, value;
    } points[] = {
        {&cie1931.y, 555, 1.0},          {&cie1931.x, 555, 0.5120501},
        {&cie1931.z, 555, 0.005749999},  {&cie1931.x, 600, 1.0622},
        {&cie1931.y, 600, 0.631},        {&cie1931.z, 450, 1.77211},
        {&cie1931.x, 360, 0.0001299},    {&cie1931.y, 830, 0.00000045181},
        {&cie1931.x, 442, 0.3501474}, // a 1 nm sample between the 5 nm ones
        {&cie1964.y, 557, 1.0},          {&cie1964.x, 600, 1.12399},
        {&cie1964.z, 450, 1.9948},       {&cie1964.x, 360, 0.0000001222},
        {&cie1964.y, 830, 0.0000006297},
    };
    // On a sample point the interpolation must return the stored value itself, hence the tight
    // comparison.
    for (const auto& p : points)
        EXPECT_DOUBLE_EQ(lookup(*p.table, p.nm), p.value) << p.nm;

    const SpectralTable& d50 = *illuminantTable(5);
    const SpectralTable& d65 = *illuminantTable(6);
    const SpectralTable& c = *illuminantTable(4);
    EXPECT_EQ(illuminantTable(0), &d50);
    // 5 nm steps from 300 to 830 give 530 / 5 + 1 = 107 samples; illuminant C has 460 / 5 + 1 =
    // 93.
    EXPECT_EQ(d50.count, 107);
    EXPECT_EQ(d50.start, 300.0);
    EXPECT_EQ(d65.count, 107);
    EXPECT_EQ(d65.start, 300.0);
    EXPECT_EQ(d65.end, 830.0);
    EXPECT_EQ(c.count, 93);
    EXPECT_EQ(c.start, 320.0);
    EXPECT_EQ(c.end, 780.0);
    const struct
    {
        const SpectralTable* table;
        double nm, value;
    } illuminants[] = {
        {&d65, 560, 100.0}, {&d65, 300, 0.0341}, {&d65, 500, 109.354}, {&d65, 780, 63.3828},
        {&d50, 560, 100.0}, {&d50, 300, 0.019},  {&d50, 500, 95.724},  {&d50, 780, 78.274},
        {&c, 560, 105.3},   {&c, 320, 0.01},     {&c, 450, 124.0},     {&c, 780, 59.1},
    };
    // lookup() returns the value already divided by the table's divisor, so multiplying by it
    // brings back the tabulated number.
    for (const auto& i : illuminants)
        EXPECT_NEAR(lookup(*i.table, i.nm) * i.table->divisor, i.value, 1e-9) << i.nm;

    // The CIE's white points, summed as the CIE sums them: D65 from its 1 nm
    // table, D50 and C at 5 nm.
    const auto white = [](const ObserverTables& o, const SpectralTable& s, int step, int last) {
        double sum[3] = {0, 0, 0};
        // last has to stay within the illuminant's table: lookup() clamps to the range, so going
        // on past 780 nm for C would keep adding its final value.
        for (int nm = 360; nm <= last; nm += step) {
            const double e = lookup(s, nm);
            sum[0] += lookup(o.x, nm) * e;
            sum[1] += lookup(o.y, nm) * e;
            sum[2] += lookup(o.z, nm) * e;
        }
        // Dividing by the Y sum scales Y to 100 and also cancels the illuminant's divisor.
        return std::array<double, 2>{100.0 * sum[0] / sum[1], 100.0 * sum[2] / sum[1]};
    };
    const struct
    {
        const ObserverTables* observer;
        const SpectralTable* illuminant;
        int step, last;
        double X, Z;
    } whites[] = {
        {&cie1931, &d65, 1, 830, 95.047, 108.883}, {&cie1964, &d65, 1, 830, 94.811, 107.304},
        {&cie1931, &d50, 5, 830, 96.422, 82.521},  {&cie1964, &d50, 5, 830, 96.720, 81.427},
        {&cie1931, &c, 5, 780, 98.074, 118.232},   {&cie1964, &c, 5, 780, 97.285, 116.145},
    };
    for (const auto& w : whites) {
        const auto xz = white(*w.observer, *w.illuminant, w.step, w.last);
        EXPECT_NEAR(xz[0], w.X, 0.002) << w.X;
        EXPECT_NEAR(xz[1], w.Z, 0.002) << w.Z;
    }
}

// The status A blue filter reaches 500 nm; the 1 nm observer 7 reads its
// 5 nm samples linearly.
TEST(SpectralEvaluation, TypeZeroBlueBandAndOneNanometreObserverSeven)
{
    // Samples 12 and 13 are 500 and 510 nm, 4 and 3 are 420 and 410 nm, so the blue band is pinned
    // at both ends.
    const DensityFilters& a = *densityFilters(0);
    EXPECT_GT(a.filter[2][12], 0.0); // 500 nm
    EXPECT_EQ(a.filter[2][13], 0.0); // 510 nm
    EXPECT_GT(a.filter[2][4], 0.0);  // 420 nm
    EXPECT_EQ(a.filter[2][3], 0.0);  // 410 nm
    EXPECT_NEAR(a.filter[2][7], 4.912, 1e-12);
    const ObserverTables& o7 = *observerTables(7);
    EXPECT_EQ(o7.x.count, 471);
    // Reads the array directly, because lookup() would hide a negative sample by returning 0.
    EXPECT_NEAR(o7.x.values[500 - 360], -0.037294, 1e-12);
    EXPECT_NEAR(o7.y.values[400 - 360], -0.001243, 1e-12);
    // 502 nm is two fifths of the way from 500 to 505, so the weights are 0.6 and 0.4.
    EXPECT_NEAR(o7.x.values[502 - 360], 0.6 * -0.037294 + 0.4 * -0.037028227, 1e-12);
    EXPECT_EQ(lookup(o7.x, 500), 0.0) << "a negative value reads as 0";
}

TEST(SpectralEvaluation, CharacteristicValuesOfTheStandInTables)
{
    const SpectralTable& lamp1 = *illuminantTable(8);
    EXPECT_NEAR(lookup(lamp1, 435) * lamp1.divisor, 40.76, 1e-9);
    EXPECT_NEAR(lookup(lamp1, 405) * lamp1.divisor, 18.91, 1e-9);
    const SpectralTable& lamp3 = *illuminantTable(10);
    EXPECT_NEAR(lookup(lamp3, 545) * lamp3.divisor, 73.69, 1e-9);
    EXPECT_NEAR(lookup(*illuminantTable(11), 415), 1.596359, 1e-9);
    const ObserverTables& o6 = *observerTables(6);
    EXPECT_NEAR(lookup(o6.z, 450), 1.4717, 1e-9);
    // These numbers have no table, which is why the evaluation refuses illuminant 2 and observer
    // 1.
    EXPECT_EQ(illuminantTable(2), nullptr);
    EXPECT_EQ(observerTables(1), nullptr);
}

} // namespace
