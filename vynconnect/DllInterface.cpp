// The connection object: run-time loading of the ticket layer, the call
// frame (trace, lock, call, trace), text conversion and the alive cache.
#include "vynconnect/DllInterface.h"

#include "vynconnect/LocalEncoding.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>
#include <x86intrin.h>

namespace vyn {
namespace {

// Forwards job and ticket calls to a library opened at run time, through a function table the
// library hands back. LoadDll must succeed first: until the table is there, forwarded calls end
// with KRN_ERR_LOAD. A forwarded call goes through locked, which copies the table and connection
// under mutex_, counts the call and runs it unlocked, so UnloadDll can wait for the count to fall
// to zero. The alive checks bypass that count and work on a shared AliveState, which a detached
// thread may still hold after the object is gone. Where locks nest, the order is mutex_, then the
// state's mutex, then g_traceMutex.
std::mutex g_traceMutex;
FILE* g_traceFile = nullptr;
bool g_traceOpened = false;
std::atomic<TraceSink> g_traceSink{nullptr};

// Counts in units of 100 ns: one second is 1,000,000,000 ns, divided by 100 gives 10,000,000
// ticks. The steady clock doesn't follow changes of the system time, so differences between two
// readings stay meaningful, but a single reading is no date.
int64_t steadyTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count()
           / 100;
}
// Atomic because setClockForTests may swap it while another thread reads the time. It never holds
// null, so nowTicks can call through it without a check.
std::atomic<TickClock> g_clock{&steadyTicks};

// Cuts the executable's path down to the part between the last slash and the first dot:
// "/opt/app/tool.v2.bin" gives "tool.v2.bin", then "tool". Without a slash, find_last_of returns
// npos and npos + 1 wraps to 0, which keeps the whole string.
std::string programName()
{
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure returns -1 and leads to the fallback name.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "program";
    p = p.substr(p.find_last_of('/') + 1);
    return p.substr(0, p.find('.'));
}

// Opens the process-wide trace file once; caller holds g_traceMutex.
void openTrace()
{
    if (g_traceOpened)
        return;
    // Set before the environment is read, so the decision is made once per process: a trace that
    // is switched off, or a file that could not be opened, is not tried again on each line.
    // Changing the variables later has no effect.
    g_traceOpened = true;
    const char* on = std::getenv("VYNCONNECT_TRACE");
    if (!on || !*on || std::strcmp(on, "0") == 0)
        return;
    const char* tmp = std::getenv("ZQ_TMP");
    std::string dir = (tmp && *tmp) ? tmp : "/tmp";
    std::string path = dir + "/" + programName() + "-VynConnect.trace";
    g_traceFile = openTraceFile(path.c_str());
}

const char* nn(const char* s) { return s ? s : "nullptr"; }

// The folder of this library, for loading the ticket layer beside it.
std::string ownFolder()
{
    // dladdr maps the address of this very function back to the file it was loaded from. The
    // result is empty when the lookup fails or the name has no slash, and loadTicketLayer then
    // skips the attempt in that folder.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) && info.dli_fname) {
        std::string p = info.dli_fname;
        auto slash = p.find_last_of('/');
        if (slash != std::string::npos)
            return p.substr(0, slash);
    }
    return {};
}

// Returns the dlopen handle, or null when no attempt succeeds. A name with a slash is taken as a
// path and tried exactly once; a bare name is tried beside this library first and then by the
// dynamic loader's own search. RTLD_NOW makes unresolved symbols fail here instead of in the
// middle of a later call.
void* loadTicketLayer()
{
    const char* over = std::getenv("VYNCONNECT_KRN_LIBRARY");
    std::string name = (over && *over) ? over : "libKrnConnect.so";
    // The library stays mapped after dlclose: the client library's
    // notification thread may still be running code of it.
    const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    if (name.find('/') != std::string::npos)
        return dlopen(name.c_str(), flags);
    std::string folder = ownFolder();
    if (!folder.empty())
        if (void* h = dlopen((folder + "/" + name).c_str(), flags))
            return h;
    return dlopen(name.c_str(), flags);
}

} // namespace

