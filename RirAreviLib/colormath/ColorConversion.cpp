// Colour-space conversions: XYZ, Lab, LCh, RGB and the CMYK families.

#include "RirAreviLib/colormath/ColorConversion.h"

#include "RirAreviLib/colormath/ColorDifference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RirAreviLib::colormath {
namespace {

// Each conversion takes and returns small records by value, and apart from constant tables and a
// matrix computed once, nothing is kept between calls. XYZ on a 0 to 100 scale is the hub:
// labFromRGB decodes to XYZ, adapts it to the white at index 0 and then takes Lab, while
// rgbFromLab runs the other way with its own constants. The CMYK routes skip XYZ and go straight
// to RGB with ink arithmetic. Results pass through channel255 or saturatingTrunc where a double
// becomes an integer channel.
constexpr ColorTriplex kWhites2[4] = {
    {96.42, 100.0, 82.51}, {95.04, 100.0, 108.88}, {98.07, 100.0, 118.23}, {109.85, 100.0, 35.58}};
constexpr ColorTriplex kWhites10[4] = {
    {96.72, 100.0, 81.43}, {94.81, 100.0, 107.32}, {97.28, 100.0, 116.14}, {111.14, 100.0, 35.2}};

// These constants belong together and must change together. At t = kEpsilon the line kSlope * t +
// kOffset gives 0.2069, the cube root of kEpsilon, so labF has no jump there. kKappa is 116 *
// kSlope, and kKappa * kEpsilon is 8, the L at which xyzFromLab changes branch.
constexpr double kEpsilon = 0.008856451586;
constexpr double kKappa = 903.2963058;
constexpr double kSlope = 7.787036979;
constexpr double kOffset = 16.0 / 116.0;
constexpr double kInverseThreshold = 0.20689655172413793;

double labF(double t) { return t > kEpsilon ? std::cbrt(t) : kSlope * t + kOffset; }

// Rounded and clamped RGB channel; NaN gives 0.
int channel255(double v)
{
    // Only NaN differs from itself. std::clamp would let it through, and converting NaN to int is
    // undefined.
    if (!(v == v))
        return 0;
    return int(std::floor(std::clamp(v, 0.0, 255.0) + 0.5));
}

// Negative input takes the linear branch, so pow never sees a negative base; the negative result
// is left for the caller to clamp.
double srgbEncode(double v, double threshold)
{
    return v <= threshold ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

double srgbDecode(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// White of the sRGB matrix below (sums of its rows), the source of the
// adaptation to D50 in labFromRGB.
constexpr ColorTriplex kSRGBWhite = {95.05, 100.0, 108.9};

// Bradford cone response matrix and its inverse.
constexpr double kBradford[3][3] = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
// The arrays in and out must be different, because out[0] is written before in[0] is read for the
// next row.
void multiply(const double m[3][3], const double in[3], double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2];
}

struct Matrix3
{
    double m[3][3];
};

// Built on the first call and then shared. Deriving it from kBradford keeps the two matrices
// matched if the coefficients are edited.
const Matrix3& bradfordInverse()
{
    static const Matrix3 inverse = [] {
        const auto& a = kBradford;
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                           - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                           + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        Matrix3 r{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // The row and column roles are swapped here, which transposes the cofactors.
                // Taking the indices cyclically also supplies the alternating signs, so no
                // explicit minus is needed.
                const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
                r.m[i][j] = (a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1]) / det;
            }
        }
        return r;
    }();
    return inverse;
}

// Scales the cone responses by the ratio of the two whites, so a colour equal to from comes out as
// to, up to rounding. The from white must have no zero cone response, as it is the divisor.
ColorTriplex bradfordAdapt(const ColorTriplex& xyz, const ColorTriplex& from, const ColorTriplex& to)
{
    const double src[3] = {from.X, from.Y, from.Z};
    const double dst[3] = {to.X, to.Y, to.Z};
    const double in[3] = {xyz.X, xyz.Y, xyz.Z};
    double coneSrc[3], coneDst[3], cone[3], out[3];
    multiply(kBradford, src, coneSrc);
    multiply(kBradford, dst, coneDst);
    multiply(kBradford, in, cone);
    for (int i = 0; i < 3; ++i)
        cone[i] *= coneDst[i] / coneSrc[i];
    multiply(bradfordInverse().m, cone, out);
    return {out[0], out[1], out[2]};
}

} // namespace

