// Session transport: request/reply matching, the notification queue and the
// thread that runs the caller's handlers, and the process-wide session table.
#include "Imported/ComPanel/ComPanelSession.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace companel {

// ------------------------------------------------------------ open tickets

OpenTicket::Element* OpenTicket::find(const std::string& key, int32_t pos)
{
    // A negative position, which upsert() takes as a whole-value write, reads element 0 here. The
    // scan is linear and returns a pointer into elements, or null when no element has both the key
    // and the position.
    if (pos < 0)
        pos = 0;
    for (auto& e : elements)
        if (e.pos == pos && e.key == key)
            return &e;
    return nullptr;
}

// Writes one element and returns it, adding it when it is new. With K at positions 0, 1 and 2,
// upsert(K, -1, v) drops 1 and 2 and stores v at 0, while upsert(K, 1, v) replaces position 1
// alone.
OpenTicket::Element& OpenTicket::upsert(const std::string& key, int32_t pos, const WireValue& v)
{
    if (pos < 0) {
        // A whole-value write leaves one element.
        for (auto it = elements.begin(); it != elements.end();) {
            if (it->key == key && it->pos > 0)
                it = elements.erase(it);
            else
                ++it;
        }
        pos = 0;
    }
    Element* e = find(key, pos);
    if (!e) {
        // Appending to a deque leaves the elements already in it where they are, so pointers to
        // them survive; a vector could move them when it grows.
        elements.push_back(Element{key, pos, v, {}});
        e = &elements.back();
    } else {
        e->value = v;
    }
    // The blob points into this element's own string, so it is set again after each write, once
    // the value lies in its final place: the assignment may have moved the bytes, and a short
    // string keeps them inside the object. Kinds 2 and 3 leave s unused.
    e->blob.size = static_cast<int32_t>(e->value.s.size());
    e->blob.data = reinterpret_cast<const unsigned char*>(e->value.s.data());
    return *e;
}

// ------------------------------------------------------------ session

namespace {
// Hands out one table per session and never takes it back. The deque keeps earlier tables at their
// addresses as it grows, and the mutex allows sessions to be constructed on several threads at
// once.
ComPanelTicketAccess* newAccessTable()
{
    static std::mutex* m = new std::mutex;
    static std::deque<ComPanelTicketAccess>* pool = new std::deque<ComPanelTicketAccess>;
    std::lock_guard<std::mutex> lk(*m);
    pool->emplace_back();
    return &pool->back();
}
} // namespace

Session::Session(int32_t localId, int fd) : localId_(localId), fd_(fd), access_(newAccessTable())
{
    // The table is filled from the local id and gets no pointer to this session, which it
    // outlives.
    fillTicketAccess(*access_, localId);
}

Session::~Session()
{
    close();
    // An earlier close() makes the call above return at once, so a thread that is still joinable
    // is dealt with here; destroying a joinable std::thread would end the process.
    if (reader_.joinable())
        reader_.join();
    if (notifier_.joinable()) {
        if (notifier_.get_id() == std::this_thread::get_id())
            notifier_.detach();
        else
            notifier_.join();
    }
    // The descriptor is released here and not in close(), which merely shuts it down. Until the
    // reader is joined it may still use the number, which the system could by then have given to
    // another file.
    if (fd_ >= 0)
        ::close(fd_);
}

void Session::start()
{
    // Needs a shared_ptr that already owns the session, so this cannot run from the constructor.
    // The reader gets a plain this, since close() and the destructor join it. Because the notifier
    // holds a reference, a started session is not destroyed until close() has let notifierLoop()
    // return.
    auto self = shared_from_this();
    reader_ = std::thread([this] { readerLoop(); });
    // The notification thread keeps the session alive while a handler runs,
    // since a handler may end the session from that very thread.
    notifier_ = std::thread([self] { self->notifierLoop(); });
}

// Ends the session in a fixed order: shut the socket down so a blocked reader returns, wake the
// notifier, join both threads, then free the tickets. When a handler calls this, the notifier
// cannot join itself and is detached instead; its own reference keeps the session alive until the
// loop ends.
void Session::close()
{
    {
        // The lock covers just the flag. Held during the joins it would deadlock when a handler
        // calls close() while another thread is in here waiting for that handler to finish.
        std::lock_guard<std::mutex> lk(closeMutex_);
        if (closed_)
            return;
        closed_ = true;
    }
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
    {
        // Set under the notifier's mutex, so the change cannot fall between its test of the
        // condition and its going to sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lk(notifyMutex_);
        stopping_ = true;
    }
    notifyCv_.notify_all();
    if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id())
        reader_.join();
    if (notifier_.joinable()) {
        if (notifier_.get_id() == std::this_thread::get_id())
            notifier_.detach();
        else
            notifier_.join();
    }
    // Pointers returned by adoptTicket() dangle from here on, also in a handler that called
    // close() itself.
    std::lock_guard<std::mutex> lk(ticketMutex_);
    tickets_.clear();
}

