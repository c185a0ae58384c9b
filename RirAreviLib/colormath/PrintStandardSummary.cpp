// Print-standard summary: per-patch differences, the statistics of the 36
// result slots with the patches they come from, 28 checks and a verdict.

#include "RirAreviLib/colormath/PrintStandardSummary.h"

#include "RirAreviLib/colormath/ColorConversion.h"
#include "RirAreviLib/colormath/ColorDifference.h"
#include "RirAreviLib/colormath/PrintStandardSets.h"
#include "RirAreviLib/colormath/SpectralEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace RirAreviLib::printstandard {

using namespace RirAreviLib::colormath;

namespace {

// 1-based slot and result-patch numbers, as the record documents them.
double& slot(tagMeasuredDataRecord* r, int n) { return r->results[n - 1]; }

// Returns a reference, so callers assign through it. Numbers start at 1; passing 0 would reach in
// front of the array.
int32_t& patch(tagMeasuredDataRecord* r, int n) { return r->resultPatches[n - 1]; }

// All four channels must lie within the tolerance, counted in per cent after conversion from the
// record's 0..255 scale. With 0.1, a patch at 50.05 matches an entry of 50, one at 50.2 does not.
bool matchesWithin(const ColorQuadruple& q, const PercentCMYK& e, double tolerance)
{
    return std::fabs(percentTwoDecimals(q.C) - e.c) <= tolerance
           && std::fabs(percentTwoDecimals(q.M) - e.m) <= tolerance
           && std::fabs(percentTwoDecimals(q.Y) - e.y) <= tolerance
           && std::fabs(percentTwoDecimals(q.K) - e.k) <= tolerance;
}

// Exact comparison of doubles works here because both sides are whole per cent values.
bool matchesWhole(const ColorQuadruple& q, const PercentCMYK& e)
{
    return percentWhole(q.C) == e.c && percentWhole(q.M) == e.m && percentWhole(q.Y) == e.y && percentWhole(q.K) == e.k;
}

// Indexes of the patches matching any entry of the set (two-decimal per cent
// within 0.1), in list order, at most `limit`.
std::vector<int> findSetPatches(int count, const ColorQuadruple* cmyk, ControlSet set, int limit)
{
    std::vector<int> found;
    for (int i = 0; i < count && int(found.size()) < limit; ++i) {
        for (int e = 0; e < set.size; ++e) {
            if (matchesWithin(cmyk[i], set.entries[e], 0.1)) {
                found.push_back(i);
                // Stops at the first matching entry, so a patch is listed once even if several
                // entries fit it. A colour printed twice on the chart is still listed twice, and
                // both count towards the limit.
                break;
            }
        }
    }
    return found;
}

// The order matters: solidsAndPaper tests the range kCyanSolid to kBlackSolid and subtracts
// kCyanSolid to get channel 0 to 3, so these four must stay adjacent and in C, M, Y, K order.
enum PatchClass {
    kOther,
    kCyanSolid,
    kMagentaSolid,
    kYellowSolid,
    kBlackSolid,
    kPaper,
    kRed,
    kGreen,
    kBlue
};

PatchClass classOf(const ColorQuadruple& q)
{
    // Rounds to the nearest ink byte first, so 254.6 still counts as a full solid while 254.4
    // makes the patch kOther.
    const double c = std::floor(q.C + 0.5), m = std::floor(q.M + 0.5), y = std::floor(q.Y + 0.5),
                 k = std::floor(q.K + 0.5);
    auto is = [&](double a, double b, double cc, double d) { return c == a && m == b && y == cc && k == d; };
    if (is(255, 0, 0, 0))
        return kCyanSolid;
    if (is(0, 255, 0, 0))
        return kMagentaSolid;
    if (is(0, 0, 255, 0))
        return kYellowSolid;
    if (is(0, 0, 0, 255))
        return kBlackSolid;
    if (is(0, 0, 0, 0))
        return kPaper;
    if (is(0, 255, 255, 0))
        return kRed;
    if (is(255, 0, 255, 0))
        return kGreen;
    if (is(255, 255, 0, 0))
        return kBlue;
    return kOther;
}

// Value at position round-half-up(0.95 n) (1-based) of the ascending order.
double percentile95(std::vector<double> values)
{
    // NaN sorts last, keeping the ordering strict for std::sort.
    std::sort(values.begin(), values.end(),
              [](double a, double b) { return (!std::isnan(a) && std::isnan(b)) || a < b; });
    const std::size_t n = values.size();
    // The list must not be empty, as the clamp needs n of at least 1. For 226 values, 0.95 x 226 =
    // 214.7, plus 0.5 and floored gives 215, so the 215th smallest is returned. No interpolation
    // takes place: the result is always an element of the list, which lets callers find its patch
    // by equality.
    std::size_t position = std::size_t(std::floor(0.95 * double(n) + 0.5));
    position = std::clamp<std::size_t>(position, 1, n);
    return values[position - 1];
}

// An unknown formula number is reported through `known`, because the 0.0 returned with it would
// otherwise read as a perfect match.
double deltaEByFormula(const LabRecord& r, const LabRecord& s, int formula, bool& known)
{
    known = true;
    switch (formula) {
    case 1: return deltaE76(r, s);
    case 2: return deltaECMC(r, s, 1.0, 1.0, kExportPi);
    case 3: return deltaE94(r, s);
    case 4: return deltaE2000(r, s, kExportPi);
    default: known = false; return 0.0;
    }
}

// Rounds halves upwards: 3.004 becomes 3.00 and 3.006 becomes 3.01.
double round2(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }

// Largest value and its patch, updated only by larger values.
void updateMax(tagMeasuredDataRecord* r, int slotNumber, int patchNumber, double value, int index)
{
    // -1.0 marks a slot without a value, so the first value is taken whatever its size. Later ones
    // must be strictly larger, which keeps the earliest patch on a tie. This relies on
    // clearResults having run before.
    if (slot(r, slotNumber) == -1.0 || value > slot(r, slotNumber)) {
        slot(r, slotNumber) = value;
        if (patchNumber > 0)
            patch(r, patchNumber) = index;
    }
}

// The slot each check evaluates (checks 0..27).
constexpr int kCheckSlot[28] = {6,  7,  22, 21, 5,  8,  1,  2,  3,  4,  13, 14, 15, 20,
                                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// Derives the missing one of the two device lists from the other, so that both the RGB and the
// CMYK statistics can run. The new list is malloc'd, stored in the record and outlives the call,
// so it has to be released with free. If the allocation fails the pointer stays null and the steps
// that need the list skip themselves.
void allocateMissingDeviceLists(tagMeasuredDataRecord* r)
{
    const std::size_t n = std::size_t(r->count);
    if (r->rgb != nullptr && r->cmyk == nullptr) {
        auto* cmyk = static_cast<ColorQuadruple*>(std::malloc(n * sizeof(ColorQuadruple)));
        if (cmyk == nullptr)
            return;
        for (std::size_t i = 0; i < n; ++i) {
            const tagRGBRecord& c = r->rgb[i];
            // Neutral colours go to black ink alone: 200, 200, 200 becomes K 55. Others are
            // complemented per channel without black: 255, 0, 0 becomes M 255 and Y 255, which
            // classOf sees as red.
            if (c.R == c.G && c.G == c.B)
                cmyk[i] = {0.0, 0.0, 0.0, 255.0 - c.R};
            else
                cmyk[i] = {255.0 - c.R, 255.0 - c.G, 255.0 - c.B, 0.0};
        }
        r->cmyk = cmyk;
    } else if (r->cmyk != nullptr && r->rgb == nullptr) {
        auto* rgb = static_cast<tagRGBRecord*>(std::malloc(n * sizeof(tagRGBRecord)));
        if (rgb == nullptr)
            return;
        for (std::size_t i = 0; i < n; ++i) {
            const ColorQuadruple& q = r->cmyk[i];
            // With any black ink the patch becomes a neutral grey from K alone and its C, M and Y
            // are ignored: K 55 gives 200, 200, 200.
            if (q.K > 0.0) {
                const int v = saturatingTrunc(255.0 - q.K);
                rgb[i] = {v, v, v};
            } else {
                rgb[i] = {saturatingTrunc(255.0 - q.C), saturatingTrunc(255.0 - q.M), saturatingTrunc(255.0 - q.Y)};
            }
        }
        r->rgb = rgb;
    }
}

// The lists one summary works on, as the caller handed them in.
struct SummaryInput
{
    int n;
    const LabRecord* ref;
    const LabRecord* meas;
    // Points to the record's own list, so values written by fillDifferences after this struct is
    // built are seen through it.
    const double* dE;
    const double* dH;
    const ColorQuadruple* cmyk;
    bool haveDeltaE, haveDeltaH, haveDeltaT;
};

// Reference XYZ and Lab from the reference spectra where given, then the
// measured XYZ from the measured spectra; only without measured spectra does
// the measured Lab come from the measured XYZ.
void evaluateColours(tagMeasuredDataRecord* r, int n)
{
    const unsigned white = unsigned(r->whiteIndex);
    // Order matters: the XYZ computed here is the input of the Lab conversion below. Without
    // reference spectra the caller's XYZ is used, and without reference XYZ the caller's Lab stays
    // as it is.
    if (r->referenceSpectra != nullptr && r->referenceXYZ != nullptr) {
        for (int i = 0; i < n; ++i)
            RirAreviLib::spectral::xyzFromSpectrum(r->referenceSpectra[i], &r->referenceXYZ[i], 5, 3);
    }
    if (r->referenceXYZ != nullptr && r->referenceLab != nullptr) {
        for (int i = 0; i < n; ++i)
            r->referenceLab[i] = labFromXYZ(r->referenceXYZ[i], white, 0);
    }
    if (r->measuredSpectra != nullptr) {
        // The instrument's own Lab stands beside its spectra.
        for (int i = 0; i < n; ++i)
            RirAreviLib::spectral::xyzFromSpectrum(r->measuredSpectra[i], &r->measuredXYZ[i], 5, 3);
        return;
    }
    for (int i = 0; i < n; ++i)
        r->measuredLab[i] = labFromXYZ(r->measuredXYZ[i], white, 0);
}

// Differences are filled only against a reference; the statistics use the
// lists the caller hands in.
SummaryInput fillDifferences(tagMeasuredDataRecord* r, int n)
{
    // The pointers are copied from the record here, so allocateMissingDeviceLists must have run
    // before; a list added later would not be seen by the statistics.
    SummaryInput in{n,
                    r->referenceLab,
                    r->measuredLab,
                    r->deltaE,
                    r->deltaH,
                    r->cmyk,
                    r->deltaE != nullptr,
                    r->deltaH != nullptr,
                    r->deltaT != nullptr && r->referenceXYZ != nullptr && r->cmyk != nullptr};
    // Without reference Lab the caller's own differences are left in place and feed the
    // statistics.
    if (in.haveDeltaE && in.ref != nullptr) {
        bool known = false;
        for (int i = 0; i < n; ++i) {
            const double d = deltaEByFormula(in.ref[i], in.meas[i], r->deltaEFormula, known);
            // The formula is the same for every patch, so an unknown one stops at the first,
            // before anything is written, and the caller's list stays intact.
            if (!known)
                break;
            r->deltaE[i] = d;
        }
    }
    if (in.haveDeltaH && in.ref != nullptr) {
        for (int i = 0; i < n; ++i)
            r->deltaH[i] = deltaH(in.ref[i], in.meas[i]);
    }
    // Unlike the other two lists, tone values count only when they can be computed here: without
    // reference XYZ or CMYK haveDeltaT is false and toneValues does nothing, even if the caller
    // supplied a list.
    if (in.haveDeltaT)
        deltaTArray(r->deltaT, r->referenceXYZ, r->measuredXYZ, r->cmyk, unsigned(n));
    return in;
}

void clearResults(tagMeasuredDataRecord* r)
{
    std::fill(std::begin(r->results), std::end(r->results), -1.0);
    std::fill(std::begin(r->resultPatches), std::end(r->resultPatches), -1);
    std::fill(std::begin(r->passFlags), std::end(r->passFlags), 0);
    r->verdict = 0;
}

// Slots 24 to 26: the largest difference of each RGB primary.
void rgbPrimaries(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    if (r->rgb == nullptr || !in.haveDeltaE)
        return;
    for (int i = 0; i < in.n; ++i) {
        const tagRGBRecord& c = r->rgb[i];
        const int primary = (c.R == 255 && c.G == 0 && c.B == 0)   ? 0
                            : (c.R == 0 && c.G == 255 && c.B == 0) ? 1
                            : (c.R == 0 && c.G == 0 && c.B == 255) ? 2
                                                                   : -1;
        // Primary 0, 1 or 2 selects slots 24 to 26 and result patches 72 to 74. Only exact
        // full-scale values count, so 254, 0, 0 is ignored.
        if (primary >= 0)
            updateMax(r, 24 + primary, 72 + primary, in.dE[i], i);
    }
}

// Slots 1 to 14 and 21: differences of the solids and the paper, hue
// differences of solids and overprints, mean, largest and 95th percentile.
void solidsAndPaper(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    if (in.cmyk == nullptr || !in.haveDeltaE || !in.haveDeltaH || in.n <= 0)
        return;
    const int n = in.n;
    const double* dE = in.dE;
    const double* dH = in.dH;
    double sum = 0.0;
    double largestSolid = -1.0;
    for (int i = 0; i < n; ++i) {
        sum += dE[i];
        updateMax(r, 7, 6, dE[i], i);
        const PatchClass cls = classOf(in.cmyk[i]);
        if (cls >= kCyanSolid && cls <= kBlackSolid) {
            const int ch = cls - kCyanSolid;
            updateMax(r, 1 + ch, 1 + ch, dE[i], i);
            // Result patch 7 names the worst of all four solids taken together, while updateMax
            // above keeps the worst one per channel.
            if (dE[i] > largestSolid) {
                largestSolid = dE[i];
                patch(r, 7) = i;
            }
            updateMax(r, 9 + ch, 8 + ch, dH[i], i);
            updateMax(r, 13, 13, dH[i], i);
        }
        if (cls == kCyanSolid || cls == kMagentaSolid || cls == kYellowSolid || cls == kRed || cls == kGreen
            || cls == kBlue)
            updateMax(r, 14, 14, dH[i], i);
        // Assigned rather than maximised: if the paper occurs at patches 3 and 90, the value of
        // patch 90 stays.
        if (cls == kPaper) {
            slot(r, 5) = dE[i];
            patch(r, 5) = i;
        }
    }
    slot(r, 6) = sum / n;
    double solids = 0.0;
    // The divisor stays four even if a solid is missing, since its -1.0 is skipped and adds
    // nothing: 2.0, 1.0, none and 3.0 give 6.0 x 0.25 = 1.5.
    for (int s = 1; s <= 4; ++s) {
        if (slot(r, s) > 0.0)
            solids += slot(r, s);
    }
    slot(r, 8) = solids * 0.25;
    const double p95 = percentile95(std::vector<double>(dE, dE + n));
    slot(r, 21) = p95;
    // Exact equality is enough because the percentile is a copy of one list element. The first
    // patch with that value is named.
    for (int i = 0; i < n; ++i) {
        if (dE[i] == p95) {
            patch(r, 20) = i;
            break;
        }
    }
}

// Slot 22: the mean difference over the 269-patch control set, when every
// entry of it is on the chart.
void controlSetMean(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    if (in.cmyk == nullptr || !in.haveDeltaE || in.n < 269)
        return;
    const ControlSet set = set269();
    double sum = 0.0;
    int found = 0;
    for (int e = 0; e < set.size; ++e) {
        for (int i = 0; i < in.n; ++i) {
            if (matchesWhole(in.cmyk[i], set.entries[e])) {
                sum += in.dE[i];
                ++found;
                // Only the first patch that fits an entry counts, so repeated patches neither
                // weigh double nor make up for a missing entry.
                break;
            }
        }
    }
    // One missing entry leaves the slot at -1.0, which checksAndVerdict treats as having no value,
    // instead of giving a mean over part of the set.
    if (found == set.size)
        slot(r, 22) = std::max(0.0, sum / set.size);
}

// Slots 15 and 23 with result patches 12 and 21 on: hue differences of the
// magenta-yellow tints (at most 50), and their mean a*b* distance when
// there are six.
void redTints(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    if (in.cmyk == nullptr || !in.haveDeltaH)
        return;
    std::vector<int> tints;
    // The limit of 50 protects the result layout: the tints fill result patches 22 to 71, and 72
    // to 74 already hold the RGB primaries written by rgbPrimaries.
    for (int i = 0; i < in.n && tints.size() < 50; ++i) {
        const ColorQuadruple& q = in.cmyk[i];
        if (percentWhole(q.C) == 0 && percentWhole(q.K) == 0 && percentWhole(q.M) > 0 && percentWhole(q.Y) > 0)
            tints.push_back(i);
    }
    // Written before the empty test, so a count of 0 means no tint was found, while -1 means the
    // lists needed for the search were absent.
    patch(r, 21) = int32_t(tints.size());
    for (std::size_t t = 0; t < tints.size(); ++t)
        patch(r, 22 + int(t)) = tints[t];
    if (tints.empty())
        return;
    double sum = 0.0, largest = -1.0;
    for (int i : tints) {
        sum += in.dH[i];
        if (in.dH[i] > largest) {
            largest = in.dH[i];
            patch(r, 12) = i;
        }
    }
    slot(r, 15) = sum / double(tints.size());
    // Measures the distance in the a*b* plane only, leaving lightness out: differences of 3 in a
    // and 4 in b give 5. Any count other than six leaves slot 23 without a value.
    if (tints.size() == 6 && in.ref != nullptr) {
        double ab = 0.0;
        for (int i : tints)
            ab += std::hypot(in.ref[i].a - in.meas[i].a, in.ref[i].b - in.meas[i].b);
        slot(r, 23) = ab / 6.0;
    }
}

// Slots 16 to 20: the tone value difference of largest size per channel over
// its single-ink tints (at most 50 each), and over all four.
void toneValues(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    if (in.cmyk == nullptr || !in.haveDeltaT)
        return;
    const ColorQuadruple* cmyk = in.cmyk;
    double overall = 0.0;
    int overallPatch = -1;
    for (int ch = 0; ch < 4; ++ch) {
        double best = 0.0;
        int bestPatch = -1;
        int seen = 0;
        for (int i = 0; i < in.n && seen < 50; ++i) {
            const double v[4] = {percentWhole(cmyk[i].C), percentWhole(cmyk[i].M), percentWhole(cmyk[i].Y),
                                 percentWhole(cmyk[i].K)};
            // A tint belongs to a channel if that ink is above 0 and the other three are 0 in
            // whole per cent: C 40 alone counts for cyan, C 40 with M 3 for no channel. Full
            // solids count as well.
            bool only = v[ch] > 0;
            for (int o = 0; o < 4 && only; ++o)
                only = o == ch || v[o] == 0;
            if (!only)
                continue;
            ++seen;
            // Compares sizes but stores the signed value, so -18 replaces 15 and the slot still
            // shows the direction. A channel without tints ends with 0.0 and patch -1.
            if (std::fabs(r->deltaT[i]) > std::fabs(best)) {
                best = r->deltaT[i];
                bestPatch = i;
            }
        }
        slot(r, 16 + ch) = best;
        patch(r, 15 + ch) = bestPatch;
        if (std::fabs(best) > std::fabs(overall)) {
            overall = best;
            overallPatch = bestPatch;
        }
    }
    slot(r, 20) = overall;
    patch(r, 19) = overallPatch;
    // Slot 5 is filled only by solidsAndPaper when it meets a paper patch, so that function has to
    // run first. Without paper the overall value is withdrawn, while slots 16 to 19 keep theirs.
    if (slot(r, 5) == -1.0)
        slot(r, 20) = -1.0;
}

// Slots 27 to 32: a*b*, weighted difference and weighted lightness of the
// six grey-balance patches.
void greyBalance(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    // Reads cmyk, ref and meas without testing them; wholeSummary calls it only when they exist.
    // The search stops at six matches, and with fewer all slots of this step stay at -1.0.
    const std::vector<int> greys = findSetPatches(in.n, in.cmyk, graySet(2), 6);
    if (greys.size() != 6)
        return;
    const LabRecord* ref = in.ref;
    const LabRecord* meas = in.meas;
    double abMax = -1.0, abSum = 0.0, eMax = -1.0, eSum = 0.0, lMax = -1.0, lSum = 0.0;
    for (int i : greys) {
        const double ab = std::hypot(ref[i].a - meas[i].a, ref[i].b - meas[i].b);
        // The cyan percentage stands for the tone of the grey patch and sets its weight; the same
        // 1 - w scales both the lightness and the total difference of the patch.
        const double w = lightnessWeight(percentTwoDecimals(in.cmyk[i].C));
        const double dl = (1.0 - w) * std::fabs(ref[i].L - meas[i].L);
        abSum += ab;
        lSum += dl;
        if (ab > abMax) {
            abMax = ab;
            patch(r, 75) = i;
        }
        if (dl > lMax) {
            lMax = dl;
            patch(r, 77) = i;
        }
        // a*b* and lightness come straight from the Lab lists, so they are given even without a
        // difference list; only slots 29 and 30 depend on it.
        if (in.haveDeltaE) {
            const double e = (1.0 - w) * in.dE[i];
            eSum += e;
            if (e > eMax) {
                eMax = e;
                patch(r, 76) = i;
            }
        }
    }
    slot(r, 27) = abMax;
    slot(r, 28) = abSum / 6.0;
    if (in.haveDeltaE) {
        slot(r, 29) = eMax;
        slot(r, 30) = eSum / 6.0;
    }
    slot(r, 31) = lMax;
    slot(r, 32) = lSum / 6.0;
}

// Slots 33 and 34: weighted lightness of the first six black tints.
void blackTints(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    // Collects up to eleven tints in chart order but evaluates just the first six found, so the
    // order of patches on the chart decides which ones count.
    const std::vector<int> blacks = findSetPatches(in.n, in.cmyk, graySet(4), 11);
    if (blacks.size() < 6)
        return;
    double lMax = -1.0, lSum = 0.0;
    for (std::size_t b = 0; b < 6; ++b) {
        const int i = blacks[b];
        const double w = lightnessWeight(percentTwoDecimals(in.cmyk[i].K));
        const double dl = (1.0 - w) * std::fabs(in.ref[i].L - in.meas[i].L);
        lSum += dl;
        if (dl > lMax) {
            lMax = dl;
            patch(r, 78) = i;
        }
    }
    slot(r, 33) = lMax;
    slot(r, 34) = lSum / 6.0;
}

// Slots 35 and 36: the largest difference of a primary or paper patch, and
// the 95th percentile over the 226-patch sequence when it is on the chart
// in order.
void primariesAndSequence(tagMeasuredDataRecord* r, const SummaryInput& in)
{
    if (in.cmyk == nullptr || !in.haveDeltaE || in.n <= 0)
        return;
    const int n = in.n;
    const double* dE = in.dE;
    // Starts at 0.0 rather than -1.0, so slot 35 always gets a value here; if no primary or paper
    // patch has a difference above 0, result patch 79 stays -1.
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        if (classOf(in.cmyk[i]) != kOther && dE[i] > largest) {
            largest = dE[i];
            patch(r, 79) = i;
        }
    }
    slot(r, 35) = largest;

    const ControlSet sequence = sequence226();
    std::vector<double> collected;
    int entry = 0;
    for (int i = 0; i < n && entry < sequence.size; ++i) {
        // Walks chart and sequence together and moves to the next entry only on a match. Other
        // patches may lie in between: entries A, B are found in a chart A, X, B, but not in B, A.
        if (matchesWhole(in.cmyk[i], sequence.entries[entry])) {
            collected.push_back(dE[i]);
            ++entry;
        }
    }
    // An incomplete sequence leaves slot 36 and result patch 80 untouched.
    if (entry != sequence.size)
        return;
    const double p95 = percentile95(collected);
    slot(r, 36) = p95;
    for (int i = 0; i < n; ++i) {
        if (dE[i] == p95) {
            patch(r, 80) = i;
            break;
        }
    }
}

// The 28 checks against the tolerances, and the verdict over the switched-on
// checks 0 to 17 whose slot has a value.
void checksAndVerdict(tagMeasuredDataRecord* r)
{
    for (int check = 0; check < 28; ++check) {
        const double value = slot(r, kCheckSlot[check]);
        const double tolerance = r->tolerances[kCheckSlot[check] - 1];
        if (check <= 17) {
            // Checks 0 to 17 compare the value rounded to two decimals, so 3.004 meets a tolerance
            // of 3 and 3.006 does not. Check 13 reads slot 20, which is signed, so its size is
            // compared.
            const double rounded = round2(check == 13 ? std::fabs(value) : value);
            r->passFlags[check] = value != -1.0 && rounded <= tolerance;
        } else {
            // Checks 18 to 27 compare the unrounded value, so 3.004 misses a tolerance of 3. They
            // set their flag but have no part in the verdict.
            r->passFlags[check] = value <= tolerance;
        }
    }
    // Starts as passed and can only be withdrawn. A check that is switched off or has no value
    // cannot fail the verdict, so a record in which no check has a value ends with 1.
    r->verdict = 1;
    for (int check = 0; check <= 17; ++check) {
        if (slot(r, kCheckSlot[check]) != -1.0 && r->checkSwitches[check] != 0 && r->passFlags[check] == 0)
            r->verdict = 0;
    }
}

} // namespace

