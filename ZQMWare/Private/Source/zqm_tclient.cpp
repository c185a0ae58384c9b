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

class MutexGuard
{
public:
    explicit MutexGuard(ZQ_TMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexGuard() { m_mutex.Unlock(); }

private:
    ZQ_TMutex& m_mutex;
};

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
} // namespace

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

ZQM_TClient::ZQM_TClient() : m_frameStream(&m_frameBuffer) {}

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

ZQM_TClient::~ZQM_TClient() { m_socket.Close(); }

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
    m_host = host;
    m_connectedHost = host;
    m_serviceName = ZQ_TString();
    m_port = port;
    m_instance = 0;
    m_locateFlag = 0;
    return Reconnect();
}

ZQM_TClient& ZQM_TClient::Connect(const ZQ_TString& host, const ZQ_TString& serviceName, uint16_t instance,
                                  int32_t locateFlag)
{
    if (DebugLevel() >= 5)
        std::fprintf(stderr, "Connecting client %p to %s:%s:%d.\n", static_cast<void*>(this), host.ToUTF8(),
                     ZQ_TString(serviceName).ToUTF8(), int(instance));
    m_host = host;
    m_connectedHost = host;
    m_serviceName = serviceName;
    m_instance = instance;
    m_locateFlag = locateFlag;
    m_port = 0;
    return Reconnect();
}

[[gnu::hot]] void ZQM_TClient::ReadFrame(uint32_t limit, std::chrono::steady_clock::rep asked,
                                         const unsigned char** held, uint32_t* heldLength)
{
    if (held)
        *held = nullptr;
    // Until the whole frame is in, the connection is out of step.
    m_outOfStep = true;
    // A small reply arrives whole: the first read takes the header and as
    // much of the body as is there.
    unsigned char* const first = m_readAhead;
    const uint32_t got = m_socket.Read(first, 4, sizeof m_readAhead);
    uint32_t length = BigEndian32(first);
    if (DebugLevel() >= 8)
        std::cerr << "Received reply size: " << length << std::endl;
    if (length > limit) {
        m_socket.Close();
        zq_raise<ZQ_EOutOfMemory>(kFile, __LINE__, ZQ_TString("Frame too long"), ZQ_TAny(length));
    }
    const uint32_t early = std::min(got - 4, length);
    if (held && early == length) {
        *held = first + 4;
        *heldLength = length;
    } else {
        m_frameBuffer.SetSize(length);
        if (early > 0)
            std::memcpy(m_frameBuffer.GetData(), first + 4, early);
        if (length > early)
            m_socket.Read(m_frameBuffer.GetData() + early, length - early);
        m_frameStream.SetStream(&m_frameBuffer);
        m_frameBuffer.Seek(0);
    }
    if (DebugLevel() >= 8)
        std::cerr << "Received buffer of size: " << length << std::endl;
    // Bytes past the frame answer nothing asked: the next call starts on a
    // new connection, as it would on finding them waiting in the socket.
    m_outOfStep = got - 4 > length;
    if (!m_outOfStep)
        m_lastReply = asked ? asked : std::chrono::steady_clock::now().time_since_epoch().count();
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

[[gnu::hot]] void ZQM_TClient::WriteRequestFrame(const ZQ_TDict& request)
{
    // A request of a few short entries, as nearly every call makes, is
    // framed on the stack in one pass: the same bytes as the stream below.
    unsigned char frame[4 + kShortRequestRoom];
    if (const uint32_t length = request.PackedShortForm(frame + 4, kShortRequestRoom)) {
        frame[0] = uint8_t(length >> 24);
        frame[1] = uint8_t(length >> 16);
        frame[2] = uint8_t(length >> 8);
        frame[3] = uint8_t(length);
        if (!m_socket.IsBuffered()) {
            // Straight from the stack, as the socket's own write would send
            // it: once, and anything short of the whole frame is a failure.
            const int descriptor = m_socket.GetDescriptor();
            ssize_t r;
            do
                r = send(descriptor, frame, 4 + length, MSG_NOSIGNAL);
            while (r < 0 && errno == EINTR);
            if (r != ssize_t(4 + length))
                zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
            return;
        }
        m_socket.Write(frame, 4 + length);
        m_socket.Flush();
        return;
    }
    m_frameStream.SetStream(&m_frameBuffer);
    m_frameBuffer.SetSize(4);
    m_frameBuffer.Seek(4);
    m_frameStream.Pack(static_cast<const ZQ_IPackable&>(request));
    uint32_t length = m_frameBuffer.GetSize() - 4;
    unsigned char* data = m_frameBuffer.GetData();
    data[0] = uint8_t(length >> 24);
    data[1] = uint8_t(length >> 16);
    data[2] = uint8_t(length >> 8);
    data[3] = uint8_t(length);
    m_socket.Write(data, m_frameBuffer.GetSize());
    m_socket.Flush();
}

void ZQM_TClient::Locate()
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
        ParseLocatorUrl(*url, m_connectedHost, m_port);
    } catch (const ZQM_ENoSuchServerMethod&) {
        ZQ_TAny reply = locator.Invoke("Locate", name, instance, flag);
        m_port = reply.ToUInt16();
        m_connectedHost = m_host;
    }
}

