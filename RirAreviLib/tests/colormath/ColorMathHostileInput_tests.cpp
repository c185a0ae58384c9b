// Every export fed with NaN, infinities, huge values and out-of-range counts
// and indexes: results may be anything documented, but no sanitizer may
// report (float-to-int casts included) and nothing may read outside a list.

#include "RirAreviLib/VynChartColorMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

// Source of test arguments that mixes special and ordinary values. A fixed seed repeats the same
// sequence in the same build, and since every draw advances the one generator, an added or removed
// draw changes all values after it.
class Hostile
{
public:
    explicit Hostile(unsigned seed) : rng_(seed) {}

    // One draw in three takes a special value, the others are uniform between -300 and 300. Six
    // draws are all ordinary in only about 9 per cent of cases, (2/3)^6, so most calls mix both
    // kinds.
    double value()
    {
        // The list joins values that break arithmetic (NaN, infinities, magnitudes that overflow
        // when squared) with zeros of both signs and the full-scale values 255 and 100, where
        // range checks switch.
        static const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         DBL_MAX,
                                         -DBL_MAX,
                                         DBL_MIN,
                                         0.0,
                                         -0.0,
                                         1e300,
                                         -1e300,
                                         255.0,
                                         100.0};
        if (std::uniform_int_distribution<int>(0, 2)(rng_) == 0)
            return special[std::uniform_int_distribution<std::size_t>(0, std::size(special) - 1)(rng_)];
        return std::uniform_real_distribution<double>(-300.0, 300.0)(rng_);
    }
    // Both ends are included, so INT32_MIN and INT32_MAX can themselves be drawn; lo must not
    // exceed hi.
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    std::mt19937 rng_;
};

// No result is looked at. A round passes when the calls return without a crash or a sanitizer
// report.
TEST(ColorMathHostileInput, SingleColourExportsSurvive)
{
    Hostile h(1);
    for (int round = 0; round < 3000; ++round) {
        // Values in a braced list are evaluated from left to right, so the order of these draws is
        // fixed. The order of draws written as function arguments, as further down, is up to the
        // compiler.
        const double v[6] = {h.value(), h.value(), h.value(), h.value(), h.value(), h.value()};
        GetDeltaE_CIE76(v[0], v[1], v[2], v[3], v[4], v[5]);
        GetDeltaE_CIE94(v[0], v[1], v[2], v[3], v[4], v[5]);
        GetDeltaE_CIECMC(v[0], v[1], v[2], v[3], v[4], v[5]);
        GetDeltaE_CIE2000(v[0], v[1], v[2], v[3], v[4], v[5]);
        GetDeltaF(v[0], v[1], v[2], v[3], v[4], v[5]);
        GetDeltaH(v[0], v[1], v[2], v[3], v[4], v[5]);
        GetWeightedDeltaCh(v[0], v[1]);
        GetWeightedDeltaL(v[0], v[1], v[2]);
        double L, a, b;
        GetLABfromXYZ_Ex(v[0], v[1], v[2], &L, &a, &b, unsigned(h.integer(0, 9)), unsigned(h.integer(0, 3)));
        GetXYZfromLAB(v[0], v[1], v[2], &L, &a, &b, unsigned(h.integer(0, 9)));
        int32_t R, G, B;
        GetRGBfromXYZ(v[0], v[1], v[2], &R, &G, &B, unsigned(h.integer(0, 9)));
        ColorTriplex out;
        // The reference triple is hostile too, so zero, NaN and infinity also turn up as divisors.
        GetXYZrelative({v[0], v[1], v[2]}, &out, 0, 1, {v[3], v[4], v[5]});
        // The three channels cover different cases: the whole int range, where plain integer
        // arithmetic could overflow, values just outside 0..255, and valid ones.
        const tagRGBRecord rgb{h.integer(INT32_MIN, INT32_MAX), h.integer(-300, 300), h.integer(0, 255)};
        GetXYZFromRGB(rgb);
        GetLABFromRGB(rgb);
        AddGreyVeilToRGB(rgb);
        GetRGBFromLab({v[0], v[1], v[2]});
        GetLCHFromLab({v[0], v[1], v[2]});
        GetLabFromLCH({v[0], v[1], v[2]});
        GetRGBFromCMYK({v[0], v[1], v[2], v[3]});
        GetRGBFromCMYKOG({v[0], v[1], v[2], v[3], v[4], v[5]});
        GetRGBFromCMYKRGB({v[0], v[1], v[2], v[3], h.integer(INT32_MIN, INT32_MAX), h.integer(-500, 500), 0});
        // The thresholds are neither sorted nor always numbers, so grading must cope with
        // comparisons against NaN.
        const double t[3] = {v[3], v[4], v[5]};
        GetPSDResult(v[0], t);
    }
    SUCCEED();
}

