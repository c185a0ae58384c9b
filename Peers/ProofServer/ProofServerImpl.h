// Inside of the simulated proof server, shared by its source files: client
// sessions with their notification registrations, the request and remote
// operation tables, and the running jobs. One mutex guards all state; pushes
// are queued under it, so each session sees notifications in order, and go
// out as the peer takes them, so a peer that stops reading holds up no one. File
// work (client files, backups, job inputs, outputs and measurements) runs
// outside it, and every change is journalled to disk before its reply.
#pragma once

#include "Imported/ComPanel/ComPanel.h"
#include "Peers/ProofServer/ProofServer.h"
#include "Peers/ProofServer/ServerPaths.h"
#include "Peers/ProofServer/SimProofer.h"
#include "Peers/ProofServer/StoreJournal.h"
#include "Peers/ProofServer/TicketStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace proofsim {

using companel::Status;
using companel::WireReader;
using companel::WireWriter;

struct NotificationRegistration
{
    int32_t id = 0;
    bool allTickets = false;
    bool hasKeys = false;
    std::vector<std::string> keys;
    // Tickets enabled one by one, each with its own key list (or the
    // registration's when the enable gave none).
    struct Enabled
    {
        bool hasKeys = false;
        std::vector<std::string> keys;
    };
    std::map<std::pair<int32_t, int32_t>, Enabled> enabled;
};

struct ClientSession : std::enable_shared_from_this<ClientSession>
{
    int fd = -1;
    int32_t id = 0;
    bool loggedIn = false;
    int32_t loginType = 0;
    std::string clientName;
    uint64_t bytesBeforeLogin = 0;
    bool dead = false; // guarded by writeMutex, as fd is once the session runs
    std::mutex writeMutex;
    // Framed output the peer has not taken yet, from pendingOffset on
    // (writeMutex); while some waits, the session is in waitingOutput.
    std::vector<uint8_t> pending;
    size_t pendingOffset = 0;
    // Where the larger frames waiting in pending end, and their sizes: the
    // largest one is left out of the queue's bound, so that a reply or a
    // notification of any size the wire carries reaches a peer that reads.
    struct WaitingFrame
    {
        size_t end;
        size_t size;
    };
    std::deque<WaitingFrame> largeFrames;
    // Where the file.get replies waiting in pending end, and the file bytes
    // each holds of the server's bound, let go of as the peer takes them.
    std::deque<WaitingFrame> heldFiles;
    // While a file.get reply's file is read into pending part after part,
    // frames queued for the session wait here, behind the reply, with the
    // larger ones' ends (from the start of afterStream) and sizes
    // (writeMutex).
    bool streaming = false;
    std::vector<uint8_t> afterStream;
    std::deque<WaitingFrame> afterStreamFrames;
    // The round of this session's next file.get: replies it was given so
    // far, never behind the round last served (fileBudgetMutex).
    uint64_t fileRound = 0;
    // Output went out, or the session was dropped (writeMutex).
    std::condition_variable outputMoved;
    std::chrono::steady_clock::time_point lastProgress;
    std::map<int32_t, NotificationRegistration> registrations;
    std::thread thread;
};

// The rest of a file.get reply's file, read as its peer takes the reply.
struct FileStream
{
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    // Closes the file and lets go of what the window still holds.
    ~FileStream();
    ProofServer::Impl* server = nullptr;
    int fd = -1;
    std::string name;               // as the client asked for it
    size_t size = 0;                // of the file, as the frame announces it
    size_t left = 0;                // still to read and queue
    size_t framed = 0;              // the whole frame, its length included
    size_t held = 0;                // of maxFileReplyBytes: the window
    std::vector<uint8_t> firstPart; // read at the request
};

struct RequestContext
{
    ClientSession& session;
    WireReader& args;
    WireWriter& out;
    std::string error;        // set with Status::Error
    size_t heldFileBytes = 0; // of maxFileReplyBytes, held by the reply
    // A file.get reply whose file follows its first part.
    std::unique_ptr<FileStream> stream;
};

struct RemoteContext
{
    ClientSession& session;
    std::vector<uint8_t>& block; // the caller's block, returned whole
    int32_t callResult = 0;
};

struct Job
{
    int32_t id = 0;
    int step = 0;
    bool pendingSent = false;
    bool ended = false;
    bool busy = false; // a step's file work runs outside the lock
};

