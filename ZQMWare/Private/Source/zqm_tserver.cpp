#include "ZQMWare/zqm_tserver.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tcxxstream.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tlist.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <netdb.h>
#include <netinet/in.h>
#include <iterator>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <typeinfo>
#include <vector>

namespace {
const char* const kFile = "ZQMWare/Private/Source/zqm_tserver";
using Clock = std::chrono::steady_clock;

// The steady clock as of its last update: read in a few nanoseconds where
// Clock::now takes tens. It lags the true time, by more than its tick at
// times (7.3 ms with a 4 ms tick was seen), so it only says when a look at
// the idle connections cannot be due yet; connections are stamped from the
// full clock.
[[gnu::hot]] Clock::time_point LastTick()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec)
                                                                         + std::chrono::nanoseconds(t.tv_nsec)));
}

// The last update and one tick more: about now. A look it puts off comes
// late by what the clock lags beyond its tick, never early.
[[gnu::hot]] Clock::time_point AboutNow()
{
    static const Clock::duration tick = [] {
        timespec r{};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &r) != 0)
            return Clock::duration(std::chrono::milliseconds(10));
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(r.tv_sec)
                                                           + std::chrono::nanoseconds(r.tv_nsec));
    }();
    return LastTick() + tick;
}

// Bytes one receive may take beyond what the frame being read needs: enough
// for a small request and the start of the next one, so that a call costs a
// single receive.
constexpr size_t kReadAhead = 16 * 1024;

// A client answered on the only connection usually sends its next request at
// once. The loop then waits for it in the receive itself, which spares the
// readiness wait over every socket, but only briefly and only so many times
// in a row, so that a new client, the locator and a stop are seen soon.
constexpr int32_t kExpectedRequestWait = 1; // milliseconds
constexpr uint32_t kExpectedRequestsBetweenFullWaits = 64;

uint32_t FrameLength(const uint8_t* header)
{
    return (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) | header[3];
}

// Whether input holds the length of its frame and the whole body, or a
// length too large to be read (the caller refuses it).
[[gnu::hot]] bool HoldsFrame(const std::vector<uint8_t>& input)
{
    if (input.size() < 4)
        return false;
    const uint32_t length = FrameLength(input.data());
    return length > ZQM_TServer::kMaxRequestFrame || input.size() - 4 >= length;
}

// Appends to input what has arrived on the socket, without waiting, until it
// holds `wanted` bytes or nothing more is there. Each receive takes up to
// kReadAhead bytes more than needed. A peer that has closed raises.
void TakeArrived(ZQ_TSocket& socket, std::vector<uint8_t>& input, size_t wanted)
{
    const int descriptor = socket.GetDescriptor();
    while (input.size() < wanted) {
        const size_t held = input.size();
        ssize_t r;
        if (wanted - held <= kReadAhead) {
            // A small rest goes through the stack: growing the vector by the
            // read-ahead would clear it first, on every request.
            uint8_t buffer[kReadAhead];
            do
                r = recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
            while (r < 0 && errno == EINTR);
            if (r > 0)
                input.insert(input.end(), buffer, buffer + r);
        } else {
            input.resize(held + kReadAhead + (wanted - held));
            do
                r = recv(descriptor, input.data() + held, input.size() - held, MSG_DONTWAIT);
            while (r < 0 && errno == EINTR);
            input.resize(held + size_t(std::max<ssize_t>(r, 0)));
        }
        if (r > 0)
            continue;
        if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
        return;
    }
}

// Sends what the peer takes of n bytes without waiting; raises when the
// connection failed.
size_t SendSome(int descriptor, const uint8_t* data, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t r;
        do
            r = send(descriptor, data + done, n - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        while (r < 0 && errno == EINTR);
        if (r > 0) {
            done += size_t(r);
            continue;
        }
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
    }
    return done;
}

ZQ_TObject* CreateServer() { return new ZQM_TServer(); }

// The keys every request is looked up by, made and hashed once.
const ZQ_TDict::Key& MethodKey()
{
    static const ZQ_TDict::Key key("M");
    return key;
}
const ZQ_TDict::Key& AsyncKey()
{
    static const ZQ_TDict::Key key("ZQM_ASYNC");
    return key;
}
const ZQ_TDict::Key& ClientUrlKey()
{
    static const ZQ_TDict::Key key("ZQM_CLIENT_URL");
    return key;
}

class Lock
{
public:
    explicit Lock(ZQ_TMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~Lock() { m_mutex.Unlock(); }

private:
    ZQ_TMutex& m_mutex;
};

// The string a value holds, or null when it holds anything else.
// The request being dispatched on this thread and its method name, read once
// by the dispatch and handed to Process when it is called with that request.
struct DispatchedMethod
{
    const ZQ_TDict* request = nullptr;
    const ZQ_TString* method = nullptr;
};
thread_local DispatchedMethod tDispatched;

// The method this thread looked up last, by server and name: a client
// calls the same method over and over, and its entry stays where it is
// (methods are only ever added or given a new handler in place).
struct LastMethod
{
    uint64_t server = 0;
    uint32_t length = 0;
    char16_t units[16];
    ZQM_TServer::MethodEntry* entry = nullptr;
};
thread_local LastMethod tLastMethod;
std::atomic<uint64_t> g_servers{0};

struct DispatchingScope
{
    DispatchingScope(const ZQ_TDict& request, const ZQ_TString* method) : saved(tDispatched)
    {
        tDispatched = {&request, method};
    }
    ~DispatchingScope() { tDispatched = saved; }
    DispatchingScope(const DispatchingScope&) = delete;
    DispatchingScope& operator=(const DispatchingScope&) = delete;
    DispatchedMethod saved;
};

[[gnu::hot]] const ZQ_TString* StringIn(const ZQ_TAny* value)
{
    if (!value)
        return nullptr;
    // A method name is a string itself nearly always: known without the
    // cast by name.
    const ZQ_IPackable* object = value->GetCode() == ZQ_TAny::Object ? value->GetObject() : nullptr;
    if (object && typeid(*object) == typeid(ZQ_TString))
        return static_cast<const ZQ_TString*>(dynamic_cast<const void*>(object));
    try {
        return zq_cast<ZQ_TString>(value->GetObject());
    } catch (const ZQ_EException&) {
        return nullptr;
    }
}

ZQ_TString Dotted(uint32_t address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF);
    return ZQ_TString(text);
}

ZQ_TString ReverseLookUp(uint32_t address)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(address);
    char name[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&peer), sizeof peer, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
        return ZQ_TString();
    name[199] = 0;
    return ZQ_TString(name);
}
} // namespace

ZQ_TURL ZQM_TConnectionInfo::GetURL(bool resolve) const
{
    if (!socket)
        return ZQ_TURL();
    uint32_t address = socket->GetRemoteAddress();
    ZQ_TURL url(ZQ_TString("tcp"), resolve ? ReverseLookUp(address) : Dotted(address), ZQ_TString(), ZQ_TString(),
                socket->GetRemotePort());
    try {
        url.SetPath(clientIdentification);
    } catch (const ZQ_EException&) {
        // An identification that is no path ("..") leaves the path empty.
    }
    return url;
}

ZQ_TString ZQM_TConnectionInfo::GetURLText(bool resolve) const
{
    if (!socket)
        return ZQ_TString();
    uint32_t address = socket->GetRemoteAddress();
    ZQ_TString host = resolve ? ReverseLookUp(address) : Dotted(address);
    std::string text = std::string("tcp://") + host.ToUTF8() + ":" + std::to_string(socket->GetRemotePort()) + "/"
                       + clientIdentification.ToUTF8();
    return ZQ_TString(text.c_str());
}

