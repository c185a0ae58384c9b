// Recalibration sessions: one cycle per call (refine from the last
// measurement, make the chart, print and measure it inline), resumable at the
// step that failed, with thresholds, statistics, revert and save.
#include "recalibrate/ExportGuard.h"
#include "recalibrate/RecalibrationHistory.h"
#include "recalibrate/Recalibrate.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueMeasureShared/ChartLayouts.h"
#include "Imported/PortFileShared/PortFile.h"
#include "vynconnect/VynConnect.h"
#include "vyninlinemeasurement/InlineMeasurementFiles.h"
#include "vyninlinemeasurement/VynInlineMeasurement.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using recal::guarded;
using recal::RecalibrationHistory;

namespace {

// 300 patches at 30 per row fill exactly 10 rows. makeChart writes that 10 as a literal, so a
// change to either constant has to be carried over there.
constexpr int kTestChartPatches = 300;
constexpr int kPatchesPerRow = 30;
constexpr int kLayoutInstrument = 45;
constexpr size_t kMaxPath = 2048;
// Folders this library makes are for the session's user and the proof
// server's group only.
constexpr mode_t kFolderMode = 0750;

// The order of the values matters: recalibrate() compares them with <= to find the steps an
// interrupted cycle still needs, and TRECAL_Revert tests for > Refining to learn whether the
// refinement step is already past. A new step must be put at its place in the sequence.
enum State : int {
    Ready = 0,
    Refining = 1,
    MakingChart = 2,
    MeasureStarted = 3,
    Measuring = 4,
    CycleComplete = 5,
    Reverted = 6
};

// Shared by all sessions of the process. TRECAL_Setup writes it, logFile and measureCycle read it
// under the mutex at the time of use, so a later setup also affects sessions that already exist.
struct Settings
{
    std::mutex mutex;
    std::string logFolder, firstJob, laterJob;
};
Settings& settings()
{
    static Settings s;
    return s;
}

// Clears the caller's pointer as well, so a chart dropped during a cycle is not killed again by
// the session's destructor.
void killChart(TCGATS*& chart)
{
    TCMS_CGATSKill(chart);
    chart = nullptr;
}

// Creates the missing folders one component at a time, so each new one gets kFolderMode: for
// /a/b/c with /a present it makes /a/b, then /a/b/c. Folders that exist keep their permissions.
bool makeFolders(const std::string& path)
{
    if (path.empty() || path.size() >= kMaxPath)
        return false;
    std::error_code ec;
    fs::path p(path);
    fs::path built;
    for (const auto& part : p) {
        built /= part;
        if (fs::is_directory(built, ec))
            continue;
        // A failed mkdir is accepted if the folder exists by now, since another session or process
        // may have created it after the check above.
        if (::mkdir(built.c_str(), kFolderMode) != 0 && !fs::is_directory(built, ec))
            return false;
    }
    return fs::is_directory(p, ec);
}

} // namespace

struct TRecalibration
{
    std::string connection, text, workflow, processProfile;
    std::string refinementName = "Inline", refinementKind = "inline_check_and_recalibrate", refinementFile;
    TProcRefinement* refinement = nullptr; // owned by the profile session
    void* profileSession = nullptr;
    // The two charts run in parallel: patch i of printedChart is the refined form of patch i of
    // referenceChart. The printed chart may go on with grid-point patches that have no partner in
    // the reference chart.
    TCGATS* referenceChart = nullptr;
    TCGATS* printedChart = nullptr;
    TCGATS* measuredChart = nullptr;
    // The index is the cycle number counted from 0: when external[n] exists, measureCycle takes it
    // for cycle n instead of printing.
    std::vector<TCGATS*> external;
    std::vector<std::unique_ptr<TGridPointSet>> gridSets;
    std::unique_ptr<RecalibrationHistory> history;
    int formula = 0;
    // Both arrays are in the order average, maximum, paper, single inks, grey, which the threshold
    // and statistics functions below share. With all switches off, as here, a cycle cannot fail
    // its thresholds.
    bool switches[5] = {false, false, false, false, false};
    double limits[5] = {3.0, 0.0, 3.0, 1.5, 3.0};
    TRecalProgressCallback progress = nullptr;
    void* progressContext = nullptr;
    TRecalTextCallback status = nullptr;
    void* statusContext = nullptr;
    TRecalTextCallback warning = nullptr;
    void* warningContext = nullptr;
    // Written by the measurement library through a pointer, read by cancels
    // and job callbacks on other threads.
    alignas(int) int jobSlot = -1;
    std::atomic<bool> cancel{false};
    std::atomic<int> state{Ready};
    std::string referenceFile, shareFolder, error;
    bool connected = false, cmsStarted = false;

