#include "ZQMWare/zqm_tclient.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tthread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
const char* const kFile = "ZQMWare/Private/Source/zqm_tclient";
// Room on the stack for a request of a few short entries.
constexpr uint32_t kShortRequestRoom = 2048;

ZQ_TObject* CreateClient() { return new ZQM_TClient(); }

std::atomic<int> g_locatorPort{-1};

// Restores the socket's read time-out on every way out.
class TimeOutGuard
{
public:
    TimeOutGuard(ZQ_TSocket& socket, int32_t timeout) : m_socket(socket)
    {
        int32_t previous = socket.SetReadTimeOut(timeout);
        m_previous = previous == 0 ? -1 : previous;
        // As the socket keeps it (0: none, else at least 1 ms): a call with
        // the time-out of the last one has nothing to put back.
        m_changed = previous != (timeout < 0 ? 0 : timeout == 0 ? 1 : timeout);
    }
    ~TimeOutGuard()
    {
        if (!m_changed)
            return;
        try {
            m_socket.SetReadTimeOut(m_previous);
        } catch (...) {
        }
    }

private:
    ZQ_TSocket& m_socket;
    int32_t m_previous;
    bool m_changed;
};

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
} // namespace

struct ZQM_TClient::Line
{
    // The buffer comes first: the stream is given it, as a virtual base,
    // while the line is constructed.
    ZQ_TMemoryStream frameBuffer;
    ZQ_TDataStream frameStream{&frameBuffer};
    unsigned char readAhead[kFrameReadAhead];
    ZQ_TSocket socket;
    // Set when a reply may still be on its way (a call timed out, or a frame
    // was read only in part): the next call reconnects first, so a late
    // reply never answers another request.
    bool outOfStep = false;
    // When the call whose reply last arrived whole began, or when the
    // greeting arrived (steady-clock ticks; 0 for never). A connection that
    // answered that recently (within kFreshConnection) is used without
    // asking the system whether it is still open (see CallOn). Atomic
    // because WaitForClose may clear it while another thread calls.
    std::atomic<std::chrono::steady_clock::rep> lastReply{0};
    // Under the pool's mutex: a call holds it, and the Connect it was
    // opened under (a later Connect sends its next call elsewhere).
    bool busy = false;
    uint64_t generation = 0;
};

class ZQM_TClient::Lease
{
public:
    explicit Lease(ZQM_TClient& client) : m_client(client)
    {
        std::unique_lock<std::mutex> lock(client.m_poolMutex);
        for (;;) {
            for (const auto& line : client.m_lines) {
                if (!line->busy) {
                    line->busy = true;
                    m_line = line.get();
                    return;
                }
            }
            if (int32_t(client.m_lines.size()) < client.m_connectionLimit) {
                client.m_lines.push_back(std::make_unique<Line>());
                m_line = client.m_lines.back().get();
                m_line->busy = true;
                return;
            }
            ++client.m_waitingCalls;
            client.m_lineFree.wait(lock);
            --client.m_waitingCalls;
        }
    }
    ~Lease()
    {
        std::unique_ptr<Line> dropped;
        {
            std::lock_guard<std::mutex> lock(m_client.m_poolMutex);
            m_line->busy = false;
            auto& lines = m_client.m_lines;
            for (size_t i = 1; i < lines.size(); ++i) {
                if (lines[i].get() == m_line && int32_t(i) >= m_client.m_connectionLimit) {
                    dropped = std::move(lines[i]);
                    lines.erase(lines.begin() + std::ptrdiff_t(i));
                    break;
                }
            }
        }
        m_client.m_lineFree.notify_one();
        if (dropped)
            dropped->socket.Close();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Line& line() const { return *m_line; }

private:
    ZQM_TClient& m_client;
    Line* m_line = nullptr;
};

ZQ_TClassInfo* ZQM_TClient::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQM_TClient", sizeof(ZQM_TClient), ZQ_TObject::ClassInfo(), &CreateClient,
                                  nullptr, {});
}

void* ZQM_TClient::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQM_TClient") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

int ZQM_TClient::DebugLevel()
{
    static const int level = [] {
        const char* text = std::getenv("ZQM_TCLIENT_DEBUG");
        return text ? std::atoi(text) : -1;
    }();
    return level;
}