ZQ_TClassInfo* ZQM_TServer::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQM_TServer", sizeof(ZQM_TServer), ZQ_TObject::ClassInfo(), &CreateServer,
                                  nullptr, {});
}

void* ZQM_TServer::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQM_TServer") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQM_TServer::ZQM_TServer() : m_id(++g_servers), m_frameStream(&m_frameBuffer), m_requestStream(&m_requestBuffer)
{
    Initialize();
}

ZQM_TServer::ZQM_TServer(uint16_t port, bool reuseAddress) : ZQM_TServer()
{
    Launch(ZQ_TString(), 0, port, reuseAddress);
}

ZQM_TServer::ZQM_TServer(const ZQ_TString& serviceName, uint16_t instance, uint16_t port, bool reuseAddress)
    : ZQM_TServer()
{
    Launch(serviceName, instance, port, reuseAddress);
}

void ZQM_TServer::Initialize()
{
    if (const char* text = std::getenv("ZQM_TSERVER_DEBUG")) {
        int level = std::atoi(text);
        if (level >= m_debugLevel)
            m_debugLevel = level;
    }
    const char* locator = std::getenv("ZQ_ZQMD");
    m_locatorHost = locator && *locator ? ZQ_TString(locator) : ZQ_TSocket::GetLocalHostName();
    m_wake = new ZQ_TSocketPair();
    m_socketSet += *m_wake->Get(0);
    RegisterMethod(
        "SetDebugLevel",
        [this](const ZQ_TDict& request, ZQ_TAny& reply) {
            const ZQ_TAny* level = request.Find("P1");
            if (!level || level->GetCode() != ZQ_TAny::Int32)
                zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Debug level is not an int32"));
            SetDebugLevel(level->ToInt32());
            reply = true;
        },
        false);
    RegisterMethod(
        "GetServerVersion", [this](const ZQ_TDict&, ZQ_TAny& reply) { reply = ZQ_TAny(m_serverVersion); }, false);
    RegisterMethod(
        "GetBuildNumber", [this](const ZQ_TDict&, ZQ_TAny& reply) { reply = ZQ_TAny(m_buildNumber); }, false);
}

ZQM_TServer::~ZQM_TServer()
{
    // Dispatch threads answer through this server: let them finish first.
    for (;;) {
        std::thread* thread = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_threadsMutex);
            if (m_threads.empty())
                break;
            thread = &m_threads.front().thread;
        }
        // The entry stays listed until joined: its thread marks it finished.
        if (thread->joinable())
            thread->join();
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        m_threads.pop_front();
    }
    Lock lock(m_mutex);
    LogIf(5, "Closing all connections");
    for (ZQM_TConnectionInfo* connection : m_live)
        delete connection;
    m_live.clear();
    m_connections.clear();
    delete m_wake;
}

void ZQM_TServer::StartThread(std::function<void()> body)
{
    JoinFinishedThreads();
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    m_threads.emplace_back();
    auto entry = std::prev(m_threads.end());
    try {
        entry->thread = std::thread([this, entry, body = std::move(body)] {
            body();
            std::lock_guard<std::mutex> done(m_threadsMutex);
            entry->finished = true;
            m_threadsFinished = true;
        });
    } catch (...) {
        m_threads.erase(entry);
        throw;
    }
}

[[gnu::hot]] void ZQM_TServer::JoinFinishedThreads()
{
    // Most turns have none to join: a thread that finishes after this look
    // is joined on a later turn.
    if (!m_threadsFinished)
        return;
    std::list<DispatchThread> finished;
    {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        m_threadsFinished = false;
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            auto next = std::next(it);
            if (it->finished)
                finished.splice(finished.end(), m_threads, it);
            it = next;
        }
    }
    // Outside the lock: a finished thread may still be taking it to return.
    for (DispatchThread& t : finished)
        t.thread.join();
}

uint32_t ZQM_TServer::CountDispatchThreads()
{
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    return uint32_t(m_threads.size());
}

uint16_t ZQM_TServer::GetPort() const
{
    try {
        return m_listenSocket.GetLocalPort();
    } catch (const ZQ_EException&) {
        return 0;
    }
}

ZQ_TString ZQM_TServer::GetServiceName() const { return m_serviceName.IsEmpty() ? ZQ_TString("ZQMD") : m_serviceName; }

void ZQM_TServer::Log(const char* text)
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    unsigned millis =
        unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%d %b %H:%M:%S", &local);
    std::string line = GetServiceName().ToUTF8();
    if (m_instance > 1)
        line += "#" + std::to_string(m_instance);
    char ms[8];
    std::snprintf(ms, sizeof ms, ".%03u", millis);
    line += std::string(" ") + stamp + ms + " - " + (text ? text : "");
    std::cout << line << std::endl;
}

void ZQM_TServer::LogIf(int32_t level, const char* text)
{
    if (m_debugLevel >= level)
        Log(text);
}

void ZQM_TServer::LogValue(int32_t level, const char* text, const ZQ_TAny& value)
{
    if (m_debugLevel < level)
        return;
    Log(text);
    try {
        ZQ_TCxxStream out(std::cout);
        ZQ_THumanReadableStream readable(&out);
        readable << static_cast<const ZQ_IHumanReadable&>(value) << zq_endl;
        out.Flush();
    } catch (...) {
        std::cout.clear();
        std::cout << "!#*@$" << std::endl;
    }
}

void ZQM_TServer::SetDebugLevel(int32_t level)
{
    if (level == m_debugLevel)
        return;
    m_debugLevel = level;
    Log(("Changed debug level to " + std::to_string(level)).c_str());
}

void ZQM_TServer::Launch(const ZQ_TString& serviceName, uint16_t instance, uint16_t port, bool reuseAddress)
{
    m_stopAccepting = false;
    m_serviceName = serviceName;
    m_instance = instance;
    if (port != 0) {
        m_listenSocket.Reset();
        m_listenSocket.Bind(port, reuseAddress, m_listenAddress);
    } else {
        bool bound = false;
        for (uint32_t p = kFirstPort; p <= kLastPort && !bound; ++p) {
            try {
                m_listenSocket.Reset();
                m_listenSocket.Bind(uint16_t(p), false, m_listenAddress);
                bound = true;
            } catch (const ZQ_EException&) {
            }
        }
        if (!bound) {
            Log("Failed to launch: could not bind to socket");
            zq_raise<ZQ_ECouldNotBindSocket>(kFile, __LINE__, ZQ_TString(), ZQ_TAny(serviceName));
        }
    }
    m_listenSocket.Listen(5);
    m_socketSet += m_listenSocket;
    if (m_serviceName.IsEmpty() || m_stopRequested)
        return;
    RegisterWithLocator();
}

void ZQM_TServer::RegisterWithLocator()
{
    LogIf(5, "Connecting to ZQMD");
    try {
        try {
            m_locatorClient.Connect(m_locatorHost, ZQM_TClient::GetLocatorPort());
        } catch (const ZQ_EException&) {
            m_locatorClient.Reconnect();
        }
    } catch (const ZQ_EException&) {
        Log("Failed to launch: could not connect ZQMD");
        throw;
    }
    m_socketSet += m_locatorClient.GetSocket();
    m_locatorConnected = true;
    LogIf(5, "Registering with ZQMD");
    uint32_t pid = uint32_t(::getpid());
    try {
        ZQ_TAny reply =
            m_locatorClient.Invoke("RegisterEx", ZQ_TAny(ZQ_TSocket::GetLocalHostName()), ZQ_TAny(m_serviceName),
                                   ZQ_TAny(GetPort()), ZQ_TAny(m_instance), ZQ_TAny(pid));
        m_instance = reply.ToUInt16();
    } catch (const ZQM_ENoSuchServerMethod&) {
        ZQ_TAny reply = m_locatorClient.Invoke("Register", ZQ_TAny(m_serviceName), ZQ_TAny(GetPort()),
                                               ZQ_TAny(m_instance), ZQ_TAny(pid));
        m_instance = reply.ToUInt16();
    } catch (const ZQ_EException&) {
        Log("Failed to launch: could not register with ZQMD");
        throw;
    }
}