// Returns a stream the caller owns, or null on any failure, which the callers treat as no file
// tracing.
FILE* openTraceFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
    // The trace lives in a shared temporary folder and names servers and
    // values: never through a planted link, never another user's file, and
    // for this user's eyes only.
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st
    {};
    // Checks the descriptor already open, not the path, so the file examined is the same one that
    // will be written even if the name is pointed elsewhere in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream takes over the descriptor, and closing it separately would then be an
    // error. Only when fdopen fails does the descriptor still have to be closed here.
    FILE* f = ::fdopen(fd, "a");
    if (!f)
        ::close(fd);
    return f;
}

int64_t nowTicks() { return g_clock.load()(); }
// Null restores the real clock. Only tick readings follow this setting: the waiting limits of the
// alive test use the steady clock directly.
void setClockForTests(TickClock clock) { g_clock.store(clock ? clock : &steadyTicks); }
void setTraceSinkForTests(TraceSink sink) { g_traceSink.store(sink); }

// Returns -1 without writing when the function name or format is null, otherwise 0, even if no
// file is open. The message part is cut to 4095 bytes by vsnprintf. The stamp at the start of the
// line is taken before the lock, so lines from different threads may land in the file slightly out
// of stamp order.
int traceLog(const char* function, const char* format, ...)
{
    if (!function || !format)
        return -1;
    char message[4096];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(message, sizeof message, format, ap);
    va_end(ap);
    std::string line =
        std::to_string(__rdtsc()) + " Thread " + std::to_string(gettid()) + " " + function + " " + message;
    std::lock_guard<std::mutex> lock(g_traceMutex);
    openTrace();
    if (g_traceFile) {
        std::fprintf(g_traceFile, "%s\n", line.c_str());
        // Flushed line by line, so that what was traced before a crash of the process has already
        // left the stream's buffer.
        std::fflush(g_traceFile);
    }
    // Receives the line without a newline, whether or not a file is open. It runs with
    // g_traceMutex held, so a sink that called traceLog would block on itself, and the pointer is
    // valid only during the call.
    if (TraceSink sink = g_traceSink.load())
        sink(line.c_str());
    return 0;
}

// Kept apart from the connection object and held by shared_ptr, because the thread asking the
// server can outlast both the caller that started it and the object itself.
struct CDllInterface::AliveState
{
    // One real test of the server: asked once, answered (or given up) once.
    struct Test
    {
        uint64_t number = 0;
        KrnConnection* connection = nullptr;
        // Two start times with different jobs: this one, in ticks from the replaceable clock,
        // becomes lastAliveCheck, while startedAt, from the real steady clock, decides whether a
        // bounded caller may still join the test.
        int64_t started = 0;
        std::chrono::steady_clock::time_point startedAt;
        bool ended = false;
        bool answered = false;
    };

    std::mutex mutex;
    std::condition_variable testEnded;
    bool alive = false;
    // Failed tests still tolerated before the cache turns to not alive. A successful test and a
    // successful LoadDll set it back to 3.
    int retries = 3;
    int64_t lastAliveCheck = 0;
    // What a test asks through: the table and the connection as the
    // connection's calls last left them.
    KrnInterface* table = nullptr;
    KrnConnection* connection = nullptr;
    // The latest test still under way, if any; the numbers of the last
    // test started and of the last one whose answer the cache holds.
    std::shared_ptr<Test> current;
    uint64_t testsStarted = 0;
    uint64_t recorded = 0;