Reply Session::call(const std::string& name, const WireWriter& args) { return callUntil(name, args, std::nullopt); }

Reply Session::call(const std::string& name, const WireWriter& args, std::chrono::steady_clock::time_point deadline)
{
    return callUntil(name, args, deadline);
}

// Sends one request and waits for the reply with the same id. Several threads may be in here at
// once: writeMutex_ keeps their frames whole on the socket, and each waiter looks for its own id
// in replies_. The reply arrives through the reader thread, so a notification handler can call
// this too.
Reply Session::callUntil(const std::string& name, const WireWriter& args,
                         std::optional<std::chrono::steady_clock::time_point> given)
{
    uint32_t requestId;
    {
        std::lock_guard<std::mutex> lk(replyMutex_);
        if (readerDone_)
            throw WireError("connection to the server is closed");
        requestId = nextRequest_++;
        // Request numbers wrap from the largest uint32_t back to 1; 0 is left out.
        if (nextRequest_ == 0)
            nextRequest_ = 1;
        // Registered before the request is sent, because readerLoop() drops a reply whose id is
        // not waited for, and a fast server could answer before a later registration.
        waiting_.insert(requestId);
    }
    // Whatever way the call ends, a late reply to it is not kept.
    struct Forget
    {
        Session* s;
        uint32_t id;
        ~Forget()
        {
            std::lock_guard<std::mutex> lk(s->replyMutex_);
            s->waiting_.erase(id);
            s->replies_.erase(id);
        }
    } forget{this, requestId};
    WireWriter w;
    w.u8(static_cast<uint8_t>(FrameType::Request)).u32(requestId).str(name);
    std::vector<uint8_t> payload = w.take();
    // The arguments follow the operation name directly, with no length of their own; the frame
    // length marks their end.
    payload.insert(payload.end(), args.data().begin(), args.data().end());
    {
        std::lock_guard<std::mutex> lk(writeMutex_);
        sendFrame(fd_, payload);
    }
    // Without a deadline of the caller's, the reply time-out runs from the
    // moment the request went out.
    const auto deadline =
        given ? *given : std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs());
    // Declared after forget, so it is destroyed first: on a throw the mutex is released before
    // Forget's destructor locks it again. The other order would deadlock.
    std::unique_lock<std::mutex> lk(replyMutex_);
    // For the first kBurstWait the thread yields and looks again instead of sleeping, which spares
    // a quick reply the cost of a wake-up. The deadline is not tested in that window, so a call
    // whose deadline has passed can still pick up a reply.
    const auto awakeUntil = std::chrono::steady_clock::now() + kBurstWait;
    for (;;) {
        auto it = replies_.find(requestId);
        if (it != replies_.end()) {
            Reply r;
            // The frame is moved out under the lock and decoded after it is released, so decoding
            // holds up neither the reader nor other callers. A truncated reply throws WireError
            // from the reader.
            r.frame = std::move(it->second);
            replies_.erase(it);
            lk.unlock();
            WireReader rd(r.frame);
            rd.u8();
            rd.u32();
            r.status = static_cast<Status>(rd.i32());
            if (r.status == Status::Error)
                r.error = rd.str();
            // Type (1 byte), id (4) and status (4) put the body of an Ok reply at offset 9. After
            // an error text of 4 characters, with its 4-byte length, it is 17.
            r.bodyOffset = r.frame.size() - rd.left();
            return r;
        }
        // Tested after the look into replies_, so a reply that came in just before the connection
        // broke is still returned.
        if (readerDone_)
            throw WireError("connection to the server was lost");
        if (std::chrono::steady_clock::now() < awakeUntil) {
            lk.unlock();
            std::this_thread::yield();
            lk.lock();
            continue;
        }
        // A time-out counts only if the reply is still absent: it may have arrived while the lock
        // was being taken back, and then the next round returns it.
        if (replyCv_.wait_until(lk, deadline) == std::cv_status::timeout && !replies_.count(requestId))
            throw WireError("no reply from the server in time");
    }
}