void ZQM_TServer::ReconnectLocator()
{
    Log("Problem with the connection to ZQMD, disconnecting and reconnecting");
    m_socketSet -= m_locatorClient.GetSocket();
    m_locatorClient.Reconnect();
    m_socketSet += m_locatorClient.GetSocket();
    uint32_t pid = uint32_t(::getpid());
    try {
        ZQ_TAny reply =
            m_locatorClient.Invoke("RegisterEx", ZQ_TAny(ZQ_TSocket::GetLocalHostName()), ZQ_TAny(m_serviceName),
                                   ZQ_TAny(GetPort()), ZQ_TAny(m_instance), ZQ_TAny(pid));
        m_instance = reply.ToUInt16();
    } catch (const ZQM_ENoSuchServerMethod&) {
        ZQ_TAny reply = m_locatorClient.Invoke("Register", ZQ_TAny(m_serviceName), ZQ_TAny(GetPort()),
                                               ZQ_TAny(m_instance), ZQ_TAny(pid));
        m_instance = reply.ToUInt16();
    }
}

void ZQM_TServer::LocatorStep()
{
    if (m_serviceName.IsEmpty() || m_stopRequested || !m_locatorConnected)
        return;
    ZQ_TSocket& socket = m_locatorClient.GetSocket();
    if (m_socketSet.IsReadable(socket)) {
        ZQ_TString command;
        bool ok = false;
        {
            int32_t previous = socket.SetReadTimeOut(m_frameDeadline);
            try {
                ZQ_TDataStream stream(&socket);
                stream.Unpack(static_cast<ZQ_IPackable&>(command));
                ok = true;
                if (command == "SHUTDOWN")
                    Shutdown();
                else if (command == "DEBUGLEVEL") {
                    int32_t level = 0;
                    stream.Unpack(level);
                    SetDebugLevel(level);
                } else if (command == "THREADDUMP")
                    std::cerr << GetServiceName().ToUTF8() << ":ThreadDump not available." << std::endl;
                else {
                    LogValue(1, "Unrecognized command from ZQMD: ", ZQ_TAny(command));
                    ok = false;
                }
            } catch (const ZQ_EException&) {
                ok = false;
            }
            if (socket.GetDescriptor() >= 0)
                socket.SetReadTimeOut(previous == 0 ? -1 : previous);
        }
        if (!ok && !m_stopRequested)
            ReconnectLocator();
    } else if (m_socketSet.HasError(socket))
        ReconnectLocator();
}

void ZQM_TServer::Run()
{
    m_stopRequested = false;
    for (;;) {
        bool active = ProcessEvents(int32_t(m_idleTimeout));
        if (!active && IsIdle()) {
            m_stopRequested = false;
            return;
        }
        if (m_stopRequested) {
            m_stopRequested = false;
            return;
        }
    }
}

[[gnu::hot]] void ZQM_TServer::ApplyPendingStops()
{
    // Most turns have none: a stop asked for after this look wakes the wait.
    if (!m_disconnectPending && !m_stopPending)
        return;
    Lock lock(m_mutex);
    if (m_disconnectPending.exchange(false) && m_locatorConnected) {
        m_socketSet -= m_locatorClient.GetSocket();
        m_locatorClient.GetSocket().Close();
        m_locatorConnected = false;
    }
    if (m_stopPending.exchange(false) && m_listenSocket.GetDescriptor() >= 0) {
        m_socketSet -= m_listenSocket;
        m_listenSocket.Close();
    }
}

int32_t ZQM_TServer::WaitLimit(int32_t timeout)
{
    // Wake up in time to drop the next connection that falls idle, and the
    // next whose request is late.
    auto first = Clock::time_point::max();
    {
        Lock lock(m_mutex);
        for (const ZQM_TConnectionInfo* c : m_connections)
            if (!c->busy && !c->keptOpen && c->output.empty())
                first = std::min(first, c->lastActivity);
    }
    auto due = Clock::time_point::max();
    if (first != Clock::time_point::max())
        due = first + std::chrono::milliseconds(m_idleConnectionLimit);
    if (m_requestsLateAt != std::numeric_limits<Clock::rep>::max())
        due = std::min(due, Clock::time_point(Clock::duration(m_requestsLateAt)));
    if (due == Clock::time_point::max())
        return timeout;
    int64_t left =
        std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count() + 1);
    if (timeout >= 0 && timeout <= left)
        return timeout;
    return int32_t(std::min<int64_t>(left, INT32_MAX));
}

bool ZQM_TServer::HasBufferedInput()
{
    for (const ZQM_TConnectionInfo* c : m_connections)
        if (HoldsFrame(c->input))
            return true;
    return false;
}

void ZQM_TServer::StaleCheckNow() { m_staleCheckDue.store(0, std::memory_order_release); }

[[gnu::hot]] void ZQM_TServer::DropStaleConnections()
{
    // Nothing falls idle before the time the last look found; a connection
    // that broke, came or stopped being busy since then asks for a look at
    // once (StaleCheckNow). Every pass asks, so it asks the cheap clock.
    if (AboutNow().time_since_epoch().count() < m_staleCheckDue.load(std::memory_order_acquire))
        return;
    const auto now = Clock::now();
    std::list<ZQM_TConnectionInfo*> stale;
    {
        // Dispatch threads change busy, broken and lastActivity, and ask for
        // a look, under the mutex: the time stored below never hides theirs.
        Lock lock(m_mutex);
        const auto limit = std::chrono::milliseconds(m_idleConnectionLimit);
        auto due = Clock::time_point::max();
        for (ZQM_TConnectionInfo* c : m_connections) {
            // One with a reply waiting is not idle: the frame deadline
            // sees to a peer that does not read it.
            const bool mayFallIdle = !c->busy && !c->keptOpen && c->output.empty();
            if (c->broken || (mayFallIdle && now - c->lastActivity >= limit))
                stale.push_back(c);
            else if (mayFallIdle && c->lastActivity < Clock::time_point::max() - limit)
                due = std::min(due, c->lastActivity + limit);
        }
        m_staleCheckDue.store(stale.empty() ? due.time_since_epoch().count() : 0, std::memory_order_release);
    }
    for (ZQM_TConnectionInfo* c : stale) {
        if (!c->broken)
            TellToCallAgain(*c);
        Drop(c, true);
    }
}