    // Ends a test. Its answer goes into the cache and the retries unless a
    // later test's already did, or the connection was replaced meanwhile
    // (it then tells nothing of the new one). Caller holds mutex; returns
    // the trace line.
    std::string end(Test& test, bool answered)
    {
        test.ended = true;
        test.answered = answered && test.connection == connection;
        // A bounded caller may have put a newer test in current while this one was stuck; that one
        // must stay joinable.
        if (current.get() == &test)
            current.reset();
        if (test.connection != connection)
            return "Not alive: the connection was replaced during the check";
        // Say test 1 hangs, test 2 is started and answers first, so recorded is 2. When test 1
        // ends at last, 1 < 2 and its outdated result leaves alive, retries and lastAliveCheck
        // alone. Callers waiting on test 1 itself still see its own answer.
        if (test.number < recorded)
            return answered ? "Alive (a later check already answered)" : "Not alive (a later check already answered)";
        recorded = test.number;
        alive = answered;
        // The start counts, not the end, so a slow reply shortens the time the cache is used: a
        // test that took 5 seconds serves for 25 more.
        lastAliveCheck = test.started;
        if (answered) {
            retries = 3;
            return "Alive, resetting retries to " + std::to_string(retries);
        }
        // Starting from 3, three failures in a row leave 2, 1 and 0 and still count as alive; the
        // fourth gives -1 and the cache turns to not alive. Since lastAliveCheck moved as well,
        // each tolerated failure also lets IsAlive answer from the cache until thirty seconds
        // after that test began.
        --retries;
        if (retries >= 0) {
            alive = true;
            return "Not alive, " + std::to_string(retries) + " retries remaining";
        }
        alive = false;
        return "Not alive, giving up";
    }
};

CDllInterface::CDllInterface() : state_(std::make_shared<AliveState>())
{
    // Only a starting value: alive is false at first, so the first IsAlive asks the server
    // whatever this time says.
    state_->lastAliveCheck = nowTicks();
    std::lock_guard<std::mutex> lock(g_traceMutex);
    openTrace();
}

// Publishes the table together with the connection, so an alive test never pairs a new one with an
// old one. Callers hold mutex_ and must not hold the state's mutex, which is taken here and is not
// recursive. LoadDll passes the unchanged connection_ just to hand on a changed table.
void CDllInterface::setConnection(KrnConnection* connection)
{
    connection_ = connection;
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->table = table_;
    state_->connection = connection_;
}

CDllInterface::~CDllInterface()
{
    // Waits for calls still inside the layer, through UnloadDll. Alive tests are not waited for,
    // as they hold their own reference to the state.
    if (module_)
        UnloadDll();
}

// Runs f with a table and connection taken at the same moment, and returns its status, or
// KRN_ERR_LOAD without running it when nothing is loaded or an unload has begun. Since mutex_ is
// free again while f runs, f may lock it, as connectWith does.
template <class F>
int CDllInterface::locked(const char* fn, F&& f)
{
    // The lock covers only what the call reads of this object: the ticket
    // layer's call runs without it, so a call the server keeps waiting holds
    // up no other call of the connection. The call is counted, and the layer
    // is not let go of while a call is inside it.
    KrnInterface* table = nullptr;
    KrnConnection* connection = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        traceLog(fn, "Inside lock");
        if (!table_ || unloading_) {
            traceLog(fn, "Finished (status %d, no ticket layer)", KRN_ERR_LOAD);
            return KRN_ERR_LOAD;
        }
        table = table_;
        connection = connection_;
        // Must happen in the same locked section that read the table. Otherwise an unload could
        // see a count of zero between the two steps and close the layer just before f uses it.
        ++callsInFlight_;
    }
    // Gives the count back when f returns or throws. A path that missed this would leave UnloadDll
    // waiting for good.
    const Leave leave{*this};
    return f(table, connection);
}

// Notifies while still holding the mutex: the waiter in UnloadDll may be running for the
// destructor, and it cannot go on to destroy drained_ before notify_all has returned.
CDllInterface::Leave::~Leave()
{
    std::lock_guard<std::mutex> lock(self.mutex_);
    if (--self.callsInFlight_ == 0)
        self.drained_.notify_all();
}

