// Proof jobs: create a job from a print file in a workflow, start it with
// progress and status callbacks, read its state and error, cancel and delete.
#include "vynconnect/ProofJobs.h"

#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/JobStatusText.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>

namespace vyn {
namespace {

// The one process-wide callback set. Notifications read it on the client
// library's thread while exports write it: each member is atomic.
struct JobFeedbackCallbacks
{
    std::atomic<JobProgressCallback> progress{nullptr};
    std::atomic<JobStatusCallback> status{nullptr};
    std::atomic<JobProgressCallbackExt> progressExt{nullptr};
    std::atomic<JobProgressCallbackExt> printProgressExt{nullptr};
    std::atomic<JobStatusCallbackExt> statusExt{nullptr};
};
JobFeedbackCallbacks g_feedback;

// The extended set as given for one job on one connection. A job started
// with its own set keeps it, so that another caller in the same process
// starting its own job cannot take the first job's notifications away.
struct JobCallbackSet
{
    JobProgressCallbackExt progress = nullptr;
    JobProgressCallbackExt printProgress = nullptr;
    JobStatusCallbackExt status = nullptr;
};
constexpr size_t kMaxJobCallbackSets = 4096;
std::mutex g_jobSetsMutex;
std::map<std::pair<int, int>, JobCallbackSet>& jobSets()
{
    static std::map<std::pair<int, int>, JobCallbackSet> sets;
    return sets;
}

void keepJobSet(int slot, int jobId, const JobCallbackSet& set)
{
    std::lock_guard<std::mutex> lock(g_jobSetsMutex);
    auto& sets = jobSets();
    if (sets.size() >= kMaxJobCallbackSets && !sets.count({slot, jobId}))
        sets.erase(sets.begin());
    sets[{slot, jobId}] = set;
}

void dropJobSet(int slot, int jobId)
{
    std::lock_guard<std::mutex> lock(g_jobSetsMutex);
    jobSets().erase({slot, jobId});
}

bool findJobSet(int slot, int jobId, JobCallbackSet& set)
{
    std::lock_guard<std::mutex> lock(g_jobSetsMutex);
    auto it = jobSets().find({slot, jobId});
    if (it == jobSets().end())
        return false;
    set = it->second;
    return true;
}

template <class T>
void setIfNull(std::atomic<T>& member, T value)
{
    T expected = nullptr;
    member.compare_exchange_strong(expected, value);
}

template <int Slot>
int slotNotificationEntry(KrnConnection*, int32_t type, int32_t id, const char* key, int32_t kind, const void* value)
{
    return dispatchJobNotification(type, id, key, kind, value, Slot);
}

constexpr KrnStatusCallback kSlotEntries[kSlotCount] = {
    &slotNotificationEntry<0>, &slotNotificationEntry<1>, &slotNotificationEntry<2>, &slotNotificationEntry<3>,
    &slotNotificationEntry<4>, &slotNotificationEntry<5>, &slotNotificationEntry<6>, &slotNotificationEntry<7>,
};

int proofJobStatusCallback(KrnConnection*, int32_t type, int32_t id, const char* key, int32_t kind, const void* value)
{
    if (kind != 2 || !key || !value)
        return 0;
    int jobId = type == KRN_TICKET_JOB ? id : 0;
    int v = *static_cast<const int32_t*>(value);
    if (strcasecmp(key, "Output/Progress/Percent") == 0) {
        if (JobProgressCallback cb = g_feedback.progress.load())
            cb(jobId, nullptr, v);
    } else if (strcasecmp(key, "Job/Identification/Status") == 0) {
        char text[512];
        JobStatusCallback cb = g_feedback.status.load();
        if (cb && jobStatusText(v, text, sizeof text))
            cb(jobId, const_cast<void*>(value), text);
    }
    return 0;
}

// Slot with the full login, connected, and a job id not negative.
SlotUse jobSlot(int jobId, const char* server)
{
    if (jobId < 0)
        return {};
    return useSlot(server, 1, true);
}

} // namespace

int dispatchJobNotification(int32_t type, int32_t id, const char* key, int32_t kind, const void* value, int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    std::shared_ptr<CDllInterface> dll;
    char name[sizeof(ConnectionSlot::name)];
    {
        std::lock_guard<std::mutex> lock(slotMutex());
        dll = slotAt(slot).dll;
        std::memcpy(name, slotAt(slot).name, sizeof name);
    }
    // Only an integer may be shown as one.
    const int* intValue = kind == 2 ? static_cast<const int*>(value) : nullptr;
    if (dll)
        dll->TraceCallback(true, 0, type, id, key, kind, intValue);
    int result = 0;
    int jobId = type == KRN_TICKET_JOB ? id : 0;
    JobCallbackSet own;
    const bool hasOwn = findJobSet(slot, jobId, own);
    if (kind != 2 || !intValue || !key) {
        result = -4444;
    } else if (strcasecmp(key, "Output/Progress/Percent") == 0 || strcasecmp(key, "Print/Progress/Percent") == 0) {
        const bool output = strcasecmp(key, "Output/Progress/Percent") == 0;
        auto& member = output ? g_feedback.progressExt : g_feedback.printProgressExt;
        JobProgressCallbackExt cb = hasOwn ? (output ? own.progress : own.printProgress) : member.load();
        if (cb)
            cb(jobId, nullptr, *intValue, name);
        else
            result = -2222;
    } else if (strcasecmp(key, "Job/Identification/Status") == 0) {
        char text[512];
        JobStatusCallbackExt cb = hasOwn ? own.status : g_feedback.statusExt.load();
        if (!cb)
            result = -2222;
        else if (!jobStatusText(*intValue, text, sizeof text))
            result = -3333;
        else
            cb(jobId, const_cast<int*>(intValue), text, name);
    } else {
        result = -5555;
    }
    if (dll)
        dll->TraceCallback(false, result, type, id, key, kind, intValue);
    return 0;
}

} // namespace vyn