[[gnu::hot]] bool ZQM_TServer::ProcessEvents(int32_t timeout)
{
    ApplyPendingStops();
    JoinFinishedThreads();
    size_t before = m_connections.size();
    DropStaleConnections();
    DropLateRequests();
    if (ServeExpectedRequest(timeout))
        return true;
    m_socketSet.ClearResults();
    // A request already received is served now, not after the next wait.
    const bool buffered = HasBufferedInput();
    int32_t wait = buffered ? 0 : WaitLimit(timeout);
    const int32_t waited = wait;
    // Replies that peers have not taken go out as they read, without
    // holding up anyone else.
    const bool wrote = m_writers.load() != 0 && ServeWriters(wait);
    if (!m_socketSet.Select(wait) && !buffered) {
        DropLateRequests();
        if (wrote)
            return true;
        if (waited == timeout)
            return before != m_connections.size();
        DropStaleConnections();
        return before != m_connections.size();
    }
    ZQ_TSocket& wake = *m_wake->Get(0);
    if (m_socketSet.IsReadable(wake)) {
        uint8_t drain[64];
        wake.SetMode(ZQ_TSocket::NonBlocking);
        try {
            wake.Receive(drain, sizeof drain);
        } catch (const ZQ_EException&) {
        }
        ApplyPendingStops();
        DropStaleConnections();
    }
    // At the limit a newcomer takes the place of a quiet connection, and one
    // with a request waiting is not quiet: this pass's requests are answered
    // first, or a burst on every connection would have it refused, and again
    // on each try while the bursts last.
    bool acceptAfterServing = false;
    if (m_listenSocket.GetDescriptor() >= 0 && !m_stopAccepting) {
        if (m_socketSet.IsReadable(m_listenSocket)) {
            acceptAfterServing = GetNumberConnections() + 1 > kMaxConnections;
            if (!acceptAfterServing)
                Accept();
        } else if (m_socketSet.HasError(m_listenSocket)) {
            LogIf(1, "Problem with the server socket, resetting");
            uint16_t port = GetPort();
            m_socketSet -= m_listenSocket;
            m_listenSocket.Reset();
            m_listenSocket.Bind(port, false, m_listenAddress);
            m_listenSocket.Listen(5);
            m_socketSet += m_listenSocket;
        }
    }
    LocatorStep();
    m_passConnections = GetNumberConnections();
    std::list<ZQM_TConnectionInfo*> walk = m_connections;
    for (ZQM_TConnectionInfo* connection : walk) {
        if (!m_live.count(connection) || !connection->socket)
            continue;
        if (HoldsFrame(connection->input) || m_socketSet.IsReadable(*connection->socket)) {
            HandleRequest(connection);
            m_lastServed = connection;
        } else if (m_socketSet.HasError(*connection->socket))
            Drop(connection, true);
    }
    if (acceptAfterServing && m_listenSocket.GetDescriptor() >= 0 && !m_stopAccepting)
        Accept();
    return true;
}

[[gnu::hot]] bool ZQM_TServer::ServeExpectedRequest(int32_t timeout)
{
    ZQM_TConnectionInfo* connection = m_connections.size() == 1 ? m_connections.front() : nullptr;
    if (!connection || connection != m_lastServed || m_expectedServed >= kExpectedRequestsBetweenFullWaits
        || timeout == 0 || !connection->socket || connection->busy || !connection->output.empty()
        || !connection->input.empty() || m_stopRequested || m_stopPending || m_disconnectPending) {
        m_expectedServed = 0;
        return false;
    }
    ZQ_TSocket& socket = *connection->socket;
    socket.SetReadTimeOut(timeout < 0 ? kExpectedRequestWait : std::min(timeout, kExpectedRequestWait));
    // Received through the stack: sizing the input for the read-ahead would
    // clear it first, on every request.
    uint8_t buffer[kReadAhead];
    ssize_t r;
    do
        r = recv(socket.GetDescriptor(), buffer, sizeof buffer, 0);
    while (r < 0 && errno == EINTR);
    // Nothing came, or the connection ended: the full wait sees to it.
    if (r <= 0) {
        m_expectedServed = 0;
        m_lastServed = nullptr;
        return false;
    }
    ++m_expectedServed;
    // Connections come and go on this thread only: its own count needs no lock.
    m_passConnections = uint32_t(m_connections.size());
    // One whole request and nothing after it, as a caller waiting for its
    // reply sends: its body goes to the request buffer at once.
    const uint32_t length = r >= 4 ? FrameLength(buffer) : 0;
    if (r >= 4 && length <= kMaxRequestFrame && size_t(r) == size_t(length) + 4) {
        m_requestBuffer.SetSize(length);
        if (length > 0)
            std::memcpy(m_requestBuffer.GetData(), buffer + 4, length);
        HandleRequest(connection, true);
        return true;
    }
    connection->input.assign(buffer, buffer + r);
    HandleRequest(connection);
    return true;
}

void ZQM_TServer::BeginFrame()
{
    m_frameStream.SetStream(&m_frameBuffer);
    m_frameBuffer.SetSize(4);
    m_frameBuffer.Seek(4);
}

void ZQM_TServer::WriteFrame(ZQM_TConnectionInfo& connection)
{
    uint32_t length = m_frameBuffer.GetSize() - 4;
    unsigned char* data = m_frameBuffer.GetData();
    data[0] = uint8_t(length >> 24);
    data[1] = uint8_t(length >> 16);
    data[2] = uint8_t(length >> 8);
    data[3] = uint8_t(length);
    QueueOrSend(connection, data, m_frameBuffer.GetSize());
}

namespace {
// Output waiting for the connection, with `adding` bytes more, but for its
// largest frame (those `adding` bytes the largest when no frame waiting is
// larger).
size_t WaitingBesideLargest(const ZQM_TConnectionInfo& connection, size_t adding)
{
    size_t largest = adding;
    bool front = !connection.output.empty() && connection.output.front().size() >= ZQM_TServer::kTrackedOutputFrame;
    for (const size_t size : connection.largeOutput) {
        // Of the frame being written, what is left of it.
        largest = std::max(largest, front ? size - connection.outputSent : size);
        front = false;
    }
    return connection.outputBytes - connection.outputSent + adding - largest;
}
} // namespace

void ZQM_TServer::QueueOrSend(ZQM_TConnectionInfo& connection, const uint8_t* data, size_t n)
{
    ZQ_TSocket& socket = *connection.socket;
    size_t done = 0;
    if (connection.output.empty()) {
        socket.Flush();
        done = SendSome(socket.GetDescriptor(), data, n);
        if (done == n)
            return;
        // The peer takes no more now: the rest waits for the loop, which
        // serves the others meanwhile.
        connection.outputMoved = Clock::now();
        ++m_writers;
        Wake();
    } else if (const size_t beside = WaitingBesideLargest(connection, n); beside > kMaxQueuedOutput) {
        // One frame of any size goes out as the peer reads it; what waits
        // beside it is bounded.
        zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__, ZQ_TString("Client does not read its replies"),
                                            ZQ_TAny(uint32_t(std::min<size_t>(beside, UINT32_MAX))));
    }
    connection.output.emplace_back(data + done, data + n);
    connection.outputBytes += n - done;
    if (n - done >= kTrackedOutputFrame)
        connection.largeOutput.push_back(n - done);
}

void ZQM_TServer::SendQueued(ZQM_TConnectionInfo& connection)
{
    if (connection.output.empty())
        return;
    while (!connection.output.empty()) {
        std::vector<uint8_t>& front = connection.output.front();
        const size_t sent = SendSome(connection.socket->GetDescriptor(), front.data() + connection.outputSent,
                                     front.size() - connection.outputSent);
        // However slowly the peer reads, what it takes gives it the
        // deadline again.
        if (sent > 0)
            connection.outputMoved = Clock::now();
        connection.outputSent += sent;
        if (connection.outputSent < front.size())
            return;
        if (front.size() >= kTrackedOutputFrame)
            connection.largeOutput.pop_front();
        connection.outputBytes -= front.size();
        connection.outputSent = 0;
        connection.output.pop_front();
    }
    --m_writers;
}

