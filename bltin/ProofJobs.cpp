// Proof jobs of host scripts: the table of watched jobs, the proof thread,
// the time-out watch, the connection's job callbacks and the posting of the
// outcome. One table lock guards every record; it is never held across a
// wait for time or a call into the connection library. No thread of a job
// outlives the plug-in: the proof thread joins its watch and its posting
// thread, and the proof threads are joined when the plug-in is unloaded.
#include "bltin/ProofJobs.h"

#include "bltin/ScriptArgs.h"
#include "dotsim/Feedback.h"
#include "vynconnect/VynConnect.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace bltin {

namespace {

// The number of jobs that can be watched at the same time. When all records are taken
// allocJobHandle gives -3 and makeProof returns a text saying so.
constexpr int kHandles = 128;
// The only application number makeProof accepts, and the only one for which an outcome is posted.
constexpr int kApplicationId = 4;
constexpr size_t kFieldSize = 256; // server, input file and message: 255 characters

// The order carries meaning: every state from Finished on is final, and the code tests for that
// with >= Finished. A new state that is not final must be placed below Finished. A record without
// a job has state 0.
enum JobState {
    Running = 1,
    Previewed = 2,
    Processed = 3,
    Finished = 4,
    Failed = 5,
    TimedOut = 6,
    Cancelled = 7,
    Aborted = 8
};

// One watched job. The fields are read and written under gTableLock. A record is free when jobId
// is negative; it is filled by allocJobHandle and emptied by deleteHandle.
struct JobHandle
{
    // Counts the users that keep the record from being emptied. Zero means nobody holds it, and -1
    // that it may not be taken, which is how deleteHandle shuts out late callbacks.
    int useCount = -1;
    bool eventCreated = false;
    // The memory behind event: a condition variable forgets a notification nobody is waiting for,
    // so the proof thread waits for this flag and clears it itself.
    bool signalled = false;
    // Both the proof thread and the time-out watch wait on this, each with its own condition, so
    // it is signalled with notify_all.
    std::condition_variable event;
    int jobId = -1;
    int state = 0;
    int applicationId = -1;
    bool firstStatusSeen = false;
    bool nesting = false;
    std::string server;
    std::string inputFile;
    std::string message;
    // Set by the callbacks and cleared by the watch, which measures silence with it.
    bool activity = false;
    // Set once deleteHandle has begun. It tells allocJobHandle that the record will soon be free
    // and is worth waiting for.
    bool closing = false;
};

std::mutex gTableLock;
// Never destroyed: a notification of the connection library may still look
// a job up while the process exits.
JobHandle* const gHandles = new JobHandle[kHandles];
bool gTableReady = false;
// Set when the plug-in goes: waiting threads give up their jobs and end.
std::atomic<bool> gStopping{false};

// The proof threads, joined once they are done or when the plug-in goes.
struct ProofThread
{
    std::thread thread;
    // Set by the thread as its last step, so joining a thread marked this way takes hardly any
    // time.
    std::atomic<bool> done{false};
};
std::mutex gThreadsLock;
// The list is allocated once and never deleted, so it can be used whatever the order in which
// static objects are destroyed. It must remain a linked list: a running thread keeps a reference
// to its element, which stays valid when others are added or removed or when it is spliced
// elsewhere.
std::list<ProofThread>& proofThreads()
{
    static auto* threads = new std::list<ProofThread>;
    return *threads;
}

void joinDoneProofThreads()
{
    // Finished entries are moved here under the lock and joined after it is released, so that no
    // join happens while gThreadsLock is held.
    std::list<ProofThread> finished;
    {
        std::lock_guard<std::mutex> g(gThreadsLock);
        auto& all = proofThreads();
        for (auto it = all.begin(); it != all.end();) {
            // Taken before the splice, after which the iterator belongs to the other list and
            // would lead on from there.
            auto next = std::next(it);
            if (it->done.load())
                finished.splice(finished.end(), all, it);
            it = next;
        }
    }
    for (ProofThread& t : finished)
        if (t.thread.joinable())
            t.thread.join();
}

// Names a thread of a job, so that one left behind can be told apart.
void nameThread(const char* name) { pthread_setname_np(pthread_self(), name); }

// One second of the waits, shortened by tests through ZQ_BLTIN_TICK_MS.
std::chrono::milliseconds tick()
{
    // Read once, so later changes of the variable have no effect. A value of 50 gives 50 ms; a
    // text that is not a number, zero or a negative number gives the usual 1000 ms.
    static const std::chrono::milliseconds t = [] {
        const char* v = std::getenv("ZQ_BLTIN_TICK_MS");
        long ms = v ? std::atol(v) : 0;
        return std::chrono::milliseconds(ms > 0 ? ms : 1000);
    }();
    return t;
}

// Must be called with gTableLock held. It leaves useCount alone, because each caller needs a
// different value there.
void resetRecord(JobHandle& h)
{
    h.eventCreated = false;
    h.signalled = false;
    h.jobId = -1;
    h.state = 0;
    h.applicationId = -1;
    h.firstStatusSeen = false;
    h.nesting = false;
    h.server.clear();
    h.inputFile.clear();
    h.message.clear();
    h.activity = false;
    h.closing = false;
}

// Must be called with gTableLock held, so that the flag and the state set before it are seen
// together by the woken thread.
void setEvent(JobHandle& h)
{
    h.signalled = true;
    h.event.notify_all();
}

// Finds the record by job number and server together and raises its use count. Each index of zero
// or more that it returns must be given back with releaseJobHandle, or deleteHandle would wait
// forever; Hold does this by scope.
int findJobHandle(int jobId, const std::string& server)
{
    std::lock_guard<std::mutex> g(gTableLock);
    // The very first lookup only prepares the table. No job can be registered yet, so the answer
    // is -1.
    if (!gTableReady) {
        for (int i = 0; i < kHandles; ++i) {
            resetRecord(gHandles[i]);
            gHandles[i].useCount = -1;
        }
        gTableReady = true;
        return -1;
    }
    for (int i = 0; i < kHandles; ++i) {
        JobHandle& h = gHandles[i];
        if (h.jobId == jobId && h.server == server) {
            // The record still carries the job's number but is being emptied, so it counts as not
            // found.
            if (h.useCount < 0)
                return -1;
            ++h.useCount;
            return i;
        }
    }
    return -1;
}

void releaseJobHandle(int index)
{
    std::lock_guard<std::mutex> g(gTableLock);
    if (gHandles[index].useCount > 0)
        --gHandles[index].useCount;
}

// Takes a free record for the job and returns its index, or -1 when the job already has a live
// record, -2 when an old one did not go away in time and -3 when the table is full. makeProofImpl
// turns these codes into texts.
int allocJobHandle(int jobId, const std::string& server)
{
    int index = findJobHandle(jobId, server);
    if (index >= 0) {
        bool closing;
        {
            std::lock_guard<std::mutex> g(gTableLock);
            closing = gHandles[index].closing;
        }
        // The use taken by the lookup is given back before any waiting; deleteHandle is waiting
        // for the count to reach zero and would otherwise be blocked by this very call.
        releaseJobHandle(index);
        if (!closing)
            return -1;
        bool gone = false;
        // Up to ten ticks, so about ten seconds at the usual length. Each lookup that still finds
        // the record gives its use back at once.
        for (int attempt = 0; attempt < 10 && !gone; ++attempt) {
            std::this_thread::sleep_for(tick());
            index = findJobHandle(jobId, server);
            if (index < 0)
                gone = true;
            else
                releaseJobHandle(index);
        }
        if (!gone)
            return -2;
    }
    std::lock_guard<std::mutex> g(gTableLock);
    for (int i = 0; i < kHandles; ++i) {
        JobHandle& h = gHandles[i];
        if (h.jobId >= 0)
            continue;
        resetRecord(h);
        h.eventCreated = true;
        h.jobId = jobId;
        h.server = server;
        // The first use belongs to the caller. It keeps the record from being emptied until
        // makeProofImpl has started the proof thread and let go.
        h.useCount = 1;
        h.state = Running;
        return i;
    }
    return -3;
}

// Empties a record once its last user is gone. The caller must not hold a use of the record
// itself, or the wait below would never end.
void deleteHandle(int index)
{
    try {
        JobHandle& h = gHandles[index];
        std::unique_lock<std::mutex> g(gTableLock);
        h.closing = true;
        // The lock is released for each tick of waiting, since the users need it to give their use
        // back.
        while (h.useCount > 0) {
            g.unlock();
            std::this_thread::sleep_for(tick());
            g.lock();
        }
        // While the lock is open for the log call, -1 keeps lookups from taking the record, and
        // the job number still in it keeps allocJobHandle from reusing it.
        h.useCount = -1;
        int jobId = h.jobId;
        std::string server = h.server;
        g.unlock();
        dotsim::logf(FEEDBACK_INFO, 1, "MDBG - Deleted handle for Job %d on %s.\n", jobId, server.c_str());
        g.lock();
        resetRecord(h);
        h.useCount = 0;
    } catch (...) {
        std::printf("Exception: DeleteHandle()\n");
    }
}

// A hold on a record for the length of a scope.
struct Hold
{
    // Keeps the record from being emptied but does not lock it: its fields still need gTableLock.
    // Do not copy a Hold, as both copies would give back the same use.
    int index;
    Hold(int jobId, const std::string& server) : index(findJobHandle(jobId, server)) {}
    // Takes gTableLock, which is not recursive. A Hold must therefore be declared before any lock
    // on the table in the same function, so that the lock is released first.
    ~Hold()
    {
        if (index >= 0)
            releaseJobHandle(index);
    }
    explicit operator bool() const { return index >= 0; }
    // Valid only after the test for true; without a record the index is -1.
    JobHandle& operator*() const { return gHandles[index]; }
    JobHandle* operator->() const { return &gHandles[index]; }
};

// Null becomes an empty text and longer ones end after 255 characters. Server names from the
// callbacks go through here before they are compared with stored ones.
std::string cut(const char* text) { return std::string(text ? text : "").substr(0, kFieldSize - 1); }

// Returns the posting thread, which the proof thread joins before it ends.
std::thread postProofOutcome(int applicationId, int code, const std::string& message)
{
    struct Outcome
    {
        int applicationId;
        int code;
        std::string message;
    };
    Outcome block{applicationId, code, cut(message.c_str())};
    // The thread gets its own copy of the outcome, so it does not depend on variables of the proof
    // thread.
    return std::thread([block] {
        nameThread("bltin-post");
        if (block.applicationId != kApplicationId)
            return;
        std::string statement = outcomeStatement(block.code, block.message.c_str());
        plugkit_exec(statement.c_str(), 0);
    });
}

// Joining a thread that was never started would throw, and some ways out of the proof thread have
// no watch or no poster.
void joinThread(std::thread& t)
{
    if (t.joinable())
        t.join();
}

void progressCallback(int jobId, void*, int percent, char* server)
{
    try {
        Hold h(jobId, cut(server));
        if (!h) {
            dotsim::logf(FEEDBACK_ERROR, 0, "Progress callback: no handle for job %d\n", jobId);
            return;
        }
        bool forward = false;
        {
            std::lock_guard<std::mutex> g(gTableLock);
            // Noted before any of the tests below, so that even a progress report that is then
            // ignored counts as a sign of life for the watch.
            h->activity = true;
            // Once a job is final its progress no longer matters. With nesting this already holds
            // for a previewed or processed job; without nesting those states still show progress.
            if (h->state >= Finished || ((h->state == Previewed || h->state == Processed) && h->nesting))
                return;
            // The cancel button is looked at only here, when progress arrives. The callback merely
            // records the state; the proof thread talks to the server.
            if (TESSALINFEEDBACK_CancelClicked() != 0) {
                h->state = Cancelled;
                setEvent(*h);
            } else {
                // Decided under the lock but carried out after it is released; values outside 0 to
                // 100 are dropped.
                forward = percent >= 0 && percent <= 100;
            }
        }
        if (forward)
            TESSALINFEEDBACK_Update_ProgressValue(percent);
    } catch (...) {
        std::printf("Exception: VynConnect_ProgressCallback()\n");
    }
}

void logCallback(int jobId, void* statusValue, char* statusText, char* server)
{
    try {
        Hold h(jobId, cut(server));
        if (!h) {
            dotsim::logf(FEEDBACK_ERROR, 0, "Log callback: no handle for job %d on %s\n", jobId, server ? server : "");
            return;
        }
        // A missing value reads as 0, which the switch below treats as a failure.
        int status = statusValue ? *static_cast<int*>(statusValue) : 0;
        bool firstStatus = false;
        bool nesting;
        std::string name;
        {
            std::lock_guard<std::mutex> g(gTableLock);
            h->activity = true;
            // A call without text counts as activity and nothing more; it does not use up the
            // first status either.
            if (!statusText)
                return;
            firstStatus = !h->firstStatusSeen;
            h->firstStatusSeen = true;
            nesting = h->nesting;
            name = h->server;
        }
        const char* s = name.c_str();
        // The first status with a text is logged by its value and otherwise ignored, whatever it
        // is: a 49 arriving first does not finish the job, one arriving later does.
        if (firstStatus) {
            dotsim::logf(FEEDBACK_INFO, 0, "Skipping log message (value %d) for job %d on %s:", status, jobId, s);
            return;
        }
        dotsim::logf(FEEDBACK_INFO, 0, "Log message for job %d on %s:", jobId, s);
        dotsim::logf(FEEDBACK_INFO, 0, "%d: %s\n", status, statusText);
        int newState = 0;
        switch (status) {
        case 0:
        case 1:
        case 65:
        case 80:
        case 256:
        case 257:
        case 4096:
            dotsim::logf(FEEDBACK_ERROR, 0, "Proofing thread for job %d on %s terminated with error.\n", jobId, s);
            newState = Failed;
            break;
        case 81:
            dotsim::logf(FEEDBACK_ERROR, 0, "Proofing thread for job %d on %s canceled on Proof Server.\n", jobId, s);
            newState = Aborted;
            break;
        case 33: newState = Processed; break;
        case 49:
            dotsim::logf(FEEDBACK_INFO, 0, "Job %d on %s printed - thread can be terminated.\n", jobId, s);
            newState = Finished;
            break;
        default:
            // 195 counts with or without nesting, 193 only with it. Any other status leaves
            // newState at 0, so it is logged and changes nothing.
            if (status == 195 || (status == 193 && nesting)) {
                dotsim::logf(FEEDBACK_INFO, 0,
                             "Job %d on %s previewed (and nesting enabled) - thread can be terminated.\n", jobId, s);
                newState = Previewed;
            }
        }
        if (newState) {
            std::lock_guard<std::mutex> g(gTableLock);
            // Message and state are stored under one lock before the signal, so the proof thread
            // reads a matching pair.
            h->message = cut(statusText);
            h->state = newState;
            setEvent(*h);
        }
    } catch (...) {
        std::printf("Exception: VynConnect_LogCallback()\n");
    }
}

void timeOutWatch(int jobId, std::string server)
{
    try {
        nameThread("bltin-watch");
        // Held for the whole watch, so the record cannot be emptied under it. The proof thread
        // must therefore join the watch before it calls deleteHandle.
        Hold h(jobId, server);
        if (!h)
            return;
        int quiet = 0;
        for (;;) {
            bool check = false;
            {
                // A wait of one tick that a final state ends early, so that
                // the proof thread can join the watch without delay.
                std::unique_lock<std::mutex> g(gTableLock);
                auto over = [&] { return h->state >= Finished || gStopping.load(); };
                // True means the job is final or the plug-in goes, and the watch ends. Signals for
                // states that are not final do not shorten the tick, because the condition is
                // tested again.
                if (h->event.wait_until(g, std::chrono::steady_clock::now() + tick(), over))
                    break;
                if (h->activity) {
                    h->activity = false;
                    quiet = 0;
                } else if (quiet < 120) {
                    ++quiet;
                } else {
                    check = true;
                }
            }
            if (!check)
                continue;
            if (gStopping.load())
                break;
            dotsim::logf(FEEDBACK_INFO, 1, "MDBG - Job %d on %s: Validating connection.\n", jobId, server.c_str());
            // A silent job with a working connection is not timed out; the count merely starts
            // again.
            if (VynConnect_connectionIsValid(server.c_str())) {
                quiet = 0;
                continue;
            }
            dotsim::logf(FEEDBACK_INFO, 1, "MDBG - Job %d on %s: Calling time-out.\n", jobId, server.c_str());
            std::lock_guard<std::mutex> g(gTableLock);
            // Tested again because the lock was open during the connection check and the job may
            // have become final meanwhile.
            if (h->state < Finished) {
                h->state = TimedOut;
                setEvent(*h);
            }
            break;
        }
    } catch (...) {
        std::printf("Exception: ThreadFunctionVynTimeOut()\n");
    }
}

void proofThread(int index)
{
    try {
        nameThread("bltin-proof");
        // The reference stays good for the whole thread: the table is never freed, and this thread
        // is the one that empties the record. It holds no use of its own, for which its own
        // deleteHandle would wait.
        JobHandle& h = gHandles[index];
        std::string server, inputFile;
        int jobId, applicationId;
        bool nesting;
        {
            // Copies taken once, so the log and library calls below need no lock. makeProofImpl
            // must have filled the record before the thread starts.
            std::lock_guard<std::mutex> g(gTableLock);
            server = h.server;
            inputFile = h.inputFile;
            jobId = h.jobId;
            applicationId = h.applicationId;
            nesting = h.nesting;
        }
        const char* s = server.c_str();
        char text[1024];
        // Destroying a thread object that is still joinable ends the process, so each return below
        // runs joinHelpers first.
        std::thread watch, poster;
        // Ends the watch (woken by the final state) and the posting thread.
        auto joinHelpers = [&] {
            {
                std::lock_guard<std::mutex> g(gTableLock);
                h.event.notify_all();
            }
            joinThread(watch);
            joinThread(poster);
        };
        try {
            // Started before the job is submitted, so when no watch can be had, nothing has been
            // sent to the server.
            watch = std::thread(timeOutWatch, jobId, server);
        } catch (...) {
            std::snprintf(text, sizeof text, "Job %d on %s: Could not launch time out thread.\n", jobId, s);
            dotsim::logf(FEEDBACK_INFO, 0, "%s", text);
            poster = postProofOutcome(applicationId, Failed, text);
            joinHelpers();
            deleteHandle(index);
            return;
        }
        // The same function serves as both progress callbacks. The callbacks get no pointer to the
        // record; they look it up by job number and server.
        if (VynConnect_proofJobWithExtendedFeedback(jobId, progressCallback, progressCallback, logCallback, s) == 0) {
            std::snprintf(text, sizeof text, "Job %d on %s: error submitting job.\n", jobId, s);
            dotsim::logf(FEEDBACK_INFO, 0, "%s", text);
            {
                // The watch ends with the job's final state.
                std::lock_guard<std::mutex> g(gTableLock);
                h.state = Failed;
            }
            poster = postProofOutcome(applicationId, Failed, text);
            joinHelpers();
            deleteHandle(index);
            return;
        }
        bool posted = false;
        int state;
        // Held while the state is examined and released around each library call and each posting
        // below.
        std::unique_lock<std::mutex> g(gTableLock);
        // A state that became final before the first wait (a quick cancel)
        // is posted and acted on like any other.
        for (bool first = true;; first = false) {
            if (h.state < Finished || !first) {
                // A final state was already dealt with in the pass before, so the loop ends here.
                // For a finished job the first pass posts the outcome, and the second one stops at
                // this line.
                if (h.state >= Finished)
                    break;
                h.event.wait(g, [&] { return h.signalled || gStopping.load(); });
                // A signal that has arrived is still handled while the plug-in goes; only a wait
                // without one is given up.
                if (gStopping.load() && !h.signalled)
                    break;
            }
            // Processed is not an outcome yet. The server is asked for an error: if it has one the
            // job becomes Failed and goes on below, otherwise the thread waits for the next state
            // and posts nothing.
            if (h.state == Processed) {
                g.unlock();
                char error[1024] = "";
                int found = VynConnect_getJobError(jobId, error, s);
                g.lock();
                // An empty text means the server has no error to report.
                if (found != 0 && error[0] != '\0') {
                    g.unlock();
                    dotsim::logf(FEEDBACK_ERROR, 0, "Proofing thread for job %d on %s gave error message:", jobId, s);
                    dotsim::logf(FEEDBACK_ERROR, 0, "%s\n", error);
                    g.lock();
                    h.message = cut(error);
                    h.state = Failed;
                } else {
                    h.signalled = false;
                    continue;
                }
            }
            // A state that is not final needs the flag cleared, or the next wait would return at
            // once.
            if (h.state < Finished)
                h.signalled = false;
            state = h.state;
            std::string message = h.message;
            g.unlock();
            // The host hears of a job once. A previewed job is posted as finished at that point,
            // and its later final state is not posted again.
            if (!posted) {
                poster = postProofOutcome(applicationId, state, message);
                posted = true;
            }
            // Only a cancel from this side is passed on to the server; Aborted is a job the server
            // itself has canceled.
            if (state == Cancelled) {
                VynConnect_resetCallBacks(jobId, s);
                VynConnect_cancelJob(jobId, s);
            }
            g.lock();
        }
        state = h.state;
        g.unlock();
        if (state < Finished) {
            // The plug-in goes while the job still runs: the job stays on the
            // server as it is, and nothing more reaches the host.
            joinHelpers();
            deleteHandle(index);
            return;
        }
        // A final state can arrive while the server is being asked for an error. Its signal is
        // then cleared with the old one and the loop ends before posting, so the outcome is posted
        // here.
        if (!posted) {
            dotsim::logf(FEEDBACK_INFO, 0, "Job %d on %s: finished without receiving event.\n", jobId, s);
            poster = postProofOutcome(applicationId, Finished, "");
        }
        joinHelpers();
        // The ticket stays on the server after a time-out and after the failure of a nested job.
        // Every other final state removes it, a failure without nesting included.
        if (!(state == TimedOut || (state == Failed && nesting)))
            VynConnect_deleteJobTicket(jobId, s);
        // Filled only when the script asked for the file to be deleted, and done only now that the
        // job is final.
        if (!inputFile.empty())
            std::remove(inputFile.c_str());
        dotsim::logf(FEEDBACK_INFO, 0, "Job %d on %s: closing proof thread.\n", jobId, s);
        TESSALINFEEDBACK_Update_ProgressValue(100);
        // Has to come last, as the record may go to another job right after it.
        deleteHandle(index);
    } catch (...) {
        std::printf("Exception: ThreadFunctionVyn() - handleIndex %d\n", index);
    }
}

// Runs a job's proof thread; false when it could not be started.
bool startProofThread(int index)
{
    // Each start clears away the threads that have ended since, so the list does not grow with the
    // number of proofs made.
    joinDoneProofThreads();
    std::lock_guard<std::mutex> g(gThreadsLock);
    auto& all = proofThreads();
    // The entry must exist before the thread, which keeps a reference to it. If the thread cannot
    // be started the entry is taken out again.
    ProofThread& t = all.emplace_back();
    try {
        t.thread = std::thread([index, &t] {
            proofThread(index);
            t.done.store(true);
        });
    } catch (...) {
        all.pop_back();
        return false;
    }
    return true;
}

// Joins every proof thread when the plug-in is unloaded or the process
// exits, after telling the waiting ones to give up their jobs.
struct ProofThreadsJoiner
{
    ~ProofThreadsJoiner()
    {
        // Set before the notifications, so that a woken thread finds it when it tests its
        // condition.
        gStopping.store(true);
        {
            // The lock closes the gap in which a thread has tested its condition but is not
            // waiting yet and would miss the notification.
            std::lock_guard<std::mutex> g(gTableLock);
            for (int i = 0; i < kHandles; ++i)
                gHandles[i].event.notify_all();
        }
        std::list<ProofThread> all;
        {
            std::lock_guard<std::mutex> g(gThreadsLock);
            // Moved out under the lock and joined without it.
            all.splice(all.end(), proofThreads());
        }
        for (ProofThread& t : all)
            joinThread(t.thread);
    }
};
// Exists for its destructor, which runs when the library is unloaded or the process exits.
const ProofThreadsJoiner gJoiner;

// One context, made on first use and shared by all proofs, with callbacks that do nothing. If the
// allocation fails the null is remembered, and every later proof returns nil as well.
FeedbackContext* feedbackContext()
{
    static FeedbackContext* context = [] {
        auto* c = new (std::nothrow) FeedbackContext{};
        if (c) {
            c->progressFunction = [](void*, int) { return 0; };
            c->lineFunction = [](void*, const char*) {};
        }
        return c;
    }();
    return context;
}

// Creates the job, registers it and starts its thread, without waiting for the proof. An integer
// result is the job number or a negative code from the creation; a text is an error message.
pk_value makeProofImpl(int argc, pk_value* top)
{
    auto arg = [&](int k) { return top[-k]; };
    if (argc < 5 || !isString(arg(1)) || !isString(arg(2)) || !isString(arg(3)) || !isInt(arg(4)) || !isInt(arg(5)))
        return badArguments("VynConnect_makeProof");
    const char* server = pk_chars(arg(1));
    const char* workflow = pk_chars(arg(2));
    const char* file = pk_chars(arg(3));
    int applicationId = integer(arg(4));
    bool nesting = integer(arg(5)) != 0;
    // The arguments from the sixth on are optional. A missing one, or one of another type, gives
    // one copy, no deletion and no preview.
    int copies = argc >= 6 && isInt(arg(6)) ? integer(arg(6)) : 1;
    bool deleteFile = argc >= 7 && isInt(arg(7)) && integer(arg(7)) != 0;
    bool preview = argc >= 8 && isInt(arg(8)) && integer(arg(8)) != 0;

    FeedbackContext* context = feedbackContext();
    if (!context)
        return nil_obj();
    if (applicationId != kApplicationId)
        return textResult("Invalid application ID");
    // A cut server name would never match the job's callbacks, and a cut
    // path would delete another file.
    if (std::strlen(server) >= kFieldSize || (deleteFile && std::strlen(file) >= kFieldSize))
        return textResult("Server name or file path longer than 255 characters.");
    context->kind = 4;
    TESSALINFEEDBACK_Init(context);
    TESSALINFEEDBACK_Update_ProgressValue(0);
    dotsim::logf(FEEDBACK_INFO, 0, "Creating new job ticket...\n");
    // Prepared once, because the connection is tested both before the job is created and before
    // its options are set.
    char reason[512];
    std::snprintf(reason, sizeof reason, "Lost connection to Proof Server on %s", server);
    if (!VynConnect_connectionIsValid(server))
        return textResult(reason);
    int jobId = VynConnect_createJob(workflow, file, server);
    dotsim::logf(FEEDBACK_INFO, 0, "Job %d created on %s.\n", jobId, server);
    if (jobId < 0)
        return intResult(jobId);
    dotsim::logf(FEEDBACK_INFO, 0, "Resetting job options for job %d on %s...\n", jobId, server);
    if (!VynConnect_connectionIsValid(server))
        return textResult(reason);
    int rotation = 0;
    // The chain stops at the first step that fails. The preview step is taken only when the script
    // asked for it and otherwise cannot fail the chain.
    if (VynConnect_getRotationInt(workflow, &rotation, server) == 0 || VynConnect_resetJobOptions(jobId, server) == 0
        || VynConnect_setJobRotation(jobId, rotation, server) == 0
        || (preview && VynConnect_setJobPreview(jobId, "Cpl", server) == 0))
        return textResult("Could not access job ticket to reset job options.");
    if (copies > 1)
        VynConnect_setJobNbrCopies(jobId, copies, server);
    dotsim::logf(FEEDBACK_INFO, 0, "Starting proof thread for job %d on %s...\n", jobId, server);
    int index = allocJobHandle(jobId, server);
    if (index < 0) {
        switch (index) {
        case -4:
            std::snprintf(reason, sizeof reason, "Could not obtain job handle for job %d: error creating handle event.",
                          jobId);
            break;
        case -3:
            std::snprintf(reason, sizeof reason, "Could not obtain job handle for job %d: all slots already occupied.",
                          jobId);
            break;
        case -2:
            std::snprintf(reason, sizeof reason,
                          "Could not obtain job handle for job %d: time out waiting for handle release.", jobId);
            break;
        case -1:
            std::snprintf(reason, sizeof reason, "Could not obtain job handle for job %d: handle still in use.", jobId);
            break;
        default: std::snprintf(reason, sizeof reason, "Could not obtain job handle."); break;
        }
        return textResult(reason);
    }
    {
        // Has to be complete before the thread starts, since the thread copies these fields once
        // at its beginning.
        std::lock_guard<std::mutex> g(gTableLock);
        JobHandle& h = gHandles[index];
        h.applicationId = kApplicationId;
        h.nesting = nesting;
        if (deleteFile)
            h.inputFile = file;
    }
    if (!startProofThread(index)) {
        const char* text = "Could not initiate proof on Tressel Proof Server.";
        dotsim::logf(FEEDBACK_INFO, 0, "%s", text);
        // Must come before deleteHandle, which would otherwise wait forever for this function's
        // own use.
        releaseJobHandle(index);
        deleteHandle(index);
        return textResult(text);
    }
    // From here on the proof thread may empty the record, so it must not be touched again.
    releaseJobHandle(index);
    return intResult(jobId);
}

} // namespace

