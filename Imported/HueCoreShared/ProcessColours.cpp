// Colours of a process: forward through the process's Little CMS profile
// (relative colorimetric to D50 Lab) or its ink model, backward by a damped
// least-squares search on the forward direction, so profiles without a
// Lab-to-device table can be inverted too.
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueKernelShared/CNumbers.h"

#include "Imported/HueCoreShared/Private/DeviceToLab.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/WideFileShared/RegularFile.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <locale.h>

namespace huecore {

// Picks one of three ways to get a colour: the profile's transform, the samples of a measured
// chart, or the ink model. When none is usable the constructor returns early with channels_ still
// 0, which is how ok() reports failure.
DeviceToLab::DeviceToLab(const TProc* proc) : data_(processOf(proc))
{
    if (!data_ || data_->channels <= 0)
        return;
    if (data_->profile) {
        auto profile = static_cast<cmsHPROFILE>(data_->profile);
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        // Zero bytes per value together with the float flag asks Little CMS for doubles, matching
        // the double arrays lab() passes in.
        const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 0, TRUE);
        const cmsUInt32Number space = T_COLORSPACE(format);
        // Remembered because lab() has to scale its input differently for ink spaces and for light
        // spaces.
        inkSpace_ = space == PT_CMY || space == PT_CMYK || (space >= PT_MCH5 && space <= PT_MCH15);
        transform_ =
            cmsCreateTransform(profile, format, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        // The transform keeps what it needs from the Lab profile, so that profile can be closed
        // here. The process's own profile belongs to ProcessData and stays open.
        cmsCloseProfile(lab);
        if (!transform_ && !loadMeasurements())
            return;
    } else if (data_->filters.empty() && !loadMeasurements()) {
        return;
    }
    // Set last, so a positive count implies that lab() has something to evaluate.
    channels_ = data_->channels;
}

// Fills samples_ from the chart text, one sample per row, and returns true only when at least one
// row was taken. A chart that lacks a Lab column or has a different number of device columns
// yields no samples.
bool DeviceToLab::loadMeasurements()
{
    if (data_->databaseFolder.empty() || data_->name.empty())
        return false;
    // A profile opened from a package answers from the measurements it
    // carries, never from a stored profile's of the same name.
    const InCNumbers inC;
    cmsHANDLE it8 = nullptr;
    if (data_->detached) {
        if (!data_->measurements.empty())
            it8 = cmsIT8LoadFromMem(nullptr, data_->measurements.data(), cmsUInt32Number(data_->measurements.size()));
    } else {
        const std::string path =
            (profilesFolder(data_->databaseFolder) / (encodeName(data_->name) + ".meas.txt")).string();
        // Read through the one reader: a pipe under that name is refused,
        // never waited on.
        std::string bytes, why;
        // The limit is 64 MiB. The reason for a refusal is dropped: an unreadable file simply
        // counts as having no measurements.
        if (WideFile::ReadRegularFile(path, std::uint64_t(64) << 20, bytes, why) == WideFile::RegularFileRead::Ok)
            it8 = cmsIT8LoadFromMem(nullptr, bytes.data(), cmsUInt32Number(bytes.size()));
    }
    if (!it8)
        return false;
    char** names = nullptr;
    // The column names belong to the chart handle, so they are used only before cmsIT8Free.
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    std::vector<int> device;
    int l = -1, a = -1, b = -1;
    for (int f = 0; f < fields; ++f) {
        const std::string name = names[f];
        // A column that is neither an identifier nor one of the listed colour prefixes counts as a
        // device channel. Channels are taken in file order, so the chart's columns must stand in
        // the process's ink order, and one extra unknown column makes the count check below fail.
        if (name == "LAB_L")
            l = f;
        else if (name == "LAB_A")
            a = f;
        else if (name == "LAB_B")
            b = f;
        else if (name != "SAMPLE_ID" && name != "SAMPLE_NAME" && name.rfind("LAB_", 0) != 0
                 && name.rfind("XYZ_", 0) != 0 && name.rfind("SPECTRAL_", 0) != 0 && name.rfind("D_", 0) != 0)
            device.push_back(f);
    }
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    // Rows past the first 100000 are ignored, which bounds memory and the time of each lookup,
    // since lab() walks through every sample.
    if (l >= 0 && a >= 0 && b >= 0 && int(device.size()) == data_->channels)
        for (int row = 0; row < rows && row < 100000; ++row) {
            Sample sample;
            // Charts hold percent of ink while samples hold fractions, so 40 becomes 0.4 and
            // compares directly with the coverages given to lab().
            for (int f : device)
                sample.coverage.push_back(cmsIT8GetDataRowColDbl(it8, row, f) / 100.0);
            sample.lab[0] = cmsIT8GetDataRowColDbl(it8, row, l);
            sample.lab[1] = cmsIT8GetDataRowColDbl(it8, row, a);
            sample.lab[2] = cmsIT8GetDataRowColDbl(it8, row, b);
            samples_.push_back(std::move(sample));
        }
    cmsIT8Free(it8);
    return !samples_.empty();
}

// Copying is deleted in the class, so the handle has one owner and is released once.
DeviceToLab::~DeviceToLab()
{
    if (transform_)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

// Maps one set of coverages to D50 Lab. Input outside 0..1 is clamped first, so a search that
// probes past an end sees a flat colour there. Requires ok().
void DeviceToLab::lab(const double* coverage, double out[3]) const
{
    double c[16];
    for (int i = 0; i < channels_; ++i)
        c[i] = std::clamp(coverage[i], 0.0, 1.0);
    // A coverage of 0.25 becomes 25 for an ink space and 0.75 for RGB or grey, where more coverage
    // means less light.
    if (transform_) {
        // Little CMS takes ink spaces in percent of ink, the others (RGB,
        // grey) in fractions of light.
        for (int i = 0; i < channels_; ++i)
            c[i] = inkSpace_ ? c[i] * 100.0 : 1.0 - c[i];
        cmsCIELab l{};
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), c, &l, 1);
        out[0] = l.L, out[1] = l.a, out[2] = l.b;
    } else if (!samples_.empty()) {
        // The patch of these values, else the others weighted by the inverse
        // square of their distance.
        double sum[3] = {0, 0, 0}, total = 0.0;
        // With one channel, patches at 0.2 (L 80) and 0.6 (L 40) and a query of 0.3, the squared
        // distances are 0.01 and 0.09. The weights are then 100 and 11.1, and L comes out at 76.
        for (const Sample& sample : samples_) {
            double d = 0.0;
            for (int i = 0; i < channels_; ++i)
                d += (sample.coverage[size_t(i)] - c[i]) * (sample.coverage[size_t(i)] - c[i]);
            // An exact hit has to leave early, because the weight 1/d would divide by zero. The
            // limit applies to the squared distance, so it means about 1e-6 in coverage.
            if (d < 1e-12) {
                std::copy(sample.lab, sample.lab + 3, out);
                return;
            }
            for (int k = 0; k < 3; ++k)
                sum[k] += sample.lab[k] / d;
            total += 1.0 / d;
        }
        for (int k = 0; k < 3; ++k)
            out[k] = sum[k] / total;
    } else {
        data_->inkToLab(c, out);
    }
}