// With a module already open, nothing is loaded again. Otherwise the steps are open the library,
// find its entry function, then ask for a table of the expected size and version; a failure at any
// step undoes the earlier ones, so a later call can start afresh.
bool CDllInterface::LoadDll()
{
    const char* fn = "CDllInterface::LoadDll";
    traceLog(fn, "Before lock");
    std::lock_guard<std::mutex> lock(mutex_);
    traceLog(fn, "Inside lock");
    if (module_)
        return table_ != nullptr;
    module_ = loadTicketLayer();
    if (!module_) {
        traceLog(fn, "Could not load KrnConnect library");
        return false;
    }
    // Runs with mutex_ held. Besides clearing the members it passes the null table on to the alive
    // state, so later tests count as unanswered instead of calling through a table from the closed
    // module.
    auto fail = [&] {
        if (dlclose(module_) != 0)
            traceLog(fn, "Could not unload KrnConnect library, Windows error %d", errno);
        module_ = nullptr;
        getInterface_ = nullptr;
        table_ = nullptr;
        setConnection(connection_);
        return false;
    };
    getInterface_ = reinterpret_cast<KrnGetInterfaceFn>(dlsym(module_, "KrnGetInterface"));
    if (!getInterface_) {
        traceLog(fn, "Could not load address of KrnGetInterface function");
        return fail();
    }
    // Starts at 0, so a layer that returns null without reporting a version is traced as a wrong
    // version. "Could not get interface" is kept for a null table from a layer that did report the
    // expected one.
    int version = 0;
    KrnInterface* t = getInterface_(static_cast<int>(sizeof(KrnInterface)), KRN_VERSION, &version);
    if (!t && version == KRN_VERSION) {
        traceLog(fn, "Could not get interface");
        return fail();
    }
    if (!t || version != KRN_VERSION) {
        traceLog(fn, "Wrong version of interface: %d expected, got %d instead", KRN_VERSION, version);
        return fail();
    }
    table_ = t;
    setConnection(connection_);
    {
        std::lock_guard<std::mutex> state(state_->mutex);
        state_->retries = 3;
    }
    traceLog(fn, "LoadDll finished");
    return true;
}

// Must not be called from inside a forwarded call of the same object: that call is part of the
// count being waited for, so the wait would never end.
bool CDllInterface::UnloadDll()
{
    const char* fn = "CDllInterface::UnloadDll";
    traceLog(fn, "Before lock");
    std::unique_lock<std::mutex> lock(mutex_);
    traceLog(fn, "Inside lock");
    // No new call enters the layer, and the calls inside it leave before it
    // goes. A disconnect before the unload ends their waits for the server.
    unloading_ = true;
    if (callsInFlight_ > 0) {
        traceLog(fn, "Waiting for %d calls to leave the ticket layer", callsInFlight_);
        // The wait releases mutex_, which is what lets Leave lower the count and Disconnect get in
        // while unloading_ keeps other calls out.
        drained_.wait(lock, [this] { return callsInFlight_ == 0; });
    }
    if (module_ && dlclose(module_) != 0)
        traceLog(fn, "Could not unload KrnConnect library, Windows error %d", errno);
    module_ = nullptr;
    getInterface_ = nullptr;
    table_ = nullptr;
    // Clears the connection in the alive state before alive is reset, so a test of the old
    // connection that ends later is recognised as replaced and cannot set alive back to true.
    setConnection(nullptr);
    // Allows calls again once a later LoadDll has set a new table; until then the null table turns
    // them away.
    unloading_ = false;
    {
        std::lock_guard<std::mutex> state(state_->mutex);
        state_->alive = false;
    }
    traceLog(fn, "UnloadDll finished");
    return true;
}

// Shared by both kinds of login, which differ only in the function passed in. The connect runs
// without mutex_, so a Disconnect can arrive in the middle; comparing disconnects_ before and
// after reveals it. With 4 before and 5 after, the new connection is ended at once and the caller
// gets KRN_ERR_CONNECTION_LOST.
int CDllInterface::connectWith(const char* fn, int (*connect)(KrnInterface*, const char*, KrnConnection**),
                               const char* server)
{
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        uint64_t disconnects;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            disconnects = disconnects_;
        }
        // The layer makes a new record for each connect; the calls under way
        // keep the one they started with (records are never freed), and
        // calls made meanwhile still use the old, which a reconnect has
        // ended, so they fail at once as a lost connection.
        KrnConnection* made = connection;
        int r = connect(table, server, &made);
        bool ended;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Comparing the counter and storing the connection in one locked section leaves no
            // gap: a Disconnect before it is seen in the counter, and one after it finds the new
            // connection in connection_ and ends that itself.
            ended = disconnects_ != disconnects;
            setConnection(made);
        }
        if (ended && r == KRN_OK) {
            // A disconnect came while connecting: it meant this connection too.
            table->Disconnect(made);
            r = KRN_ERR_CONNECTION_LOST;
            traceLog(fn, "Disconnected while connecting");
        }
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::Connect(const char* server)
{
    const char* fn = "CDllInterface::Connect";
    traceLog(fn, "Before lock (Server %s)", nn(server));
    // The lambda captures nothing, which is what allows it to convert to the plain function
    // pointer connectWith takes.
    return connectWith(
        fn, [](KrnInterface* t, const char* name, KrnConnection** out) { return t->Connect(name, out); }, server);
}