uint16_t ZQM_TClient::GetLocatorPort()
{
    int port = g_locatorPort.load();
    if (port >= 0)
        return uint16_t(port);
    const char* text = std::getenv("ZQ_ZQMD_PORT");
    if (text && *text) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        if (end && *end == 0 && value > 0 && value < 65536)
            return uint16_t(value);
    }
    return kDefaultLocatorPort;
}

void ZQM_TClient::SetLocatorPort(uint16_t port) { g_locatorPort.store(port); }

const ZQ_TString& ZQM_TClient::ClientIdentification()
{
    static const ZQ_TString identification = [] {
        std::string program;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::getline(in, program, '\0');
        size_t cut = program.find_last_of("/\\");
        if (cut != std::string::npos)
            program = program.substr(cut + 1);
        std::string pid = std::to_string(::getpid());
        return ZQ_TString(program.empty() ? pid.c_str() : (program + "-" + pid).c_str());
    }();
    return identification;
}

void ZQM_TClient::ParseLocatorUrl(const ZQ_TString& url, ZQ_TString& host, uint16_t& port)
{
    std::string text = url.ToUTF8();
    size_t slashes = text.find("//");
    std::string rest = slashes == std::string::npos ? text : text.substr(slashes + 2);
    size_t colon = rest.find(':');
    host = ZQ_TString(rest.substr(0, colon).c_str());
    port = 0;
    if (colon == std::string::npos)
        return;
    uint32_t value = 0;
    for (size_t i = colon + 1; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        value = value * 10 + uint32_t(rest[i] - '0');
        if (value > 65535)
            return; // not a port: leave 0, the attempt then fails
    }
    port = uint16_t(value);
}

ZQM_TClient::ZQM_TClient() { m_lines.push_back(std::make_unique<Line>()); }

ZQM_TClient::ZQM_TClient(const ZQ_TString& host, uint16_t port) : ZQM_TClient() { Connect(host, port); }

ZQM_TClient::ZQM_TClient(const ZQ_TString& host, uint16_t port, int32_t connectAttempts) : ZQM_TClient()
{
    m_connectAttempts = connectAttempts;
    Connect(host, port);
}

ZQM_TClient::ZQM_TClient(const ZQ_TString& host, const ZQ_TString& serviceName, uint16_t instance, int32_t locateFlag)
    : ZQM_TClient()
{
    Connect(host, serviceName, instance, locateFlag);
}

ZQM_TClient::~ZQM_TClient()
{
    for (const auto& line : m_lines)
        line->socket.Close();
}

ZQ_TSocket& ZQM_TClient::GetSocket() { return Primary().socket; }

int32_t ZQM_TClient::GetConnectionLimit() const
{
    std::lock_guard<std::mutex> lock(m_poolMutex);
    return m_connectionLimit;
}

ZQM_TClient& ZQM_TClient::SetConnectionLimit(int32_t limit)
{
    if (limit < 1 || limit > kMaxConnectionLimit)
        zq_raise<ZQ_EOutOfBoundsOfArray>(
            kFile, __LINE__,
            ZQ_TString::Format("Connection limit %d is not within 1..%d", int(limit), int(kMaxConnectionLimit)),
            ZQ_TAny(limit));
    std::vector<std::unique_ptr<Line>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        m_connectionLimit = limit;
        // Idle ones above the limit close now, busy ones as their calls end.
        for (size_t i = m_lines.size(); i-- > size_t(limit);) {
            if (!m_lines[i]->busy) {
                dropped.push_back(std::move(m_lines[i]));
                m_lines.erase(m_lines.begin() + std::ptrdiff_t(i));
            }
        }
    }
    // A raised limit lets a waiting call open a connection.
    m_lineFree.notify_all();
    for (const auto& line : dropped)
        line->socket.Close();
    return *this;
}

int32_t ZQM_TClient::CountConnections() const
{
    std::lock_guard<std::mutex> lock(m_poolMutex);
    int32_t open = 0;
    for (const auto& line : m_lines)
        if (line->socket.GetDescriptor() >= 0 && !line->socket.IsClosed())
            ++open;
    return open;
}

int32_t ZQM_TClient::CountWaitingCalls() const
{
    std::lock_guard<std::mutex> lock(m_poolMutex);
    return m_waitingCalls;
}