namespace {

// Squared CIE76 difference. The searches compare squares and take the root only for the value they
// return.
double distance2(const double a[3], const double b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

} // namespace

// Damped Gauss-Newton search: it measures slopes by finite differences, solves for a step, and
// keeps the step only if the colour gets closer. The result is written at the end, so coverage may
// be the same array as start.
double DeviceToLab::invert(const double target[3], const double* start, double* coverage,
                           const std::vector<bool>* fixed) const
{
    const int n = channels_;
    const auto un = size_t(n);
    // jac holds three rows (L, a, b) of n channels, and a is the n by n system in row order.
    std::vector<double> c(start, start + n), trial(un), jac(un * 3), a(un * un), g(un);
    // The pull toward the start keeps the solution where the colour alone
    // does not decide (more inks than colour dimensions).
    const double pull = 4.0;
    double now[3];
    lab(c.data(), now);
    double best = distance2(now, target);
    double damping = 1.0;
    // best is a squared difference, so the search ends once the colour is within 0.001, or after
    // 40 rounds.
    for (int iteration = 0; iteration < 40 && best > 1e-6; ++iteration) {
        const double h = 1e-3;
        // Each channel in turn moved by the step and put back.
        std::copy(c.begin(), c.end(), trial.begin());
        for (int k = 0; k < n; ++k) {
            if (fixed && size_t(k) < fixed->size() && (*fixed)[size_t(k)]) {
                // No slope: the pull holds the channel at its start.
                for (int j = 0; j < 3; ++j)
                    jac[size_t(j) * un + size_t(k)] = 0.0;
                continue;
            }
            // Near full coverage the step goes backward. From 1.0 a forward step would be clamped
            // away in lab(), giving a slope of zero and a channel that could not move.
            double step = trial[size_t(k)] + h > 1.0 ? -h : h;
            trial[size_t(k)] += step;
            double moved[3];
            lab(trial.data(), moved);
            // Restored from c rather than by subtracting the step, so no rounding error builds up
            // and the next channel is measured from the same point.
            trial[size_t(k)] = c[size_t(k)];
            for (int j = 0; j < 3; ++j)
                jac[size_t(j) * un + size_t(k)] = (moved[j] - now[j]) / step;
        }
        // Builds the normal equations: slopes times slopes, plus pull and damping on the diagonal,
        // against the colour error less the pull back to start. The positive diagonal keeps the
        // system solvable with more than three inks or with channels of zero slope.
        for (int r = 0; r < n; ++r) {
            for (int k = 0; k < n; ++k) {
                double s = 0;
                for (int j = 0; j < 3; ++j)
                    s += jac[size_t(j) * un + size_t(r)] * jac[size_t(j) * un + size_t(k)];
                a[size_t(r * n + k)] = s + (r == k ? pull + damping : 0.0);
            }
            double s = 0;
            for (int j = 0; j < 3; ++j)
                s += jac[size_t(j) * un + size_t(r)] * (target[j] - now[j]);
            g[size_t(r)] = s - pull * (c[size_t(r)] - start[r]);
        }
        // Solved in place: g goes in as the right-hand side and comes out as the step. Both a and
        // g are rebuilt in the next round.
        if (!solveLinear(a, g, n))
            break;
        for (int k = 0; k < n; ++k)
            trial[size_t(k)] = std::clamp(c[size_t(k)] + g[size_t(k)], 0.0, 1.0);
        double moved[3];
        lab(trial.data(), moved);
        double d = distance2(moved, target);
        // c, now and best change together, because the next slopes and colour error are taken
        // relative to now. Less damping lets the following step be longer.
        if (d < best) {
            best = d;
            c = trial;
            std::copy(moved, moved + 3, now);
            damping = std::max(damping * 0.3, 1e-3);
        } else {
            // A rejected step leaves c as it was, so the next round tries a shorter step from the
            // same point. Starting from a damping of 1, the seventh rejection in a row reaches 1e7
            // and ends the search.
            damping *= 10.0;
            if (damping > 1e6)
                break;
        }
    }
    std::copy(c.begin(), c.end(), coverage);
    return std::sqrt(best);
}

// Scans the channel in steps of 0.01, then narrows around the best step. The scan comes first
// because narrowing alone could settle in a local minimum. channel must lie in 0..channels()-1.
double DeviceToLab::invertAlong(int channel, const double target[3], double& coverage) const
{
    std::vector<double> c(static_cast<size_t>(channels_), 0.0);
    // Only the chosen channel of c is changed between calls, so the other inks stay at 0.
    auto at = [&](double v) {
        c[size_t(channel)] = v;
        double l[3];
        lab(c.data(), l);
        return distance2(l, target);
    };
    double best = 0, bestD = at(0.0);
    for (int i = 1; i <= 100; ++i) {
        double d = at(i / 100.0);
        // The strict comparison keeps the lower coverage when two steps are equally close.
        if (d < bestD)
            bestD = d, best = i / 100.0;
    }
    // One scan step to each side, cut at the ends: a best of 0.37 gives 0.36..0.38, and a best of
    // 0 gives 0..0.01.
    double lo = std::max(0.0, best - 0.01), hi = std::min(1.0, best + 0.01);
    // Each round drops a third of the interval, so thirty rounds shrink 0.02 to about 1e-7.
    for (int i = 0; i < 30; ++i) {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2))
            hi = m2;
        else
            lo = m1;
    }
    coverage = (lo + hi) / 2;
    return std::sqrt(at(coverage));
}

} // namespace huecore

