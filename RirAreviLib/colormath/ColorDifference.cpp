// Colour differences: CIE76, CIE94 (graphic arts), CMC l:c, CIEDE2000, the
// chromatic and hue differences, the lightness-weighted differences, the
// dark-area lightness difference and the tone-value difference.

#include "RirAreviLib/colormath/ColorDifference.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace RirAreviLib::colormath {

const ColorQuadruple kDarkAreaSet[5] = {
    {0, 0, 0, 100}, {100, 0, 0, 100}, {0, 100, 0, 100}, {0, 0, 100, 100}, {100, 100, 100, 0},
};

double hueAngle(double a, double b, double degreesPerRadian)
{
    if (a == 0.0) {
        if (b == 0.0)
            return 0.0;
        return b > 0.0 ? 90.0 : 270.0;
    }
    if (b == 0.0)
        return a > 0.0 ? 0.0 : 180.0;
    const double t = std::atan(b / a) * degreesPerRadian;
    if (a < 0.0)
        return t + 180.0;
    if (b < 0.0)
        return t + 360.0;
    return t;
}

double deltaE76(const LabRecord& r, const LabRecord& s)
{
    const double dL = r.L - s.L, da = r.a - s.a, db = r.b - s.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

namespace {

struct LChDifferences
{
    double c1, dL, dC, dH;
};

// Chroma of the reference, and the lightness, chroma and hue differences
// shared by CIE94 and CMC (dH is 0 where its radicand is not positive).
LChDifferences lchDifferences(const LabRecord& r, const LabRecord& s)
{
    const double c1 = std::sqrt(r.a * r.a + r.b * r.b);
    const double c2 = std::sqrt(s.a * s.a + s.b * s.b);
    const double dL = s.L - r.L;
    const double dC = c2 - c1;
    const double e = deltaE76(r, s);
    const double radicand = e * e - dL * dL - dC * dC;
    return {c1, dL, dC, radicand > 0.0 ? std::sqrt(radicand) : 0.0};
}

} // namespace

double deltaE94(const LabRecord& r, const LabRecord& s)
{
    const LChDifferences d = lchDifferences(r, s);
    const double sc = 1.0 + 0.045 * d.c1;
    const double sh = 1.0 + 0.015 * d.c1;
    const double tc = d.dC / sc, th = d.dH / sh;
    return std::sqrt(d.dL * d.dL + tc * tc + th * th);
}

double deltaECMC(const LabRecord& r, const LabRecord& s, double l, double c, double pi)
{
    const double degreesPerRadian = 180.0 / pi;
    const LChDifferences d = lchDifferences(r, s);
    const double sl = r.L < 16.0 ? 0.511 : 0.040975 * r.L / (1.0 + 0.01765 * r.L);
    const double sc = 0.0638 * d.c1 / (1.0 + 0.0131 * d.c1) + 0.638;
    const double h1 = hueAngle(r.a, r.b, degreesPerRadian);
    const double t = (h1 >= 164.0 && h1 <= 345.0) ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168.0) / degreesPerRadian))
                                                  : 0.36 + std::fabs(0.4 * std::cos((h1 + 35.0) / degreesPerRadian));
    const double c4 = d.c1 * d.c1 * d.c1 * d.c1;
    const double f = std::sqrt(c4 / (c4 + 1900.0));
    const double sh = sc * (f * t + 1.0 - f);
    const double tl = d.dL / (l * sl), tc = d.dC / (c * sc), th = d.dH / sh;
    return std::sqrt(tl * tl + tc * tc + th * th);
}

namespace {

double pow7(double x)
{
    const double x2 = x * x;
    return x2 * x2 * x2 * x;
}

} // namespace

