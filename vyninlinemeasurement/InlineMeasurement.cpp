// The inline measurement job: instrument identification, the strip image,
// the verified job with its control strip, the wait for its measurement and
// the Lab result. Compiled once per build (see VynInlineMeasurement.h).
#include "vyninlinemeasurement/VynInlineMeasurement.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "vyninlinemeasurement/InlineSessions.h"
#include "vynconnect/VynConnect.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vynim {
namespace {

constexpr int kNoInstrument = -1;
constexpr int kHpInline = 40;
constexpr int kEpsonInline = 45;
[[maybe_unused]] constexpr int kEpsonIls30 = 47;
constexpr size_t kMaxPath = 512;
constexpr int kMaxPatches = 100000;
constexpr auto kPollInterval = std::chrono::milliseconds(100);
// The job's liveness is asked for this often while polling; this many
// failed answers in a row end the wait.
constexpr auto kAliveInterval = std::chrono::seconds(2);
constexpr int kAliveFailures = 3;

template <class R, class F>
R guarded(R failure, F&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vyninlinemeasurement: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "vyninlinemeasurement: unknown exception\n");
    }
    return failure;
}

int lognamInt(const char* name, int fallback)
{
    char v[256] = "";
    return lognam(name, v, sizeof v) > 0 ? std::atoi(v) : fallback;
}

#ifdef VYNIM_CPP_LINKAGE
int instrumentOfModel(const char* model)
{
    if (!model || !*model)
        return kEpsonInline;
    if (strstr_ci(model, "Epson")) {
        char v[256] = "";
        lognam("PRSMR_ILS30", v, sizeof v);
        return *v && std::atoi(v) == 1 ? kEpsonIls30 : kEpsonInline;
    }
    return strstr_ci(model, "HP") ? kHpInline : kEpsonInline;
}

int instrumentOfOutputDevice(const char* server, const char* device)
{
    char model[512] = "";
    if (!VynConnect_getVynOption_Model_onOutputDevice(device, model, server))
        return kEpsonInline;
    return instrumentOfModel(model);
}

int instrumentOfWorkflow(const char* server, const char* workflow)
{
    char device[512] = "";
    if (!VynConnect_getOutputDeviceName(workflow, device, sizeof device, server) || !*device)
        return kEpsonIls30;
    return instrumentOfOutputDevice(server, device);
}
#else
// The host build asks the workflow's printer model only and knows no ILS30.
int instrumentFromWorkflowModel(const char* server, const char* workflow)
{
    char model[512] = "";
    if (VynConnect_getVynOption_Model(workflow, model, server) && *model && !strstr_ci(model, "Epson")
        && strstr_ci(model, "HP"))
        return kHpInline;
    return kEpsonInline;
}
int instrumentOfWorkflow(const char* server, const char* workflow)
{
    return instrumentFromWorkflowModel(server, workflow);
}
#endif

// File names reach the chart generator as they are: file names are UTF-8 on
// this platform. The bound is the one of the local code-page buffers.
bool localPath(const char* utf8, std::string& out)
{
    if (!utf8 || std::strlen(utf8) >= kMaxPath)
        return false;
    out = utf8;
    return true;
}

int patchCount(const char* it8)
{
    TCgats cgats(it8);
    return cgats.IsValid() ? std::min(cgats.GetNrPatches(), kMaxPatches) : 0;
}

int makeChartForWorkflow(const char* server, const char* workflow, const char* tiff, const char* it8, int* rows,
                         int* columns, int* third)
{
    char media[512] = "";
    double width = 0, height = 0;
    if (!VynConnect_getMediaset(workflow, media, &width, &height, server))
        width = height = 0;
    std::string tiffPath, it8Path;
    if (!localPath(tiff, tiffPath) || !localPath(it8, it8Path))
        return 0;
    int mode = 0;
    TCgats cgats(it8Path.c_str());
    if (cgats.IsValid()) {
        int set = TIDB_StandardizeInkSetNumber(cgats.GetInkSetNumber());
        mode = set == 7 ? 1 : set == 15 ? 2 : 0;
    }
    return createChart(static_cast<IdMeasureInstrument>(instrumentOfWorkflow(server, workflow)), tiffPath.c_str(),
                       it8Path.c_str(), std::trunc(width), std::trunc(height), 0, rows, columns, third,
                       static_cast<ColorMode>(mode));
}