int saturatingTrunc(double v)
{
    if (!(v == v))
        return 0;
    // Converting a double outside the int range is undefined, so both ends are caught before the
    // cast.
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(v);
}

ColorTriplex whitePoint(unsigned white, unsigned observer)
{
    // Being unsigned, a negative index converted by a caller becomes a large value and also falls
    // back to 0.
    const unsigned index = white > 3 ? 0 : white;
    return observer == 1 ? kWhites10[index] : kWhites2[index];
}

LabRecord labFromXYZ(const ColorTriplex& xyz, unsigned white, unsigned observer)
{
    const ColorTriplex w = whitePoint(white, observer);
    const double xr = xyz.X / w.X, yr = xyz.Y / w.Y, zr = xyz.Z / w.Z;
    const double fy = labF(yr);
    LabRecord lab;
    // Both forms agree with 116 * labF(yr) - 16; in the linear part the offset cancels the 16. For
    // Y = 18 against a white of 100, yr is 0.18 and L is about 49.5.
    lab.L = yr > kEpsilon ? 116.0 * std::cbrt(yr) - 16.0 : kKappa * yr;
    lab.a = 500.0 * (labF(xr) - fy);
    lab.b = 200.0 * (fy - labF(zr));
    return lab;
}

ColorTriplex xyzFromLab(const LabRecord& lab, unsigned white)
{
    // Uses the 2 degree whites only, so this undoes labFromXYZ only for results taken with that
    // observer and the same white.
    const ColorTriplex w = whitePoint(white, 0);
    double fy, yr;
    // L = 50 gives fy = 66 / 116 = 0.569 and yr = 0.184.
    if (lab.L > 8.0) {
        fy = (lab.L + 16.0) / 116.0;
        yr = fy * fy * fy;
    } else {
        yr = lab.L / kKappa;
        fy = kSlope * yr + kOffset;
    }
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    // fx and fz need their own branch test, since a large a or b can put them on the other side of
    // the threshold from fy.
    auto inverse = [](double f) { return f > kInverseThreshold ? f * f * f : (f - kOffset) / kSlope; };
    return {w.X * inverse(fx), w.Y * yr, w.Z * inverse(fz)};
}

int xyzRelative(const ColorTriplex& sample, ColorTriplex* out, unsigned white, unsigned observer,
                const ColorTriplex& paper)
{
    if (out == nullptr)
        return -1;
    // Written as negated comparisons so that NaN is rejected along with zero and negative paper
    // values, before the divisions below.
    if (!(paper.X > 0.0) || !(paper.Y > 0.0) || !(paper.Z > 0.0)) {
        *out = {0.0, 0.0, 0.0};
        return -1;
    }
    // A sample equal to the paper maps exactly to the chosen white, up to rounding.
    const ColorTriplex w = whitePoint(white, observer);
    *out = {w.X * sample.X / paper.X, w.Y * sample.Y / paper.Y, w.Z * sample.Z / paper.Z};
    return 0;
}