    // The measurement library needs the address of a plain int, so atomic access goes through
    // atomic_ref. That takes a non-const reference, hence the cast in this const reader.
    int jobId() const { return std::atomic_ref<int>(const_cast<int&>(jobSlot)).load(); }
    void setJobId(int id) { std::atomic_ref<int>(jobSlot).store(id); }
    void say(const char* t) const
    {
        if (status)
            status(statusContext, t);
    }
    void warn(const char* t) const
    {
        if (warning)
            warning(warningContext, t);
    }
    int inkSet() const { return TCMSDB_ProcGetInkSetNumber(processProfile.c_str()); }

    // Also runs on half-built sessions: TRECAL_CreateSession returns early after each failed step,
    // and the flags and null checks here undo just the steps that succeeded.
    ~TRecalibration()
    {
        killChart(referenceChart);
        killChart(printedChart);
        killChart(measuredChart);
        for (TCGATS*& c : external)
            killChart(c);
        // Released by hand because members are destroyed only after this body, which would be
        // after TCMS_End(). Charts, history and profile session all have to go while the colour
        // library is still running.
        history.reset();
        if (profileSession)
            RefineProfile_Kill(profileSession);
        if (connected)
            VynConnect_end(connection.c_str());
        if (cmsStarted)
            TCMS_End();
        if (!shareFolder.empty()) {
            std::error_code ec;
            fs::remove_all(shareFolder, ec);
        }
    }
};

namespace {

std::mutex gSessionsMutex;
std::vector<TRecalibration*>& sessions()
{
    static std::vector<TRecalibration*> list;
    return list;
}

// The measurement library's callbacks bring a job number and a connection name, and the session is
// found by matching both. A null connection is compared as an empty name, which no session has,
// because TRECAL_CreateSession refuses it.
TRecalibration* sessionOfJob(int jobId, const char* connection)
{
    std::lock_guard<std::mutex> lock(gSessionsMutex);
    for (TRecalibration* s : sessions())
        if (s->jobId() == jobId && strcmp_ci(s->connection.c_str(), connection ? connection : "") == 0)
            return s;
    return nullptr;
}

void outputProgressCallback(int jobId, void*, int percent, char* connection)
{
    TRecalibration* s = sessionOfJob(jobId, connection);
    if (s && s->progress && percent <= 100)
        s->progress(s->progressContext, percent);
}

// The first call marks the change from processing to printing and measuring. TRECAL_Cancel tells
// the library which of the two phases the job is in, and it learns that from the state set here.
void printProgressCallback(int jobId, void*, int percent, char* connection)
{
    TRecalibration* s = sessionOfJob(jobId, connection);
    if (!s)
        return;
    if (s->progress && percent <= 100)
        s->progress(s->progressContext, percent);
    s->say("Printing and measuring chart...");
    s->state.store(Measuring);
}

// Called by the refinement with the session as context. Returning 1 asks it to stop, which is how
// TRECAL_Cancel reaches a running refinement.
int refineProgress(void* context, int percent)
{
    auto* s = static_cast<TRecalibration*>(context);
    if (s->progress && percent <= 100)
        s->progress(s->progressContext, percent);
    return s->cancel.load() ? 1 : 0;
}

// Returns an empty string when no log folder is set, and the callers then write nothing. With
// folder /logs, "report_inline" and cycle 2 the result is "/logs/report_inline Cycle 2.txt".
std::string logFile(const char* what, int cycle)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    if (settings().logFolder.empty())
        return {};
    return settings().logFolder + "/" + what + " Cycle " + std::to_string(cycle) + ".txt";
}

// Device values, Lab and XYZ of every patch through the process profile.
TCGATS* withReferenceColours(const TRecalibration& s, const TCGATS* chart)
{
    std::unique_ptr<TProc, void (*)(TProc*)> proc(TCMS_ProcDBNew(s.processProfile.c_str()), TCMS_ProcKill);
    std::vector<double> device;
    if (!proc || TCMS_CGATSGetSampleList(chart, device) != 0)
        return nullptr;
    const int n = TCMS_CGATSGetNrSamples(chart), c = TCMS_CGATSGetNrChannels(chart);
    std::vector<double> lab(size_t(n) * 3), xyz(size_t(n) * 3);
    // The channel counts are compared first because the conversions receive the flat list without
    // a channel count; a process with another number of inks would split it at the wrong places.
    if (c != TCMS_ProcGetChannels(proc.get()) || TCMS_ProcToLAB(proc.get(), device.data(), n, lab.data(), nullptr) != 0
        || TCMS_ProcToXYZ(proc.get(), device.data(), n, xyz.data()) != 0)
        return nullptr;
    TCGATS* out = TCMS_CGATSNew(device.data(), 1, n, c, lab.data(), xyz.data(), TCMS_CGATSGetInkSetNumber(chart));
    if (out)
        TCMS_CGATSAddLayoutInfo(out, 0, 0, -1, TCMS_CGATSGetInkSetNumber(chart));
    return out;
}