namespace {

// Cosine and sine of the fixed offsets in the hue weighting T (30, 6 and 63
// degrees) for one value of pi: with them the four cosines of T come from the
// cosine and sine of the mean hue through the angle-sum identities.
struct HueOffsets
{
    double cos30, sin30, cos6, sin6, cos63, sin63;
};

HueOffsets hueOffsets(double toRad)
{
    return {std::cos(30.0 * toRad), std::sin(30.0 * toRad), std::cos(6.0 * toRad),
            std::sin(6.0 * toRad),  std::cos(63.0 * toRad), std::sin(63.0 * toRad)};
}

const HueOffsets kExportHueOffsets = hueOffsets(kExportPi / 180.0);
const HueOffsets kHueOffsets = hueOffsets(kPi / 180.0);

// The hue terms of CIEDE2000: the mean hue in degrees with its cosine and
// sine, and the sine of half the hue difference.
struct HueTerms
{
    double mean, cosMean, sinMean, sinHalfDifference;
};

// From the two hue angles, the textbook route; it also settles the cases
// the vector route cannot (a zero chroma, hues almost opposite).
HueTerms hueTermsFromAngles(double a1, double b1, double a2, double b2, double toDeg, double toRad)
{
    double h1 = std::atan2(b1, a1) * toDeg;
    if (h1 < 0.0)
        h1 += 360.0;
    double h2 = std::atan2(b2, a2) * toDeg;
    if (h2 < 0.0)
        h2 += 360.0;
    double dh = h2 - h1;
    if (dh < -180.0)
        dh += 360.0;
    else if (dh > 180.0)
        dh -= 360.0;
    double mean;
    if (std::fabs(h1 - h2) <= 180.0)
        mean = (h1 + h2) / 2.0;
    else if (h1 + h2 < 360.0)
        mean = (h1 + h2 + 360.0) / 2.0;
    else
        mean = (h1 + h2 - 360.0) / 2.0;
    return {mean, std::cos(mean * toRad), std::sin(mean * toRad), std::sin(dh / 2.0 * toRad)};
}

// Cosine and sine of a small angle x (a few ulps of pi) by their series.
void smallRotation(double x, double& c, double& s)
{
    if (std::fabs(x) < 1e-3) {
        c = 1.0 - x * x / 2.0;
        s = x - x * x * x / 6.0;
    } else {
        c = std::cos(x);
        s = std::sin(x);
    }
}

// From the unit hue vectors: the mean hue of the shorter arc points along
// their sum, and the sine of half the difference is their cross product over
// the length of that sum. One arc tangent instead of two and no sine.
//
// The angle route counts hues in degrees of 180 / pi and wraps them by 360
// and 180; with a pi other than the true one each wrap moves the angle by a
// few ulps of pi. The wraps are counted here from the signs of the vectors
// and the same small turns applied, so both routes agree to rounding.
bool hueTermsFromVectors(double a1, double b1, double c1, double a2, double b2, double c2, double pi, double toDeg,
                         HueTerms& out)
{
    if (!(c1 > 0.0 && c2 > 0.0 && std::isfinite(c1) && std::isfinite(c2)))
        return false;
    const double x1 = a1 / c1, y1 = b1 / c1, x2 = a2 / c2, y2 = b2 / c2;
    const double sx = x1 + x2, sy = y1 + y2;
    const double length = std::sqrt(sx * sx + sy * sy);
    // Hues (nearly) opposite: the direction of the sum is lost in rounding.
    if (!(length >= 1e-4))
        return false;
    const double sinHalf = (x1 * y2 - y1 * x2) / length;
    const double cosHalf = length / 2.0;
    const double bisector = std::atan2(sy, sx);
    const double cosMean = sx / length, sinMean = sy / length;

    // Which hue the arc tangent puts below zero (those the angle route
    // lifts by 360), and whether the shorter arc crosses hue 0 or hue 180.
    const bool below1 = std::signbit(b1) && !(b1 == 0.0 && a1 > 0.0);
    const bool below2 = std::signbit(b2) && !(b2 == 0.0 && a2 > 0.0);
    const bool crossesZero = below1 != below2 && sx > 0.0;
    const bool crossesHalf = below1 != below2 && sx < 0.0;
    const bool meanBelow = bisector < 0.0;
    const int halfTurns = int(below1) + int(below2) + (crossesZero ? (meanBelow ? 1 : -1) : 0);
    const int differenceTurns = crossesHalf ? (below1 ? -1 : 1) : 0;

    const double piDeg = kPi * toDeg;
    out.mean = bisector * toDeg + (meanBelow ? 2.0 * piDeg : 0.0) + halfTurns * (180.0 - piDeg);
    const double drift = pi - kPi;
    if (drift == 0.0 || (halfTurns == 0 && differenceTurns == 0)) {
        out.cosMean = cosMean;
        out.sinMean = sinMean;
        out.sinHalfDifference = sinHalf;
        return true;
    }
    double c, s;
    smallRotation(halfTurns * drift, c, s);
    out.cosMean = cosMean * c - sinMean * s;
    out.sinMean = sinMean * c + cosMean * s;
    smallRotation(differenceTurns * drift, c, s);
    out.sinHalfDifference = sinHalf * c + cosHalf * s;
    return true;
}

} // namespace

