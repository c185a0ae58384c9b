// Cycle history of a recalibration: matching measured patches to reference
// patches by device values, keeping the best measurement of each patch, and
// the per-channel and per-group colour-difference statistics.
#include "recalibrate/RecalibrationHistory.h"

#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueKernelShared/LabSpace.h"

#include <algorithm>
#include <cmath>

namespace recal {

namespace {

constexpr double kSameValue = 0.005;

double squareDiff(const double* a, const double* b, int formula)
{
    return TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, formula);
}

double deltaE(const double* a, const double* b, int formula) { return std::sqrt(squareDiff(a, b, formula)); }

} // namespace

// Device values run downwards, 1 being bare paper. The margin keeps a value just below 1 from
// counting as ink: 0.994 is inked, 0.995 is not.
bool isInked(double v) { return v < 0.995; }

int inkedCount(const double* device, int channels)
{
    int n = 0;
    for (int k = 0; k < channels; ++k)
        n += isInked(device[k]) ? 1 : 0;
    return n;
}

int singleInk(const double* device, int channels)
{
    // Counting first keeps an overprint from being credited to its first inked channel: (0.5, 1,
    // 1, 1) gives 0, while (0.5, 0.5, 1, 1) gives -1.
    if (inkedCount(device, channels) != 1)
        return -1;
    for (int k = 0; k < channels; ++k)
        if (isInked(device[k]))
            return k;
    return -1;
}

bool isGrey(const double* device, int channels)
{
    // The tests below read device[2], so charts with one or two channels must leave here.
    if (channels <= 2)
        return false;
    const int inked = inkedCount(device, channels);
    // Channel 3 printed alone is grey by itself, whatever its tint.
    if (channels >= 4 && inked == 1 && isInked(device[3]))
        return true;
    return inked >= 3 && std::fabs(device[0] - device[1]) <= kSameValue
           && std::fabs(device[0] - device[2]) <= kSameValue;
}

RecalibrationHistory::RecalibrationHistory(const TCGATS* reference)
{
    std::vector<double> lab;
    // The object owns this copy, so the caller's chart may go away afterwards. The Lab list is
    // read only to prove that it can be read; its values are dropped.
    reference_ = TCMS_CGATSCopy(reference);
    failed_ = !reference_ || TCMS_CGATSGetLabList(reference_, lab) != 0;
}

RecalibrationHistory::~RecalibrationHistory()
{
    TCMS_CGATSKill(reference_);
    for (TCGATS* c : cycles_)
        TCMS_CGATSKill(c);
}

// Every stored cycle has the reference's patches in the reference's order, so index k means the
// same patch in all of them. Any failure returns before the push at the end and leaves the history
// as it was.
int RecalibrationHistory::addCycle(const TCGATS* measured, const std::vector<TGridPointSet*>& gridPoints)
{
    if (failed_)
        return -1;
    std::vector<double> refDevice, refLab, mDevice, mLab;
    if (TCMS_CGATSGetSampleList(reference_, refDevice) != 0 || TCMS_CGATSGetLabList(reference_, refLab) != 0
        || TCMS_CGATSGetSampleList(measured, mDevice) != 0 || TCMS_CGATSGetLabList(measured, mLab) != 0)
        return -1;
    const int c = TCMS_CGATSGetNrChannels(reference_);
    if (TCMS_CGATSGetNrChannels(measured) != c)
        return -1;
    const int r = TCMS_CGATSGetNrSamples(reference_), m = TCMS_CGATSGetNrSamples(measured);
    // For each reference patch, the index of its measured patch, or -1 when none matched.
    std::vector<int> match(size_t(r), -1);
    for (int i = 0; i < m; ++i) {
        for (int k = 0; k < r; ++k) {
            bool same = true;
            for (int ch = 0; ch < c && same; ++ch)
                same = std::fabs(refDevice[size_t(k * c + ch)] - mDevice[size_t(i * c + ch)]) <= kSameValue;
            if (same) {
                // A later measured patch with the same device values overwrites an earlier one, so
                // the last reading is the one used.
                match[size_t(k)] = i;
                break;
            }
        }
    }
    std::vector<double> lab(size_t(r) * 3);
    // The first cycle has no earlier values to fall back on, so every reference patch needs a
    // match, and the grid points play no part.
    if (cycles_.empty()) {
        if (std::find(match.begin(), match.end(), -1) != match.end())
            return -1;
        TCGATS* mapped = TCMS_CGATSMap(measured, match.data(), r);
        const bool ok = mapped && TCMS_CGATSGetLabList(mapped, lab) == 0;
        TCMS_CGATSKill(mapped);
        if (!ok)
            return -1;
    } else {
        // Start from the previous cycle's colours: a patch not measured this time keeps the one it
        // had.
        if (TCMS_CGATSGetLabList(cycles_.back(), lab) != 0)
            return -1;
        // Squared differences order the same way as their roots, so no root is needed. With 4.0
        // held, a candidate at 2.25 replaces it; a tie keeps the held colour. The comparison uses
        // formula 0, so under that formula a patch never gets worse from one cycle to the next.
        auto takeIfCloser = [&](int k, const double* candidate) {
            const double* ref = &refLab[size_t(k) * 3];
            double* held = &lab[size_t(k) * 3];
            if (squareDiff(candidate, ref, 0) < squareDiff(held, ref, 0))
                std::copy(candidate, candidate + 3, held);
        };
        for (int k = 0; k < r; ++k)
            if (match[size_t(k)] >= 0)
                takeIfCloser(k, &mLab[size_t(match[size_t(k)]) * 3]);
        // Each triple of a set competes separately for the reference patch at the set's index;
        // null sets and indexes outside the chart are skipped.
        for (const TGridPointSet* set : gridPoints)
            if (set && set->index >= 0 && set->index < r)
                for (const auto& triple : set->labs)
                    takeIfCloser(set->index, triple.data());
    }
    // Device values come from the reference, not from the measurement, so small deviations within
    // the tolerance do not accumulate over the cycles.
    TCGATS* cycle =
        TCMS_CGATSNew(refDevice.data(), 1, r, c, lab.data(), nullptr, TCMS_CGATSGetInkSetNumber(reference_));
    if (!cycle)
        return -1;
    cycles_.push_back(cycle);
    return 0;
}