// The chart's device values through the current refinement (or the
// refinement file's); a plain copy without either.
TCGATS* applyRefinement(const TRecalibration& s, const TCGATS* chart)
{
    // The session's own refinement takes precedence. The refinement file serves only until the
    // first one exists, and is loaded for this call and released at its end.
    TProcRefinement* r = s.refinement;
    std::unique_ptr<TProcRefinement, void (*)(TProcRefinement*)> fromFile(nullptr, TCMS_ProcRefinementKill);
    if (!r && !s.refinementFile.empty()) {
        fromFile.reset(TCMS_ProcRefinementDBNew(s.refinementFile.c_str()));
        r = fromFile.get();
    }
    if (!r)
        return TCMS_CGATSCopy(chart);
    std::vector<double> device;
    if (TCMS_CGATSGetSampleList(chart, device) != 0)
        return nullptr;
    const int n = TCMS_CGATSGetNrSamples(chart), c = TCMS_CGATSGetNrChannels(chart);
    // The refinement works on one row of bytes per channel, holding ink amounts instead of device
    // fractions. No ink (1.0) becomes 0, full ink (0.0) becomes 255, and 0.25 becomes 191.
    std::vector<std::vector<unsigned char>> in(static_cast<size_t>(c),
                                               std::vector<unsigned char>(static_cast<size_t>(n)));
    auto out = in;
    std::vector<const unsigned char*> inRows;
    std::vector<unsigned char*> outRows;
    for (int k = 0; k < c; ++k) {
        for (int i = 0; i < n; ++i)
            in[size_t(k)][size_t(i)] =
                static_cast<unsigned char>(std::lround(std::clamp(1.0 - device[size_t(i * c + k)], 0.0, 1.0) * 255.0));
        inRows.push_back(in[size_t(k)].data());
        outRows.push_back(out[size_t(k)].data());
    }
    const bool ok = TCMS_ProcRefinementInitConvert(r, 0, 255, n) == 0
                    && TCMS_ProcRefinementConvert(r, inRows.data(), outRows.data()) == 0;
    // Ends the conversion on failure too, before the return below, because r may be the session's
    // live refinement, which later charts use again.
    TCMS_ProcRefinementEndConvert(r);
    if (!ok)
        return nullptr;
    // Back to fractions with 1 as no ink: a byte of 191 gives about 0.251. Values therefore move
    // in steps of 1/255 even where the refinement changes nothing.
    for (int k = 0; k < c; ++k)
        for (int i = 0; i < n; ++i)
            device[size_t(i * c + k)] = 1.0 - out[size_t(k)][size_t(i)] / 255.0;
    // The new chart gets no Lab or XYZ, since the colours of the source chart belong to the device
    // values before refinement. Layout and ink set are carried over.
    TCGATS* result = TCMS_CGATSNew(device.data(), 1, n, c, nullptr, nullptr, TCMS_CGATSGetInkSetNumber(chart));
    if (result) {
        TCGATSLayout layout = TCMS_CGATSGetLayout(chart);
        TCMS_CGATSAddLayoutInfo(result, layout.rows, layout.columns, layout.instrument,
                                TCMS_CGATSGetInkSetNumber(chart));
    }
    return result;
}

// Builds the chart of the first cycle: the profile's device grid becomes the base chart of the
// profile session, from which the reference and printed charts are derived. A repeated attempt
// after a failure rebuilds the charts but keeps an existing history.
int testChart(TRecalibration& s)
{
    int points = 0, channels = 0, inkSet = -1;
    double* values =
        do_generate_devicecoordinates_image(s.processProfile.c_str(), &points, &channels, &inkSet, false, nullptr);
    if (!values)
        return -1;
    // The generator delivers percentages, hence the scale of 100; charts built from fractions
    // elsewhere pass 1.
    TCGATS* chart = TCMS_CGATSNew(values, 100, points, channels, nullptr, nullptr, inkSet);
    do_kill_devicecoordinates_image(values);
    if (!chart)
        return -1;
    TCMS_CGATSAddLayoutInfo(chart, 0, 0, -1, inkSet);
    const int set = RefineProfile_SetBaseChart(s.profileSession, chart, kTestChartPatches);
    TCMS_CGATSKill(chart);
    const auto* base = static_cast<const TCGATS*>(RefineProfile_GetBaseChart(s.profileSession));
    if (set != 0 || !base)
        return -1;
    // Made once per session. Its reference chart fixes the patch numbering for later cycles: the
    // indices to refine and the grid points' reference indices both count patches of this chart.
    if (!s.history) {
        TCGATS* reference = withReferenceColours(s, base);
        if (!reference)
            return -1;
        s.history = std::make_unique<RecalibrationHistory>(reference);
        TCMS_CGATSKill(reference);
        if (s.history->failed()) {
            s.history.reset();
            return -1;
        }
    }
    // Made before the old charts are dropped, so a failure here leaves the previous pair in place.
    TCGATS* printed = applyRefinement(s, base);
    if (!printed)
        return -1;
    killChart(s.referenceChart);
    killChart(s.printedChart);
    s.referenceChart = TCMS_CGATSCopy(base);
    s.printedChart = printed;
    return s.referenceChart ? 0 : -1;
}