void Session::readerLoop()
{
    // Runs until the server closes, a receive fails or a frame makes no sense. The loop calls no
    // handler, so a slow one does not hold up replies.
    try {
        std::vector<uint8_t> frame;
        for (;;) {
            // The next reply follows soon after the last in a burst of calls.
            awaitReadableBriefly(fd_);
            if (!recvFrame(fd_, frame))
                break;
            WireReader rd(frame);
            auto type = static_cast<FrameType>(rd.u8());
            uint32_t id = rd.u32();
            if (type == FrameType::Reply) {
                std::lock_guard<std::mutex> lk(replyMutex_);
                if (waiting_.count(id)) {
                    replies_[id] = std::move(frame);
                    // All waiters share one condition variable, so all are woken; notify_one could
                    // wake a caller waiting for another id and leave the right one asleep.
                    replyCv_.notify_all();
                }
            } else if (type == FrameType::Notify) {
                std::lock_guard<std::mutex> lk(notifyMutex_);
                notifications_.push_back(std::move(frame));
                notifyCv_.notify_all();
            } else {
                throw WireError("unexpected frame type from server");
            }
            frame.clear();
        }
    } catch (const std::exception&) {
        // The connection is unusable; callers learn it from call().
    }
    // Each way out of the loop passes here, so waiting calls fail now instead of running into
    // their time-out. The notifier is not stopped by this; it waits on until close() sets
    // stopping_.
    std::lock_guard<std::mutex> lk(replyMutex_);
    readerDone_ = true;
    replyCv_.notify_all();
}

void Session::notifierLoop()
{
    for (;;) {
        std::vector<uint8_t> frame;
        {
            std::unique_lock<std::mutex> lk(notifyMutex_);
            notifyCv_.wait(lk, [this] { return stopping_ || !notifications_.empty(); });
            // The wait ends with an empty queue only when stopping_ is set. Notifications queued
            // before close() are therefore still delivered, and a close() from another thread
            // waits for their handlers.
            if (notifications_.empty())
                return;
            // Queued notifications are still delivered after the server went
            // away, so a final "server down" reaches the caller.
            frame = std::move(notifications_.front());
            notifications_.pop_front();
        }
        // The queue's lock is released by now, so the reader can add notifications while a handler
        // runs. A std::exception thrown by a handler is swallowed here as well.
        try {
            deliver(frame);
        } catch (const std::exception&) {
            // A malformed notification is dropped; the session goes on.
        }
    }
}

void Session::deliver(const std::vector<uint8_t>& frame)
{
    // Decodes one notification: frame type and a number that is not used, then registration id,
    // kind, type and id, then fields that depend on the kind. One for an unknown registration is
    // dropped.
    WireReader rd(frame);
    rd.u8();
    rd.u32();
    int32_t notificationId = rd.i32();
    auto kind = static_cast<NotifyKind>(rd.u8());
    int32_t type = rd.i32();
    int32_t id = rd.i32();
    Registration reg;
    {
        std::lock_guard<std::mutex> lk(regMutex_);
        auto it = registrations_.find(notificationId);
        if (it == registrations_.end())
            return;
        // Copied so that the handler runs without regMutex_ and may itself add or look up
        // registrations.
        reg = it->second;
    }
    void* ctx = reg.handlers.context;
    if (kind == NotifyKind::KeyChanged) {
        std::string key = rd.str();
        int32_t pos = rd.i32();
        WireValue v = readValue(rd);
        if (!reg.handlers.keyChanged)
            return;
        // The value passed on points into the local v, so it is valid during the handler call and
        // no longer. Kind 2 gives an int32_t, 3 a double, 4 a terminated string and the others a
        // ComPanelBlob.
        ComPanelBlob blob{static_cast<int32_t>(v.s.size()), reinterpret_cast<const unsigned char*>(v.s.data())};
        const void* value = v.kind == 2   ? static_cast<const void*>(&v.i)
                            : v.kind == 3 ? static_cast<const void*>(&v.d)
                            : v.kind == 4 ? static_cast<const void*>(v.s.c_str())
                                          : static_cast<const void*>(&blob);
        reg.handlers.keyChanged(ctx, type, id, key.c_str(), v.kind, value, pos);
    } else if (kind == NotifyKind::Operation) {
        int32_t operation = rd.i32();
        if (reg.handlers.operation)
            reg.handlers.operation(ctx, type, id, operation);
    }
}