bool ZQM_TServer::ServeWriters(int32_t& wait)
{
    std::vector<pollfd> polled;
    std::vector<std::pair<size_t, ZQM_TConnectionInfo*>> writers;
    std::vector<ZQM_TConnectionInfo*> failed;
    std::vector<ZQM_TConnectionInfo*> late;
    bool wrote = false;
    auto due = Clock::time_point::max();
    const auto deadline = std::chrono::milliseconds(m_frameDeadline);
    {
        Lock lock(m_mutex);
        const auto now = Clock::now();
        for (ZQM_TConnectionInfo* c : m_connections) {
            if (!c->socket)
                continue;
            short events = POLLIN;
            if (!c->output.empty()) {
                const size_t waiting = c->outputBytes - c->outputSent;
                try {
                    SendQueued(*c);
                } catch (const ZQ_EException&) {
                    failed.push_back(c);
                    continue;
                }
                wrote = wrote || c->outputBytes - c->outputSent != waiting;
                if (!c->output.empty()) {
                    if (now - c->outputMoved >= deadline) {
                        late.push_back(c);
                        continue;
                    }
                    due = std::min(due, c->outputMoved + deadline);
                    writers.emplace_back(polled.size(), c);
                    events |= POLLOUT;
                }
            }
            polled.push_back({c->socket->GetDescriptor(), events, 0});
        }
        polled.push_back({m_wake->Get(0)->GetDescriptor(), POLLIN, 0});
        if (m_listenSocket.GetDescriptor() >= 0)
            polled.push_back({m_listenSocket.GetDescriptor(), POLLIN, 0});
        if (m_locatorConnected && m_locatorClient.GetSocket().GetDescriptor() >= 0)
            polled.push_back({m_locatorClient.GetSocket().GetDescriptor(), POLLIN, 0});
    }
    for (ZQM_TConnectionInfo* c : failed)
        Drop(c, true);
    for (ZQM_TConnectionInfo* c : late) {
        LogValue(5, "Reply not read for the frame deadline: ", ZQ_TAny(c->GetURLText()));
        Drop(c, true);
    }
    if (writers.empty())
        return wrote || !failed.empty() || !late.empty();
    // Waits as the wait would have, and no longer than the first queued
    // reply may take; what became readable is then seen by the wait with
    // no time left.
    int32_t limit = wait;
    if (wrote || !failed.empty() || !late.empty())
        limit = 0;
    if (due != Clock::time_point::max()) {
        const int64_t left =
            std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count() + 1);
        if (limit < 0 || left < limit)
            limit = int32_t(std::min<int64_t>(left, INT32_MAX));
    }
    int ready;
    do
        ready = poll(polled.data(), nfds_t(polled.size()), limit);
    while (ready < 0 && errno == EINTR);
    wait = 0;
    if (ready <= 0)
        return wrote;
    failed.clear();
    {
        Lock lock(m_mutex);
        for (const auto& [index, c] : writers) {
            if (!(polled[index].revents & (POLLOUT | POLLERR | POLLHUP)) || !m_live.count(c) || !c->socket)
                continue;
            const size_t waiting = c->outputBytes - c->outputSent;
            try {
                SendQueued(*c);
            } catch (const ZQ_EException&) {
                failed.push_back(c);
                continue;
            }
            wrote = wrote || c->outputBytes - c->outputSent != waiting;
        }
    }
    for (ZQM_TConnectionInfo* c : failed)
        Drop(c, true);
    return wrote || !failed.empty();
}

void ZQM_TServer::TellToCallAgain(ZQM_TConnectionInfo& connection)
{
    ZQ_TSocket& socket = *connection.socket;
    // Its client may have sent a call just now, which this server will never
    // read: this answer, ahead of the close, has the client make that call
    // again on a new connection. It goes out only if it can at once; a
    // client that does not read has its connection closed all the same, as
    // has one with a reply still waiting (its frame must not be cut).
    Lock lock(m_mutex);
    if (socket.IsBuffered() || !connection.output.empty())
        return;
    BeginFrame();
    m_frameStream.Pack(false);
    ZQ_TDict mark;
    mark.Set(ZQM_TClient::kCallAgainKey, ZQ_TAny(GetServiceName()));
    const ZQM_ETryAgain again(ZQ_TString("Connection closed by the server; call again"),
                              ZQ_TAny(static_cast<const ZQ_IPackable&>(mark)));
    m_frameStream.Pack(static_cast<const ZQ_IPackable&>(ZQ_TAny(static_cast<const ZQ_IPackable&>(again))));
    const uint32_t length = m_frameBuffer.GetSize() - 4;
    unsigned char* data = m_frameBuffer.GetData();
    data[0] = uint8_t(length >> 24);
    data[1] = uint8_t(length >> 16);
    data[2] = uint8_t(length >> 8);
    data[3] = uint8_t(length);
    ssize_t r;
    do
        r = send(socket.GetDescriptor(), data, m_frameBuffer.GetSize(), MSG_DONTWAIT | MSG_NOSIGNAL);
    while (r < 0 && errno == EINTR);
}

void ZQM_TServer::Accept()
{
    LogIf(10, "New connection");
    ZQM_TConnectionInfo* record = new ZQM_TConnectionInfo();
    bool listed = false;
    try {
        record->socket = new ZQ_TSocket(m_listenSocket.Accept());
        if (m_connections.size() + 1 > kMaxConnections) {
            // Logged once until a place frees: a flood of refused
            // connections must not flood the log as well.
            const bool first = !m_refusing;
            m_refusing = true;
            if (first) {
                Log("MAXIMUM NUMBER OF SOCKETS REACHED...");
                try {
                    for (ZQM_TConnectionInfo* c : m_connections)
                        Log(c->GetURLText().ToUTF8());
                } catch (const ZQ_EException&) {
                }
            }
            // Connections that only sit there must not lock out a caller:
            // the one quiet the longest gives way (its client connects again
            // before its next call). Only when none can is the new one
            // refused.
            ZQM_TConnectionInfo* yielding = OldestIdleConnection();
            if (!yielding) {
                if (!first) {
                    delete record;
                    return;
                }
                zq_raise<ZQ_ESocketException>(kFile, __LINE__, ZQ_TString("Maximum number of connections reached"));
            }
            TellToCallAgain(*yielding);
            Drop(yielding, true);
        } else {
            m_refusing = false;
        }
        {
            // Other threads count and list the connections under the mutex.
            Lock lock(m_mutex);
            m_socketSet += *record->socket;
            m_connections.push_back(record);
            m_live.insert(record);
            listed = true;
            StaleCheckNow();
        }
        record->socket->SetKeepAlive(true);
        {
            Lock lock(m_mutex);
            BeginFrame();
            m_frameStream.Pack(uint16_t(ZQM_TClient::kMajorVersion));
            m_frameStream.Pack(uint16_t(0));
            m_frameStream.Pack(static_cast<const ZQ_IPackable&>(GetServiceName()));
            WriteFrame(*record);
        }
        OnConnectionOpened(record->socket);
    } catch (const ZQ_EException& e) {
        if (listed) {
            Lock lock(m_mutex);
            m_socketSet -= *record->socket;
            m_connections.remove(record);
            m_live.erase(record);
        }
        delete record;
        if (zq_cast<ZQ_ESocketException>(&e))
            LogValue(0, "Failed to accept incoming socket connection: ", ZQ_TAny(e.GetMessage()));
        else
            Log("Failed to accept incoming socket connection");
    }
}