// Replaces the session's grid-point sets by the refinement's; the chart of
// all their patches, or null when there are none.
TCGATS* collectGridPoints(TRecalibration& s)
{
    std::vector<TCMSRefinementGridPoints> sets;
    s.gridSets.clear();
    std::vector<double> reference, all;
    if (TCMS_ProcRefinementGetGridPoints(s.refinement, sets) != 0
        || TCMS_CGATSGetSampleList(s.history->reference(), reference) != 0)
        return nullptr;
    const int c = TCMS_CGATSGetNrChannels(s.history->reference());
    int total = 0;
    for (const auto& set : sets) {
        // Skips a set whose index lies outside the reference chart or whose device list has the
        // wrong length. With 4 channels, a set of 5 patches must bring 20 values; otherwise the
        // patches behind it would be cut at the wrong places.
        if (set.referenceIndex < 0 || set.referenceIndex >= TCMS_CGATSGetNrSamples(s.history->reference())
            || set.device.size() != size_t(set.patches) * size_t(c))
            continue;
        auto g = std::make_unique<TGridPointSet>();
        g->index = set.referenceIndex;
        // Start of the reference patch in the flat list: patch 7 with 4 channels begins at element
        // 28.
        auto from = reference.begin() + std::ptrdiff_t(size_t(set.referenceIndex) * size_t(c));
        g->device.assign(from, from + c);
        g->labs.resize(size_t(set.patches));
        // The patches go into the chart in the same order as the sets go into gridSets.
        // measureCycle relies on this when it deals out the measured values.
        all.insert(all.end(), set.device.begin(), set.device.end());
        total += set.patches;
        s.gridSets.push_back(std::move(g));
    }
    return total > 0 ? TCMS_CGATSNew(all.data(), 1, total, c, nullptr, nullptr, s.inkSet()) : nullptr;
}

int recalibrationChart(TRecalibration& s)
{
    // Both charts are dropped before anything can fail, so a failed attempt leaves no charts of
    // the previous cycle behind. The state then stays at MakingChart, and the next call builds
    // them again.
    killChart(s.referenceChart);
    killChart(s.printedChart);
    std::vector<int> indices;
    if (!s.history || TCMS_ProcRefinementGetIndicesToRefine(s.refinement, indices) != 0 || indices.empty())
        return -1;
    // Picks only the patches that still need refining, with their original device values. They
    // become the reference chart, and their refined form is what gets printed.
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> patches(
        TCMS_CGATSMap(s.history->reference(), indices.data(), int(indices.size())), TCMS_CGATSKill);
    if (!patches)
        return -1;
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> refined(applyRefinement(s, patches.get()), TCMS_CGATSKill);
    if (!refined)
        return -1;
    // Also replaces s.gridSets, which measureCycle fills later. With a null result the chart
    // consists of the refined patches alone.
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> grid(collectGridPoints(s), TCMS_CGATSKill);
    // The refined patches are printed, followed by the grid points when
    // there are any.
    s.printedChart = grid ? TCMS_CGATSMerge(refined.get(), grid.get()) : refined.release();
    s.referenceChart = TCMS_CGATSCopy(patches.get());
    return s.printedChart && s.referenceChart ? 0 : -1;
}

// The refinement pointer decides the kind of chart: it is null until the first refinement has
// succeeded, so the first cycle prints the test chart and later ones a recalibration chart.
int makeChart(TRecalibration& s)
{
    if (!s.refinement) {
        s.say("Creating test chart...");
        if (testChart(s) != 0)
            return -1;
    } else {
        s.say("Creating recalibration chart...");
        if (recalibrationChart(s) != 0)
            return -1;
    }
    // The saved file carries the colours the process profile gives for the printed, already
    // refined device values, not those of the reference patches.
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> chart(withReferenceColours(s, s.printedChart), TCMS_CGATSKill);
    if (!chart || !s.history)
        return -1;
    const int n = TCMS_CGATSGetNrSamples(chart.get());
    // Rounds up to whole rows: 61 patches give (61 + 29) / 30 = 3 rows.
    const int rows = n >= kTestChartPatches ? 10 : (n + kPatchesPerRow - 1) / kPatchesPerRow;
    TCMS_CGATSAddLayoutInfo(chart.get(), rows, kPatchesPerRow, kLayoutInstrument,
                            TCMS_CGATSGetInkSetNumber(s.referenceChart));
    const std::string path = s.shareFolder + "/" + kInlineReferenceChartFileName;
    if (TCMS_CGATSSave(chart.get(), path.c_str()) != 0) {
        const char* why = error_get();
        s.error = why ? why : "the chart cannot be saved";
        return -1;
    }
    // Set only after a successful save. The file has to stay until the cycle is complete, because
    // a resumed measurement submits it again.
    s.referenceFile = path;
    return 0;
}