int CDllInterface::ConnectLight(const char* server)
{
    const char* fn = "CDllInterface::ConnectLight";
    traceLog(fn, "Before lock (Server %s)", nn(server));
    return connectWith(
        fn,
        [](KrnInterface* t, const char* name, KrnConnection** out) { return t->ConnectEx(name, KRN_LOGIN_LIGHT, out); },
        server);
}

// Has its own call frame because locked refuses calls once unloading_ is set, while this one must
// still get through. With no table it returns 0, having still raised disconnects_ and cleared
// alive.
int CDllInterface::Disconnect()
{
    const char* fn = "CDllInterface::Disconnect";
    traceLog(fn, "Before lock");
    KrnInterface* table = nullptr;
    KrnConnection* connection = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        traceLog(fn, "Inside lock");
        // Raised under mutex_ and before the table is checked, so a connect under way notices the
        // request even though connection_ doesn't hold its new connection yet.
        ++disconnects_;
        {
            std::lock_guard<std::mutex> state(state_->mutex);
            state_->alive = false;
        }
        // Taken during an unload's wait too: it is what ends the calls
        // the unload waits for.
        if (!table_)
            return 0;
        table = table_;
        connection = connection_;
        ++callsInFlight_;
    }
    // The logout waits for the server, without the lock; the session's end
    // then ends every other call's wait on this connection.
    const Leave leave{*this};
    int r = table->Disconnect(connection);
    traceLog(fn, "Finished (status %d)", r);
    return r;
}

// Pattern of the forwarding methods below: trace the arguments before the lock, call the table
// inside locked, trace the status and return it unchanged. A "Before lock" line with no "Inside
// lock" from the same thread after it therefore points to a wait for mutex_.
int CDllInterface::GetTicketCount(int32_t type)
{
    const char* fn = "CDllInterface::GetTicketCount";
    traceLog(fn, "Before lock (Ticket type %d)", type);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->GetTicketCount(connection, type);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::GetTicketIDs(int32_t type, int32_t* ids, int32_t capacity)
{
    const char* fn = "CDllInterface::GetTicketIDs";
    traceLog(fn, "Before lock (Ticket type %d, capacity %d", type, capacity);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->GetTicketIDs(connection, type, ids, capacity);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

// The job number is read for the trace only after the layer's call, and a null jobId is traced as
// -1.
int CDllInterface::CreateJob(const char* file, int32_t* jobId, int32_t* printerId)
{
    const char* fn = "CDllInterface::CreateJob";
    traceLog(fn, "Before lock (File %s", nn(file));
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->CreateJob(connection, file, jobId, printerId);
        traceLog(fn, "Finished (status %d, job %d)", r, jobId ? *jobId : -1);
        return r;
    });
}

int CDllInterface::CreateJobInWorkflow(const char* file, int32_t workflowId, int32_t* jobId)
{
    const char* fn = "CDllInterface::CreateJobInWorkflow";
    traceLog(fn, "Before lock (File %s, Workflow ID %d", nn(file), workflowId);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->CreateJobInWorkflow(connection, file, workflowId, jobId);
        traceLog(fn, "Finished (status %d, job %d)", r, jobId ? *jobId : -1);
        return r;
    });
}