using huecore::DeviceToLab;

namespace {

// One evaluator per process, made on first use: building a transform costs
// far more than using it, and callers convert point by point.
std::shared_ptr<const DeviceToLab> evaluatorOf(const TProc* proc)
{
    // The lock is held while an evaluator is built, so threads asking for the same process at once
    // share a single one.
    static std::mutex lock;
    static std::map<const huecore::ProcessData*, std::shared_ptr<const DeviceToLab>> cache;
    auto data = huecore::processOf(proc);
    if (!data)
        return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // The key is a bare address. It stays valid because a constructed evaluator holds a shared
    // pointer to its ProcessData, so the address is not reused while the entry exists. An
    // evaluator that is not ok() is kept too, hence the ok() checks in the callers.
    auto& slot = cache[data.get()];
    if (!slot)
        slot = std::make_shared<DeviceToLab>(proc);
    return slot;
}

void labToXyz(const double lab[3], const double white[3], double xyz[3])
{
    cmsCIEXYZ w{white[0], white[1], white[2]};
    cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsCIEXYZ x;
    cmsLab2XYZ(&w, &x, &l);
    xyz[0] = x.X, xyz[1] = x.Y, xyz[2] = x.Z;
}

void xyzToLab(const double xyz[3], const double white[3], double lab[3])
{
    cmsCIEXYZ w{white[0], white[1], white[2]};
    cmsCIEXYZ x{xyz[0], xyz[1], xyz[2]};
    cmsCIELab l;
    cmsXYZ2Lab(&w, &l, &x);
    lab[0] = l.L, lab[1] = l.a, lab[2] = l.b;
}

// Copied once into static storage, so the pointer stays valid and can be passed on as a whiteXYZ
// argument.
const double* d50()
{
    static const double w[3] = {cmsD50_XYZ()->X, cmsD50_XYZ()->Y, cmsD50_XYZ()->Z};
    return w;
}

} // namespace