// A cycle's file the log folder does not take costs the cycle nothing, but
// the host hears of it: it is no success to keep quiet about.
void warnUnwritten(const TRecalibration& s, const char* what, const std::string& path)
{
    const std::string why = errno ? std::strerror(errno) : "it cannot be written there";
    const std::string text = std::string("The cycle's ") + what + " " + path + " could not be written: " + why + ".";
    s.warn(text.c_str());
}

// Refines from the last measured chart and its grid-point sets. Returns 0 when done, 1 when
// cancelled and -1 when failed, the codes recalibrate() passes on to the host.
int refine(TRecalibration& s, bool finalise, int cycle)
{
    std::vector<TGridPointSet*> sets;
    for (auto& g : s.gridSets)
        sets.push_back(g.get());
    const int r = RefineProfile_Refine(s.profileSession, s.measuredChart, finalise, sets, &s, refineProgress);
    // A cancelled cycle puts a copy in place of the refinement.
    if (s.refinement)
        s.refinement = static_cast<TProcRefinement*>(RefineProfile_GetRefinement(s.profileSession));
    if (r != 0)
        return r > 0 ? 1 : -1;
    const std::string report = logFile("report_inline", cycle);
    // Cleared so that warnUnwritten reports the reason for this save and not an older error. If
    // the library fails without setting errno, the warning falls back to its general text.
    errno = 0;
    if (!report.empty() && RefineProfile_SaveReport(s.profileSession, report.c_str()) != 0)
        warnUnwritten(s, "report", report);
    // For the first refinement this is where the pointer becomes non-null, which switches
    // makeChart to recalibration charts.
    s.refinement = static_cast<TProcRefinement*>(RefineProfile_GetRefinement(s.profileSession));
    return s.refinement ? 0 : -1;
}

// Gets one Lab triple per printed patch, by printing and measuring or from an imported chart, then
// splits them between the measured chart and the grid-point sets and adds the cycle to the
// history. The cycle number counts from 0.
int measureCycle(TRecalibration& s, int cycle)
{
    const int printed = TCMS_CGATSGetNrSamples(s.printedChart);
    const int references = TCMS_CGATSGetNrSamples(s.referenceChart);
    const int channels = TCMS_CGATSGetNrChannels(s.printedChart);
    std::vector<double> labs;
    // With two imported charts, cycles 0 and 1 use them and cycle 2 is the first to be printed.
    if (size_t(cycle) >= s.external.size()) {
        std::string source;
        {
            // The path is copied under the lock, which is released before the long measurement, so
            // other sessions are not held up.
            std::lock_guard<std::mutex> lock(settings().mutex);
            source = cycle == 0 ? settings().firstJob : settings().laterJob;
        }
        const std::string jobFile = s.shareFolder + "/" + kInlineJobFileName;
        std::error_code ec;
        if (source.empty() || !fs::copy_file(source, jobFile, fs::copy_options::overwrite_existing, ec)) {
            s.error = "The job file '" + source + "' cannot be copied.";
            return -1;
        }
        int workflowState = 0;
        // A disabled output device only leads to a warning; the job is submitted all the same.
        if (VynConnect_getWorkflowState(s.workflow.c_str(), &workflowState, s.connection.c_str()) && workflowState == 3)
            s.warn("The selected output device is not enabled on the Proof Server.\nTo ensure that the test chart is "
                   "printed correctly, please enable the output device.");
        double** lab = nullptr;
        // Forgets the previous job, so that a number of 0 or more after a failure belongs to this
        // job and its status can be asked for.
        s.setJobId(-1);
        const int ok = inlineMeasurementWithFeedback(
            const_cast<char*>(s.connection.c_str()), const_cast<char*>(s.workflow.c_str()),
            const_cast<char*>(s.referenceFile.c_str()), const_cast<char*>(jobFile.c_str()), &s.jobSlot, &lab,
            outputProgressCallback, printProgressCallback);
        // Frees the result, which is an array of one row per printed patch. It is needed on the
        // failure and cancel paths as well as after the copy, and clearing lab makes a second call
        // do nothing.
        auto release = [&] {
            if (!lab)
                return;
            for (int i = 0; i < printed; ++i)
                delete[] lab[i];
            delete[] lab;
            lab = nullptr;
        };
        // A job that ended because of a cancel is not an error: it passes this test and returns 1
        // further down, without an error text.
        if (!ok && !s.cancel.load()) {
            const int job = s.jobId();
            s.error = job >= 0 ? getLastInlineMeasurementStatus(job) : "The measurement job could not be started.";
            if (s.error.empty())
                s.error = "The chart could not be measured.";
            release();
            return -1;
        }
        s.setJobId(-1);
        fs::remove(jobFile, ec);
        // A cancel also wins over a measurement that has just finished. The values are dropped,
        // and as the state stays in the measuring steps, the next call measures the same chart
        // again.
        if (s.cancel.load()) {
            release();
            return 1;
        }
        for (int i = 0; i < printed; ++i)
            labs.insert(labs.end(), lab[i], lab[i] + 3);
        release();
    } else if (TCMS_CGATSGetLabList(s.external[size_t(cycle)], labs) != 0) {
        s.error = "The imported measurement holds no Lab values.";
        return -1;
    }
    // Matters above all for imported charts, whose size nobody has compared with the printed chart
    // yet. Surplus patches are ignored.
    if (labs.size() < size_t(printed) * 3 || printed < references) {
        s.error = "The measurement has fewer patches than the chart.";
        return -1;
    }
    std::vector<double> device;
    TCMS_CGATSGetSampleList(s.printedChart, device);
    // File names count from 1. The first measurement, cycle 0, is saved as "refinement_inline
    // Cycle 1", and the refinement made from it in the next call reports as "report_inline Cycle
    // 1".
    const std::string record = logFile("refinement_inline", cycle + 1);
    if (!record.empty()) {
        std::unique_ptr<TCGATS, void (*)(TCGATS*)> saved(
            TCMS_CGATSNew(device.data(), 1, printed, channels, labs.data(), nullptr, s.inkSet()), TCMS_CGATSKill);
        errno = 0;
        if (!saved || TCMS_CGATSSave(saved.get(), record.c_str()) != 0)
            warnUnwritten(s, "record", record);
    }
    // The measured colours are paired with the reference device values, not the printed ones, so
    // the refinement sees what came out for each colour that was asked for. The record saved above
    // keeps the printed values instead.
    TCMS_CGATSGetSampleList(s.referenceChart, device);
    TCGATS* measured = TCMS_CGATSNew(device.data(), 1, references, channels, labs.data(), nullptr, s.inkSet());
    if (!measured)
        return -1;
    // The grid-point values follow the reference patches. With 40 references and two sets of 5,
    // triples 0 to 39 form the measured chart, 40 to 44 go to the first set and 45 to 49 to the
    // second.
    size_t next = size_t(references);
    for (auto& g : s.gridSets)
        for (auto& triple : g->labs)
            if (next < size_t(printed)) {
                std::copy(&labs[next * 3], &labs[next * 3] + 3, triple.begin());
                ++next;
            }
    killChart(s.measuredChart);
    s.measuredChart = measured;
    std::vector<TGridPointSet*> sets;
    for (auto& g : s.gridSets)
        sets.push_back(g.get());
    // Comes last, so that a failure in an earlier step leaves the history untouched and the next
    // call repeats the cycle under the same number.
    if (s.history->addCycle(s.measuredChart, sets) != 0) {
        s.error = "The measurement does not match the reference chart.";
        return -1;
    }
    return 0;
}

