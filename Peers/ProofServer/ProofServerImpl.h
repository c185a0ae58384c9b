// Inside of the simulated proof server, shared by its source files: client
// sessions with their notification registrations, the request and remote
// operation tables, and the running jobs. One mutex guards all state; pushes
// are written under it, so each session sees notifications in order.
#pragma once

#include "Imported/ComPanel/ComPanel.h"
#include "Peers/ProofServer/ProofServer.h"
#include "Peers/ProofServer/ServerPaths.h"
#include "Peers/ProofServer/SimProofer.h"
#include "Peers/ProofServer/TicketStore.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace proofsim {

using companel::Status;
using companel::WireReader;
using companel::WireWriter;

struct NotificationRegistration {
    int32_t id = 0;
    bool allTickets = false;
    bool hasKeys = false;
    std::vector<std::string> keys;
    // Tickets enabled one by one, each with its own key list (or the
    // registration's when the enable gave none).
    struct Enabled {
        bool hasKeys = false;
        std::vector<std::string> keys;
    };
    std::map<std::pair<int32_t, int32_t>, Enabled> enabled;
};

struct ClientSession {
    int fd = -1;
    int32_t id = 0;
    bool loggedIn = false;
    int32_t loginType = 0;
    std::string clientName;
    bool dead = false;
    std::mutex writeMutex;
    std::map<int32_t, NotificationRegistration> registrations;
    std::thread thread;
};

struct RequestContext {
    ClientSession& session;
    WireReader& args;
    WireWriter& out;
    std::string error; // set with Status::Error
};

struct RemoteContext {
    ClientSession& session;
    std::vector<uint8_t>& block; // the caller's block, returned whole
    int32_t callResult = 0;
};

struct Job {
    int32_t id = 0;
    int step = 0;
    bool pendingSent = false;
    bool ended = false;
};

using RequestHandler = std::function<Status(ProofServer::Impl&, RequestContext&)>;
using RemoteHandler = std::function<void(ProofServer::Impl&, RemoteContext&)>;

struct ProofServer::Impl {
    explicit Impl(ServerConfig c);

    ServerConfig config;
    ServerPaths paths;
    SimProofer proofer;
    mutable std::mutex mutex;
    TicketStore store;
    bool dirty = false;

    int listenFd = -1;
    uint16_t boundPort = 0;
    std::atomic<bool> running{false};
    std::thread acceptThread;
    std::thread runnerThread;
    std::condition_variable runnerCv;
    std::map<int32_t, std::shared_ptr<ClientSession>> sessions;
    std::vector<std::shared_ptr<ClientSession>> finished;
    int32_t nextSession = 1;
    int32_t nextRegistration = 1;
    int32_t lastLoginType = 0;

    std::vector<std::string> journal;
    int refuseNewTicket = 0;
    std::map<int32_t, int32_t> forcedIds;
    // Creates a ticket, honouring a forced id.
    int32_t createTicket(int32_t type);
    int refuseLogins = 0;
    int refuseRegistrations = 0;
    bool refuseAllTicketsOnly = false;
    std::set<std::string> silenced;
    std::map<std::string, int> refusedRemote;

    std::map<std::string, RequestHandler> requests;
    std::map<std::string, RemoteHandler> remotes;
    std::map<int32_t, Job> jobs;

    // ---- core (ProofServerCore.cpp)
    void acceptLoop();
    void serve(std::shared_ptr<ClientSession> s);
    void runnerLoop();
    void saveStore();
    void sendTo(ClientSession& s, const std::vector<uint8_t>& frame);
    void note(const std::string& op, int32_t type, int32_t id, const std::string& what);

    // Writes one element as the server and notifies matching registrations.
    bool setKey(int32_t type, int32_t id, const std::string& key, int32_t pos, const WireValue& v);
    void notifyKey(int32_t type, int32_t id, const std::string& key, int32_t pos, const WireValue& v);
    void notifyOperation(int32_t type, int32_t id, int32_t operation);
    void seedDefaults();

    // ---- tables (ProofServerRequests.cpp, RemoteOperations.cpp)
    void installRequests();
    void installRemotes();

    // ---- jobs (JobRunner.cpp)
    void onKeyWritten(int32_t type, int32_t id, const std::string& key, const WireValue& v);
    bool advanceJob(Job& job);
    void endJob(Job& job, int32_t status);
    bool abortJob(int32_t id);
    bool deleteJob(int32_t id);
    void measureJob(Job& job);
    void writePreviews(int32_t id);
    void writeOutput(int32_t id);
    std::optional<int32_t> intKey(int32_t type, int32_t id, const std::string& key, int32_t pos = 0) const;
    std::optional<std::string> textKey(int32_t type, int32_t id, const std::string& key, int32_t pos = 0) const;
    std::optional<double> doubleKey(int32_t type, int32_t id, const std::string& key, int32_t pos = 0) const;
};

bool keyMatches(const std::vector<std::string>& keys, const std::string& key);

} // namespace proofsim
