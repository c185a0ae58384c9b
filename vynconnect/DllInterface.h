// CDllInterface: one proof-server connection. It loads the ticket layer
// (libKrnConnect.so) at run time, serialises every call on its own mutex,
// traces each call and caches the server's alive answer.
#pragma once

#include "KrnConnect/KrnInterface.h"
#include "ZQTypes/zq_format.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace vyn {

class CDllInterface
{
public:
    CDllInterface();
    ~CDllInterface();
    CDllInterface(const CDllInterface&) = delete;
    CDllInterface& operator=(const CDllInterface&) = delete;

    bool LoadDll();
    bool UnloadDll();

    int Connect(const char* server);
    int ConnectLight(const char* server);
    int Disconnect();

    int GetTicketCount(int32_t type);
    int GetTicketIDs(int32_t type, int32_t* ids, int32_t capacity);
    int CreateJob(const char* file, int32_t* jobId, int32_t* printerId);
    int CreateJobInWorkflow(const char* file, int32_t workflowId, int32_t* jobId);
    int AbortJob(int32_t jobId);
    int PrintJob(int32_t jobId);
    int RegisterStatusCallback(int32_t jobId, KrnStatusCallback cb);
    // UTF-8 in the caller's buffer of `length` bytes (terminator included).
    int GetStringParameter(int32_t type, int32_t id, const char* key, char* out, int length, int32_t pos);
    int SetStringParameter(int32_t type, int32_t id, const char* key, const char* value);
    int SetStringArrayParameter(int32_t type, int32_t id, const char* key, const char* value, int32_t pos);
    int GetIntParameter(int32_t type, int32_t id, const char* key, int32_t* out, int32_t pos);
    int SetIntParameter(int32_t type, int32_t id, const char* key, int32_t value);
    int SetIntArrayParameter(int32_t type, int32_t id, const char* key, int32_t value, int32_t pos);
    int GetDoubleParameter(int32_t type, int32_t id, const char* key, double* out, int32_t pos);
    int SetDoubleParameter(int32_t type, int32_t id, const char* key, double value);
    int SetDoubleArrayParameter(int32_t type, int32_t id, const char* key, double value, int32_t pos);
    int CreateTicket(int32_t type, int32_t* newId);
    int CloneTicket(int32_t type, int32_t id, int32_t* newId);
    int MergeTicket(int32_t srcType, int32_t srcId, int32_t dstType, int32_t dstId);
    int DeleteTicket(int32_t type, int32_t id);
    int DeleteJob(int32_t jobId);
    int GetFile(const char* localPath, const char* serverPath);
    int Backup(const char* localPath, const char* components);
    int Restore(const char* localPath);

    // 1 alive, 0 dead; a live answer is trusted for 30 s, and a server that
    // stops answering is given up after three more failed checks.
    int IsAlive();
    // The server's own answer now, never the cached one: 1 when it answers
    // its alive test, 0 when it does not (closed, gone or silent past the
    // reply time-out). The answer counts towards IsAlive's retries as any
    // real check does.
    int IsAliveNow();

    int TraceCallback(bool starting, int status, int type, int id, const char* key, int kind, const int* value);

    bool hasTable() const { return table_ != nullptr; }

private:
    template <class F>
    int locked(const char* fn, F&& f);
    // One real alive test under the lock, its answer kept for IsAlive's cache
    // and retries; true when the server answered.
    bool realAliveCheckLocked(const char* fn, int64_t now);

    void* module_ = nullptr;
    KrnGetInterfaceFn getInterface_ = nullptr;
    KrnInterface* table_ = nullptr;
    KrnConnection* connection_ = nullptr;
    std::mutex mutex_;
    bool alive = false;
    int retries = 3;
    int64_t lastAliveCheck = 0;
};

// One trace line: "<tsc> Thread <tid> <function> <message>". -1 for a null
// text, else 0. Lines reach a file only when VYNCONNECT_TRACE is set (see
// README); the format is the same either way.
int traceLog(const char* function, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);

// Opens the trace file for appending: created for this user only, refused
// when the name is a link or not this user's regular file (null then).
FILE* openTraceFile(const char* path);

// 100-ns ticks of a steady clock; tests may replace the clock.
using TickClock = int64_t (*)();
int64_t nowTicks();
void setClockForTests(TickClock clock);

// Tests may watch the trace lines (nullptr stops it).
using TraceSink = void (*)(const char* line);
void setTraceSinkForTests(TraceSink sink);

} // namespace vyn