std::optional<int32_t> Session::findRegistration(const Registration& r)
{
    std::lock_guard<std::mutex> lk(regMutex_);
    // Handlers are compared byte by byte, context included, so the same function with another
    // context is a different registration. Keys compare in order: {A, B} does not match {B, A}.
    for (const auto& [id, have] : registrations_) {
        if (have.allTickets == r.allTickets && have.hasKeys == r.hasKeys && have.keys == r.keys
            && std::memcmp(&have.handlers, &r.handlers, sizeof r.handlers) == 0)
            return id;
    }
    return std::nullopt;
}

void Session::addRegistration(int32_t id, Registration r)
{
    std::lock_guard<std::mutex> lk(regMutex_);
    registrations_[id] = std::move(r);
}

OpenTicket* Session::adoptTicket(std::unique_ptr<OpenTicket> t)
{
    std::lock_guard<std::mutex> lk(ticketMutex_);
    // The session owns the ticket from here. The vector may move its unique_ptrs as it grows but
    // not the tickets, so the returned pointer holds until close() clears the list.
    tickets_.push_back(std::move(t));
    return tickets_.back().get();
}

// ------------------------------------------------------------ session table

namespace {
struct SessionTable
{
    std::mutex mutex;
    std::map<int32_t, std::shared_ptr<Session>> sessions;
    int32_t next = 1;
};

// Never destroyed: sessions may still be closing on their own threads while
// the process unwinds its statics.
SessionTable& table()
{
    static SessionTable* t = new SessionTable;
    return *t;
}
} // namespace

std::shared_ptr<Session> findSession(int32_t localId)
{
    auto& t = table();
    std::lock_guard<std::mutex> lk(t.mutex);
    auto it = t.sessions.find(localId);
    // The caller gets its own reference, so the session stays alive after the lock is released
    // even if another thread removes it from the table.
    return it == t.sessions.end() ? nullptr : it->second;
}

int32_t addSession(std::shared_ptr<Session> s)
{
    auto& t = table();
    std::lock_guard<std::mutex> lk(t.mutex);
    // Read before s is moved from.
    int32_t id = s->localId();
    t.sessions[id] = std::move(s);
    return id;
}

std::shared_ptr<Session> removeSession(int32_t localId)
{
    auto& t = table();
    std::lock_guard<std::mutex> lk(t.mutex);
    auto it = t.sessions.find(localId);
    if (it == t.sessions.end())
        return nullptr;
    // The reference is handed out instead of dropped here: a last one would run the destructor,
    // which joins threads, with the table locked, and a handler calling findSession() would then
    // block for good. The session is not closed by its removal.
    auto s = std::move(it->second);
    t.sessions.erase(it);
    return s;
}

int32_t nextLocalSessionId()
{
    // The Session constructor takes the id, so it is drawn before addSession() can file the
    // session.
    auto& t = table();
    std::lock_guard<std::mutex> lk(t.mutex);
    int32_t id = t.next++;
    if (t.next <= 0)
        t.next = 1;
    return id;
}

// ------------------------------------------------------------ endpoints

namespace {
std::string lower(std::string s)
{
    // std::tolower is undefined for negative values other than EOF, hence the cast for characters
    // above 127.
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isLoopback(const std::string& address, in_addr& out)
{
    if (inet_pton(AF_INET, address.c_str(), &out) != 1)
        return false;
    return (ntohl(out.s_addr) >> 24) == 127;
}

bool parsePort(const std::string& text, int32_t& port)
{
    // Five digits give at most 99999, so the sum below cannot overflow. "70000" gets that far and
    // fails the range test. On failure port keeps its value, which callers use as the default.
    if (text.empty() || text.size() > 5)
        return false;
    int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v <= 0 || v > 65535)
        return false;
    port = v;
    return true;
}

std::string computerName()
{
    if (const char* env = std::getenv("COMPUTERNAME"); env && *env)
        return env;
    // Zeroed and filled with one byte to spare, so the name is terminated even if it was cut.
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) == 0)
        return buf;
    return {};
}

// A hosts file maps a few names: a larger file, a longer line or anything
// but a regular file (a device, a pipe) is a mistake, refused before it can
// stall the connect or fill memory.
constexpr size_t kMaxHostsFileBytes = 1 << 20;
constexpr size_t kMaxHostsLineBytes = 1024;

// NotListed lets connectToServer() take the name itself as the address; Refused ends the connect
// with a reason.
enum class HostsLookUp {
    NotListed,
    Found,
    Refused
};