void ZQM_TClient::AttemptConnection()
{
    for (int32_t repeats = 0;; ++repeats) {
        m_socket.Reset();
        m_outOfStep = false;
        if (m_serviceName.IsEmpty())
            m_connectedHost = m_host;
        else
            Locate();
        m_socket.Bind(0, true);
        if (!m_socket.Connect(m_connectedHost, m_port))
            zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
        uint16_t major = 0;
        uint16_t minor = 0;
        ZQ_TString serverName;
        {
            TimeOutGuard timeOut(m_socket, kGreetingTimeOut);
            ReadFrame(kMaxReplyFrame);
            m_frameStream.Unpack(major);
            m_frameStream.Unpack(minor);
            m_frameStream.Unpack(static_cast<ZQ_IPackable&>(serverName));
        }
        if (major != kMajorVersion) {
            char server[32];
            char client[32];
            std::snprintf(server, sizeof server, "%d.%d", int(major), int(minor));
            std::snprintf(client, sizeof client, "%d.%d", int(kMajorVersion), int(kMinorVersion));
            ZQ_TDict versions;
            versions.Set("Server Version", ZQ_TAny(server));
            versions.Set("Client Version", ZQ_TAny(client));
            m_socket.Close();
            zq_raise<ZQM_EVersionConflict>(kFile, __LINE__, ZQ_TString("Version Conflict"), ZQ_TAny(versions));
        }
        if (!m_serviceName.IsEmpty() && !(m_serviceName == serverName)) {
            if (repeats < kMaxUncountedRepeats)
                continue;
            // Still another server after every repetition: the locator keeps
            // naming a place where the service is not. Connected there, the
            // client would send its calls to the wrong server.
            m_socket.Close();
            zq_raise<ZQM_EConnectionDropped>(kFile, __LINE__,
                                             ZQ_TString("The server at ") + m_connectedHost
                                                 + ZQ_TString::Format(":%d", int(m_port)) + " is " + serverName
                                                 + ", not the service " + m_serviceName);
        }
        try {
            Invoke("SetClientIdentification", ZQ_TAny(ClientIdentification()));
        } catch (const ZQ_EException&) {
        }
        return;
    }
}

ZQM_TClient& ZQM_TClient::Reconnect()
{
    if (DebugLevel() >= 5)
        std::fprintf(stderr, "Reconnecting client %p to %s:%d.\n", static_cast<void*>(this), m_host.ToUTF8(),
                     int(m_port));
    int32_t attempts = 0;
    int32_t uncounted = 0;
    for (;;) {
        try {
            AttemptConnection();
            return *this;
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
            m_socket.Close();
            if (++attempts >= m_connectAttempts)
                throw;
            ZQ_TThread::Sleep(uint32_t(m_retryDelay > 0 ? m_retryDelay : 0));
        }
    }
}