int createMeasurementJob(const char* server, const char* workflow, const char* strip, int patches, const char* it8,
                         const char* input)
{
    if (VynConnect_getWorkflowID(workflow, server) <= 0)
        return -1;
    const int job = VynConnect_createJob(workflow, input, server);
    if (job < 0)
        return job;
    try {
        VynConnect_resetJobOptions(job, server);
        VynConnect_setJobControlStrip(job, strip, patches, instrumentOfWorkflow(server, workflow), server);
#ifdef VYNIM_CPP_LINKAGE
        VynConnect::WhitePrintingMode white;
#else
        int white = 0;
#endif
        if (VynConnect_getWhitePrintingMode(workflow, &white, server))
            VynConnect_setWhiteColoringStrip(job, 1, 0, server);
        VynConnect_setJobToBoVerified(job, true, server);
        VynConnect_setJobReferenceValues(job, 4, it8, it8, server);
        double tolerances[15];
        for (double& t : tolerances)
            t = 100.0;
        VynConnect_setJobToleranceValues(job, tolerances, 15, server);
    } catch (...) {
        // A failed option does not stop the job.
    }
    return job;
}

// 1 with *lab handed out when all n triples were read; 0 with nothing.
int readMeasuredLab(const char* server, int job, int n, double*** lab)
{
    *lab = nullptr;
    if (n <= 0)
        return 0;
    std::vector<double> l(static_cast<size_t>(n)), a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    if (!VynConnect_getJobMeasuredValuesLAB(job, l.data(), a.data(), b.data(), n, server))
        return 0;
    double** rows = new double*[size_t(n)];
    for (int i = 0; i < n; ++i)
        rows[i] = new double[3]{l[size_t(i)], a[size_t(i)], b[size_t(i)]};
    *lab = rows;
    return 1;
}

int measure(char* server, char* workflow, char* it8, char* input, int* jobIdOut, double*** lab,
            VynIMProgressCallback outputProgress, VynIMProgressCallback printProgress)
{
    if (!server || !*server || !workflow || !it8 || !input || !lab)
        return 0;
    *lab = nullptr;
    char strip[kMaxPath];
    const int written = std::snprintf(strip, sizeof strip, "%s_strip.tif", input);
    if (written < 0 || size_t(written) >= sizeof strip)
        return 0;
    const bool connected = VynConnect_init(server, 0) == 1;
    // Every path that gives up releases the reference taken above.
    auto release = [&] {
        if (connected)
            VynConnect_end(server);
    };
    int rows = 0, columns = 0, third = 0;
    makeChartForWorkflow(server, workflow, strip, it8, &rows, &columns, &third);
    const int patches = patchCount(it8);
    const int job = createMeasurementJob(server, workflow, strip, patches, it8, input);
    if (job < 0) {
        release();
        return 0;
    }
    if (jobIdOut)
        *jobIdOut = job;
    auto session = startSession(server, job, outputProgress, printProgress);
    VynConnect_proofJobWithExtendedFeedback(job, outputProgressForwarder, printProgressForwarder,
                                            measurementStatusCallback, server);

    using Clock = std::chrono::steady_clock;
    const int timeoutSeconds = std::max(1, lognamInt("VYNIM_INLINE_TIMEOUT", 3600));
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    auto nextAliveCheck = Clock::now() + kAliveInterval;
    int aliveFailures = 0;
    std::string gaveUp;
    while (session->state.load() > 0) {
        if (session->state.load() == Processed) {
            char error[1024] = "";
            if (VynConnect_getJobError(job, error, server)) {
                session->advance(Aborted, "job is aborted");
                break;
            }
            session->advance(Printing, "job is printing");
        }
        std::this_thread::sleep_for(kPollInterval);
        const auto now = Clock::now();
        if (now >= deadline) {
            gaveUp = "no measurement from the proof server within " + std::to_string(timeoutSeconds) + " seconds";
            break;
        }
        if (now >= nextAliveCheck) {
            nextAliveCheck = now + kAliveInterval;
            aliveFailures = VynConnect_getJobCanceled(job, server) < 0 ? aliveFailures + 1 : 0;
            if (aliveFailures >= kAliveFailures) {
                gaveUp = "the job is no longer known to the proof server";
                break;
            }
            // A notification that went by before the job's callbacks were
            // registered is caught up from the job's status. Code 0 is also
            // the status of a job just started, so it is left to the callback.
            const int code = aliveFailures == 0 ? VynConnect_getJobState(job, server) : 0;
            if (code != 0) {
                catchUpPrintProgress(*session, job, code, server);
                applyStatusCode(*session, code);
            }
        }
    }
    session->outputProgress.store(nullptr);
    session->printProgress.store(nullptr);
    // What the cancels asked is sent here, on this connection, before it is
    // let go of; a cancel from now on asks the server itself.
    bool cancelled = false;
    bool deleted = false;
    const auto finish = [&](int result) {
        int asked = InlineJobSession::NoRequest;
        {
            std::lock_guard<std::mutex> taking(session->requestMutex);
            session->measurementEnded = true;
            asked = session->askedOfServer;
        }
        if (asked == InlineJobSession::DeleteJob && !deleted)
            VynConnect_deleteJob(job, server);
        else if (asked == InlineJobSession::CancelJob && !deleted && !cancelled)
            VynConnect_cancelJob(job, server);
        release();
        return result;
    };
    if (!gaveUp.empty()) {
        if (session->advance(Aborted, gaveUp.c_str())) {
            VynConnect_cancelJob(job, server);
            cancelled = true;
        }
        return finish(0);
    }
    const int state = session->state.load();
    if (state >= 0) {
        const int result = readMeasuredLab(server, job, patches, lab);
        VynConnect_deleteJob(job, server);
        deleted = true;
        return finish(result);
    }
    if (state == Aborted || state == Invalid) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, lognamInt("VYNIM_ABORT_WAIT_MS", 10000))));
        char error[1024] = "";
        session->setText(VynConnect_getJobError(job, error, server) ? error : "");
    }
    return finish(0);
}