// Builds the script statement that reports an outcome. Only Failed uses the message; a time-out
// has its own fixed text, and both kinds of cancel look the same to the host. Codes without a
// case, such as Finished and Previewed, report success.
std::string outcomeStatement(int code, const char* message)
{
    switch (code) {
    case Failed: return "VexaOut_Dialog:LogError(" + dotsim::scriptLiteral(message) + ")";
    case TimedOut:
        return "VexaOut_Dialog:LogError("
               + dotsim::scriptLiteral("Time-out while waiting for feedback from the Tressel Proof Server.\n") + ")";
    case Cancelled:
    case Aborted: return "VexaOut_Dialog:LogCancel()";
    default: return "VexaOut_Dialog:LogFinish()";
    }
}

// Entered in the table without guarded, so it has to stop every exception itself; the script then
// gets nil.
pk_value makeProof(int argc, pk_value* top)
{
    try {
        return makeProofImpl(argc, top);
    } catch (...) {
        std::printf("Exception: MakeProof()\n");
        return nil_obj();
    }
}

pk_value cancelProof(int, pk_value* top)
{
    // The server is the first argument and the job number the second. An unknown job is not an
    // error: the script gets nil either way.
    Hold h(integer(top[-2]), cut(text(top[-1])));
    if (h) {
        std::lock_guard<std::mutex> g(gTableLock);
        // A job that is already final keeps its outcome. Otherwise the signal wakes the proof
        // thread, which posts the cancel and passes it on to the server.
        if (h->state < Finished) {
            h->state = Cancelled;
            setEvent(*h);
        }
    }
    return nil_obj();
}

} // namespace bltin
