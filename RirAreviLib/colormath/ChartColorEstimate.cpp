// Approximate Lab of chart colours through a sixteen-primary mixing model.

#include "RirAreviLib/colormath/ChartColorEstimate.h"

#include <algorithm>
#include <cmath>

namespace RirAreviLib::estimate {
namespace {

// Tristimulus of the sixteen ink combinations, indexed by the bit set
// C = 1, M = 2, Y = 4, K = 8.
constexpr ColorTriplex kDark = {1.5, 1.5, 1.2};
constexpr ColorTriplex kNone = {0.0, 0.0, 0.0};
// The position is the bit set, so the order must not change: C with Y is 1 + 4 = 5.
constexpr ColorTriplex kPrimaries[16] = {
    {83.0, 85.0, 72.5}, // paper
    {10.0, 15.0, 50.0}, // C
    {30.0, 15.0, 20.0}, // M
    kDark,              // CM
    {73.0, 80.0, 8.0},  // Y
    kDark,              // CY
    kDark,              // MY
    kDark,              // CMY
    kDark,              // K
    kDark,              // CK
    kDark,              // MK
    kNone,              // CMK
    kDark,              // YK
    kNone,              // CYK
    kNone,              // MYK
    kDark,              // CMYK
};

// Each white has Y = 100, the scale that the primaries use as well.
constexpr ColorTriplex kWhites[4] = {
    {96.42, 100.0, 82.49}, {95.04, 100.0, 108.89}, {98.07, 100.0, 118.23}, {109.85, 100.0, 35.58}};

// The straight part replaces the cube root near zero. At t = 0 it gives 0.1379, which is 16 / 116,
// so L comes out as 0.
double f(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 0.13793103448275862; }

} // namespace

LabRecord labFromXYZ(double X, double Y, double Z, int white)
{
    // An index outside 0..3 falls back to the first white instead of failing.
    const ColorTriplex& w = kWhites[(white < 0 || white > 3) ? 0 : white];
    const double fy = f(Y / w.Y);
    return {116.0 * fy - 16.0, 500.0 * (f(X / w.X) - fy), 200.0 * (fy - f(Z / w.Z))};
}

// Treats each ink as covering its share of the paper independently. The sixteen weights add up to
// 1: with c = 51 and no other ink, paper has 0.8 and C 0.2, so X = 66.4 + 2 = 68.4.
LabRecord estimateLabFromCMYK(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k)
{
    const double coverage[4] = {c / 255.0, m / 255.0, y / 255.0, k / 255.0};
    ColorTriplex sum = {0.0, 0.0, 0.0};
    for (int combination = 0; combination < 16; ++combination) {
        double weight = 1.0;
        // A set bit takes the ink's coverage, a clear bit the uncovered remainder.
        for (int ink = 0; ink < 4; ++ink)
            weight *= (combination & (1 << ink)) ? coverage[ink] : 1.0 - coverage[ink];
        sum.X += weight * kPrimaries[combination].X;
        sum.Y += weight * kPrimaries[combination].Y;
        sum.Z += weight * kPrimaries[combination].Z;
    }
    return labFromXYZ(sum.X, sum.Y, sum.Z, 0);
}

LabRecord estimateLabFromCMYK(const RirAreviLib::ref::CMYKValue& v) { return estimateLabFromCMYK(v.c, v.m, v.y, v.k); }

LabRecord estimateLabFromCMYKO(const RirAreviLib::ref::CMYKOValue& v)
{
    // Orange does not enter the estimate, so patches that differ only in orange get the same Lab.
    return estimateLabFromCMYK(v.c, v.m, v.y, v.k);
}

LabRecord estimateLabFromCMYKOG(const RirAreviLib::ref::CMYKOGValue& v)
{
    // Both extra inks are ignored here as well.
    return estimateLabFromCMYK(v.c, v.m, v.y, v.k);
}

LabRecord estimateLabFromCMYKRGB(const RirAreviLib::ref::CMYKRGBValue& v)
{
    // The r, g and b inks are ignored; only the process part counts.
    return estimateLabFromCMYK(v.c, v.m, v.y, v.k);
}

LabRecord estimateLabFromSpotColor(const RirAreviLib::ref::SpotValue& v)
{
    // Uses the process values and not the channels list, so pure spot data has no influence.
    return estimateLabFromCMYK(v.c, v.m, v.y, v.k);
}

LabRecord estimateLabFromRGB(const RirAreviLib::ref::RGBValue& v)
{
    // The smallest complement becomes black and is taken out of the other three, so none goes
    // below 0. RGB 200, 100, 50 has complements 55, 155, 205, giving k = 55 and c, m, y = 0, 100,
    // 150.
    const int k = std::min({255 - v.r, 255 - v.g, 255 - v.b});
    return estimateLabFromCMYK(std::uint8_t(255 - v.r - k), std::uint8_t(255 - v.g - k), std::uint8_t(255 - v.b - k),
                               std::uint8_t(k));
}

// Undoes the scaling of labLByte, 102 becoming 40; a and b are already signed values and need
// none.
LabRecord labFromLabColor(const RirAreviLib::ref::LabValue& v) { return {v.L / 2.55, double(v.a), double(v.b)}; }

} // namespace RirAreviLib::estimate