void ZQM_TClient::KeepForEveryConnection(const ZQ_TDict& request)
{
    std::lock_guard<std::mutex> lock(m_poolMutex);
    m_session.push_back(request);
}

void ZQM_TClient::ForgetSession()
{
    std::lock_guard<std::mutex> lock(m_poolMutex);
    m_session.clear();
}

ZQM_TClient& ZQM_TClient::SetCallTimeout(int32_t milliseconds)
{
    m_callTimeout = milliseconds;
    return *this;
}

int32_t ZQM_TClient::SetLocateFlag(int32_t flag)
{
    int32_t previous = m_locateFlag;
    m_locateFlag = flag;
    return previous;
}

ZQM_TClient& ZQM_TClient::SetConnectAttempts(int32_t attempts)
{
    m_connectAttempts = attempts;
    return *this;
}

ZQM_TClient& ZQM_TClient::SetRetryDelay(int32_t milliseconds)
{
    m_retryDelay = milliseconds;
    return *this;
}

ZQM_TClient& ZQM_TClient::SetCallRetries(int32_t retries)
{
    m_callRetries = retries;
    return *this;
}

ZQM_TClient& ZQM_TClient::Connect(const ZQ_TString& host, uint16_t port)
{
    if (DebugLevel() >= 5)
        std::fprintf(stderr, "Connecting client %p to %s:%d.\n", static_cast<void*>(this), host.ToUTF8(), int(port));
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        // Calls under way finish where they are; each connection is made
        // again, to the new place, before its next call.
        ++m_generation;
        m_session.clear();
        m_host = host;
        m_connectedHost = host;
        m_serviceName = ZQ_TString();
        m_port = port;
        m_instance = 0;
        m_locateFlag = 0;
    }
    return Reconnect();
}

ZQM_TClient& ZQM_TClient::Connect(const ZQ_TString& host, const ZQ_TString& serviceName, uint16_t instance,
                                  int32_t locateFlag)
{
    if (DebugLevel() >= 5)
        std::fprintf(stderr, "Connecting client %p to %s:%s:%d.\n", static_cast<void*>(this), host.ToUTF8(),
                     ZQ_TString(serviceName).ToUTF8(), int(instance));
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        // Calls under way finish where they are; each connection is made
        // again, to the new place, before its next call.
        ++m_generation;
        m_session.clear();
        m_host = host;
        m_connectedHost = host;
        m_serviceName = serviceName;
        m_instance = instance;
        m_locateFlag = locateFlag;
        m_port = 0;
    }
    return Reconnect();
}

[[gnu::hot]] void ZQM_TClient::ReadFrame(Line& line, uint32_t limit, std::chrono::steady_clock::rep asked,
                                         const unsigned char** held, uint32_t* heldLength)
{
    if (held)
        *held = nullptr;
    // Until the whole frame is in, the connection is out of step.
    line.outOfStep = true;
    // A small reply arrives whole: the first read takes the header and as
    // much of the body as is there.
    unsigned char* const first = line.readAhead;
    const uint32_t got = line.socket.Read(first, 4, sizeof line.readAhead);
    uint32_t length = BigEndian32(first);
    if (DebugLevel() >= 8)
        std::cerr << "Received reply size: " << length << std::endl;
    if (length > limit) {
        line.socket.Close();
        zq_raise<ZQ_EOutOfMemory>(kFile, __LINE__, ZQ_TString("Frame too long"), ZQ_TAny(length));
    }
    const uint32_t early = std::min(got - 4, length);
    if (held && early == length) {
        *held = first + 4;
        *heldLength = length;
    } else {
        line.frameBuffer.SetSize(length);
        if (early > 0)
            std::memcpy(line.frameBuffer.GetData(), first + 4, early);
        if (length > early)
            line.socket.Read(line.frameBuffer.GetData() + early, length - early);
        line.frameStream.SetStream(&line.frameBuffer);
        line.frameBuffer.Seek(0);
    }
    if (DebugLevel() >= 8)
        std::cerr << "Received buffer of size: " << length << std::endl;
    // Bytes past the frame answer nothing asked: the next call starts on a
    // new connection, as it would on finding them waiting in the socket.
    line.outOfStep = got - 4 > length;
    if (!line.outOfStep)
        line.lastReply = asked ? asked : std::chrono::steady_clock::now().time_since_epoch().count();
}

