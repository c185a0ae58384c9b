// CDllInterface: one proof-server connection. It loads the ticket layer
// (libKrnConnect.so) at run time, traces each call and caches the server's
// alive answer. Calls of several threads run side by side: the object's
// mutex guards its own fields only, never a wait for the server.
#pragma once

#include "KrnConnect/KrnInterface.h"
#include "ZQTypes/zq_format.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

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
    // stops answering is given up after three more failed checks. A real
    // check waits for the server's answer (at most the reply time-out).
    int IsAlive();
    // The server's own answer now, never the cached one: 1 when it answers
    // its alive test within kAliveAnswerBound, 0 when it does not (closed,
    // gone, or silent that long). The answer counts towards IsAlive's
    // retries as any real check does.
    int IsAliveNow();
    // How long IsAliveNow waits for the server: a server that answers at
    // all answers its alive test at once, and callers (a window among them)
    // must not wait out the client's whole reply time-out to learn that it
    // is silent.
    static constexpr std::chrono::milliseconds kAliveAnswerBound{5000};

    int TraceCallback(bool starting, int status, int type, int id, const char* key, int kind, const int* value);

    bool hasTable() const { return table_ != nullptr; }

private:
    struct AliveState;

    // Takes the mutex to read the table and the connection, then calls
    // f(table, connection) without it, counted as a call in flight.
    template <class F>
    int locked(const char* fn, F&& f);
    int connectWith(const char* fn, int (*connect)(KrnInterface*, const char*, KrnConnection**), const char* server);
    // Ends a call in flight; the last one wakes an unload waiting for it.
    struct Leave
    {
        CDllInterface& self;
        ~Leave();
    };
    // Waits for the answer of the real alive test under way, starting one
    // when none is, until it comes or until `until` (time_point::max: as
    // long as the test takes); the server's answer, or none in time. The
    // test runs on a thread of its own and no lock is held while the server
    // is waited for, so callers of one connection share one test instead of
    // queueing behind each other's, and the connection's other calls never
    // wait for it.
    std::optional<bool> awaitAliveTest(const char* fn, std::chrono::steady_clock::time_point until);
    // The handles as the alive test needs them; written under mutex_ and
    // state_->mutex, so the test reads them without waiting for a call.
    void setConnection(KrnConnection* connection);

    void* module_ = nullptr;
    KrnGetInterfaceFn getInterface_ = nullptr;
    KrnInterface* table_ = nullptr;
    KrnConnection* connection_ = nullptr;
    std::mutex mutex_;
    // Calls inside the ticket layer now; an unload waits for none to be
    // left, and refuses new ones meanwhile.
    int callsInFlight_ = 0;
    bool unloading_ = false;
    std::condition_variable drained_;
    // Disconnects so far: a connect that a disconnect overtook ends what it
    // made.
    uint64_t disconnects_ = 0;
    // alive, retries and lastAliveCheck, with the test under way: shared with
    // the thread that asks the server, which may outlive this object when
    // the server keeps it waiting.
    std::shared_ptr<AliveState> state_;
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