ZQM_TConnectionInfo* ZQM_TServer::OldestIdleConnection()
{
    Lock lock(m_mutex);
    std::vector<ZQM_TConnectionInfo*> quiet;
    ZQM_TConnectionInfo* begun = nullptr;
    for (ZQM_TConnectionInfo* c : m_connections) {
        // Not one waiting for an answer, kept open by its handler, with a
        // whole request waiting, or whose reply broke off (the loop drops
        // that one).
        if (!c->socket || c->busy || c->keptOpen || c->broken || HoldsFrame(c->input) || !c->output.empty())
            continue;
        if (c->input.empty())
            quiet.push_back(c);
        else if (!begun || c->frameBegun < begun->frameBegun)
            begun = c;
    }
    std::sort(quiet.begin(), quiet.end(), [](const ZQM_TConnectionInfo* a, const ZQM_TConnectionInfo* b) {
        return a->lastActivity < b->lastActivity;
    });
    for (ZQM_TConnectionInfo* c : quiet) {
        // Asked of the system now, not as of the last wait: a request that
        // came since would be lost with the connection, and its client's
        // call with it.
        pollfd p{c->socket->GetDescriptor(), POLLIN, 0};
        int ready;
        do
            ready = poll(&p, 1, 0);
        while (ready < 0 && errno == EINTR);
        if (ready == 0)
            return c;
    }
    // A request begun and never finished within the deadline is dropped
    // anyway: such connections give way only when no quiet one can.
    return begun;
}

// The server's kept request dictionary while one request is served; a
// request served meanwhile, from a handler, gets a dictionary of its own.
class ZQM_TServer::RequestInUse
{
public:
    explicit RequestInUse(ZQM_TServer& server) : m_server(server), m_kept(!server.m_requestInUse)
    {
        if (m_kept)
            server.m_requestInUse = true;
    }
    ~RequestInUse()
    {
        if (!m_kept)
            return;
        m_server.m_requestInUse = false;
        if (!m_server.m_retiredRequest.IsEmpty())
            m_server.m_retiredRequest.Clear();
        if (!m_read) {
            // Read part-way or not at all: nothing of it is kept.
            m_server.m_requestReading.Forget();
            m_server.m_request.Clear();
        } else if (!m_server.m_requestReading.IsKept()) {
            // Only a request that the next one can be read into stays.
            m_server.m_request.Clear();
        }
    }
    RequestInUse(const RequestInUse&) = delete;
    RequestInUse& operator=(const RequestInUse&) = delete;
    ZQ_TDict& Request() { return m_kept ? m_server.m_request : m_own.emplace(); }
    // Whether this is the server's kept dictionary.
    bool IsKept() const { return m_kept; }
    // True when the kept dictionary was read into the entries it had.
    bool Read(ZQ_TDataStream& stream)
    {
        bool again = false;
        if (m_kept)
            again = m_server.m_request.UnpackAgain(stream, m_server.m_requestReading, &m_server.m_retiredRequest);
        else
            stream.Unpack(static_cast<ZQ_IPackable&>(*m_own));
        m_read = true;
        return again;
    }

private:
    ZQM_TServer& m_server;
    const bool m_kept;
    bool m_read = false;
    std::optional<ZQ_TDict> m_own;
};

[[gnu::hot]] bool ZQM_TServer::ReceiveRequest(ZQM_TConnectionInfo& connection)
{
    ZQ_TSocket& socket = *connection.socket;
    std::vector<uint8_t>& input = connection.input;
    // Only what has arrived is taken: a request that is still coming waits
    // in input while the loop serves the others.
    if (!HoldsFrame(input)) {
        TakeArrived(socket, input, 4);
        if (input.size() >= 4 && FrameLength(input.data()) <= kMaxRequestFrame)
            TakeArrived(socket, input, size_t(FrameLength(input.data())) + 4);
    }
    if (input.size() >= 4 && FrameLength(input.data()) > kMaxRequestFrame)
        zq_raise<ZQ_EOutOfMemory>(kFile, __LINE__, ZQ_TString("Request frame too long"),
                                  ZQ_TAny(FrameLength(input.data())));
    const bool whole = HoldsFrame(input);
    if (whole) {
        const uint32_t length = FrameLength(input.data());
        m_requestBuffer.SetSize(length);
        if (length > 0)
            std::memcpy(m_requestBuffer.GetData(), input.data() + 4, length);
        // What follows the frame is the start of the client's next request.
        input.erase(input.begin(), input.begin() + 4 + std::ptrdiff_t(length));
        if (input.empty() && input.capacity() > 4 * kReadAhead)
            std::vector<uint8_t>().swap(input);
        connection.frameBegun = Clock::time_point();
    }
    if (!input.empty() && connection.frameBegun == Clock::time_point() && !HoldsFrame(input)) {
        // The whole frame has one deadline, so a client cannot keep its
        // place by sending a byte now and then.
        connection.frameBegun = Clock::now();
        const auto late = connection.frameBegun + std::chrono::milliseconds(m_frameDeadline);
        m_requestsLateAt = std::min(m_requestsLateAt, late.time_since_epoch().count());
    }
    return whole;
}

void ZQM_TServer::DropLateRequests()
{
    // Most passes have no request begun: they read no clock.
    if (m_requestsLateAt == std::numeric_limits<Clock::rep>::max())
        return;
    const auto now = Clock::now();
    if (now.time_since_epoch().count() < m_requestsLateAt)
        return;
    const auto deadline = std::chrono::milliseconds(m_frameDeadline);
    m_requestsLateAt = std::numeric_limits<Clock::rep>::max();
    std::vector<ZQM_TConnectionInfo*> late;
    for (ZQM_TConnectionInfo* c : m_connections) {
        if (c->frameBegun == Clock::time_point())
            continue;
        if (now - c->frameBegun >= deadline)
            late.push_back(c);
        else
            m_requestsLateAt = std::min(m_requestsLateAt, (c->frameBegun + deadline).time_since_epoch().count());
    }
    for (ZQM_TConnectionInfo* c : late) {
        LogValue(5, "Request not received within the frame deadline: ", ZQ_TAny(c->GetURLText()));
        Drop(c, true);
    }
}

[[gnu::hot]] void ZQM_TServer::HandleRequest(ZQM_TConnectionInfo* connection, bool bodyReceived)
{
    try {
        if (!bodyReceived && !ReceiveRequest(*connection))
            return;
        Lock lock(m_mutex);
        m_requestBuffer.Seek(0);
        // A request read before, from a handler or in part, may have left
        // bytes pushed back: none belongs to this one.
        ZQ_TDataStream& requestStream = m_requestStream;
        requestStream.Restart();
        RequestInUse inUse(*this);
        ZQ_TDict& request = inUse.Request();
        // The server's keys last as long as the program: each request
        // refers to them rather than copying them. A request read into the
        // entries of the one before has them where they were.
        RequestSlots slots;
        if (inUse.Read(requestStream)) {
            slots = m_requestSlots;
        } else {
            slots.connection = &request.AtLastingKey(AsyncKey());
            slots.url = &request.AtLastingKey(ClientUrlKey());
            slots.method = request.Find(MethodKey());
            if (inUse.IsKept())
                m_requestSlots = slots;
        }
        *slots.connection = static_cast<void*>(connection);
        if (connection->requestURL.GetCode() != ZQ_TAny::Object)
            connection->requestURL = ZQ_TAny(static_cast<const ZQ_IPackable&>(connection->GetURL()));
        ZQ_TAny reply;
        {
            // The connection's URL is lent to the request while it is served
            // rather than copied into it; a handler that keeps the request
            // copies it. Given back, it is made afresh on the next request
            // when the identification changed meanwhile.
            ZQ_TAny& url = *slots.url;
            const uint32_t identifications = connection->identifications;
            url.Swap(connection->requestURL);
            try {
                Dispatch(request, slots.method, reply, *connection);
            } catch (const ZQ_EException& e) {
                url.Swap(connection->requestURL);
                if (connection->identifications != identifications)
                    connection->requestURL = ZQ_TAny();
                if (!connection->busy) {
                    WriteReply(*connection, false, ZQ_TAny(static_cast<const ZQ_IPackable&>(e)));
                    connection->lastActivity = Clock::now();
                }
                return;
            } catch (...) {
                url.Swap(connection->requestURL);
                throw;
            }
            url.Swap(connection->requestURL);
            if (connection->identifications != identifications)
                connection->requestURL = ZQ_TAny();
        }
        // Stamped once the reply is out: the client waits for nothing the
        // stamp costs. From the full clock: a stamp behind the true time
        // would drop the connection before its limit.
        if (!connection->busy) {
            WriteReply(*connection, true, reply);
            connection->lastActivity = Clock::now();
        }
    } catch (...) {
        Drop(connection, false);
    }
}