using namespace vyn;

extern "C" {

int VynConnect_createJob(const char* workflow, const char* printFile, const char* server)
{
    return guarded("VynConnect_createJob", -1, [&] {
        SlotUse u = useSlot(server, 1, true);
        if (!u)
            return -1;
        int wf = workflowId(u, workflow);
        if (wf < 0)
            return -1;
        int32_t job = -1;
        int r = u.dll->CreateJobInWorkflow(printFile, wf, &job);
        if (r < 0)
            return r;
        return static_cast<int>(job);
    });
}

int VynConnect_proofJob(int jobId, JobProgressCallback progress, JobStatusCallback status, const char* server)
{
    return guarded("VynConnect_proofJob", 0, [&] {
        SlotUse u = jobSlot(jobId, server);
        if (!u || u.dll->PrintJob(jobId) < 0)
            return 0;
        setIfNull(g_feedback.progress, progress);
        setIfNull(g_feedback.status, status);
        u.dll->RegisterStatusCallback(jobId, &proofJobStatusCallback);
        return 1;
    });
}

int VynConnect_proofJobExt(int jobId, JobProgressCallbackExt progress, JobStatusCallbackExt status, const char* server)
{
    return guarded("VynConnect_proofJobExt", 0, [&] {
        SlotUse u = jobSlot(jobId, server);
        if (!u || u.dll->PrintJob(jobId) < 0)
            return 0;
        setIfNull(g_feedback.progressExt, progress);
        setIfNull(g_feedback.statusExt, status);
        u.dll->RegisterStatusCallback(jobId, kSlotEntries[u.index]);
        return 1;
    });
}

int VynConnect_proofJobWithExtendedFeedback(int jobId, JobProgressCallbackExt progress,
                                            JobProgressCallbackExt printProgress, JobStatusCallbackExt status,
                                            const char* server)
{
    return guarded("VynConnect_proofJobWithExtendedFeedback", 0, [&] {
        SlotUse u = jobSlot(jobId, server);
        if (!u || u.dll->PrintJob(jobId) < 0)
            return 0;
        g_feedback.progressExt.store(progress);
        g_feedback.printProgressExt.store(printProgress);
        g_feedback.statusExt.store(status);
        keepJobSet(u.index, jobId, {progress, printProgress, status});
        u.dll->RegisterStatusCallback(jobId, kSlotEntries[u.index]);
        return 1;
    });
}

int VynConnect_resetFeedback(int jobId, JobProgressCallbackExt progress, JobProgressCallbackExt printProgress,
                             JobStatusCallbackExt status, const char* server)
{
    return guarded("VynConnect_resetFeedback", 0, [&] {
        SlotUse u = jobSlot(jobId, server);
        if (!u)
            return 0;
        g_feedback.progressExt.store(progress);
        g_feedback.printProgressExt.store(printProgress);
        g_feedback.statusExt.store(status);
        keepJobSet(u.index, jobId, {progress, printProgress, status});
        u.dll->RegisterStatusCallback(jobId, kSlotEntries[u.index]);
        return 1;
    });
}

int VynConnect_resetCallBacks(int jobId, const char* server)
{
    return guarded("VynConnect_resetCallBacks", 0, [&] {
        if (jobId < 0)
            return 0;
        SlotUse u = useSlot(server, 1, false);
        if (!u)
            return 0;
        dropJobSet(u.index, jobId);
        return u.dll->RegisterStatusCallback(jobId, nullptr) == 0 ? 1 : 0;
    });
}

int VynConnect_makeProof(const char* workflow, const char* printFile, JobProgressCallback progress,
                         JobStatusCallback status, const char* server)
{
    return guarded("VynConnect_makeProof", 0, [&] {
        if (!useSlot(server, 1, false))
            return 0;
        int job = VynConnect_createJob(workflow, printFile, server);
        return job < 0 ? 0 : VynConnect_proofJob(job, progress, status, server);
    });
}

int VynConnect_makeProofExt(const char* workflow, const char* printFile, JobProgressCallbackExt progress,
                            JobStatusCallbackExt status, const char* server)
{
    return guarded("VynConnect_makeProofExt", 0, [&] {
        if (!useSlot(server, 1, false))
            return 0;
        int job = VynConnect_createJob(workflow, printFile, server);
        return job < 0 ? 0 : VynConnect_proofJobExt(job, progress, status, server);
    });
}

int VynConnect_makeProofWithExtendedFeedback(const char* workflow, const char* printFile,
                                             JobProgressCallbackExt progress, JobProgressCallbackExt printProgress,
                                             JobStatusCallbackExt status, const char* server)
{
    return guarded("VynConnect_makeProofWithExtendedFeedback", 0, [&] {
        if (!useSlot(server, 1, false))
            return 0;
        int job = VynConnect_createJob(workflow, printFile, server);
        return job < 0 ? 0 : VynConnect_proofJobWithExtendedFeedback(job, progress, printProgress, status, server);
    });
}

int VynConnect_getJobState(int jobId, const char* server)
{
    return guarded("VynConnect_getJobState", 0, [&] {
        SlotUse u = jobSlot(jobId, server);
        int32_t v = 0;
        if (!u || u.dll->GetIntParameter(KRN_TICKET_JOB, jobId, "Job/Identification/Status", &v, 0) != 0)
            return 0;
        return static_cast<int>(v);
    });
}

int VynConnect_getJobCanceled(int jobId, const char* server)
{
    return guarded("VynConnect_getJobCanceled", -1, [&] {
        SlotUse u = jobSlot(jobId, server);
        int32_t v = 0;
        if (!u || u.dll->GetIntParameter(KRN_TICKET_JOB, jobId, "Job/Identification/Cancelled", &v, 0) != 0)
            return -1;
        return static_cast<int>(v);
    });
}

int VynConnect_getJobError(int jobId, char* out, const char* server)
{
    return guarded("VynConnect_getJobError", 0, [&] {
        SlotUse u = jobSlot(jobId, server);
        if (!u || !out)
            return 0;
        char work[1024] = "no error message found";
        char part[512] = "";
        if (u.dll->GetStringParameter(KRN_TICKET_JOB, jobId, "Process/ErrorMessage", part, sizeof part, 0) == 0) {
            std::snprintf(work, sizeof work, "%s", part);
        } else {
            if (u.dll->GetStringParameter(KRN_TICKET_JOB, jobId, "Print/ErrorMessage", part, sizeof part, 0) != 0)
                return 0;
            std::snprintf(work, sizeof work, "%s", part);
            char second[512] = "";
            if (u.dll->GetStringParameter(KRN_TICKET_JOB, jobId, "Print/ErrorMessage", second, sizeof second, 1) == 0)
                std::snprintf(work, sizeof work, "%s%s", part, second);
        }
        std::memcpy(out, work, std::strlen(work) + 1);
        return 1;
    });
}

int VynConnect_cancelJob(int jobId, const char* server)
{
    return guarded("VynConnect_cancelJob", 0, [&] {
        SlotUse u = jobId < 0 ? SlotUse{} : useSlot(server, 0, false);
        return u && u.dll->AbortJob(jobId) == 0 ? 1 : 0;
    });
}

int VynConnect_deleteJob(int jobId, const char* server)
{
    return guarded("VynConnect_deleteJob", 0, [&] {
        SlotUse u = jobId < 0 ? SlotUse{} : useSlot(server, 0, false);
        if (u)
            dropJobSet(u.index, jobId);
        return u && u.dll->DeleteJob(jobId) == 0 ? 1 : 0;
    });
}

int VynConnect_deleteJobTicket(int jobId, const char* server)
{
    return guarded("VynConnect_deleteJobTicket", 0, [&] {
        SlotUse u = jobId < 0 ? SlotUse{} : useSlot(server, 0, false);
        return u && u.dll->DeleteTicket(KRN_TICKET_JOB, jobId) == 0 ? 1 : 0;
    });
}

} // extern "C"