tagRGBRecord rgbFromXYZ(const ColorTriplex& xyz, unsigned white)
{
    static constexpr double kD65[3][3] = {
        {3.2404542, -1.5371385, -0.4985314}, {-0.969266, 1.8760108, 0.041556}, {0.0556434, -0.2040259, 1.0572252}};
    static constexpr double kC[3][3] = {
        {1.9099961, -0.5324542, -0.2882091}, {-0.9846663, 1.999171, -0.0283082}, {0.0583056, -0.1183781, 0.8975535}};
    static constexpr double kD50[3][3] = {
        {1.7552599, -0.4836786, -0.253}, {-0.5441336, 1.5068789, 0.0215528}, {0.0063467, -0.0175761, 1.2256959}};
    static constexpr double kZero[3][3] = {};
    // Index 0 and anything above 3 use the D50 matrix, matching the fallback in whitePoint. Index
    // 3 selects the zero matrix, so finite input gives black.
    const double(*m)[3] = white == 1 ? kD65 : white == 2 ? kC : white == 3 ? kZero : kD50;
    const double in[3] = {xyz.X / 100.0, xyz.Y / 100.0, xyz.Z / 100.0};
    double rgb[3];
    multiply(m, in, rgb);
    tagRGBRecord out;
    out.R = channel255(255.0 * srgbEncode(rgb[0], 0.0031308));
    out.G = channel255(255.0 * srgbEncode(rgb[1], 0.0031308));
    out.B = channel255(255.0 * srgbEncode(rgb[2], 0.0031308));
    return out;
}

// RGB 255, 255, 255 gives 95.05, 100, 108.9, which is kSRGBWhite; labFromRGB relies on that match
// to keep white neutral.
ColorTriplex xyzFromRGB(const tagRGBRecord& rgb)
{
    const double r = srgbDecode(rgb.R / 255.0);
    const double g = srgbDecode(rgb.G / 255.0);
    const double b = srgbDecode(rgb.B / 255.0);
    return {100.0 * (0.4124 * r + 0.3576 * g + 0.1805 * b), 100.0 * (0.2126 * r + 0.7152 * g + 0.0722 * b),
            100.0 * (0.0193 * r + 0.1192 * g + 0.9505 * b)};
}

LabRecord labFromRGB(const tagRGBRecord& rgb)
{
    // The sRGB matrix gives XYZ relative to its D65 white; Lab is taken
    // against D50, so adapt first (Bradford) or white would come out blue.
    const ColorTriplex d50 = whitePoint(0, 0);
    return labFromXYZ(bradfordAdapt(xyzFromRGB(rgb), kSRGBWhite, d50), 0, 0);
}

tagRGBRecord rgbFromLab(const LabRecord& lab)
{
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double fx3 = fx * fx * fx, fy3 = fy * fy * fy, fz3 = fz * fz * fz;
    // The linear branch is the same inverse as in xyzFromLab, because L / 116 + a / 500 equals fx
    // - 16 / 116.
    const double X = 96.4 * (fx3 > 0.008856 ? fx3 : (lab.L / 116.0 + lab.a / 500.0) / 7.787);
    const double Y = 100.0 * (fy3 > 0.008856 ? fy3 : (lab.L / 116.0) / 7.787);
    const double Z = 82.49 * (fz3 > 0.008856 ? fz3 : (lab.L / 116.0 - lab.b / 200.0) / 7.787);

    // The trailing factors adapt the D50 cone responses to D65: Z = 82.49 becomes a beta of
    // 108.89. The next three lines return to XYZ, scaled to 0..1 for the RGB matrix.
    const double rho = (0.38971 * X + 0.68898 * Y - 0.07868 * Z) * 0.9739220951011044;
    const double gamma = (-0.22981 * X + 1.1834 * Y + 0.04641 * Z) * 1.0153753993680101;
    const double beta = Z * 1.320038792580919;
    const double x = (1.9102 * rho - 1.1121 * gamma + 0.2019 * beta) / 100.0;
    const double y = (0.371 * rho + 0.6291 * gamma) / 100.0;
    const double z = beta / 100.0;

    const double r = 3.241 * x - 1.5374 * y - 0.4986 * z;
    const double g = -0.9692 * x + 1.876 * y + 0.0416 * z;
    const double b = 0.0556 * x - 0.204 * y + 1.057 * z;
    auto encode = [](double v) {
        const double e = v <= 0.00304 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
        // Colours outside the RGB gamut are clipped per channel, which can shift their hue.
        return channel255(std::clamp(e, 0.0, 1.0) * 255.0);
    };
    return {encode(r), encode(g), encode(b)};
}

namespace {
constexpr double kLChRadiansPerDegree = 0.017453292519444445;
}

