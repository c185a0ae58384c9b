// One logged-in session of the client library: its socket to the server, the
// reader thread that matches replies to requests and queues notifications,
// the notification thread that calls the caller's handlers, the handler
// registrations and the open tickets the session owns.
#pragma once

#include "Imported/ComPanel/ComPanel.h"
#include "Imported/ComPanel/ComPanelProtocol.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace companel {

class Session;

// An open ticket: the table handed out plus the snapshot behind it. Element
// storage is a deque so value pointers stay valid while the ticket lives.
struct OpenTicket
{
    ComPanelTicket table{};
    int32_t localSession = 0;
    int32_t type = 0;
    int32_t id = 0;
    struct Element
    {
        std::string key;
        int32_t pos = 0;
        WireValue value;
        ComPanelBlob blob{};
    };
    std::deque<Element> elements;

    Element* find(const std::string& key, int32_t pos);
    Element& upsert(const std::string& key, int32_t pos, const WireValue& v);
};

struct Registration
{
    ComPanelNotificationHandlers handlers{};
    int32_t allTickets = 0;
    bool hasKeys = false;
    std::vector<std::string> keys;
};

struct Reply
{
    Status status = Status::Error;
    std::vector<uint8_t> frame; // whole reply frame
    size_t bodyOffset = 0;      // first byte after the status
    std::string error;
    WireReader body() const { return WireReader(frame.data() + bodyOffset, frame.size() - bodyOffset); }
    bool ok() const { return status == Status::Ok; }
};

class Session : public std::enable_shared_from_this<Session>
{
public:
    Session(int32_t localId, int fd);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void start();
    // Sends one request and waits for its reply; throws WireError when the
    // connection is gone or the reply does not come in time (the reply
    // time-out, or the deadline when one is given).
    Reply call(const std::string& name, const WireWriter& args);
    Reply call(const std::string& name, const WireWriter& args, std::chrono::steady_clock::time_point deadline);
    void close();

    int32_t localId() const { return localId_; }
    int32_t serverSession = 0;
    ComPanelTicketAccess* access() { return access_; }

    // Registrations: identical handlers, flag and keys reuse one id.
    std::optional<int32_t> findRegistration(const Registration& r);
    void addRegistration(int32_t id, Registration r);

    OpenTicket* adoptTicket(std::unique_ptr<OpenTicket> t);

private:
    Reply callUntil(const std::string& name, const WireWriter& args,
                    std::optional<std::chrono::steady_clock::time_point> deadline);
    void readerLoop();
    void notifierLoop();
    void deliver(const std::vector<uint8_t>& frame);

    const int32_t localId_;
    int fd_;
    // Lives for the process: a caller may keep the table past the session.
    ComPanelTicketAccess* access_;

    std::mutex writeMutex_;
    std::mutex replyMutex_;
    std::condition_variable replyCv_;
    std::map<uint32_t, std::vector<uint8_t>> replies_;
    std::set<uint32_t> waiting_; // replies for other ids are dropped
    uint32_t nextRequest_ = 1;
    bool readerDone_ = false;

    std::mutex notifyMutex_;
    std::condition_variable notifyCv_;
    std::deque<std::vector<uint8_t>> notifications_;
    bool stopping_ = false;

    std::mutex regMutex_;
    std::map<int32_t, Registration> registrations_;

    std::mutex ticketMutex_;
    std::vector<std::unique_ptr<OpenTicket>> tickets_;

    std::mutex closeMutex_;
    bool closed_ = false;
    std::thread reader_;
    std::thread notifier_;
};

// Process-wide table of sessions by local id. The caller sees only local ids,
// so two servers handing out the same session number never collide.
std::shared_ptr<Session> findSession(int32_t localId);
int32_t addSession(std::shared_ptr<Session> s);
std::shared_ptr<Session> removeSession(int32_t localId);
int32_t nextLocalSessionId();

// Connects to "host[:port]" on loopback; -1 and a reason when it cannot.
int connectToServer(const std::string& serverName, int32_t defaultPort, std::string& reason);

// Fills a session's ticket-access table (entries live with the C exports).
void fillTicketAccess(ComPanelTicketAccess& table, int32_t localId);

// Reply time-out in milliseconds (COMPANEL_TIMEOUT_MS, default 30 s).
int replyTimeoutMs();

} // namespace companel