using RequestHandler = std::function<Status(ProofServer::Impl&, RequestContext&)>;
using RemoteHandler = std::function<void(ProofServer::Impl&, RemoteContext&)>;
// Handlers marked unlocked do file work and take the server lock themselves
// only around what touches state.
struct RequestEntry
{
    RequestHandler handler;
    bool locked = true;
};
struct RemoteEntry
{
    RemoteHandler handler;
    bool locked = true;
};
// A job step's file work, run without the lock; what it returns is applied
// under the lock, unless the job ended or vanished meanwhile.
using ApplyStep = std::function<void(ProofServer::Impl&, Job&)>;
using FileWork = std::function<ApplyStep()>;

struct ProofServer::Impl
{
    explicit Impl(ServerConfig c);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ServerConfig config;
    ServerPaths paths;
    SimProofer proofer;
    // The printer's name, which is its device in the print world.
    std::string printerName(int32_t printer);
    mutable std::mutex mutex;
    TicketStore store;
    std::unique_ptr<StoreJournal> storeJournal; // none without persistence

    // The root's lock (ServerPaths::lockFile), held while the server runs.
    int lockFd = -1;
    void lockRoot();
    void unlockRoot();
    // The start once the root is locked.
    void startLocked();

    int listenFd = -1;
    uint16_t boundPort = 0;
    std::atomic<bool> running{false};
    std::thread acceptThread;
    std::thread runnerThread;
    std::condition_variable runnerCv;
    // Sessions with output waiting, written on by flushLoop. Taken after a
    // session's writeMutex, never before it.
    std::mutex flushMutex;
    std::condition_variable flushCv;      // output waits, or the flusher ends
    std::condition_variable flushDrained; // a session's output went out or it was dropped
    std::set<std::shared_ptr<ClientSession>> waitingOutput;
    bool flushing = false; // the flusher runs (flushMutex)
    std::thread flushThread;
    void flushLoop();
    // Waits until no output waits (for one session, or for all) or the
    // deadline passes; without a deadline, until the session's output went
    // out or the flusher dropped it for making no way.
    void waitForOutput(const ClientSession* s, std::optional<std::chrono::steady_clock::time_point> deadline);
    std::map<int32_t, std::shared_ptr<ClientSession>> sessions;
    std::vector<std::shared_ptr<ClientSession>> finished;
    int32_t nextSession = 1;
    int32_t nextRegistration = 1;
    int32_t lastLoginType = 0;

    std::deque<std::string> journal;
    size_t journalBytes = 0;
    int refuseNewTicket = 0;
    std::map<int32_t, int32_t> forcedIds;
    // Creates a ticket, honouring a forced id.
    int32_t createTicket(int32_t type);
    int refuseLogins = 0;
    bool loginsHeld = false;
    int loginsWaiting = 0;
    std::condition_variable loginGate;
    void waitAtLoginGate();
    bool savesHeld = false;
    int savesWaiting = 0;
    int savesDone = 0;
    std::condition_variable saveGate;
    void waitAtSaveGate();
    int refuseRegistrations = 0;
    bool refuseAllTicketsOnly = false;
    std::set<std::string> silenced;
    std::map<std::string, int> refusedRemote;

    std::map<std::string, RequestEntry> requests;
    std::map<std::string, RemoteEntry> remotes;
    std::map<int32_t, Job> jobs;