int cancel(char* server, int jobId, bool erase)
{
    auto session = findSession(server, jobId);
    if (!session)
        return 0;
    {
        std::lock_guard<std::mutex> requesting(session->requestMutex);
        session->set(Cancelled, "job is aborted");
        if (!session->measurementEnded) {
            // The running measurement ends its wait at the state and sends
            // the request (a delete stands for a cancel too).
            session->askedOfServer = std::max(session->askedOfServer,
                                              int(erase ? InlineJobSession::DeleteJob : InlineJobSession::CancelJob));
            return 1;
        }
    }
    if (erase)
        VynConnect_deleteJob(jobId, server);
    else
        VynConnect_cancelJob(jobId, server);
    return 1;
}

char* lastStatus(int jobId)
{
    static char empty[1] = "";
    auto session = lastSessionOf(jobId);
    return session ? session->text : empty;
}

int deviceIdentification(const char* device)
{
    return device && std::strcmp(device, "SpectroProofer") == 0 ? kNoInstrument : kEpsonInline;
}

} // namespace
} // namespace vynim

using namespace vynim;

VYNIM_EXTERN_BEGIN

#ifdef VYNIM_CPP_LINKAGE

int VynIM_getInlineDeviceIdentification(char* device)
{
    return guarded(kEpsonInline, [&] { return deviceIdentification(device); });
}

IdMeasureInstrument VynIM_getInlineDeviceIdentificationFromWorkflow(char* server, char* workflow)
{
    return static_cast<IdMeasureInstrument>(
        guarded(kEpsonIls30, [&] { return instrumentOfWorkflow(server, workflow); }));
}

IdMeasureInstrument VynIM_getInlineDeviceIdentificationFromOutputDevice(const char* server, const char* device)
{
    return static_cast<IdMeasureInstrument>(
        guarded(kEpsonInline, [&] { return instrumentOfOutputDevice(server, device); }));
}

int VynIM_createTiffFromIt8(char* server, char* workflow, char* tiff, char* it8, int* patches)
{
    return guarded(0, [&] {
        int rows = 0, columns = 0, third = 0;
        if (makeChartForWorkflow(server, workflow, tiff, it8, &rows, &columns, &third) != 1)
            return 0;
        if (patches)
            *patches = patchCount(it8);
        return 1;
    });
}

int VynIM_inlineMeasurement(char* server, char* workflow, char* it8, char* input, double*** lab)
{
    return guarded(0, [&] { return measure(server, workflow, it8, input, nullptr, lab, nullptr, nullptr); });
}

int VynIM_inlineMeasurementWithFeedback(char* server, char* workflow, char* it8, char* input, int* jobId, double*** lab,
                                        VynIMProgressCallback outputProgress, VynIMProgressCallback printProgress)
{
    return guarded(0, [&] { return measure(server, workflow, it8, input, jobId, lab, outputProgress, printProgress); });
}

int VynIM_inlineMeasurementCancel(char* server, int jobId, bool erase)
{
    return guarded(0, [&] { return cancel(server, jobId, erase); });
}

char* VynIM_getLastInlineMeasurementStatus(int jobId)
{
    return guarded<char*>(nullptr, [&] { return lastStatus(jobId); });
}

#else

int GetInlineDeviceIdentification(char* device)
{
    return guarded(kEpsonInline, [&] { return deviceIdentification(device); });
}

int inlineMeasurement(char* server, char* workflow, char* it8, char* input, double*** lab)
{
    return guarded(0, [&] { return measure(server, workflow, it8, input, nullptr, lab, nullptr, nullptr); });
}

int inlineMeasurementWithFeedback(char* server, char* workflow, char* it8, char* input, int* jobId, double*** lab,
                                  VynIMProgressCallback outputProgress, VynIMProgressCallback printProgress)
{
    return guarded(0, [&] { return measure(server, workflow, it8, input, jobId, lab, outputProgress, printProgress); });
}

int inlineMeasurementCancel(char* server, int jobId, bool erase)
{
    return guarded(0, [&] { return cancel(server, jobId, erase); });
}

char* getLastInlineMeasurementStatus(int jobId)
{
    return guarded<char*>(nullptr, [&] { return lastStatus(jobId); });
}

#endif

VYNIM_EXTERN_END