int CDllInterface::AbortJob(int32_t jobId)
{
    const char* fn = "CDllInterface::AbortJob";
    traceLog(fn, "Before lock (Job ID %d", jobId);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->AbortJob(connection, jobId);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::PrintJob(int32_t jobId)
{
    const char* fn = "CDllInterface::PrintJob";
    traceLog(fn, "Before lock (Job ID %d", jobId);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->PrintJob(connection, jobId);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::RegisterStatusCallback(int32_t jobId, KrnStatusCallback cb)
{
    const char* fn = "CDllInterface::RegisterStatusCallback";
    traceLog(fn, "Before lock (Job ID %d, callback %s", jobId, cb ? "set" : "nullptr");
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->RegisterStatusCallback(connection, jobId, cb);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

// Reads into a local buffer first, because the text has to be converted before its final size is
// known. The caller's buffer is written only on success and then always with its terminating zero.
// A null buffer or a length of 0 or less gives KRN_ERR_TOO_LONG before the layer is asked.
int CDllInterface::GetStringParameter(int32_t type, int32_t id, const char* key, char* out, int length, int32_t pos)
{
    const char* fn = "CDllInterface::GetStringParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, pos %d", type, id, nn(key), pos);
    if (!out || length <= 0)
        return KRN_ERR_TOO_LONG;
    // Zero-filled and at least one byte longer than the length given to the layer, so a value that
    // fills all of that length still ends in a zero: 100 gives 4096 bytes, 5000 gives 5001.
    std::vector<char> local(length >= 4096 ? static_cast<size_t>(length) + 1 : 4096, '\0');
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->GetStringParameter(connection, type, id, key, local.data(), static_cast<uint32_t>(length), pos);
        if (r == KRN_OK) {
            // The UTF-8 form may be longer than the local one: it must fit
            // the caller's buffer whole, or the read fails.
            std::string utf8 = LocalEncodingToUTF8(std::string(local.data()));
            // Equality fails too, since the terminating zero needs a byte of its own. With length
            // 4, two accented letters of one byte each locally become 4 bytes in UTF-8, and 4 >= 4
            // gives KRN_ERR_TOO_LONG.
            if (utf8.size() >= static_cast<size_t>(length))
                r = KRN_ERR_TOO_LONG;
            else
                std::memcpy(out, utf8.c_str(), utf8.size() + 1);
        }
        traceLog(fn, "Finished (status %d, value %s)", r, r == KRN_OK ? out : "");
        return r;
    });
}

int CDllInterface::SetStringParameter(int32_t type, int32_t id, const char* key, const char* value)
{
    const char* fn = "CDllInterface::SetStringParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, value %s", type, id, nn(key), nn(value));
    // Converted before the lock and kept in this frame, so the pointer given to the layer stays
    // valid for the whole call. A null value is passed on as null and stays distinct from an empty
    // string.
    std::string local = value ? UTF8ToLocalEncoding(value) : std::string();
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->SetStringParameter(connection, type, id, key, value ? local.c_str() : nullptr);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::SetStringArrayParameter(int32_t type, int32_t id, const char* key, const char* value, int32_t pos)
{
    const char* fn = "CDllInterface::SetStringArrayParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, value %s, pos %d", type, id, nn(key), nn(value),
             pos);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->SetStringArrayParameter(connection, type, id, key, value, pos);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::GetIntParameter(int32_t type, int32_t id, const char* key, int32_t* out, int32_t pos)
{
    const char* fn = "CDllInterface::GetIntParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, pos %d", type, id, nn(key), pos);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->GetIntParameter(connection, type, id, key, out, pos);
        traceLog(fn, "Finished (status %d, value %d)", r, out ? *out : 0);
        return r;
    });
}

int CDllInterface::SetIntParameter(int32_t type, int32_t id, const char* key, int32_t value)
{
    const char* fn = "CDllInterface::SetIntParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, value %d", type, id, nn(key), value);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->SetIntParameter(connection, type, id, key, value);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

// Type, id, key and pos go to the layer unchecked, so its status is the only verdict on whether
// they are valid.
int CDllInterface::SetIntArrayParameter(int32_t type, int32_t id, const char* key, int32_t value, int32_t pos)
{
    const char* fn = "CDllInterface::SetIntArrayParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, value %d, pos %d", type, id, nn(key), value, pos);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->SetIntArrayParameter(connection, type, id, key, value, pos);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::GetDoubleParameter(int32_t type, int32_t id, const char* key, double* out, int32_t pos)
{
    const char* fn = "CDllInterface::GetDoubleParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, pos %d", type, id, nn(key), pos);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->GetDoubleParameter(connection, type, id, key, out, pos);
        traceLog(fn, "Finished (status %d, value %f)", r, out ? *out : 0.0);
        return r;
    });
}