void ZQM_TServer::Drop(ZQM_TConnectionInfo* connection, bool errorPath)
{
    LogValue(errorPath ? 5 : 10, "Connection closed: ", ZQ_TAny(connection->GetURLText()));
    OnConnectionClosed(connection->socket);
    Lock lock(m_mutex);
    m_socketSet -= *connection->socket;
    m_connections.remove(connection);
    delete connection->socket;
    connection->socket = nullptr;
    std::vector<uint8_t>().swap(connection->input);
    if (!connection->output.empty()) {
        connection->output.clear();
        --m_writers;
    }
    connection->largeOutput.clear();
    connection->outputSent = 0;
    connection->outputBytes = 0;
    if (!connection->busy) {
        m_live.erase(connection);
        delete connection;
    }
}

uint32_t ZQM_TServer::GetNumberConnections() const
{
    Lock lock(m_mutex);
    return uint32_t(m_connections.size());
}

uint32_t ZQM_TServer::CountBusyConnections()
{
    Lock lock(m_mutex);
    uint32_t count = 0;
    for (ZQM_TConnectionInfo* c : m_live)
        if (c->busy)
            ++count;
    return count;
}

void ZQM_TServer::Shutdown()
{
    try {
        LogIf(5, "Asked to shut down, dropping connection with ZQMD");
        Lock lock(m_mutex);
        m_stopRequested = true;
        DisconnectFromZQMD();
        StopAccepting();
    } catch (...) {
    }
}

void ZQM_TServer::DisconnectFromZQMD()
{
    if (m_serviceName.IsEmpty())
        return;
    LogIf(5, "Disconnecting from ZQMD");
    // Closed by the processing thread, which may be waiting on the socket.
    m_disconnectPending = true;
    Wake();
}

void ZQM_TServer::StopAccepting()
{
    LogIf(5, "No longer accepting connections");
    m_stopAccepting = true;
    m_stopPending = true;
    Wake();
}

void ZQM_TServer::Wake()
{
    try {
        uint8_t byte = 1;
        m_wake->Get(1)->Send(&byte, 1);
    } catch (const ZQ_EException&) {
    }
}

void ZQM_TServer::RegisterMethod(const ZQ_TString& name, Handler handler, bool async)
{
    Lock lock(m_mutex);
    MethodEntry& entry = m_methods[std::u16string(name.Units(), name.Length())];
    entry.handler = std::move(handler);
    entry.async = async;
}

void ZQM_TServer::SetDefaultHandler(DefaultHandler handler, void* context)
{
    m_defaultHandler = handler;
    m_defaultHandlerContext = handler ? context : nullptr;
}

[[gnu::hot]] void ZQM_TServer::Dispatch(const ZQ_TDict& request, const ZQ_TAny* methodValue, ZQ_TAny& reply,
                                        ZQM_TConnectionInfo& connection)
{
    if (m_stopRequested)
        zq_raise<ZQ_ESocketException>(kFile, __LINE__, ZQ_TString("Exiting, try again!"), ZQ_TAny(GetServiceName()));
    const ZQ_TString* method = StringIn(methodValue);
    if (!method)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Request without method name"));
    // Told apart by length first, from the text's own lengths: a handler's
    // name touches neither the names below nor their guards.
    constexpr unsigned kBuiltInLengths[] = {sizeof "GetNumberConnections" - 1, sizeof "SetClientIdentification" - 1,
                                            sizeof "GetClients" - 1};
    const unsigned length = method->Length();
    if (length != kBuiltInLengths[0] && length != kBuiltInLengths[1] && length != kBuiltInLengths[2]) {
        DispatchingScope scope(request, method);
        Process(request, reply);
        return;
    }
    // Names made once: comparing with a C string makes a string each time.
    static const ZQ_TString kGetNumberConnections("GetNumberConnections");
    static const ZQ_TString kSetClientIdentification("SetClientIdentification");
    static const ZQ_TString kGetClients("GetClients");
    if (*method == kGetNumberConnections) {
        reply = m_passConnections;
        return;
    }
    if (*method == kSetClientIdentification) {
        const ZQ_TString* id = StringIn(request.Find("P1"));
        if (id) {
            connection.clientIdentification = *id;
            connection.requestURL = ZQ_TAny();
            ++connection.identifications;
        }
        reply = id != nullptr;
        return;
    }
    if (*method == kGetClients) {
        bool resolve = false;
        if (const ZQ_TAny* p1 = request.Find("P1")) {
            try {
                resolve = p1->ToBool();
            } catch (const ZQ_EException&) {
            }
        }
        ZQ_TList list;
        try {
            for (ZQM_TConnectionInfo* c : m_connections)
                list.Append(ZQ_TAny(c->GetURLText(resolve)));
        } catch (const ZQ_EException&) {
        }
        reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(list));
        return;
    }
    DispatchingScope scope(request, method);
    Process(request, reply);
}

[[gnu::hot]] void ZQM_TServer::Process(const ZQ_TDict& request, ZQ_TAny& reply)
{
    const ZQ_TString* method =
        tDispatched.request == &request ? tDispatched.method : StringIn(request.Find(MethodKey()));
    if (!method)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Request without method name"));
    const uint32_t length = method->Length();
    LastMethod& last = tLastMethod;
    MethodEntry* known = nullptr;
    if (last.server == m_id && last.length == length
        && std::memcmp(last.units, method->Units(), length * sizeof(char16_t)) == 0)
        known = last.entry;
    else if (auto found = m_methods.find(MethodName(method->Units(), length)); found != m_methods.end()) {
        known = &found->second;
        if (length <= std::size(last.units)) {
            last.server = m_id;
            last.length = length;
            std::memcpy(last.units, method->Units(), length * sizeof(char16_t));
            last.entry = known;
        }
    }
    if (known) {
        MethodEntry& entry = *known;
        if (!entry.async) {
            entry.handler(request, reply);
            return;
        }
        BeginAsyncRequest(request);
        ZQ_TDict copy(request);
        Handler* handler = &entry.handler;
        try {
            StartThread([this, handler, copy] {
                ZQ_TAny result;
                try {
                    try {
                        (*handler)(copy, result);
                    } catch (const ZQ_EException& e) {
                        ReplyAsyncException(copy, e);
                        return;
                    }
                    SendAsyncReply(copy, true, result);
                } catch (const ZQM_EConnectionDropped&) {
                    Log("Could not respond to async request: client no longer connected");
                } catch (const ZQ_EException& e) {
                    std::cerr << "The dispatch thread was terminated due to following exception:\n" << e << std::endl;
                } catch (...) {
                    Log("The dispatch thread terminated due to an unknown exception.");
                }
            });
        } catch (const std::system_error& e) {
            std::cerr << "Exception in ZQM_TServer::Process: " << e.what() << std::endl;
            {
                Lock lock(m_mutex);
                ConnectionOf(request)->busy = false;
                StaleCheckNow();
            }
            zq_raise<ZQM_EAsyncHandlingNotPossible>(kFile, __LINE__);
        }
        return;
    }
    if (m_defaultHandler) {
        m_defaultHandler(*this, request, reply, m_defaultHandlerContext);
        return;
    }
    zq_raise<ZQM_ENoServerImplementation>(kFile, __LINE__);
}