// When 0 is returned, maxima and averages are left untouched.
int RecalibrationHistory::channelStatistics(int cycle, int formula, std::vector<double>& maxima,
                                            std::vector<double>& averages) const
{
    if (cycle < 0 || cycle >= cycles() || failed_)
        return 0;
    std::vector<double> device, refLab, lab;
    if (TCMS_CGATSGetSampleList(reference_, device) != 0 || TCMS_CGATSGetLabList(reference_, refLab) != 0
        || TCMS_CGATSGetLabList(cycles_[size_t(cycle)], lab) != 0)
        return 0;
    const int c = TCMS_CGATSGetNrChannels(reference_);
    std::vector<double> sum(static_cast<size_t>(c), 0.0), max(size_t(c), 0.0);
    std::vector<int> count(static_cast<size_t>(c), 0);
    for (int k = 0; k < TCMS_CGATSGetNrSamples(reference_); ++k) {
        // Overprints and paper give -1 and add to no channel.
        const int ink = singleInk(&device[size_t(k * c)], c);
        if (ink < 0)
            continue;
        const double d = deltaE(&lab[size_t(k) * 3], &refLab[size_t(k) * 3], formula);
        sum[size_t(ink)] += d;
        max[size_t(ink)] = std::max(max[size_t(ink)], d);
        ++count[size_t(ink)];
    }
    maxima = max;
    // A channel without single-ink patches keeps 0 in both lists, which also avoids dividing by
    // zero.
    averages.assign(size_t(c), 0.0);
    for (int k = 0; k < c; ++k)
        if (count[size_t(k)] > 0)
            averages[size_t(k)] = sum[size_t(k)] / count[size_t(k)];
    return c;
}

int RecalibrationHistory::cycleStatistics(int cycle, int formula, CycleStatistics& out) const
{
    // Reset before the checks, so a failed call leaves zeros and an empty note rather than older
    // results.
    out = CycleStatistics{};
    if (cycle < 0 || cycle >= cycles() || failed_)
        return -1;
    std::vector<double> device, refLab, lab;
    if (TCMS_CGATSGetSampleList(reference_, device) != 0 || TCMS_CGATSGetLabList(reference_, refLab) != 0
        || TCMS_CGATSGetLabList(cycles_[size_t(cycle)], lab) != 0)
        return -1;
    const int c = TCMS_CGATSGetNrChannels(reference_);
    // Slots follow CycleStatistics::value. Only 0, 3 and 4 gather sums; 1 and 2 are written
    // straight into out.value.
    double sum[5] = {0, 0, 0, 0, 0};
    int count[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < TCMS_CGATSGetNrSamples(reference_); ++k) {
        const double* d = &device[size_t(k * c)];
        const double* m = &lab[size_t(k) * 3];
        const double* ref = &refLab[size_t(k) * 3];
        const double e = deltaE(m, ref, formula);
        sum[0] += e, ++count[0];
        out.value[1] = std::max(out.value[1], e), ++count[1];
        // With several paper patches the last one in the chart decides the value.
        if (inkedCount(d, c) == 0)
            out.value[2] = e, ++count[2];
        const int ink = singleInk(d, c);
        // Channel 3 is left out here, and this group uses formula 0 whatever formula the caller
        // asked for.
        if (ink >= 0 && ink != 3)
            sum[3] += deltaE(m, ref, 0), ++count[3];
        if (isGrey(d, c))
            sum[4] += e, ++count[4];
    }
    static const char* const kGroups[5] = {"all patches", "all patches", "paper", "single inks", "grey"};
    for (int s = 0; s < 5; ++s) {
        out.hasPatches[s] = count[s] > 0;
        // Empty groups are named in turn, separated by semicolons: a chart lacking paper and grey
        // gives "paper: no patches; grey: no patches".
        if (!out.hasPatches[s]) {
            out.value[s] = 0.0;
            out.note += std::string(out.note.empty() ? "" : "; ") + kGroups[s] + ": no patches";
        } else if (s == 0 || s == 3 || s == 4) {
            out.value[s] = sum[s] / count[s];
        }
    }
    return 0;
}

} // namespace recal