// Hosts file named by COMPANEL_HOSTS: lines "name address [port]". A file
// that does not exist maps nothing.
HostsLookUp lookUpHostsFile(const std::string& name, std::string& address, int32_t& port, std::string& reason)
{
    const char* path = std::getenv("COMPANEL_HOSTS");
    if (!path || !*path)
        return HostsLookUp::NotListed;
    std::error_code ec;
    // Other failures, such as a folder that may not be searched, go on to readRegularFile(), whose
    // reason reaches the user.
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
        return HostsLookUp::NotListed;
    std::string error;
    const std::optional<std::string> text = readRegularFile(path, kMaxHostsFileBytes, error);
    if (!text) {
        reason = "hosts file: " + error;
        return HostsLookUp::Refused;
    }
    std::istringstream in(*text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.size() > kMaxHostsLineBytes) {
            reason = "hosts file: line " + std::to_string(number) + " of '" + path + "' is longer than "
                     + std::to_string(kMaxHostsLineBytes) + " bytes";
            return HostsLookUp::Refused;
        }
        std::istringstream ls(line);
        std::string n, a, p;
        // Skips blank lines, names without an address and comment lines. The first line with a
        // matching name decides.
        if (!(ls >> n >> a) || n.empty() || n[0] == '#')
            continue;
        if (lower(n) != lower(name))
            continue;
        address = a;
        // A third word must be a port, so a remark after the address is refused too. Without one,
        // port stays as the caller set it.
        if (ls >> p && !parsePort(p, port)) {
            reason = "hosts file: bad port on line " + std::to_string(number) + " of '" + path + "'";
            return HostsLookUp::Refused;
        }
        return HostsLookUp::Found;
    }
    return HostsLookUp::NotListed;
}
} // namespace

int connectToServer(const std::string& serverName, int32_t defaultPort, std::string& reason)
{
    std::string host = serverName;
    int32_t port = defaultPort > 0 ? defaultPort : COMPANEL_DEFAULT_PORT;
    if (const char* env = std::getenv("COMPANEL_PORT"); env && *env)
        parsePort(env, port);
    if (auto colon = host.rfind(':'); colon != std::string::npos) {
        if (!parsePort(host.substr(colon + 1), port)) {
            reason = "bad port in server name";
            return -1;
        }
        host.erase(colon);
    }
    std::string address;
    const std::string lc = lower(host);
    // The local names come before the hosts file, which cannot redirect them. ":5000" leaves an
    // empty host and so means port 5000 on this computer.
    if (lc.empty() || lc == "localhost" || lc == lower(computerName()))
        address = "127.0.0.1";
    else if (const HostsLookUp hosts = lookUpHostsFile(host, address, port, reason); hosts == HostsLookUp::Refused) {
        // The login block has no room for a reason: the user learns here
        // which file to mend.
        std::fprintf(stderr, "ComPanel: %s\n", reason.c_str());
        return -1;
    } else if (hosts == HostsLookUp::NotListed)
        address = host;
    in_addr addr{};
    // The stand-in server listens on loopback only, and the login carries the
    // password digest: never send it anywhere else.
    if (!isLoopback(address, addr)) {
        reason = "server '" + host + "' is not a loopback address";
        return -1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr = addr;
    // Non-blocking for the connect alone, so that poll() can limit the wait to five seconds.
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = ::poll(&p, 1, 5000) == 1 ? 0 : -1;
        int err = 0;
        socklen_t len = sizeof err;
        // A socket turns writable when the connect fails as well, so SO_ERROR has to tell success
        // from failure.
        if (rc == 0 && (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)) {
            errno = err;
            rc = -1;
        }
        if (rc != 0 && errno == 0)
            errno = ETIMEDOUT;
    }
    if (rc != 0) {
        // The text is made before ::close, which may change errno.
        reason = std::string("cannot connect: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // The socket must block again: writeAll() treats EAGAIN as a failed send, so a full send
    // buffer would otherwise break the connection.
    fcntl(fd, F_SETFL, flags);
    int one = 1;
    // Small request frames go out at once instead of waiting for earlier data to be acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

int replyTimeoutMs()
{
    // Read anew on each call. Values from 1 to 3599999 count; "abc" parses as 0 and 3600000 is out
    // of range, so both give 30000.
    if (const char* env = std::getenv("COMPANEL_TIMEOUT_MS"); env && *env) {
        long v = std::strtol(env, nullptr, 10);
        if (v > 0 && v < 3600000)
            return static_cast<int>(v);
    }
    return 30000;
}

} // namespace companel