double deltaE2000(const LabRecord& r, const LabRecord& s, double pi)
{
    const double toRad = pi / 180.0;
    const double toDeg = 180.0 / pi;
    const double pow25_7 = 6103515625.0; // 25^7

    const double c1 = std::sqrt(r.a * r.a + r.b * r.b);
    const double c2 = std::sqrt(s.a * s.a + s.b * s.b);
    const double cMean = (c1 + c2) / 2.0;
    const double cMean7 = pow7(cMean);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25_7)));
    const double a1 = r.a * (1.0 + g), a2 = s.a * (1.0 + g);
    const double c1p = std::sqrt(a1 * a1 + r.b * r.b);
    const double c2p = std::sqrt(a2 * a2 + s.b * s.b);

    HueTerms hue;
    if (!hueTermsFromVectors(a1, r.b, c1p, a2, s.b, c2p, pi, toDeg, hue))
        hue = hueTermsFromAngles(a1, r.b, a2, s.b, toDeg, toRad);

    const double dLp = s.L - r.L;
    const double dCp = c2p - c1p;
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * hue.sinHalfDifference;

    const double lMean = (r.L + s.L) / 2.0;
    const double cpMean = (c1p + c2p) / 2.0;

    const HueOffsets off = pi == kExportPi ? kExportHueOffsets : pi == kPi ? kHueOffsets : hueOffsets(toRad);
    const double cos1 = hue.cosMean, sin1 = hue.sinMean;
    const double cos2 = cos1 * cos1 - sin1 * sin1, sin2 = 2.0 * sin1 * cos1;
    const double cos3 = cos2 * cos1 - sin2 * sin1, sin3 = sin2 * cos1 + cos2 * sin1;
    const double cos4 = cos2 * cos2 - sin2 * sin2, sin4 = 2.0 * sin2 * cos2;
    const double t = 1.0 - 0.17 * (cos1 * off.cos30 + sin1 * off.sin30) + 0.24 * cos2
                     + 0.32 * (cos3 * off.cos6 - sin3 * off.sin6) - 0.20 * (cos4 * off.cos63 + sin4 * off.sin63);
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double hueFromBlue = (hue.mean - 275.0) / 25.0;
    const double dTheta = 30.0 * std::exp(-hueFromBlue * hueFromBlue);
    const double cpMean7 = pow7(cpMean);
    const double rt = -2.0 * std::sqrt(cpMean7 / (cpMean7 + pow25_7)) * std::sin(2.0 * dTheta * toRad);

    const double tl = dLp / sl, tc = dCp / sc, th = dHp / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

double deltaF(const LabRecord& r, const LabRecord& s)
{
    const double da = r.a - s.a, db = r.b - s.b;
    return std::sqrt(da * da + db * db);
}

double deltaH(const LabRecord& r, const LabRecord& s)
{
    const double e = deltaE76(r, s);
    const double dL = r.L - s.L;
    const double dC = std::sqrt(r.a * r.a + r.b * r.b) - std::sqrt(s.a * s.a + s.b * s.b);
    return std::sqrt(std::fabs(e * e - dL * dL - dC * dC));
}

double lightnessWeight(double L) { return std::max(0.0, 0.75 * (L - 50.0) / 50.0); }

double getDeltaE(const LabRecord* reference, const LabRecord* sample, int formula)
{
    if (reference == nullptr || sample == nullptr)
        return -1.0;
    switch (formula) {
    case 0: return deltaE76(*reference, *sample);
    case 1: return deltaE94(*reference, *sample);
    case 2: return deltaECMC(*reference, *sample, 1.0, 1.0, kPi);
    case 3:
    case 4: return deltaECMC(*reference, *sample, 2.0, 1.0, kPi);
    case 5: return deltaE2000(*reference, *sample, kPi);
    default: return -1.0;
    }
}

double percentTwoDecimals(double v) { return std::floor(v / 2.55 * 100.0 + 0.5) / 100.0; }

double percentWhole(double v) { return std::floor(v / 2.55 + 0.5); }

double fograDarkAreaDeltaL(int count, const ColorQuadruple* cmyk, const LabRecord* first, const LabRecord* second)
{
    if (count < 1 || cmyk == nullptr || first == nullptr || second == nullptr)
        return -1.0;
    int found[5];
    int recorded = 0;
    for (int i = 0; i < count && recorded < 5; ++i) {
        const double p[4] = {percentTwoDecimals(cmyk[i].C), percentTwoDecimals(cmyk[i].M),
                             percentTwoDecimals(cmyk[i].Y), percentTwoDecimals(cmyk[i].K)};
        for (const ColorQuadruple& entry : kDarkAreaSet) {
            const double e[4] = {entry.C, entry.M, entry.Y, entry.K};
            bool match = true;
            for (int ch = 0; ch < 4 && match; ++ch)
                match = std::fabs(p[ch] - e[ch]) <= 0.1;
            if (match) {
                found[recorded++] = i;
                break;
            }
        }
    }
    if (recorded < 5)
        return -1.0;
    double min1 = 100.0, min2 = 100.0;
    for (int idx : found) {
        min1 = std::min(min1, first[idx].L);
        min2 = std::min(min2, second[idx].L);
    }
    return std::fabs(min1 - min2);
}