int TCMS_IllumGetDefault() { return 0; }

// Every id other than 1 gives D50, including the default 0.
void TCMS_IllumGetXYZ(int illuminant, double xyz[3])
{
    if (illuminant == 1) {
        // D65
        xyz[0] = 0.95047, xyz[1] = 1.0, xyz[2] = 1.08883;
        return;
    }
    std::copy(d50(), d50() + 3, xyz);
}

// Device values run opposite to coverage: 1 is no ink and 0 is solid. Returns 0, or -1 for a
// process without an evaluator, a null array or a negative count.
int TCMS_ProcToLAB(const TProc* proc, const double* device, int count, double* lab, const double* whiteXYZ)
{
    auto evaluator = evaluatorOf(proc);
    if (!evaluator || !evaluator->ok() || !device || !lab || count < 0)
        return -1;
    const DeviceToLab& eval = *evaluator;
    const int n = eval.channels();
    // Declared outside the block below because whiteXYZ may point to it for the rest of the call.
    // A white given by the caller takes precedence over the process's own illuminant.
    double ownWhite[3];
    if (!whiteXYZ && huecore::processOf(proc)->illuminant != 0) {
        TCMS_IllumGetXYZ(huecore::processOf(proc)->illuminant, ownWhite);
        whiteXYZ = ownWhite;
    }
    std::vector<double> cov(static_cast<size_t>(n));
    for (int p = 0; p < count; ++p) {
        for (int k = 0; k < n; ++k)
            cov[size_t(k)] = 1.0 - device[size_t(p * n + k)];
        double l[3];
        eval.lab(cov.data(), l);
        // Only the reference white changes: the D50 Lab goes to XYZ and is expressed again
        // relative to the other white, with no chromatic adaptation.
        if (whiteXYZ) {
            double xyz[3];
            labToXyz(l, d50(), xyz);
            xyzToLab(xyz, whiteXYZ, l);
        }
        std::copy(l, l + 3, lab + size_t(p) * 3);
    }
    return 0;
}

