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

int32_t& patch(tagMeasuredDataRecord* r, int n) { return r->resultPatches[n - 1]; }

bool matchesWithin(const ColorQuadruple& q, const PercentCMYK& e, double tolerance)
{
    return std::fabs(percentTwoDecimals(q.C) - e.c) <= tolerance
           && std::fabs(percentTwoDecimals(q.M) - e.m) <= tolerance
           && std::fabs(percentTwoDecimals(q.Y) - e.y) <= tolerance
           && std::fabs(percentTwoDecimals(q.K) - e.k) <= tolerance;
}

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
                break;
            }
        }
    }
    return found;
}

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
    std::size_t position = std::size_t(std::floor(0.95 * double(n) + 0.5));
    position = std::clamp<std::size_t>(position, 1, n);
    return values[position - 1];
}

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

double round2(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }

// Largest value and its patch, updated only by larger values.
void updateMax(tagMeasuredDataRecord* r, int slotNumber, int patchNumber, double value, int index)
{
    if (slot(r, slotNumber) == -1.0 || value > slot(r, slotNumber)) {
        slot(r, slotNumber) = value;
        if (patchNumber > 0)
            patch(r, patchNumber) = index;
    }
}

// The slot each check evaluates (checks 0..27).
constexpr int kCheckSlot[28] = {6,  7,  22, 21, 5,  8,  1,  2,  3,  4,  13, 14, 15, 20,
                                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

void allocateMissingDeviceLists(tagMeasuredDataRecord* r)
{
    const std::size_t n = std::size_t(r->count);
    if (r->rgb != nullptr && r->cmyk == nullptr) {
        auto* cmyk = static_cast<ColorQuadruple*>(std::malloc(n * sizeof(ColorQuadruple)));
        if (cmyk == nullptr)
            return;
        for (std::size_t i = 0; i < n; ++i) {
            const tagRGBRecord& c = r->rgb[i];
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

} // namespace

int wholeSummary(tagMeasuredDataRecord* r)
{
    if (r == nullptr)
        return -1;
    const int n = std::max(0, r->count);
    if (n > 0)
        allocateMissingDeviceLists(r);
    if (r->measuredXYZ == nullptr)
        return -1;
    if (r->measuredLab == nullptr)
        return -2;

    const unsigned white = unsigned(r->whiteIndex);
    if (r->referenceSpectra != nullptr && r->referenceXYZ != nullptr) {
        for (int i = 0; i < n; ++i)
            RirAreviLib::spectral::xyzFromSpectrum(r->referenceSpectra[i], &r->referenceXYZ[i], 5, 3);
    }
    if (r->referenceXYZ != nullptr && r->referenceLab != nullptr) {
        for (int i = 0; i < n; ++i)
            r->referenceLab[i] = labFromXYZ(r->referenceXYZ[i], white, 0);
    }
    if (r->measuredSpectra != nullptr) {
        for (int i = 0; i < n; ++i)
            RirAreviLib::spectral::xyzFromSpectrum(r->measuredSpectra[i], &r->measuredXYZ[i], 5, 3);
    }
    // Measured Lab always follows the measured XYZ, also when the XYZ were
    // just recomputed from spectra.
    for (int i = 0; i < n; ++i)
        r->measuredLab[i] = labFromXYZ(r->measuredXYZ[i], white, 0);

    const LabRecord* ref = r->referenceLab;
    const LabRecord* meas = r->measuredLab;
    // Differences are filled only against a reference; the statistics use
    // the lists the caller hands in.
    const bool haveDeltaE = r->deltaE != nullptr;
    if (haveDeltaE && ref != nullptr) {
        bool known = false;
        for (int i = 0; i < n; ++i) {
            const double d = deltaEByFormula(ref[i], meas[i], r->deltaEFormula, known);
            if (!known)
                break;
            r->deltaE[i] = d;
        }
    }
    const bool haveDeltaH = r->deltaH != nullptr;
    if (haveDeltaH && ref != nullptr) {
        for (int i = 0; i < n; ++i)
            r->deltaH[i] = deltaH(ref[i], meas[i]);
    }
    const bool haveDeltaT = r->deltaT != nullptr && r->referenceXYZ != nullptr && r->cmyk != nullptr;
    if (haveDeltaT)
        deltaTArray(r->deltaT, r->referenceXYZ, r->measuredXYZ, r->cmyk, unsigned(n));

    std::fill(std::begin(r->results), std::end(r->results), -1.0);
    std::fill(std::begin(r->resultPatches), std::end(r->resultPatches), -1);
    std::fill(std::begin(r->passFlags), std::end(r->passFlags), 0);
    r->verdict = 0;

    const double* dE = r->deltaE;
    const double* dH = r->deltaH;
    const ColorQuadruple* cmyk = r->cmyk;

    // RGB primaries.
    if (r->rgb != nullptr && haveDeltaE) {
        for (int i = 0; i < n; ++i) {
            const tagRGBRecord& c = r->rgb[i];
            const int primary = (c.R == 255 && c.G == 0 && c.B == 0)   ? 0
                                : (c.R == 0 && c.G == 255 && c.B == 0) ? 1
                                : (c.R == 0 && c.G == 0 && c.B == 255) ? 2
                                                                       : -1;
            if (primary >= 0)
                updateMax(r, 24 + primary, 72 + primary, dE[i], i);
        }
    }

    if (cmyk != nullptr && haveDeltaE && haveDeltaH && n > 0) {
        double sum = 0.0;
        double largestSolid = -1.0;
        for (int i = 0; i < n; ++i) {
            sum += dE[i];
            updateMax(r, 7, 6, dE[i], i);
            const PatchClass cls = classOf(cmyk[i]);
            if (cls >= kCyanSolid && cls <= kBlackSolid) {
                const int ch = cls - kCyanSolid;
                updateMax(r, 1 + ch, 1 + ch, dE[i], i);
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
            if (cls == kPaper) {
                slot(r, 5) = dE[i];
                patch(r, 5) = i;
            }
        }
        slot(r, 6) = sum / n;
        double solids = 0.0;
        for (int s = 1; s <= 4; ++s) {
            if (slot(r, s) > 0.0)
                solids += slot(r, s);
        }
        slot(r, 8) = solids * 0.25;
        const double p95 = percentile95(std::vector<double>(dE, dE + n));
        slot(r, 21) = p95;
        for (int i = 0; i < n; ++i) {
            if (dE[i] == p95) {
                patch(r, 20) = i;
                break;
            }
        }
    }

    if (cmyk != nullptr && haveDeltaE && n >= 269) {
        const ControlSet set = set269();
        double sum = 0.0;
        int found = 0;
        for (int e = 0; e < set.size; ++e) {
            for (int i = 0; i < n; ++i) {
                if (matchesWhole(cmyk[i], set.entries[e])) {
                    sum += dE[i];
                    ++found;
                    break;
                }
            }
        }
        if (found == set.size)
            slot(r, 22) = std::max(0.0, sum / set.size);
    }

    if (cmyk != nullptr && haveDeltaH) {
        std::vector<int> tints;
        for (int i = 0; i < n && tints.size() < 50; ++i) {
            const ColorQuadruple& q = cmyk[i];
            if (percentWhole(q.C) == 0 && percentWhole(q.K) == 0 && percentWhole(q.M) > 0 && percentWhole(q.Y) > 0)
                tints.push_back(i);
        }
        patch(r, 21) = int32_t(tints.size());
        for (std::size_t t = 0; t < tints.size(); ++t)
            patch(r, 22 + int(t)) = tints[t];
        if (!tints.empty()) {
            double sum = 0.0, largest = -1.0;
            for (int i : tints) {
                sum += dH[i];
                if (dH[i] > largest) {
                    largest = dH[i];
                    patch(r, 12) = i;
                }
            }
            slot(r, 15) = sum / double(tints.size());
            if (tints.size() == 6 && ref != nullptr) {
                double ab = 0.0;
                for (int i : tints)
                    ab += std::hypot(ref[i].a - meas[i].a, ref[i].b - meas[i].b);
                slot(r, 23) = ab / 6.0;
            }
        }
    }

    if (cmyk != nullptr && haveDeltaT) {
        double overall = 0.0;
        int overallPatch = -1;
        for (int ch = 0; ch < 4; ++ch) {
            double best = 0.0;
            int bestPatch = -1;
            int seen = 0;
            for (int i = 0; i < n && seen < 50; ++i) {
                const double v[4] = {percentWhole(cmyk[i].C), percentWhole(cmyk[i].M), percentWhole(cmyk[i].Y),
                                     percentWhole(cmyk[i].K)};
                bool only = v[ch] > 0;
                for (int o = 0; o < 4 && only; ++o)
                    only = o == ch || v[o] == 0;
                if (!only)
                    continue;
                ++seen;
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
        if (slot(r, 5) == -1.0)
            slot(r, 20) = -1.0;
    }

    if (cmyk != nullptr && ref != nullptr) {
        const std::vector<int> greys = findSetPatches(n, cmyk, graySet(2), 6);
        if (greys.size() == 6) {
            double abMax = -1.0, abSum = 0.0, eMax = -1.0, eSum = 0.0, lMax = -1.0, lSum = 0.0;
            for (int i : greys) {
                const double ab = std::hypot(ref[i].a - meas[i].a, ref[i].b - meas[i].b);
                const double w = lightnessWeight(percentTwoDecimals(cmyk[i].C));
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
                if (haveDeltaE) {
                    const double e = (1.0 - w) * dE[i];
                    eSum += e;
                    if (e > eMax) {
                        eMax = e;
                        patch(r, 76) = i;
                    }
                }
            }
            slot(r, 27) = abMax;
            slot(r, 28) = abSum / 6.0;
            if (haveDeltaE) {
                slot(r, 29) = eMax;
                slot(r, 30) = eSum / 6.0;
            }
            slot(r, 31) = lMax;
            slot(r, 32) = lSum / 6.0;
        }

        const std::vector<int> blacks = findSetPatches(n, cmyk, graySet(4), 11);
        if (blacks.size() >= 6) {
            double lMax = -1.0, lSum = 0.0;
            for (std::size_t b = 0; b < 6; ++b) {
                const int i = blacks[b];
                const double w = lightnessWeight(percentTwoDecimals(cmyk[i].K));
                const double dl = (1.0 - w) * std::fabs(ref[i].L - meas[i].L);
                lSum += dl;
                if (dl > lMax) {
                    lMax = dl;
                    patch(r, 78) = i;
                }
            }
            slot(r, 33) = lMax;
            slot(r, 34) = lSum / 6.0;
        }
    }

    if (cmyk != nullptr && haveDeltaE && n > 0) {
        double largest = 0.0;
        for (int i = 0; i < n; ++i) {
            if (classOf(cmyk[i]) != kOther && dE[i] > largest) {
                largest = dE[i];
                patch(r, 79) = i;
            }
        }
        slot(r, 35) = largest;

        const ControlSet sequence = sequence226();
        std::vector<double> collected;
        int entry = 0;
        for (int i = 0; i < n && entry < sequence.size; ++i) {
            if (matchesWhole(cmyk[i], sequence.entries[entry])) {
                collected.push_back(dE[i]);
                ++entry;
            }
        }
        if (entry == sequence.size) {
            const double p95 = percentile95(collected);
            slot(r, 36) = p95;
            for (int i = 0; i < n; ++i) {
                if (dE[i] == p95) {
                    patch(r, 80) = i;
                    break;
                }
            }
        }
    }

    for (int check = 0; check < 28; ++check) {
        const double value = slot(r, kCheckSlot[check]);
        const double tolerance = r->tolerances[kCheckSlot[check] - 1];
        if (check <= 17) {
            const double rounded = round2(check == 13 ? std::fabs(value) : value);
            r->passFlags[check] = value != -1.0 && rounded <= tolerance;
        } else {
            r->passFlags[check] = value <= tolerance;
        }
    }
    r->verdict = 1;
    for (int check = 0; check <= 17; ++check) {
        if (slot(r, kCheckSlot[check]) != -1.0 && r->checkSwitches[check] != 0 && r->passFlags[check] == 0)
            r->verdict = 0;
    }
    return 0;
}

double grayColorPatches(int count, const ColorQuadruple* cmyk, int capacity, int set, uint16_t* patches)
{
    const ControlSet chosen = graySet(set);
    if (cmyk == nullptr || patches == nullptr || count <= 0 || capacity <= 0 || chosen.size == 0)
        return 0.0;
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
    if (value <= t[0])
        return 1;
    if (value <= t[1])
        return 2;
    if (value <= t[2])
        return 3;
    return 0;
}

} // namespace RirAreviLib::printstandard