namespace {

enum PatchClass {
    kCyan,
    kMagenta,
    kYellow,
    kBlack,
    kPaper,
    kMixed
};

PatchClass classOf(const ColorQuadruple& q)
{
    const double v[4] = {q.C, q.M, q.Y, q.K};
    int inked = -1;
    for (int ch = 0; ch < 4; ++ch) {
        if (v[ch] != 0.0) {
            if (inked >= 0 || !(v[ch] > 0.0))
                return kMixed;
            inked = ch;
        }
    }
    return inked < 0 ? kPaper : PatchClass(inked);
}

// First patch whose whole per cent values are 100 in the channel and 0 in
// the others (channel -1: all 0, the paper).
int findReference(const ColorQuadruple* cmyk, unsigned count, int channel)
{
    for (unsigned i = 0; i < count; ++i) {
        const double v[4] = {percentWhole(cmyk[i].C), percentWhole(cmyk[i].M), percentWhole(cmyk[i].Y),
                             percentWhole(cmyk[i].K)};
        bool match = true;
        for (int ch = 0; ch < 4 && match; ++ch)
            match = v[ch] == (ch == channel ? 100.0 : 0.0);
        if (match)
            return int(i);
    }
    return -1;
}

double component(const ColorTriplex& t, int channel)
{
    // X for cyan, Z for yellow, Y for magenta and black.
    return channel == kCyan ? t.X : channel == kYellow ? t.Z : t.Y;
}

double toneValue(const ColorTriplex* xyz, int patch, int paper, int solid, int channel)
{
    const double wp = component(xyz[paper], channel);
    const double ws = component(xyz[patch], channel);
    const double wf = component(xyz[solid], channel);
    if (wp == wf)
        return 0.0;
    return (wp - ws) / (wp - wf) * 100.0;
}

constexpr double kNoToneValue = -101.0;

// Paper and solid patches of one patch list.
struct ToneReferences
{
    int paper;
    int solid[4];
};

ToneReferences toneReferences(const ColorQuadruple* cmyk, unsigned count)
{
    ToneReferences refs{findReference(cmyk, count, -1), {}};
    for (int ch = 0; ch < 4; ++ch)
        refs.solid[ch] = findReference(cmyk, count, ch);
    return refs;
}

// Tone-value difference of a patch; nothing for paper, mixed patches and
// where the paper or the solid is missing; 0 for the solid itself.
std::optional<double> patchDeltaT(unsigned index, const ColorTriplex* first, const ColorTriplex* second,
                                  const ColorQuadruple* cmyk, const ToneReferences& refs)
{
    const PatchClass cls = classOf(cmyk[index]);
    if (cls == kPaper || cls == kMixed || refs.paper < 0 || refs.solid[cls] < 0)
        return std::nullopt;
    const int solid = refs.solid[cls];
    if (int(index) == solid)
        return 0.0;
    return toneValue(second, int(index), refs.paper, solid, cls) - toneValue(first, int(index), refs.paper, solid, cls);
}

} // namespace

double deltaT(int index, const ColorTriplex* first, const ColorTriplex* second, const ColorQuadruple* cmyk,
              unsigned count)
{
    // The index is checked: a patch outside the lists has no tone value.
    if (first == nullptr || second == nullptr || cmyk == nullptr || index < 0 || unsigned(index) >= count)
        return kNoToneValue;
    return patchDeltaT(unsigned(index), first, second, cmyk, toneReferences(cmyk, count)).value_or(kNoToneValue);
}

int deltaTArray(double* out, const ColorTriplex* first, const ColorTriplex* second, const ColorQuadruple* cmyk,
                unsigned count)
{
    if (out == nullptr || first == nullptr || second == nullptr || cmyk == nullptr)
        return 0;
    const ToneReferences refs = toneReferences(cmyk, count);
    for (unsigned i = 0; i < count; ++i)
        out[i] = patchDeltaT(i, first, second, cmyk, refs).value_or(0.0);
    return 0;
}

} // namespace RirAreviLib::colormath