// Returns -1 without a record or measured XYZ, -2 without measured Lab and 0 when done. The early
// returns come before clearResults, so the record then still holds its former results; read them
// only after 0.
int wholeSummary(tagMeasuredDataRecord* r)
{
    if (r == nullptr)
        return -1;
    // A negative count is treated as 0. The test below also keeps it away from the allocation,
    // where the conversion to size_t would turn it into a huge size.
    const int n = std::max(0, r->count);
    if (n > 0)
        allocateMissingDeviceLists(r);
    if (r->measuredXYZ == nullptr)
        return -1;
    if (r->measuredLab == nullptr)
        return -2;

    evaluateColours(r, n);
    const SummaryInput in = fillDifferences(r, n);
    // Has to come before the statistics, which recognise an empty slot by -1.0 and skip what they
    // cannot compute; otherwise values of an earlier run would remain.
    clearResults(r);
    rgbPrimaries(r, in);
    solidsAndPaper(r, in);
    controlSetMean(r, in);
    redTints(r, in);
    toneValues(r, in);
    if (in.cmyk != nullptr && in.ref != nullptr) {
        greyBalance(r, in);
        blackTints(r, in);
    }
    primariesAndSequence(r, in);
    checksAndVerdict(r);
    return 0;
}

double grayColorPatches(int count, const ColorQuadruple* cmyk, int capacity, int set, uint16_t* patches)
{
    const ControlSet chosen = graySet(set);
    if (cmyk == nullptr || patches == nullptr || count <= 0 || capacity <= 0 || chosen.size == 0)
        return 0.0;
    // Patch indexes are stored in 16 bits, so the search ends after 65536 patches, the last index
    // being 65535. Taking the smaller of capacity and set size keeps the writes inside the
    // caller's array.
    const std::vector<int> found =
        findSetPatches(std::min(count, 65536), cmyk, chosen, std::min(capacity, chosen.size));
    for (std::size_t i = 0; i < found.size(); ++i)
        patches[i] = uint16_t(found[i]);
    return double(found.size());
}

int psdResult(double value, const double* t)
{
    if (t == nullptr)
        return 0;
    // The first limit that is met decides, so the limits must ascend. With 1, 2, 3 a value of 1.5
    // gives 2 and 3.5 gives 0; NaN fails every comparison and also gives 0.
    if (value <= t[0])
        return 1;
    if (value <= t[1])
        return 2;
    if (value <= t[2])
        return 3;
    return 0;
}

} // namespace RirAreviLib::printstandard