int TCMS_ProcToXYZ(const TProc* proc, const double* device, int count, double* xyz)
{
    // The buffer is sized before count is checked, so a negative count is raised to 0 here to
    // avoid a huge allocation.
    std::vector<double> lab(size_t(std::max(count, 0)) * 3);
    // D50 is passed explicitly so that the process's own illuminant is not applied. The Lab values
    // must refer to the same white that converts them to XYZ below.
    if (count < 0 || !xyz || TCMS_ProcToLAB(proc, device, count, lab.data(), d50()) != 0)
        return -1;
    for (int p = 0; p < count; ++p)
        labToXyz(&lab[size_t(p) * 3], d50(), xyz + size_t(p) * 3);
    return 0;
}

int TCMS_ProcFromLAB(const TProc* proc, const double* lab, int count, double* device, const double* whiteXYZ)
{
    return TCMS_ProcFromLAB(proc, lab, count, device, whiteXYZ, nullptr);
}

// Searches device values for each colour. A colour the process cannot reach still gets the closest
// values found and counts as success; the overload with labReached shows what was achieved.
int TCMS_ProcFromLAB(const TProc* proc, const double* lab, int count, double* device, const double* whiteXYZ,
                     const char* inkUsage)
{
    auto evaluator = evaluatorOf(proc);
    if (!evaluator || !evaluator->ok() || !lab || !device || count < 0)
        return -1;
    const DeviceToLab& eval = *evaluator;
    const int n = eval.channels();
    // Every colour starts from the same half coverage, so a result does not depend on the colours
    // before it.
    std::vector<double> start(static_cast<size_t>(n), 0.5), cov(static_cast<size_t>(n));
    std::vector<bool> fixed(static_cast<size_t>(n), false);
    double ownWhite[3];
    if (!whiteXYZ && huecore::processOf(proc)->illuminant != 0) {
        TCMS_IllumGetXYZ(huecore::processOf(proc)->illuminant, ownWhite);
        whiteXYZ = ownWhite;
    }
    // One character per channel, where '-' excludes the ink: with "++-" the third ink is fixed at
    // 0. A string shorter than the channel count leaves the remaining inks free.
    for (int k = 0; inkUsage && k < n && inkUsage[k]; ++k)
        if (inkUsage[k] == '-') {
            fixed[size_t(k)] = true;
            start[size_t(k)] = 0.0;
        }
    for (int p = 0; p < count; ++p) {
        double target[3] = {lab[p * 3], lab[p * 3 + 1], lab[p * 3 + 2]};
        // The evaluator works in D50 Lab, so a target given relative to another white is brought
        // there first, the reverse of the step in TCMS_ProcToLAB.
        if (whiteXYZ) {
            double xyz[3];
            labToXyz(target, whiteXYZ, xyz);
            xyzToLab(xyz, d50(), target);
        }
        eval.invert(target, start.data(), cov.data(), &fixed);
        for (int k = 0; k < n; ++k)
            device[size_t(p * n + k)] = 1.0 - cov[size_t(k)];
    }
    return 0;
}