// start, step and count decide which samples are read from the record's fixed array, so wrong
// values here would turn into reads outside it.
TEST(ColorMathHostileInput, SpectralExportsBoundTheirCounts)
{
    Hostile h(2);
    for (int round = 0; round < 400; ++round) {
        SpectRecord s{};
        for (double& x : s.values)
            x = h.value();
        s.start = h.integer(-1000, 2000);
        s.step = h.integer(-20, 40);
        s.count = h.integer(-5, 1000);
        s.reserved = h.integer(INT32_MIN, INT32_MAX);
        ColorTriplex out;
        GetXYZfromSPECTRAL_Ex(s, &out, unsigned(h.integer(0, 20)), unsigned(h.integer(0, 20)));
        GetXYZfromSPECTRAL(s);
        GetDesityfromSPECTRAL(long(h.integer(-3, 9)), s);
        // Densities need exactly 380 nm, 10 nm and 36 samples, which the random draws above almost
        // never produce. Setting them lets the hostile sample values reach the filter sums.
        s.start = 380;
        s.step = 10;
        s.count = 36;
        GetDesityfromSPECTRAL(long(h.integer(-3, 9)), s);
    }
    SUCCEED();
}

// Each input list holds exactly n entries, so a read one past the end lands outside the
// allocation, where an address sanitizer can see it.
TEST(ColorMathHostileInput, ListExportsStayInsideTheirLists)
{
    Hostile h(3);
    for (int round = 0; round < 200; ++round) {
        // n may be 0, and then data() of an empty vector may be null.
        const int n = h.integer(0, 40);
        std::vector<ColorQuadruple> cmyk(static_cast<std::size_t>(n));
        std::vector<ColorTriplex> x1(static_cast<std::size_t>(n)), x2(static_cast<std::size_t>(n));
        std::vector<LabRecord> l1(static_cast<std::size_t>(n)), l2(static_cast<std::size_t>(n));
        std::vector<tagRGBRecord> rgb(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Mostly real chart values, some hostile.
            const bool wild = h.integer(0, 4) == 0;
            // Tame patches have cyan at 0 or 255 and yellow in whole per cents, for example 2.55 x
            // 40 = 102, so that searches for known patches can find matches.
            cmyk[std::size_t(i)] = wild ? ColorQuadruple{h.value(), h.value(), h.value(), h.value()}
                                        : ColorQuadruple{255.0 * h.integer(0, 1), 0, 2.55 * h.integer(0, 100), 0};
            x1[std::size_t(i)] = {h.value(), h.value(), h.value()};
            x2[std::size_t(i)] = {h.value(), h.value(), h.value()};
            l1[std::size_t(i)] = {h.value(), h.value(), h.value()};
            l2[std::size_t(i)] = {h.value(), h.value(), h.value()};
            rgb[std::size_t(i)] = {h.integer(-5, 260), h.integer(-5, 260), h.integer(-5, 260)};
        }
        // The extra element keeps data() non-null even when n is 0.
        std::vector<double> out(std::size_t(n) + 1, 0.0);
        // The index runs from -3 to n + 3, which covers negative values, n itself and positions
        // beyond the list.
        GetDeltaT(h.integer(-3, n + 3), x1.data(), x2.data(), cmyk.data(), unsigned(n));
        GetDeltaTArray(out.data(), x1.data(), x2.data(), cmyk.data(), unsigned(n));
        GetDeltaLFograMediaRelativeDarkAreas(n, cmyk.data(), l1.data(), l2.data());
        std::vector<uint16_t> patches(8);
        // The capacity is fixed at 8 while the list has up to 40 patches, so writing must stop at
        // the capacity and not at the number of matches.
        GetGrayColorPatches(n, cmyk.data(), int(patches.size()), h.integer(-1, 7), patches.data());

        std::vector<double> dE(static_cast<std::size_t>(n)), dH(static_cast<std::size_t>(n)),
            dT(static_cast<std::size_t>(n));
        tagMeasuredDataRecord r{};
        r.count = n;
        r.referenceXYZ = x1.data();
        r.referenceLab = l1.data();
        r.measuredXYZ = x2.data();
        r.measuredLab = l2.data();
        // One of the two colour lists is left out so that the call has to derive it from the
        // other. An empty cmyk vector may also give null here, and then the RGB list is chosen.
        r.cmyk = h.integer(0, 1) ? cmyk.data() : nullptr;
        r.rgb = r.cmyk == nullptr ? rgb.data() : nullptr;
        r.deltaEFormula = h.integer(0, 5);
        r.whiteIndex = h.integer(-2, 9);
        r.deltaE = dE.data();
        r.deltaH = dH.data();
        r.deltaT = dT.data();
        for (double& t : r.tolerances)
            t = h.value();
        // An empty list may come without storage: then the documented -1.
        const int expected = r.measuredXYZ == nullptr ? -1 : r.measuredLab == nullptr ? -2 : 0;
        EXPECT_EQ(GetWholeSummary(&r), expected);
        // A pointer that differs from the vector's is either null or a list the call allocated,
        // which the caller must free. The vector's own storage must not be passed to free.
        if (r.cmyk != cmyk.data())
            std::free(r.cmyk);
        if (r.rgb != rgb.data())
            std::free(r.rgb);
    }
}

} // namespace