// Runs one cycle, entering at the step the state names. The first call has no history, so it skips
// refining, makes the test chart and measures it as cycle 0. The second refines from that
// measurement, makes a recalibration chart and measures it as cycle 1. After a failed measurement
// the next call goes straight to measuring.
int recalibrate(TRecalibration& s)
{
    // A reverted session takes no further cycles.
    if (s.state.load() == Reverted)
        return -1;
    if (s.state.load() == CycleComplete)
        s.state.store(Ready);
    s.error.clear();
    // Drops a cancel left over from an earlier call, which would otherwise stop this one at its
    // first check.
    s.cancel.store(false);
    const int cycles = s.history ? s.history->cycles() : 0;
    // Skipped when resuming at a later step, so the same measurement is not refined twice.
    if (cycles >= 1 && s.state.load() <= Refining) {
        s.state.store(Refining);
        s.say("Recalibrating...");
        const int r = refine(s, false, cycles);
        if (r != 0)
            return r;
    }
    if (s.state.load() <= MakingChart) {
        s.state.store(MakingChart);
        if (makeChart(s) != 0)
            return -1;
        // Cancelled here, the state is still MakingChart, so the next call makes the chart anew.
        if (s.cancel.load())
            return 1;
    }
    if (s.state.load() <= Measuring) {
        // Also resets a resumed cycle from Measuring, because the new job starts with processing
        // again and TRECAL_Cancel must see that phase.
        s.state.store(MeasureStarted);
        s.say("Processing chart...");
        const int r = measureCycle(s, cycles);
        if (r != 0)
            return r;
    }
    s.state.store(CycleComplete);
    std::error_code ec;
    fs::remove(s.referenceFile, ec);
    return 0;
}

} // namespace