LCHRecord lchFromLab(const LabRecord& lab)
{
    // Clamping comes before the chroma is computed, so C cannot exceed about 181 and the hue
    // belongs to the clamped a and b.
    const double L = std::clamp(lab.L, 0.0, 100.0);
    const double a = std::clamp(lab.a, -128.0, 127.0);
    const double b = std::clamp(lab.b, -128.0, 127.0);
    const double c = std::sqrt(a * a + b * b);
    return {L, c, c != 0.0 ? hueAngle(a, b, 1.0 / kLChRadiansPerDegree) : 0.0};
}

LabRecord labFromLCH(const LCHRecord& lch)
{
    double a = 0.0, b = 0.0;
    if (lch.C != 0.0) {
        a = lch.C * std::cos(lch.h * kLChRadiansPerDegree);
        b = lch.C * std::sin(lch.h * kLChRadiansPerDegree);
    }
    // a and b are clamped separately, so a very large chroma also changes the hue: C = 200 at 30
    // degrees gives a = 173.2, cut to 127, and b = 100, a hue of about 38 degrees.
    return {std::clamp(lch.L, 0.0, 100.0), std::clamp(a, -128.0, 127.0), std::clamp(b, -128.0, 127.0)};
}

tagRGBRecord rgbFromCMYK(const ColorQuadruple& q)
{
    const double k = q.K / 100.0;
    // Black covers its share first and the ink acts on the remainder. The result is truncated, not
    // rounded: 50 per cent ink without black gives 127.5, hence 127. Inputs are not limited here.
    auto channel = [k](double x) { return saturatingTrunc((1.0 - (x / 100.0 * (1.0 - k) + k)) * 255.0); };
    return {channel(q.C), channel(q.M), channel(q.Y)};
}

tagRGBRecord rgbFromCMYKOG(const tagCMYKOGRecord& r)
{
    // Green is folded into cyan and yellow, orange into magenta and yellow, by fixed cosine
    // weights. G = 50 adds about 40.5 to C and 29.4 to Y; the cap stops the sums at 100 per cent.
    const double c = std::min(100.0, r.C + r.G * std::cos(0.6283000000000001));
    const double m = std::min(100.0, r.M + r.O * std::cos(1.0122611111111113));
    const double y = std::min(100.0, r.Y + r.O * std::cos(0.5584888888888889) + r.G * std::cos(0.9424500000000001));
    return rgbFromCMYK({c, m, y, r.K});
}

tagRGBRecord rgbFromCMYKRGB(const tagCMYKRGBRecord& r)
{
    // Kept in double precision: 100 x 2.55 is just below 255, and an integer
    // step here would turn full ink into 254.
    auto scale = [](double v) { return std::min(255.0, v * 2.55); };
    const double c = scale(r.C), m = scale(r.M), y = scale(r.Y), k = scale(r.K);
    const double red = scale(r.R), green = scale(r.G), blue = scale(r.B);
    // What an ink and black together leave of 255, rounded to a whole number before the extra inks
    // are applied.
    auto process = [k](double x) { return std::floor((255.0 - x) * (255.0 - k) / 255.0 + 0.5); };
    const double pc = process(c), pm = process(m), py = process(y);
    // Each product has three factors of up to 255, so dividing by 255 squared returns it to
    // 0..255. Full red ink zeroes the green and blue channels and leaves the red one untouched.
    auto out = [](double v) { return std::min(255, saturatingTrunc(v / 65025.0)); };
    return {out((255.0 - green) * pc * (255.0 - blue)), out((255.0 - red) * pm * (255.0 - blue)),
            out((255.0 - red) * py * (255.0 - green))};
}

tagRGBRecord addGreyVeil(const tagRGBRecord& rgb)
{
    LabRecord lab = labFromRGB(rgb);
    // Raises lightness by a fifth and pulls the colour towards grey, b more strongly than a. L may
    // pass 100 here; rgbFromLab clips the resulting channels.
    lab.L *= 1.2;
    lab.a /= 3.0;
    lab.b *= 0.25;
    return rgbFromLab(lab);
}

} // namespace RirAreviLib::colormath