int TCMS_ProcFromXYZ(const TProc* proc, const double* xyz, int count, double* device)
{
    if (!xyz || count < 0)
        return -1;
    // The values of a Lab process are the colour itself, relative to its white.
    if (auto data = huecore::processOf(proc); data && data->type == "lab") {
        if (!device)
            return -1;
        for (int p = 0; p < count; ++p)
            xyzToLab(xyz + size_t(p) * 3, data->labWhite, device + size_t(p) * 3);
        return 0;
    }
    std::vector<double> lab(size_t(count) * 3);
    for (int p = 0; p < count; ++p)
        xyzToLab(xyz + size_t(p) * 3, d50(), &lab[size_t(p) * 3]);
    // The Lab values were made relative to D50, so that white is passed along; a null would let
    // the process's own illuminant reinterpret them.
    return TCMS_ProcFromLAB(proc, lab.data(), count, device, d50());
}

// Returns the grid size of the first lookup table in the chosen tag, taken from its first input
// dimension. The result is 0 without a profile, without the tag, or when the tag holds no such
// table, as in a matrix profile.
int TCMS_ProcGetGridPoints(const TProc* proc, bool b2a)
{
    auto data = huecore::processOf(proc);
    if (!data || !data->profile)
        return 0;
    // The pipeline returned by cmsReadTag belongs to the profile and must not be freed here.
    auto* lut = static_cast<cmsPipeline*>(
        cmsReadTag(static_cast<cmsHPROFILE>(data->profile), b2a ? cmsSigBToA0Tag : cmsSigAToB0Tag));
    if (!lut)
        return 0;
    for (cmsStage* st = cmsPipelineGetPtrToFirstStage(lut); st; st = cmsStageNext(st)) {
        if (cmsStageType(st) != cmsSigCLutElemType)
            continue;
        auto* clut = static_cast<_cmsStageCLutData*>(cmsStageData(st));
        return clut && clut->Params ? int(clut->Params->nSamples[0]) : 0;
    }
    return 0;
}

const char* TCMS_ProcGetSubType(const TProc* proc)
{
    auto data = huecore::processOf(proc);
    if (!data)
        return "";
    // Only the ink model's filters decide, so a process without them answers "icc" even if it has
    // no open profile.
    return data->filters.empty() ? "icc" : "inkproc";
}

namespace {

// The two transforms of a profile's round trip, made once per process.
struct RoundTrip
{
    cmsHTRANSFORM toDevice = nullptr, toLab = nullptr;
    int channels = 0;
    bool inkSpace = true;
    RoundTrip() = default;
    // Copies would delete the same transforms twice, so they are ruled out.
    RoundTrip(const RoundTrip&) = delete;
    RoundTrip& operator=(const RoundTrip&) = delete;
    ~RoundTrip()
    {
        if (toDevice)
            cmsDeleteTransform(toDevice);
        if (toLab)
            cmsDeleteTransform(toLab);
    }
};

std::shared_ptr<const RoundTrip> roundTripOf(const TProc* proc)
{
    static std::mutex lock;
    static std::map<const huecore::ProcessData*, std::shared_ptr<const RoundTrip>> cache;
    auto data = huecore::processOf(proc);
    if (!data || !data->profile)
        return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // This adds an empty entry that is filled only on success, so a process whose transforms could
    // not be made is tried again at the next call.
    auto& slot = cache[data.get()];
    if (slot)
        return slot;
    auto profile = static_cast<cmsHPROFILE>(data->profile);
    // Little CMS falls back to the perceptual table when the colorimetric
    // one is missing; a profile without any gives no transform.
    auto trip = std::make_shared<RoundTrip>();
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 0, TRUE);
    const cmsUInt32Number space = T_COLORSPACE(format);
    trip->inkSpace = space == PT_CMY || space == PT_CMYK || (space >= PT_MCH5 && space <= PT_MCH15);
    trip->channels = int(T_CHANNELS(format));
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    trip->toDevice = cmsCreateTransform(lab, TYPE_Lab_DBL, profile, format, INTENT_RELATIVE_COLORIMETRIC, 0);
    trip->toLab = cmsCreateTransform(profile, format, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(lab);
    // If only one transform was made, the RoundTrip destructor releases it on this return.
    if (!trip->toDevice || !trip->toLab || trip->channels <= 0)
        return nullptr;
    slot = trip;
    return slot;
}

} // namespace