extern "C" {

int TRECAL_Setup(const char* logFolder, const char* firstCycleJobFile, const char* laterCycleJobFile)
{
    return guarded("TRECAL_Setup", -1, [&] {
        // The folder is created before the settings change, so a failed setup leaves the earlier
        // ones in force.
        if (!logFolder || !*logFolder || !makeFolders(logFolder))
            return -1;
        {
            std::lock_guard<std::mutex> lock(settings().mutex);
            settings().logFolder = logFolder;
            settings().firstJob = firstCycleJobFile ? firstCycleJobFile : "";
            settings().laterJob = laterCycleJobFile ? laterCycleJobFile : "";
        }
        TCMS_ProcRefinementSetLogPath(logFolder);
        return 0;
    });
}

TRecalibration* TRECAL_CreateSession(const char* connection, const char* sessionText, const char* workflow,
                                     const char* processProfile, const char* refinementFile)
{
    return guarded<TRecalibration*>("TRECAL_CreateSession", nullptr, [&]() -> TRecalibration* {
        // These four texts are required; the refinement file is optional and stored as empty when
        // null.
        for (const char* t : {connection, sessionText, workflow, processProfile})
            if (!t || !*t)
                return nullptr;
        auto s = std::make_unique<TRecalibration>();
        s->connection = connection;
        s->text = sessionText;
        s->workflow = workflow;
        s->processProfile = processProfile;
        s->refinementFile = refinementFile ? refinementFile : "";
        if (TCMS_Init() != 0)
            return nullptr;
        // Set right after the step it records, so that the destructor undoes it if one of the
        // following steps fails.
        s->cmsStarted = true;
        if (VynConnect_initSecure(connection, 0) != 1)
            return nullptr;
        s->connected = true;
        // Each session works in a folder of its own below the connection's
        // share, so sessions on one proof server never touch each other's files.
        const std::string share = PFS_localPath(("\\\\" + s->connection + "\\prooffolder\\inline").c_str());
        if (share.empty() || !makeFolders(share))
            return nullptr;
        std::string pattern = share + "/session-XXXXXX";
        // mkdtemp writes the unique name into pattern and creates the folder for its owner alone
        // (0700); chmod then opens it to the group.
        if (pattern.size() >= kMaxPath || !::mkdtemp(pattern.data()) || ::chmod(pattern.c_str(), kFolderMode) != 0)
            return nullptr;
        s->shareFolder = pattern;
        s->profileSession = RefineProfile_New(processProfile, "", s->refinementName.c_str(), sessionText,
                                              s->refinementKind.c_str(), s->refinementFile.c_str());
        if (!s->profileSession)
            return nullptr;
        std::lock_guard<std::mutex> lock(gSessionsMutex);
        // Listed only when complete, so callbacks cannot find a half-built session. Ownership is
        // released after the insertion, so the session is still freed if push_back throws.
        sessions().push_back(s.get());
        return s.release();
    });
}

void TRECAL_KillSession(TRecalibration* session)
{
    recal::guardedVoid("TRECAL_KillSession", [&] {
        if (!session)
            return;
        {
            // The session leaves the list before it is deleted, so that callbacks arriving later
            // no longer find it.
            std::lock_guard<std::mutex> lock(gSessionsMutex);
            auto& list = sessions();
            list.erase(std::remove(list.begin(), list.end(), session), list.end());
        }
        delete session;
    });
}

int TRECAL_SetProgressCallback(TRecalibration* session, void* context, TRecalProgressCallback callback)
{
    if (!session)
        return -1;
    session->progress = callback;
    session->progressContext = context;
    return 0;
}

int TRECAL_SetStatusCallback(TRecalibration* session, void* context, TRecalTextCallback callback)
{
    if (!session)
        return -1;
    session->status = callback;
    session->statusContext = context;
    return 0;
}

int TRECAL_SetWarningCallback(TRecalibration* session, void* context, TRecalTextCallback callback)
{
    if (!session)
        return -1;
    session->warning = callback;
    session->warningContext = context;
    return 0;
}

int TRECAL_SetThresholds(TRecalibration* session, int formula, bool averageOn, bool maximumOn, bool paperOn,
                         bool singleInksOn, bool greyOn, double average, double maximum, double paper,
                         double singleInks, double grey)
{
    if (!session)
        return -1;
    session->formula = formula;
    const bool on[5] = {averageOn, maximumOn, paperOn, singleInksOn, greyOn};
    const double limit[5] = {average, maximum, paper, singleInks, grey};
    std::copy(on, on + 5, session->switches);
    std::copy(limit, limit + 5, session->limits);
    return 0;
}

int TRECAL_GetThresholds(const TRecalibration* session, int* formula, bool* averageOn, bool* maximumOn, bool* paperOn,
                         bool* singleInksOn, bool* greyOn, double* average, double* maximum, double* paper,
                         double* singleInks, double* grey)
{
    if (!session)
        return -1;
    if (formula)
        *formula = session->formula;
    bool* on[5] = {averageOn, maximumOn, paperOn, singleInksOn, greyOn};
    double* limit[5] = {average, maximum, paper, singleInks, grey};
    for (int k = 0; k < 5; ++k) {
        if (on[k])
            *on[k] = session->switches[k];
        if (limit[k])
            *limit[k] = session->limits[k];
    }
    return 0;
}

int TRECAL_Recalibrate(TRecalibration* session)
{
    return guarded("TRECAL_Recalibrate", -1, [&] { return session ? recalibrate(*session) : -1; });
}

int TRECAL_Cancel(TRecalibration* session)
{
    return guarded("TRECAL_Cancel", -1, [&] {
        if (!session)
            return -1;
        // The flag is set first and also covers phases without a job: the refinement polls it, and
        // recalibrate() checks it after the chart is made. A running job is additionally cancelled
        // through the measurement library.
        session->cancel.store(true);
        const int job = session->jobId();
        const int state = session->state.load();
        if (job >= 0 && (state == MeasureStarted || state == Measuring))
            inlineMeasurementCancel(const_cast<char*>(session->connection.c_str()), job, state == Measuring);
        return 0;
    });
}

int TRECAL_ImportExternalData(TRecalibration* session, const void* measurementChart)
{
    return guarded("TRECAL_ImportExternalData", -1, [&] {
        if (!session || !measurementChart)
            return -1;
        const int cycles = session->history ? session->history->cycles() : 0;
        if (cycles > int(session->external.size()) + 1)
            return -1;
        // The session works on its own copy, which it frees in its destructor; the caller keeps
        // its chart.
        TCGATS* copy = TCMS_CGATSCopy(static_cast<const TCGATS*>(measurementChart));
        if (!copy)
            return -1;
        session->external.push_back(copy);
        return 0;
    });
}

int TRECAL_GetStatistics(const TRecalibration* session, int cycle, int* passed, int* formula, double* average,
                         double* maximum, double* paper, double* singleInks, double* grey)
{
    return guarded("TRECAL_GetStatistics", -1, [&] {
        if (!session || !session->history)
            return -1;
        recal::CycleStatistics st;
        if (session->history->cycleStatistics(cycle, session->formula, st) != 0)
            return -1;
        int ok = 1;
        // Only values above the limit fail: with a limit of 3.0, 3.0 passes and 3.1 does not. A
        // criterion that is switched off, or has no patches in this cycle, cannot fail.
        for (int k = 0; k < 5; ++k)
            if (session->switches[k] && st.hasPatches[k] && st.value[k] > session->limits[k])
                ok = 0;
        if (!st.note.empty())
            session->warn(st.note.c_str());
        double* out[5] = {average, maximum, paper, singleInks, grey};
        for (int k = 0; k < 5; ++k)
            if (out[k])
                *out[k] = st.value[k];
        if (passed)
            *passed = ok;
        if (formula)
            *formula = session->formula;
        return 0;
    });
}

int TRECAL_GetChannels(const TRecalibration* session, int cycle, std::vector<double*>& maxima,
                       std::vector<double*>& averages)
{
    // Returns the number of channels, so 0 rather than -1 stands for failure or a missing history.
    return guarded("TRECAL_GetChannels", 0, [&] {
        if (!session || !session->history)
            return 0;
        std::vector<double> max, avg;
        const int n = session->history->channelStatistics(cycle, session->formula, max, avg);
        for (int k = 0; k < n; ++k) {
            // The caller's lists may be shorter than the channel count or hold null entries; those
            // values are left out, and the returned count still covers all channels.
            if (size_t(k) < maxima.size() && maxima[size_t(k)])
                *maxima[size_t(k)] = max[size_t(k)];
            if (size_t(k) < averages.size() && averages[size_t(k)])
                *averages[size_t(k)] = avg[size_t(k)];
        }
        return n;
    });
}

void* TRECAL_GetProcRefinement(const TRecalibration* session) { return session ? session->refinement : nullptr; }

std::string TRECAL_GetRecalibrationError(TRecalibration* session) { return session ? session->error : std::string(); }

int TRECAL_Revert(TRecalibration* session, const char* profilePath)
{
    return guarded("TRECAL_Revert", -1, [&] {
        if (!session || !profilePath)
            return -1;
        const int state = session->state.load();
        // Needs two measured cycles and a cycle that has begun but not finished; a fresh or
        // completed session is refused.
        if (state == Ready || state == CycleComplete || !session->history || session->history->cycles() < 2)
            return -1;
        // Past the refining step, the newest refinement has no measurement yet, so the profile
        // session is asked to revert it. If the refining step itself was interrupted, the last
        // measurement is refined again as the final pass.
        if (state > Refining) {
            session->refinement = static_cast<TProcRefinement*>(RefineProfile_Revert(session->profileSession));
        } else {
            session->cancel.store(false);
            if (refine(*session, true, session->history->cycles()) != 0)
                return -1;
        }
        if (!session->refinement || TCMS_ProcRefinementSave(session->refinement, profilePath) != 0)
            return -1;
        // Set only after the profile is saved, so a failed save leaves the session in its state
        // and the call can be repeated.
        session->state.store(Reverted);
        return 0;
    });
}

int TRECAL_FinalizeAndSave(TRecalibration* session, const char* profilePath)
{
    return guarded("TRECAL_FinalizeAndSave", -1, [&] {
        if (!session || !profilePath)
            return -1;
        const int cycles = session->history ? session->history->cycles() : 0;
        // Works the last measurement into the refinement as the final pass, without printing
        // another chart, and saves only if that succeeds.
        if (refine(*session, true, cycles) != 0)
            return -1;
        return session->refinement && TCMS_ProcRefinementSave(session->refinement, profilePath) == 0 ? 0 : -1;
    });
}

} // extern "C"