bool ZQM_TClient::WaitForClose(int32_t milliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (m_socket.GetDescriptor() < 0 || m_socket.IsClosed()) {
            // Seen closed: the next call looks again before it sends.
            m_lastReply = 0;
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
        MutexGuard lock(m_mutex);
        // A reply of an earlier call may still arrive on this connection, or
        // the server dropped it while idle. Nothing of this call has gone
        // out yet, so a new connection is safe. A connection that answered
        // a moment ago is taken as it is: asking the system costs a call as
        // dear as the send, and a server that fails in that moment fails
        // this call as it would a call already under way.
        const auto asked = std::chrono::steady_clock::now().time_since_epoch();
        const auto sinceReply = asked - std::chrono::steady_clock::duration(m_lastReply.load());
        const bool fresh = m_lastReply.load() != 0 && sinceReply < kFreshConnection;
        if (m_outOfStep || (!fresh && ConnectionIsStale(m_socket.GetDescriptor())) || m_socket.GetDescriptor() < 0)
            Reconnect();
        TimeOutGuard timeOut(m_socket, timeout);
        int32_t attempt = 0;
        int32_t uncounted = 0;
        for (;;) {
            // Once the whole request is out the server may act on it, so a
            // failure after that is never answered by sending it again.
            bool sent = false;
            try {
                if (DebugLevel() >= 9)
                    std::cerr << "Attempt: " << attempt << std::endl;
                WriteRequestFrame(request);
                sent = true;
                if (DebugLevel() >= 9)
                    std::cerr << "Request is transmitted." << std::endl;
                // The reply is dated by when this call began: a connection
                // counts as fresh for a little less time, never for more.
                const unsigned char* body = nullptr;
                uint32_t size = 0;
                ReadFrame(kMaxReplyFrame, asked.count(), &body, &size);
                // A reply of a number or a short text is read from the
                // frame's bytes at once; any other through the stream.
                const uint32_t flag = body ? ZQ_TDataStream::UnpackedBool(body, size, success) : 0;
                if (!flag || !ZQ_TDataStream::UnpackedShortValue(body + flag, size - flag, reply)) {
                    if (body) {
                        m_frameBuffer.SetSize(size);
                        if (size > 0)
                            std::memcpy(m_frameBuffer.GetData(), body, size);
                        m_frameStream.SetStream(&m_frameBuffer);
                    }
                    m_frameBuffer.Seek(0);
                    m_frameStream.Unpack(success);
                    m_frameStream.Unpack(static_cast<ZQ_IPackable&>(reply));
                }
                // The server closed this connection without reading the
                // request (it answers so as it gives the place to another):
                // the call is made again on a new connection.
                if (!success && uncounted < kMaxUncountedRepeats && IsServersCallAgain(reply)) {
                    ++uncounted;
                    Reconnect();
                    m_socket.SetReadTimeOut(timeout);
                    continue;
                }
                break;
            } catch (const ZQM_ETryAgain&) {
                if (++uncounted > kMaxUncountedRepeats)
                    throw;
                Reconnect();
                m_socket.SetReadTimeOut(timeout);
            } catch (const ZQ_ESocketTimeOutException&) {
                // Not sent again: the server may still be working on it.
                throw;
            } catch (const ZQ_EOutOfMemory&) {
                throw;
            } catch (const ZQ_EException& e) {
                bool connection = zq_cast<ZQ_ESocketException>(&e) || zq_cast<ZQ_EStreamException>(&e)
                                  || zq_cast<ZQ_EPackingException>(&e);
                if (!connection || sent || attempt >= m_callRetries) {
                    // Whatever is left in this connection belongs to no
                    // later call: the next one starts on a new connection.
                    if (connection)
                        m_outOfStep = true;
                    throw;
                }
                ++attempt;
                Reconnect();
                m_socket.SetReadTimeOut(timeout);
            }
        }
    }
    if (DebugLevel() >= 5)
        std::cerr << (success ? "Result:\n" : "Exception:\n") << reply << std::endl;
    if (success)
        return *this;
    ZQ_IPackable* object = reply.GetObject();
    if (!object)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Error reply without exception"));
    auto* exception = static_cast<ZQ_EException*>(object->CheckedCast("ZQ_EException", kFile, __LINE__));
    exception->Raise();
    return *this; // not reached: Raise throws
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