ZQM_TConnectionInfo* ZQM_TServer::ConnectionOf(const ZQ_TDict& request)
{
    const ZQ_TAny* value = request.Find(AsyncKey());
    if (!value)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Request without connection"));
    return static_cast<ZQM_TConnectionInfo*>(value->ToPointer());
}

ZQ_TSocket* ZQM_TServer::GetClientSocket(const ZQ_TDict& request)
{
    const ZQ_TAny* value = request.Find(AsyncKey());
    if (!value)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Request without connection"));
    auto* connection = static_cast<ZQM_TConnectionInfo*>(value->ToPointer());
    return connection ? connection->socket : nullptr;
}

void ZQM_TServer::BeginAsyncRequest(const ZQ_TDict& request)
{
    ZQM_TConnectionInfo* connection = ConnectionOf(request);
    Lock lock(m_mutex);
    if (!connection || !m_live.count(connection))
        zq_raise<ZQM_EAsyncHandlingNotPossible>(kFile, __LINE__);
    connection->busy = true;
}

void ZQM_TServer::StartDispatchThread(const ZQ_TDict& request, DefaultHandler function, void* context)
{
    BeginAsyncRequest(request);
    ZQ_TDict copy(request);
    try {
        StartThread([this, copy, function, context] {
            ZQ_TAny result;
            try {
                try {
                    function(*this, copy, result, context);
                } catch (const ZQ_EException& e) {
                    ReplyAsyncException(copy, e);
                    return;
                }
                SendAsyncReply(copy, true, result);
            } catch (const ZQM_EConnectionDropped&) {
                Log("Could not return result; Client no longer connected");
            } catch (const ZQ_EException& e) {
                std::cerr << "Dispatch thread terminated due to exception:\n" << e << std::endl;
            } catch (...) {
                std::cerr << "Dispatch thread terminated due to unknown exception." << std::endl;
            }
        });
    } catch (const std::system_error&) {
        Lock lock(m_mutex);
        ConnectionOf(request)->busy = false;
        StaleCheckNow();
        throw;
    }
}

void ZQM_TServer::ReplyAsync(const ZQ_TDict& request, const ZQ_TAny& value) { SendAsyncReply(request, true, value); }

void ZQM_TServer::ReplyAsyncException(const ZQ_TDict& request, const ZQ_EException& exception)
{
    SendAsyncReply(request, false, ZQ_TAny(static_cast<const ZQ_IPackable&>(exception)));
}

void ZQM_TServer::SendAsyncReply(const ZQ_TDict& request, bool success, const ZQ_TAny& value)
{
    ZQM_TConnectionInfo* connection = ConnectionOf(request);
    Lock lock(m_mutex);
    // A record deleted meanwhile is never touched through a stale pointer.
    if (!connection || !m_live.count(connection))
        zq_raise<ZQM_EConnectionDropped>(kFile, __LINE__);
    if (!connection->busy)
        zq_raise<ZQM_ENotAnAsyncRequest>(kFile, __LINE__);
    if (!connection->socket) {
        m_live.erase(connection);
        delete connection;
        zq_raise<ZQM_EConnectionDropped>(kFile, __LINE__);
    }
    try {
        WriteReply(*connection, success, value);
    } catch (...) {
        connection->busy = false;
        // The processing loop drops it: only that thread may.
        connection->broken = true;
        StaleCheckNow();
        Wake();
        throw;
    }
    connection->busy = false;
    connection->lastActivity = Clock::now();
    StaleCheckNow();
}

void ZQM_TServer::KeepConnectionOpen(const ZQ_TDict& request)
{
    ZQM_TConnectionInfo* connection = ConnectionOf(request);
    Lock lock(m_mutex);
    if (connection && m_live.count(connection))
        connection->keptOpen = true;
}

void ZQM_TServer::SendReply(ZQ_TSocket* socket, bool success, const ZQ_TAny& value)
{
    Lock lock(m_mutex);
    for (ZQM_TConnectionInfo* c : m_connections) {
        if (socket && c->socket == socket) {
            WriteReply(*c, success, value);
            return;
        }
    }
    zq_raise<ZQM_EConnectionDropped>(kFile, __LINE__);
}

void ZQM_TServer::SendBytes(ZQ_TSocket* socket, const uint8_t* data, size_t n)
{
    Lock lock(m_mutex);
    for (ZQM_TConnectionInfo* c : m_connections) {
        if (socket && c->socket == socket) {
            try {
                QueueOrSend(*c, data, n);
            } catch (...) {
                // Part of the bytes may be out: the processing loop drops
                // the connection once it sees it shut.
                ::shutdown(c->socket->GetDescriptor(), SHUT_RDWR);
                throw;
            }
            return;
        }
    }
    zq_raise<ZQM_EConnectionDropped>(kFile, __LINE__);
}

namespace {
// A method's failure that carries the mark of this server's own "call
// again" answer (a handler's own client gave up after its repeats) goes out
// without it: its caller must not run the method again.
std::optional<ZQ_TAny> WithoutCallAgainMark(const ZQ_TAny& value)
{
    const ZQ_IPackable* object = value.GetCode() == ZQ_TAny::Object ? value.GetObject() : nullptr;
    const ZQM_ETryAgain* again = zq_cast<ZQM_ETryAgain>(object);
    if (!again)
        return std::nullopt;
    const ZQ_TAny& data = again->GetData();
    const ZQ_IPackable* held = data.GetCode() == ZQ_TAny::Object ? data.GetObject() : nullptr;
    const ZQ_TDict* dict = zq_cast<ZQ_TDict>(held);
    if (!dict || !dict->Contains(ZQM_TClient::kCallAgainKey))
        return std::nullopt;
    ZQM_ETryAgain plain(*again);
    ZQ_TDict rest(*dict);
    rest.Remove(ZQM_TClient::kCallAgainKey);
    plain.GetData() =
        rest.IsEmpty() ? ZQ_TAny((*dict)[ZQM_TClient::kCallAgainKey]) : ZQ_TAny(static_cast<const ZQ_IPackable&>(rest));
    return ZQ_TAny(static_cast<const ZQ_IPackable&>(plain));
}
} // namespace

[[gnu::hot]] void ZQM_TServer::WriteReply(ZQM_TConnectionInfo& connection, bool success, const ZQ_TAny& value)
{
    if (!success) {
        if (const std::optional<ZQ_TAny> plain = WithoutCallAgainMark(value)) {
            WriteReply(connection, false, *plain);
            return;
        }
    }
    // A number or a short text, as most replies are, is framed on the stack:
    // the same bytes as the general path below.
    uint8_t frame[4 + 2 + ZQ_TDataStream::kShortValueRoom];
    if (const uint32_t n = ZQ_TDataStream::PackedShortValue(frame + 6, value)) {
        const uint32_t length = ZQ_TDataStream::PackedBool(frame + 4, success) + n;
        frame[0] = uint8_t(length >> 24);
        frame[1] = uint8_t(length >> 16);
        frame[2] = uint8_t(length >> 8);
        frame[3] = uint8_t(length);
        try {
            QueueOrSend(connection, frame, 4 + length);
        } catch (...) {
            ::shutdown(connection.socket->GetDescriptor(), SHUT_RDWR);
            throw;
        }
        return;
    }
    BeginFrame();
    m_frameStream.Pack(success);
    m_frameStream.Pack(static_cast<const ZQ_IPackable&>(value));
    try {
        WriteFrame(connection);
    } catch (...) {
        // Part of the frame may be out: the connection can carry no further
        // reply, and the processing loop drops it once it sees it shut.
        ::shutdown(connection.socket->GetDescriptor(), SHUT_RDWR);
        throw;
    }
}