    // ---- core (ProofServerCore.cpp)
    void acceptLoop();
    void serve(std::shared_ptr<ClientSession> s);
    void closeSession(ClientSession& s);
    void reapFinished(); // under the lock
    void runnerLoop();
    // Changes recorded so far (under the lock; 0 without persistence).
    uint64_t changesRecorded() const;
    // Makes the changes up to seq durable (without the lock). On a failure
    // onFailure runs first, before another commit can save what failed.
    bool commitChanges(uint64_t seq, std::string& error, const std::function<void()>& onFailure = {});
    // Keeps a job as it is before a request changes it, so that a change
    // the disk refused can be taken back (under the lock).
    void keepJob(int32_t id);
    // Folds the journal into a new snapshot (without the lock): the store
    // is copied under the lock, which costs as much as its list of tickets,
    // and dumped and written without it.
    bool saveStore(std::string& error);
    // Queues a frame for the session and sends what the peer takes now;
    // never waits for the peer.
    void sendTo(ClientSession& s, const std::vector<uint8_t>& frame);
    // The same for a reply (without the server lock): one larger than the
    // queue's bound first waits while the peer takes what is ahead of it,
    // until it fits beside it.
    // A reply holding file bytes of maxFileReplyBytes lets go of them as
    // the peer takes it.
    void sendReply(ClientSession& s, const std::vector<uint8_t>& frame, size_t heldFileBytes = 0);
    // frameLength: the length the frame announces, more than frame holds
    // for a reply whose file follows (streamFile); the frames queued for
    // the session meanwhile wait behind it.
    void queueFrame(ClientSession& s, const std::vector<uint8_t>& frame, bool mayWait, size_t heldFileBytes = 0,
                    size_t frameLength = 0);
    // Reads the rest of the reply's file into the session's output as the
    // peer takes it, holding at most the window (without the server lock).
    // False when the session ended: its peer went, or the file came short of
    // what the frame announced, which is logged and closes the session.
    bool streamFile(ClientSession& s, FileStream& f);
    void logLine(const std::string& text);
    // File bytes of file.get replies, bounded by maxFileReplyBytes: hold
    // waits for room (false: the server stops); the session's are let go
    // of up to where its peer took its output (writeMutex held).
    std::mutex fileBudgetMutex;
    std::condition_variable fileBudgetFreed;
    size_t fileBytesHeld = 0;
    // Waiting file.get requests in the order they get room: their session's
    // round first, so that one session's next reply never passes another
    // session's first; then the order asked, so that a large reply is not
    // passed for ever by smaller ones that fit beside what is held.
    std::set<std::pair<uint64_t, uint64_t>> fileWaiters;
    uint64_t fileTurnsGiven = 0, fileRoundServed = 0;
    enum class FileRoom {
        Held,
        Busy,
        Stopping
    };
    FileRoom holdFileBytes(ClientSession& s, size_t n);
    void releaseFileBytes(size_t n);
    void releaseSentFiles(ClientSession& s);
    // All with the session's writeMutex held. False when the connection
    // failed; otherwise sends what the socket takes without waiting.
    bool sendPending(ClientSession& s);
    void dropOutput(ClientSession& s);
    // Output waiting for the session that counts against maxQueuedOutput:
    // all of it but its largest frame, a frame of `adding` bytes included.
    static size_t queuedBeyondLargest(const ClientSession& s, size_t adding = 0);
    void note(const std::string& op, int32_t type, int32_t id, const std::string& what);

    // Writes one element as the server and notifies matching registrations.
    bool setKey(int32_t type, int32_t id, const std::string& key, int32_t pos, WireValue v);
    void notifyKey(int32_t type, int32_t id, const std::string& key, int32_t pos, const WireValue& v);
    void notifyOperation(int32_t type, int32_t id, int32_t operation);
    void seedDefaults();

    // ---- tables (ProofServerRequests.cpp, RemoteOperations.cpp)
    void installRequests();
    void installRemotes();

    // ---- jobs (JobRunner.cpp)
    void onKeyWritten(int32_t type, int32_t id, const std::string& key, const WireValue& v);
    // Keys of a job ticket that belong to one run of it (its start, its
    // sheet, its drop), not to the job: never copied by a merge.
    static bool isRunKey(const std::string& key);
    // After a restore: the jobs it brought back do not run, now or after a
    // restart; ids of files a hot folder keeps are not handed out again.
    void stopRestoredJobs();
    // Lists again every job the kept store shows started and not ended, so
    // that it runs again (at start, before the runner).
    void resumeJobs();
    // Starts a job for each file dropped into a printer's hot folder (called
    // and returning under the lock, which it lets go while it saves and moves).
    void pickUpHotFolders(std::unique_lock<std::mutex>& lk);
    // Hot folder names and their printers.
    std::map<std::string, int32_t> hotFolderPrinters();
    // At start: starts the drops a stop cut off between their saved ticket
    // and their start, and the files moved without a ticket.
    void recoverHotFolderDrops();
    // When the hot folders are looked at next.
    std::chrono::steady_clock::time_point nextHotFolderLook{};
    // Advances a job by one step (under the lock); a step with file work
    // returns it instead of finishing.
    FileWork advanceJob(Job& job);
    // One step of one job, file work included (without the lock); false when
    // the job is not running or another step of it is under way.
    bool stepJobOnce(int32_t id);
    void endJob(Job& job, int32_t status);
    bool abortJob(int32_t id);
    // Removes the job at once; its files go once the caller let go of the
    // lock (runDeferredFileWork).
    bool deleteJob(int32_t id);
    static void runDeferredFileWork();
    // Drops the file work of a request whose change was taken back.
    static void dropDeferredFileWork();
    FileWork recogniseWork(Job& job);
    FileWork previewWork(Job& job);
    FileWork outputWork(Job& job);
    FileWork measureWork(Job& job);
    std::optional<int32_t> intKey(int32_t type, int32_t id, const std::string& key, int32_t pos = 0) const;
    std::optional<std::string> textKey(int32_t type, int32_t id, const std::string& key, int32_t pos = 0) const;
    std::optional<double> doubleKey(int32_t type, int32_t id, const std::string& key, int32_t pos = 0) const;
};

bool keyMatches(const std::vector<std::string>& keys, const std::string& key);

} // namespace proofsim