int CDllInterface::SetDoubleParameter(int32_t type, int32_t id, const char* key, double value)
{
    const char* fn = "CDllInterface::SetDoubleParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, value %f", type, id, nn(key), value);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->SetDoubleParameter(connection, type, id, key, value);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::SetDoubleArrayParameter(int32_t type, int32_t id, const char* key, double value, int32_t pos)
{
    const char* fn = "CDllInterface::SetDoubleArrayParameter";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d, Key %s, value %f, pos %d", type, id, nn(key), value, pos);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->SetDoubleArrayParameter(connection, type, id, key, value, pos);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::CreateTicket(int32_t type, int32_t* newId)
{
    const char* fn = "CDllInterface::CreateTicket";
    traceLog(fn, "Before lock (Ticket type %d", type);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->CreateTicket(connection, type, newId);
        traceLog(fn, "Finished (status %d, id %d)", r, newId ? *newId : -1);
        return r;
    });
}

int CDllInterface::CloneTicket(int32_t type, int32_t id, int32_t* newId)
{
    const char* fn = "CDllInterface::CloneTicket";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d", type, id);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->CloneTicket(connection, type, id, newId);
        traceLog(fn, "Finished (status %d, id %d)", r, newId ? *newId : -1);
        return r;
    });
}

// Source comes before target, each as type and then ID. All four are plain int32_t, so the
// compiler won't notice a swapped pair.
int CDllInterface::MergeTicket(int32_t srcType, int32_t srcId, int32_t dstType, int32_t dstId)
{
    const char* fn = "CDllInterface::MergeTicket";
    traceLog(fn, "Before lock (Source type %d, Source ID %d, Target type %d, Target ID %d", srcType, srcId, dstType,
             dstId);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->MergeTicket(connection, srcType, srcId, dstType, dstId);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::DeleteTicket(int32_t type, int32_t id)
{
    const char* fn = "CDllInterface::DeleteTicket";
    traceLog(fn, "Before lock (Ticket type %d, Ticket ID %d", type, id);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->DeleteTicket(connection, type, id);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::DeleteJob(int32_t jobId)
{
    const char* fn = "CDllInterface::DeleteJob";
    traceLog(fn, "Before lock (Job ID %d", jobId);
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->DeleteJob(connection, jobId);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

// The local path comes first and the server's second; both are plain strings, so a mix-up compiles
// without complaint.
int CDllInterface::GetFile(const char* localPath, const char* serverPath)
{
    const char* fn = "CDllInterface::GetFile";
    traceLog(fn, "Before lock (Local %s, Server %s", nn(localPath), nn(serverPath));
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->GetFile(connection, localPath, serverPath);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::Backup(const char* localPath, const char* components)
{
    const char* fn = "CDllInterface::Backup";
    traceLog(fn, "Before lock (File %s, Components %s", nn(localPath), nn(components));
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->Backup(connection, localPath, components);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

int CDllInterface::Restore(const char* localPath)
{
    const char* fn = "CDllInterface::Restore";
    traceLog(fn, "Before lock (File %s", nn(localPath));
    return locked(fn, [&](KrnInterface* table, KrnConnection* connection) {
        int r = table->Restore(connection, localPath);
        traceLog(fn, "Finished (status %d)", r);
        return r;
    });
}

// Answers from the cache while it is alive and fresh, otherwise joins or starts a test and waits
// without a limit. The result is the cached state, not the test's own answer, so a single failed
// test normally still returns 1 while retries remain.
int CDllInterface::IsAlive()
{
    const char* fn = "CDllInterface::IsAlive";
    traceLog(fn, "Before lock");
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        traceLog(fn, "Inside lock");
        // In ticks of 100 ns: 30 * 10,000,000 = 300,000,000. A cache entry exactly that old is no
        // longer used.
        const int64_t thirtySeconds = 30LL * 10000000LL;
        if (state_->alive && nowTicks() - state_->lastAliveCheck < thirtySeconds) {
            traceLog(fn, "Alive and less than 30 seconds since last real call, returning immediately");
            return 1;
        }
    }
    awaitAliveTest(fn, std::chrono::steady_clock::time_point::max());
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->alive ? 1 : 0;
}

// Ignores the cache and the tolerated failures: it returns 1 only if the test itself was answered
// within kAliveAnswerBound. After one failed test it can therefore return 0 while IsAlive still
// returns 1.
int CDllInterface::IsAliveNow()
{
    const char* fn = "CDllInterface::IsAliveNow";
    traceLog(fn, "Before alive test");
    const std::optional<bool> answer = awaitAliveTest(fn, std::chrono::steady_clock::now() + kAliveAnswerBound);
    if (!answer) {
        traceLog(fn, "Finished (no answer within %lld ms)", static_cast<long long>(kAliveAnswerBound.count()));
        return 0;
    }
    traceLog(fn, "Finished (status %d)", *answer ? 1 : 0);
    return *answer ? 1 : 0;
}

// Returns the answer of one test, or nullopt when the limit passes first. Callers share a test
// under way instead of each asking the server. time_point::max() only marks a wait without limit
// and is never passed to wait_until.
std::optional<bool> CDllInterface::awaitAliveTest(const char* fn, std::chrono::steady_clock::time_point until)
{
    const bool bounded = until != std::chrono::steady_clock::time_point::max();
    const std::shared_ptr<AliveState> state = state_;
    std::unique_lock<std::mutex> lock(state->mutex);
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<AliveState::Test> test = state->current;
    // A test that has waited longer than a bounded caller would has found
    // the server silent once already; such a caller asks anew, so a reply
    // that was lost holds nobody up for the rest of the reply time-out.
    if (test && (!bounded || now - test->startedAt < kAliveAnswerBound)) {
        lock.unlock();
        traceLog(fn, "Waiting for the alive test under way");
    } else {
        test = std::make_shared<AliveState::Test>();
        test->number = ++state->testsStarted;
        test->connection = state->connection;
        test->started = nowTicks();
        test->startedAt = now;
        state->current = test;
        KrnInterface* table = state->table;
        // Released before the thread starts, because ending the test takes this same mutex, on the
        // new thread or in the handler below.
        lock.unlock();
        traceLog(fn, "Asking the server whether it is alive");
        // The thread keeps what it needs: the table and the connection
        // record live as long as the process, the state as long as it.
        const auto ask = [state, test, table] {
            // Runs without any lock, since the reply may take long. The test's connection is set
            // before the thread starts and not changed afterwards; a null table counts as no
            // answer.
            const bool answered = table && table->IsAlive(test->connection) != 0;
            std::string line;
            {
                std::lock_guard<std::mutex> ended(state->mutex);
                line = state->end(*test, answered);
            }
            state->testEnded.notify_all();
            traceLog("CDllInterface::IsAlive", "%s", line.c_str());
        };
        try {
            std::thread(ask).detach();
        } catch (const std::system_error&) {
            // No thread for it: a check the server did not answer.
            std::string line;
            {
                std::lock_guard<std::mutex> ended(state->mutex);
                line = state->end(*test, false);
            }
            traceLog(fn, "No thread for the alive test. %s", line.c_str());
        }
    }
    lock.lock();
    // Looks at the test itself, not at current, which may already be empty or hold a later test.
    // The predicate is checked before waiting, so a test that ended before the lock was retaken is
    // not missed, and wake-ups for another test are ignored.
    const auto ended = [&] { return test->ended; };
    // When the limit passes, only this caller gives up. The test goes on in its thread, and its
    // answer can still reach the cache.
    if (!bounded)
        state->testEnded.wait(lock, ended);
    else if (!state->testEnded.wait_until(lock, until, ended))
        return std::nullopt;
    return test->answered;
}

// Only writes the trace and returns 1 in both cases. The start line uses the ticket, key and value
// and the end line only the status; a null value is shown as -5555.
int CDllInterface::TraceCallback(bool starting, int status, int type, int id, const char* key, int kind,
                                 const int* value)
{
    const char* fn = "CDllInterface::TraceCallback";
    if (starting)
        traceLog(fn, "Starting callback (Ticket type %d, Ticket ID %d, Key %s, Type %d, Value %d)", type, id, nn(key),
                 kind, value ? *value : -5555);
    else
        traceLog(fn, "Ending callback (status %d)", status);
    return 1;
}

} // namespace vyn
