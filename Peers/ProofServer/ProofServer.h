// The simulated proof server: a core that serves the client library's wire on
// loopback, keeps tickets in memory (persisted under a root folder), runs the
// remote operations and the jobs, and pushes notifications. Tests start it
// in-process on 127.0.0.1 port 0; proofsimd serves it to other processes.
// The control calls (seed, step, refuse, silence, journal) are for tests.
#pragma once

#include "Imported/ComPanel/ComPanelProtocol.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace proofsim {

using companel::WireValue;

// Login types the server tells apart (the ticket layer's full and light login).
enum : int32_t {
    kLoginFull = 0x0001,
    kLoginLight = 0x0002
};

struct ServerConfig
{
    std::filesystem::path root;            // state, previews, backups, outputs
    std::string bindAddress = "127.0.0.1"; // loopback only
    uint16_t port = 0;                     // 0: any free port
    std::string loginUser;                 // from a protected setting; empty refuses every login
    std::string loginDigest;
    bool manualJobs = false; // jobs advance only through stepJob
    std::chrono::milliseconds stepDelay{10};
    bool persist = true;                           // keep the store in root/store.tsv
    uint32_t seed = 1;                             // drift of the simulated proofer
    double toneDrift = 0.0;                        // drift of its proofers in the print world (0 none, 1 marked)
    size_t maxSessions = 128;                      // connections served at once; more are closed
    std::chrono::milliseconds loginTimeout{10000}; // from connecting to a successful login
    std::chrono::milliseconds frameTimeout{30000}; // for one frame, once its first byte came
    std::chrono::milliseconds writeTimeout{5000};  // a session whose output makes no way this long is closed
    uint32_t maxLoginFrameBytes = 64 * 1024;       // largest frame before login
    uint32_t maxBytesBeforeLogin = 256 * 1024;     // all frames before login together
    size_t maxQueuedOutput = 4u << 20; // output waiting for a session beside its largest frame; more closes it
    // File bytes all sessions' file.get replies together may hold in
    // memory, from the read until the peer took them; a reply waits for
    // room for its window (one alone may be larger).
    size_t maxFileReplyBytes = 256u << 20;
    // The longest a file.get waits for that room; past it the request is
    // answered "busy, try again", well within the client's reply time-out
    // (30 s), so that a reader beside slow ones is answered in time.
    std::chrono::milliseconds fileReplyWait{10000};
    // What of its file one file.get reply holds in memory at a time, and so
    // of maxFileReplyBytes: a larger file is read from a descriptor opened
    // at the request, part after part as the peer takes the reply, so that
    // a slow reader holds its window, not its whole file.
    size_t fileReplyWindow = 256u << 10;
    // Where the server tells what it did of its own accord, such as a
    // session it closed and why; none: standard error.
    std::function<void(const std::string&)> log;
};

class ProofServer
{
public:
    explicit ProofServer(ServerConfig config);
    ~ProofServer();
    ProofServer(const ProofServer&) = delete;
    ProofServer& operator=(const ProofServer&) = delete;

    // Loads root/store.tsv when present (throws on a broken file), seeds the
    // system and user tickets, binds and starts serving.
    void start();
    // Tells every session "System/ServerUp" = 0, closes them and saves.
    void stop();

    uint16_t port() const;
    // "127.0.0.1:<port>": the server name a client passes to connect.
    std::string serverName() const;
    const std::filesystem::path& root() const;

    // ---- state, as a server-side writer (notifications go out as usual)
    void seed(const std::string& dumpText); // throws on a bad dump
    void seedFile(const std::filesystem::path& file);
    std::optional<WireValue> read(int32_t type, int32_t id, const std::string& key, int32_t kind,
                                  int32_t pos = 0) const;
    bool write(int32_t type, int32_t id, const std::string& key, int32_t pos, const WireValue& v);
    int32_t createTicket(int32_t type);
    bool ticketExists(int32_t type, int32_t id) const;
    std::vector<int32_t> ticketIds(int32_t type) const;
    std::string dump() const;
    std::string dumpTicket(int32_t type, int32_t id) const;

    // ---- test control
    // Ordered log of received requests, one line each:
    // "<operation> <type> <id> <key or name>"; a multi-write adds one line per key.
    // Names are cut to kMaxJournalText bytes; the oldest lines go first once
    // the lines hold more than kMaxJournalBytes.
    std::vector<std::string> journal() const;
    void clearJournal();
    void refuseNewTicket(int times);
    // The next ticket the server creates of this type gets this id (0 too).
    void forceNextId(int32_t type, int32_t id);
    void refuseLogins(int times);
    // While held, a login request waits before it is answered, so a test can
    // act while a client is in the middle of connecting.
    void holdLogins(bool hold);
    // Login requests waiting at the hold.
    int heldLogins() const;
    // While held, a save of the store waits as it is about to write the
    // snapshot (its copy of the store taken, no lock held), so a test can act
    // while a save is under way.
    void holdSaves(bool hold);
    // Saves waiting at the hold, and saves of the store finished so far.
    int heldSaves() const;
    int savesFinished() const;
    // File bytes file.get replies hold now, and file.get requests waiting for
    // room under maxFileReplyBytes (each at most fileReplyWait).
    size_t fileReplyBytes() const;
    int fileRepliesWaiting() const;
    // allTicketsOnly: only registrations for all tickets are refused.
    void refuseRegistrations(int times, bool allTicketsOnly = false);
    // A silenced remote operation gets no reply at all.
    void silenceRemote(const std::string& name, bool silent);
    void refuseRemote(const std::string& name, int times);
    void announceServerDown();
    void setManualJobs(bool manual);
    // Advances one job by one step; false when it is not running.
    bool stepJob(int32_t jobId);
    // Steps until the job ends (at most maxSteps); true when it ended.
    bool runJobToEnd(int32_t jobId, int maxSteps = 100);
    bool jobRunning(int32_t jobId) const;
    int sessionCount() const;
    // Login type of the most recent successful login, or 0.
    int32_t lastLoginType() const;

    // Open client connections, logged in or not.
    int connectionCount() const;

    static constexpr size_t kMaxJournalText = 256;
    static constexpr size_t kMaxJournalBytes = 4u << 20;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Reads login user and digest from a protected setting: the environment
// variables <prefix>_LOGIN_USER and <prefix>_LOGIN_DIGEST, else the file named
// by <prefix>_LOGIN_FILE ("user=..." and "digest=..." lines), which must be a
// regular file readable by its owner only. False with a reason otherwise.
bool loadLoginSetting(const std::string& prefix, std::string& user, std::string& digest, std::string& reason);

bool constantTimeEquals(const std::string& a, const std::string& b);

} // namespace proofsim