namespace {

// Whether the connection can no longer carry a request: the server closed it
// while it was idle, it failed, or bytes nobody asked for wait in it.
bool ConnectionIsStale(int descriptor)
{
    if (descriptor < 0)
        return true;
    pollfd p{descriptor, POLLIN, 0};
    if (poll(&p, 1, 0) < 0)
        return false;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        return true;
    if (!(p.revents & POLLIN))
        return false;
    char c;
    const ssize_t r = recv(descriptor, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return !(r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

// The server's own answer as it closes a connection without reading the
// request; a method's failure of the same class is the call's answer.
bool IsServersCallAgain(const ZQ_TAny& reply)
{
    const ZQ_IPackable* object = reply.GetCode() == ZQ_TAny::Object ? reply.GetObject() : nullptr;
    const ZQM_ETryAgain* again = zq_cast<ZQM_ETryAgain>(object);
    if (!again)
        return false;
    const ZQ_TAny& data = again->GetData();
    const ZQ_IPackable* mark = data.GetCode() == ZQ_TAny::Object ? data.GetObject() : nullptr;
    const ZQ_TDict* dict = zq_cast<ZQ_TDict>(mark);
    return dict && dict->Contains(ZQM_TClient::kCallAgainKey);
}
} // namespace

[[gnu::hot]] void ZQM_TClient::WriteRequestFrame(Line& line, const ZQ_TDict& request)
{
    // A request of a few short entries, as nearly every call makes, is
    // framed on the stack in one pass: the same bytes as the stream below.
    unsigned char frame[4 + kShortRequestRoom];
    if (const uint32_t length = request.PackedShortForm(frame + 4, kShortRequestRoom)) {
        frame[0] = uint8_t(length >> 24);
        frame[1] = uint8_t(length >> 16);
        frame[2] = uint8_t(length >> 8);
        frame[3] = uint8_t(length);
        if (!line.socket.IsBuffered()) {
            // Straight from the stack, as the socket's own write would send
            // it: once, and anything short of the whole frame is a failure.
            const int descriptor = line.socket.GetDescriptor();
            ssize_t r;
            do
                r = send(descriptor, frame, 4 + length, MSG_NOSIGNAL);
            while (r < 0 && errno == EINTR);
            if (r != ssize_t(4 + length))
                zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
            return;
        }
        line.socket.Write(frame, 4 + length);
        line.socket.Flush();
        return;
    }
    line.frameStream.SetStream(&line.frameBuffer);
    line.frameBuffer.SetSize(4);
    line.frameBuffer.Seek(4);
    line.frameStream.Pack(static_cast<const ZQ_IPackable&>(request));
    uint32_t length = line.frameBuffer.GetSize() - 4;
    unsigned char* data = line.frameBuffer.GetData();
    data[0] = uint8_t(length >> 24);
    data[1] = uint8_t(length >> 16);
    data[2] = uint8_t(length >> 8);
    data[3] = uint8_t(length);
    line.socket.Write(data, line.frameBuffer.GetSize());
    line.socket.Flush();
}

void ZQM_TClient::Locate(ZQ_TString& host, uint16_t& port)
{
    ZQM_TClient locator(m_host, GetLocatorPort(), 1);
    try {
        locator.Invoke("SetClientIdentification", ZQ_TAny(ClientIdentification()));
    } catch (const ZQ_EException&) {
    }
    ZQ_TAny name(m_serviceName);
    ZQ_TAny instance(m_instance);
    ZQ_TAny flag(uint8_t(m_locateFlag & 0xFF));
    try {
        ZQ_TAny reply = locator.Invoke("LocateEx", name, instance, flag);
        const ZQ_IPackable* object = reply.GetObject();
        const auto* url =
            object ? static_cast<const ZQ_TString*>(object->CheckedCast("ZQ_TString", kFile, __LINE__)) : nullptr;
        if (!url)
            zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Locator reply is not a text"));
        ParseLocatorUrl(*url, host, port);
    } catch (const ZQM_ENoSuchServerMethod&) {
        ZQ_TAny reply = locator.Invoke("Locate", name, instance, flag);
        port = reply.ToUInt16();
        host = m_host;
    }
}

void ZQM_TClient::AttemptConnection(Line& line)
{
    for (int32_t repeats = 0;; ++repeats) {
        line.socket.Reset();
        line.outOfStep = false;
        ZQ_TString host;
        uint16_t port = 0;
        {
            std::lock_guard<std::mutex> lock(m_poolMutex);
            host = m_host;
            port = m_port;
            line.generation = m_generation;
        }
        if (!m_serviceName.IsEmpty())
            Locate(host, port);
        {
            std::lock_guard<std::mutex> lock(m_poolMutex);
            m_connectedHost = host;
            m_port = port;
        }
        line.socket.Bind(0, true);
        if (!line.socket.Connect(host, port))
            zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
        uint16_t major = 0;
        uint16_t minor = 0;
        ZQ_TString serverName;
        {
            TimeOutGuard timeOut(line.socket, kGreetingTimeOut);
            ReadFrame(line, kMaxReplyFrame);
            line.frameStream.Unpack(major);
            line.frameStream.Unpack(minor);
            line.frameStream.Unpack(static_cast<ZQ_IPackable&>(serverName));
        }
        if (major != kMajorVersion) {
            char server[32];
            char client[32];
            std::snprintf(server, sizeof server, "%d.%d", int(major), int(minor));
            std::snprintf(client, sizeof client, "%d.%d", int(kMajorVersion), int(kMinorVersion));
            ZQ_TDict versions;
            versions.Set("Server Version", ZQ_TAny(server));
            versions.Set("Client Version", ZQ_TAny(client));
            line.socket.Close();
            zq_raise<ZQM_EVersionConflict>(kFile, __LINE__, ZQ_TString("Version Conflict"), ZQ_TAny(versions));
        }
        if (!m_serviceName.IsEmpty() && !(m_serviceName == serverName)) {
            if (repeats < kMaxUncountedRepeats)
                continue;
            // Still another server after every repetition: the locator keeps
            // naming a place where the service is not. Connected there, the
            // client would send its calls to the wrong server.
            line.socket.Close();
            zq_raise<ZQM_EConnectionDropped>(kFile, __LINE__,
                                             ZQ_TString("The server at ") + host + ZQ_TString::Format(":%d", int(port))
                                                 + " is " + serverName + ", not the service " + m_serviceName);
        }
        try {
            ZQ_TDict identification;
            identification.Set("M", ZQ_TAny(ZQ_TString("SetClientIdentification")));
            identification.Set("P1", ZQ_TAny(ClientIdentification()));
            bool success = false;
            ZQ_TAny reply;
            CallOn(line, m_callTimeout, identification, success, reply);
        } catch (const ZQ_EException&) {
        }
        return;
    }
}

ZQM_TClient& ZQM_TClient::Reconnect()
{
    ReconnectLine(Primary());
    return *this;
}

void ZQM_TClient::ReconnectLine(Line& line)
{
    if (DebugLevel() >= 5)
        std::fprintf(stderr, "Reconnecting client %p to %s:%d.\n", static_cast<void*>(this), m_host.ToUTF8(),
                     int(m_port));
    int32_t attempts = 0;
    int32_t uncounted = 0;
    for (;;) {
        try {
            AttemptConnection(line);
            break;
        } catch (const ZQM_ETryAgain&) {
            if (++uncounted > kMaxUncountedRepeats)
                throw;
        } catch (const ZQM_EServerStartFailed&) {
            throw;
        } catch (const ZQM_EShutdownInProgress&) {
            throw;
        } catch (const ZQM_EVersionConflict&) {
            throw;
        } catch (const ZQ_EException&) {
            line.socket.Close();
            if (++attempts >= m_connectAttempts)
                throw;
            ZQ_TThread::Sleep(uint32_t(m_retryDelay > 0 ? m_retryDelay : 0));
        }
    }
    // Outside the attempts: a refused log-on is the answer, not a reason to
    // connect again.
    JoinSession(line);
}

namespace {
[[noreturn]] void RaiseFailureReply(ZQ_TAny& reply)
{
    ZQ_IPackable* object = reply.GetObject();
    if (!object)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Error reply without exception"));
    auto* exception = static_cast<ZQ_EException*>(object->CheckedCast("ZQ_EException", kFile, __LINE__));
    exception->Raise();
    std::abort(); // not reached: Raise throws
}
} // namespace

void ZQM_TClient::JoinSession(Line& line)
{
    std::vector<ZQ_TDict> session;
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        session = m_session;
    }
    for (const ZQ_TDict& request : session) {
        bool success = false;
        ZQ_TAny reply;
        try {
            CallOn(line, m_callTimeout, request, success, reply);
        } catch (...) {
            line.socket.Close();
            throw;
        }
        if (!success) {
            // Without the session the connection would answer as another
            // client: it takes no call.
            line.socket.Close();
            RaiseFailureReply(reply);
        }
    }
}

bool ZQM_TClient::WaitForClose(int32_t milliseconds)
{
    Line& line = Primary();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (line.socket.GetDescriptor() < 0 || line.socket.IsClosed()) {
            // Seen closed: the next call looks again before it sends.
            line.lastReply = 0;
            return true;
        }
        if (milliseconds == 0 || (milliseconds > 0 && std::chrono::steady_clock::now() >= deadline))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

[[gnu::hot]] ZQM_TClient& ZQM_TClient::Call(int32_t timeout, const ZQ_TDict& request, ZQ_TAny& reply)
{
    if (DebugLevel() >= 5) {
        std::cerr << "Making RPC call with inputs:\n";
        if (const ZQ_TAny* method = request.Find("M"))
            std::cerr << *method;
        for (int i = 1; i < 100; ++i) {
            std::string key = "P" + std::to_string(i);
            if (!request.Contains(key.c_str()))
                break;
            std::cerr << ' ' << key;
        }
        std::cerr << std::endl;
    }
    bool success = false;
    {
        // Only taking and giving back the connection is under the pool's
        // lock; the call itself holds its connection alone.
        Lease lease(*this);
        CallOn(lease.line(), timeout, request, success, reply);
    }
    if (DebugLevel() >= 5)
        std::cerr << (success ? "Result:\n" : "Exception:\n") << reply << std::endl;
    if (success)
        return *this;
    RaiseFailureReply(reply);
}

[[gnu::hot]] void ZQM_TClient::CallOn(Line& line, int32_t timeout, const ZQ_TDict& request, bool& success,
                                      ZQ_TAny& reply)
{
    success = false;
    // A reply of an earlier call may still arrive on this connection, or
    // the server dropped it while idle, or it was made before the last
    // Connect. Nothing of this call has gone out yet, so a new connection
    // is safe. A connection that answered a moment ago is taken as it is:
    // asking the system costs a call as dear as the send, and a server that
    // fails in that moment fails this call as it would a call already
    // under way.
    const auto asked = std::chrono::steady_clock::now().time_since_epoch();
    const auto sinceReply = asked - std::chrono::steady_clock::duration(line.lastReply.load());
    const bool fresh = line.lastReply.load() != 0 && sinceReply < kFreshConnection;
    bool moved = false;
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        moved = line.generation != m_generation;
    }
    if (line.outOfStep || moved || (!fresh && ConnectionIsStale(line.socket.GetDescriptor()))
        || line.socket.GetDescriptor() < 0)
        ReconnectLine(line);
    TimeOutGuard timeOut(line.socket, timeout);
    int32_t attempt = 0;
    int32_t uncounted = 0;
    for (;;) {
        // Once the whole request is out the server may act on it, so a
        // failure after that is never answered by sending it again.
        bool sent = false;
        try {
            if (DebugLevel() >= 9)
                std::cerr << "Attempt: " << attempt << std::endl;
            WriteRequestFrame(line, request);
            sent = true;
            if (DebugLevel() >= 9)
                std::cerr << "Request is transmitted." << std::endl;
            // The reply is dated by when this call began: a connection
            // counts as fresh for a little less time, never for more.
            const unsigned char* body = nullptr;
            uint32_t size = 0;
            ReadFrame(line, kMaxReplyFrame, asked.count(), &body, &size);
            // A reply of a number or a short text is read from the frame's
            // bytes at once; any other through the stream.
            const uint32_t flag = body ? ZQ_TDataStream::UnpackedBool(body, size, success) : 0;
            if (!flag || !ZQ_TDataStream::UnpackedShortValue(body + flag, size - flag, reply)) {
                if (body) {
                    line.frameBuffer.SetSize(size);
                    if (size > 0)
                        std::memcpy(line.frameBuffer.GetData(), body, size);
                    line.frameStream.SetStream(&line.frameBuffer);
                }
                line.frameBuffer.Seek(0);
                line.frameStream.Unpack(success);
                line.frameStream.Unpack(static_cast<ZQ_IPackable&>(reply));
            }
            // The server closed this connection without reading the request
            // (it answers so as it gives the place to another): the call is
            // made again on a new connection.
            if (!success && uncounted < kMaxUncountedRepeats && IsServersCallAgain(reply)) {
                ++uncounted;
                ReconnectLine(line);
                line.socket.SetReadTimeOut(timeout);
                continue;
            }
            return;
        } catch (const ZQM_ETryAgain&) {
            if (++uncounted > kMaxUncountedRepeats)
                throw;
            ReconnectLine(line);
            line.socket.SetReadTimeOut(timeout);
        } catch (const ZQ_ESocketTimeOutException&) {
            // Not sent again: the server may still be working on it.
            throw;
        } catch (const ZQ_EOutOfMemory&) {
            throw;
        } catch (const ZQ_EException& e) {
            bool connection = zq_cast<ZQ_ESocketException>(&e) || zq_cast<ZQ_EStreamException>(&e)
                              || zq_cast<ZQ_EPackingException>(&e);
            if (!connection || sent || attempt >= m_callRetries) {
                // Whatever is left in this connection belongs to no later
                // call: the next one starts on a new connection.
                if (connection)
                    line.outOfStep = true;
                throw;
            }
            ++attempt;
            ReconnectLine(line);
            line.socket.SetReadTimeOut(timeout);
        }
    }
}

[[gnu::hot]] ZQM_TClient& ZQM_TClient::Call(const ZQ_TDict& request, ZQ_TAny& reply)
{
    return Call(m_callTimeout, request, reply);
}

[[gnu::hot]] ZQ_TAny ZQM_TClient::Call(int32_t timeout, const ZQ_TDict& request)
{
    ZQ_TAny reply;
    Call(timeout, request, reply);
    return reply;
}

[[gnu::hot]] ZQ_TAny ZQM_TClient::Call(const ZQ_TDict& request) { return Call(m_callTimeout, request); }

ZQ_TAny ZQM_TClient::InvokeWith(int32_t timeout, bool useDefault, const ZQ_TString& method, const ZQ_TAny* const* args,
                                int count)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny(method));
    for (int i = 0; i < count; ++i) {
        std::string key = "P" + std::to_string(i + 1);
        request.Set(key.c_str(), *args[i]);
    }
    ZQ_TAny reply;
    Call(useDefault ? m_callTimeout : timeout, request, reply);
    return reply;
}