// Sends D50 Lab through the profile's own Lab-to-device table and back, without the search of
// TCMS_ProcFromLAB, so labBack shows the profile's own error and gamut limit.
int TCMS_ProcLabRoundTrip(const TProc* proc, const double* lab, int count, double* labBack, const char* inkUsage)
{
    auto trip = roundTripOf(proc);
    if (!trip || !lab || !labBack || count < 0)
        return -1;
    const auto n = size_t(trip->channels);
    std::vector<double> device(n * size_t(count));
    cmsDoTransform(trip->toDevice, lab, device.data(), cmsUInt32Number(count));
    // Ink spaces count percent of ink, the others fractions of light.
    // Floating-point transforms do not clip, so device values are held to
    // what a device can do before the way back.
    const double noInk = trip->inkSpace ? 0.0 : 1.0, full = trip->inkSpace ? 100.0 : 1.0;
    // In an ink space 112 becomes 100; in a light space -0.1 becomes 0.
    for (double& v : device)
        v = std::clamp(v, 0.0, full);
    // Excluded inks are removed after the conversion and the other inks are not adjusted for them,
    // so labBack shows the colour that is lost without them.
    for (size_t k = 0; inkUsage && k < n && inkUsage[k]; ++k)
        if (inkUsage[k] == '-')
            for (size_t p = 0; p < size_t(count); ++p)
                device[p * n + k] = noInk;
    cmsDoTransform(trip->toLab, device.data(), labBack, cmsUInt32Number(count));
    return 0;
}

// Converts point by point so that the callback can follow progress, receiving 1 of count up to
// count of count. A nonzero answer stops the call with -1, and the points converted so far stay in
// lab. The unnamed flag has no effect.
int TCMS_ProcToLAB(const TProc* proc, bool, const double* device, double* lab, const double* illuminantXYZ, int count,
                   TCMS_ConvertCallback callback)
{
    auto evaluator = evaluatorOf(proc);
    if (!evaluator || !evaluator->ok() || !device || !lab || count < 0)
        return -1;
    const int n = evaluator->channels();
    for (int p = 0; p < count; ++p) {
        if (TCMS_ProcToLAB(proc, device + size_t(p) * size_t(n), 1, lab + size_t(p) * 3, illuminantXYZ) != 0)
            return -1;
        if (callback && callback(nullptr, p + 1, count) != 0)
            return -1;
    }
    return 0;
}

int TCMS_ProcFromLAB(const TProc* proc, bool, const double* lab, double* device, double* labReached,
                     const double* illuminantXYZ, int resolution, const char* inkUsage, int count,
                     TCMS_ConvertCallback callback, int cmykPolicy, double blackValue, int blackGeneration)
{
    auto evaluator = evaluatorOf(proc);
    // Resolution and the black settings are accepted only at zero; other values are refused rather
    // than silently ignored.
    if (!evaluator || !evaluator->ok() || !lab || !device || count < 0 || resolution != 0 || cmykPolicy != 0
        || blackValue != 0.0 || blackGeneration != 0)
        return -1;
    const int n = evaluator->channels();
    for (int p = 0; p < count; ++p) {
        double* values = device + size_t(p) * size_t(n);
        if (TCMS_ProcFromLAB(proc, lab + size_t(p) * 3, 1, values, illuminantXYZ, inkUsage) != 0)
            return -1;
        // The reached colour is computed from the device values just found and under the same
        // white, so it compares directly with the requested lab.
        if (labReached && TCMS_ProcToLAB(proc, values, 1, labReached + size_t(p) * 3, illuminantXYZ) != 0)
            return -1;
        if (callback && callback(nullptr, p + 1, count) != 0)
            return -1;
    }
    return 0;
}