ZQ_TAny ZQM_TClient::Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2, const ZQ_TAny& p3,
                            const ZQ_TAny& p4, const ZQ_TAny& p5)
{
    const ZQ_TAny* args[] = {&p1, &p2, &p3, &p4, &p5};
    return InvokeWith(0, true, method, args, 5);
}

ZQ_TAny ZQM_TClient::Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2, const ZQ_TAny& p3,
                            const ZQ_TAny& p4)
{
    const ZQ_TAny* args[] = {&p1, &p2, &p3, &p4};
    return InvokeWith(0, true, method, args, 4);
}

ZQ_TAny ZQM_TClient::Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2, const ZQ_TAny& p3)
{
    const ZQ_TAny* args[] = {&p1, &p2, &p3};
    return InvokeWith(0, true, method, args, 3);
}

ZQ_TAny ZQM_TClient::Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2)
{
    const ZQ_TAny* args[] = {&p1, &p2};
    return InvokeWith(0, true, method, args, 2);
}

ZQ_TAny ZQM_TClient::Invoke(int32_t timeout, const ZQ_TString& method, const ZQ_TAny& p1)
{
    const ZQ_TAny* args[] = {&p1};
    return InvokeWith(timeout, false, method, args, 1);
}

ZQ_TAny ZQM_TClient::Invoke(const ZQ_TString& method, const ZQ_TAny& p1)
{
    const ZQ_TAny* args[] = {&p1};
    return InvokeWith(0, true, method, args, 1);
}

ZQ_TAny ZQM_TClient::Invoke(int32_t timeout, const ZQ_TString& method)
{
    return InvokeWith(timeout, false, method, nullptr, 0);
}

ZQ_TAny ZQM_TClient::Invoke(const ZQ_TString& method) { return InvokeWith(0, true, method, nullptr, 0); }
