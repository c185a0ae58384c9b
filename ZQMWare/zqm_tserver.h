// Server side of the remote-call middleware. One processing thread (the one
// that calls Run or ProcessEvents) accepts connections, greets them, reads
// request frames, dispatches them and writes the replies; asynchronous
// methods answer later from threads of their own. A finished thread is
// joined by the next pass or the next asynchronous start, and the destructor
// waits for the rest. A server with a service name registers with the
// locator daemon and obeys its commands.
#pragma once

#include "ZQMWare/zqm_tclient.h"
#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tmutex.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tsocket.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_turl.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class ZQ_EException;
class ZQM_TServer;

// One accepted connection.
struct ZQM_TConnectionInfo
{
    ZQ_TSocket* socket = nullptr; // owned; null once dropped while busy
    // An asynchronous reply is outstanding. Set and cleared under the
    // server mutex; the loop also looks at it without the lock before it
    // waits for a connection's next request.
    std::atomic<bool> busy{false};
    ZQ_TString clientIdentification{"unknown"};
    // Last request or reply; a connection quiet for too long is dropped.
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    bool keptOpen = false; // never dropped for being idle (see KeepConnectionOpen)
    bool broken = false;   // a reply failed part-way; the loop drops it
    // Bytes received and not yet served: the start (or the whole) of the
    // client's next request, served before the loop waits again.
    std::vector<uint8_t> input;
    // When the request in input began to arrive (the epoch: none begun);
    // the whole request must be in within the frame deadline from then.
    std::chrono::steady_clock::time_point frameBegun{};
    // GetURL() as every request of this connection carries it; made on the
    // first request and again after the identification changes.
    ZQ_TAny requestURL;
    // Bumped by every change of the identification, so a request being
    // served knows the URL it was lent is out of date.
    uint32_t identifications = 0;
    // Reply bytes the peer has not taken yet, whole frames in order, of
    // which the first has outputSent bytes out: the loop writes them as the
    // peer reads and serves the others meanwhile. Under the server mutex.
    std::deque<std::vector<uint8_t>> output;
    size_t outputSent = 0;
    size_t outputBytes = 0; // all bytes in output, the sent ones included
    // The sizes of the frames in output from kTrackedOutputFrame bytes on,
    // in the same order: the largest one waiting is left out of the bound
    // of waiting output, so that one reply of any size reaches a peer that
    // reads it.
    std::deque<size_t> largeOutput;
    // When output began to wait or the peer last took some of it; the peer
    // must take more within the frame deadline from then.
    std::chrono::steady_clock::time_point outputMoved{};
    ~ZQM_TConnectionInfo() { delete socket; }
    // Scheme "tcp", the peer's dotted address (with resolve, the name its
    // reverse look-up gives), its port and the identification as path;
    // empty without socket.
    ZQ_TURL GetURL(bool resolve = false) const;
    // The same as text: "tcp://a.b.c.d:port/identification".
    ZQ_TString GetURLText(bool resolve = false) const;
};

class ZQM_TServer : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQM_TServer)
public:
    using Handler = std::function<void(const ZQ_TDict& request, ZQ_TAny& reply)>;
    using DefaultHandler = void (*)(ZQM_TServer& server, const ZQ_TDict& request, ZQ_TAny& reply, void* context);
    struct MethodEntry
    {
        Handler handler;
        bool async = false;
    };

    static constexpr uint32_t kMaxRequestFrame = 20971520;
    static constexpr uint32_t kMaxConnections = 502;
    static constexpr uint16_t kFirstPort = 8105;
    static constexpr uint16_t kLastPort = 8999;
    // A whole request must come within this time. The loop takes a request
    // as its bytes come and serves the others meanwhile, so a client that
    // trickles a request holds up no one and is dropped once its time is
    // up. A client with output waiting must take some of it within this
    // time: one that stops reading is dropped, one that reads, however
    // slowly, gets replies of any size.
    static constexpr int32_t kDefaultFrameDeadline = 10000;
    // Output a connection may have waiting beside its largest waiting frame
    // (the one being queued included): a client that falls further behind
    // in reading is dropped.
    static constexpr size_t kMaxQueuedOutput = 4u * 1024u * 1024u;
    // Frames from this size on are kept track of, so that the largest one
    // waiting can be left out of the bound; a smaller one counts.
    static constexpr size_t kTrackedOutputFrame = 64u * 1024u;
    // Far longer than any client keeps a quiet connection; a client whose
    // connection was dropped connects again before its next call.
    static constexpr uint32_t kDefaultIdleConnectionLimit = 15u * 60u * 1000u;

    ZQM_TServer();
    ZQM_TServer(uint16_t port, bool reuseAddress);
    ZQM_TServer(const ZQ_TString& serviceName, uint16_t instance, uint16_t port, bool reuseAddress);
    ZQM_TServer(const ZQM_TServer&) = delete;
    ZQM_TServer& operator=(const ZQM_TServer&) = delete;
    ~ZQM_TServer() override;

    virtual void SetDebugLevel(int32_t level);
    virtual void Log(const char* text);
    virtual bool ProcessEvents(int32_t timeout);
    virtual void Process(const ZQ_TDict& request, ZQ_TAny& reply);
    virtual void OnConnectionOpened(ZQ_TSocket*) {}
    virtual void OnConnectionClosed(ZQ_TSocket*) {}
    virtual bool IsIdle() { return CountBusyConnections() == 0; }

    void Launch(const ZQ_TString& serviceName, uint16_t instance, uint16_t port, bool reuseAddress);
    void Run();
    void Shutdown();
    void StopAccepting();
    void DisconnectFromZQMD();

    void LogIf(int32_t level, const char* text);
    void LogValue(int32_t level, const char* text, const ZQ_TAny& value);
    int32_t GetDebugLevel() const { return m_debugLevel; }
    bool IsDebugLevel(int32_t level) const { return m_debugLevel >= level; }

    uint16_t GetPort() const;
    ZQ_TString GetServiceName() const;
    uint16_t GetInstance() const { return m_instance; }
    uint32_t GetNumberConnections() const;
    uint32_t CountBusyConnections();
    uint32_t GetIdleTimeout() const { return m_idleTimeout; }
    void SetIdleTimeout(uint32_t milliseconds) { m_idleTimeout = milliseconds; }
    const ZQ_TString& GetServerVersion() const { return m_serverVersion; }
    void SetServerVersion(const ZQ_TString& version) { m_serverVersion = version; }
    const ZQ_TString& GetBuildNumber() const { return m_buildNumber; }
    void SetBuildNumber(const ZQ_TString& number) { m_buildNumber = number; }
    const ZQ_TString& GetLocatorHost() const { return m_locatorHost; }
    void SetLocatorHost(const ZQ_TString& host) { m_locatorHost = host; }
    int32_t GetFrameDeadline() const { return m_frameDeadline; }
    // Milliseconds; values below 1 become 1.
    void SetFrameDeadline(int32_t milliseconds) { m_frameDeadline = milliseconds < 1 ? 1 : milliseconds; }
    uint32_t GetIdleConnectionLimit() const { return m_idleConnectionLimit; }
    // Milliseconds without a request after which a connection is dropped.
    void SetIdleConnectionLimit(uint32_t milliseconds)
    {
        m_idleConnectionLimit = milliseconds;
        StaleCheckNow();
    }
    // The local address Launch binds to (host order); every interface
    // unless set, e.g. ZQ_TSocket::kLoopback.
    void SetListenAddress(uint32_t address) { m_listenAddress = address; }
    // Exempts the request's connection from the idle limit, e.g. a service's
    // registration connection that stays quiet while it is registered.
    void KeepConnectionOpen(const ZQ_TDict& request);
    // Asynchronous request threads started and not yet joined.
    uint32_t CountDispatchThreads();

    void RegisterMethod(const ZQ_TString& name, Handler handler, bool async);
    void SetDefaultHandler(DefaultHandler handler, void* context);
    void BeginAsyncRequest(const ZQ_TDict& request);
    void StartDispatchThread(const ZQ_TDict& request, DefaultHandler function, void* context);
    void ReplyAsync(const ZQ_TDict& request, const ZQ_TAny& value);
    void ReplyAsyncException(const ZQ_TDict& request, const ZQ_EException& exception);
    void SendAsyncReply(const ZQ_TDict& request, bool success, const ZQ_TAny& value);
    void SendReply(ZQ_TSocket* socket, bool success, const ZQ_TAny& value);
    // Writes bytes that are no reply (a command on a connection kept open)
    // as replies go: behind the output waiting there, as far as the peer
    // takes them now, the rest from the loop; a peer that does not read
    // holds up no one and is dropped at the bounds a reply has. Raises
    // ZQM_EConnectionDropped for a socket that is not one of this server's
    // connections.
    void SendBytes(ZQ_TSocket* socket, const uint8_t* data, size_t n);
    static ZQ_TSocket* GetClientSocket(const ZQ_TDict& request);

private:
    class RequestInUse;
    void Initialize();
    // method: the request's value at "M", null when it has none.
    void Dispatch(const ZQ_TDict& request, const ZQ_TAny* method, ZQ_TAny& reply, ZQM_TConnectionInfo& connection);
    void Accept();
    // Serves the connection's next request; bodyReceived: its body is in
    // the request buffer already.
    void HandleRequest(ZQM_TConnectionInfo* connection, bool bodyReceived = false);
    // Takes what the connection has sent without waiting; true once its
    // next request frame is whole and in the request buffer, false while
    // it is still coming.
    bool ReceiveRequest(ZQM_TConnectionInfo& connection);
    // The connection that gives way to a new one at the limit: the one quiet
    // the longest with nothing sent that the loop has not read, else the one
    // whose request began the longest ago; null when every one is busy,
    // kept open or has a request waiting.
    ZQM_TConnectionInfo* OldestIdleConnection();
    // Answers a connection about to be closed with ZQM_ETryAgain.
    void TellToCallAgain(ZQM_TConnectionInfo& connection);
    // Drops the connections whose request has not come whole within the
    // frame deadline.
    void DropLateRequests();
    void Drop(ZQM_TConnectionInfo* connection, bool errorPath);
    void WriteFrame(ZQM_TConnectionInfo& connection);
    // SendReply for a caller that already holds the server mutex.
    void WriteReply(ZQM_TConnectionInfo& connection, bool success, const ZQ_TAny& value);
    // Sends what the peer takes at once and queues the rest behind any
    // output already waiting; raises when the connection failed or would
    // have more than kMaxQueuedOutput waiting beside its largest frame.
    // Under the server mutex.
    void QueueOrSend(ZQM_TConnectionInfo& connection, const uint8_t* data, size_t n);
    // Sends queued output while the peer takes it; raises when the
    // connection failed. Under the server mutex.
    void SendQueued(ZQM_TConnectionInfo& connection);
    // Writes queued output as peers take it, waiting at most `wait` ms for
    // that or for anything to read (then `wait` becomes 0: the readiness is
    // there to be collected), and drops connections whose peer took none of
    // their output within the frame deadline. True when anything changed.
    bool ServeWriters(int32_t& wait);
    void BeginFrame();
    void RegisterWithLocator();
    void LocatorStep();
    void ReconnectLocator();
    void ApplyPendingStops();
    void Wake();
    void StartThread(std::function<void()> body);
    void JoinFinishedThreads();
    // Drops connections idle past the limit and those whose reply broke off.
    void DropStaleConnections();
    // The next pass looks for stale connections whatever the time.
    void StaleCheckNow();
    int32_t WaitLimit(int32_t timeout);
    // Whether a connection holds a whole request received and not served.
    bool HasBufferedInput();
    // Serves the next request of the connection answered last, received
    // without a readiness wait; false when none came within a short wait.
    bool ServeExpectedRequest(int32_t timeout);
    ZQM_TConnectionInfo* ConnectionOf(const ZQ_TDict& request);

    // Unique to this server among every one the process makes.
    const uint64_t m_id;
    mutable ZQ_TMutex m_mutex;
    DefaultHandler m_defaultHandler = nullptr;
    uint32_t m_idleTimeout = 60000;
    int32_t m_debugLevel = 0;
    std::atomic<bool> m_stopRequested{false};
    ZQ_TString m_serviceName;
    uint16_t m_instance = 0;
    ZQ_TMemoryStream m_frameBuffer;
    ZQ_TDataStream m_frameStream;
    // Request bodies, read by the processing thread only (frameBuffer is
    // shared with the dispatch threads' replies).
    ZQ_TMemoryStream m_requestBuffer;
    // Reads every request from the request buffer, restarted for each.
    ZQ_TDataStream m_requestStream;
    // The dictionary each request is read into, kept with its entries for
    // the next request of the same keys; a request served while a handler
    // serves this one (a nested loop) gets a dictionary of its own.
    ZQ_TDict m_request;
    ZQ_TDict::Reading m_requestReading;
    // The entries of the request before when the next one does not take
    // them, freed after that one's reply, as a request of its own would be.
    ZQ_TDict m_retiredRequest;
    bool m_requestInUse = false;
    // Where the kept dictionary holds its connection, its URL and its
    // method, found again whenever it was read afresh.
    struct RequestSlots
    {
        ZQ_TAny* connection = nullptr;
        ZQ_TAny* url = nullptr;
        const ZQ_TAny* method = nullptr;
    };
    RequestSlots m_requestSlots;
    ZQ_TSocket m_listenSocket;
    std::list<ZQM_TConnectionInfo*> m_connections;
    std::set<ZQM_TConnectionInfo*> m_live; // every record not yet deleted
    ZQ_TSocketSet m_socketSet;
    ZQM_TClient m_locatorClient;
    bool m_locatorConnected = false;
    void* m_defaultHandlerContext = nullptr;
    ZQ_TString m_buildNumber{"100"};
    ZQ_TString m_serverVersion;
    ZQ_TString m_locatorHost;
    std::atomic<bool> m_stopAccepting{false};
    std::atomic<bool> m_stopPending{false};
    std::atomic<bool> m_disconnectPending{false};
    // Keyed by the name's units, so that a request's name is looked up
    // without a string made or compared unit by unit along a tree.
    // The hash is worked out inline over the few units of a name.
    using MethodName = std::u16string_view;
    struct MethodNameHash
    {
        using is_transparent = void;
        size_t operator()(MethodName name) const
        {
            size_t h = 14695981039346656037ull;
            for (char16_t unit : name)
                h = (h ^ unit) * 1099511628211ull;
            return h;
        }
    };
    std::unordered_map<std::u16string, MethodEntry, MethodNameHash, std::equal_to<>> m_methods;
    uint32_t m_passConnections = 0;
    ZQM_TConnectionInfo* m_lastServed = nullptr; // compared only, never followed
    uint32_t m_expectedServed = 0;               // requests served that way since the last full wait
    // Wakes the processing thread's wait when another thread stops us.
    ZQ_TSocketPair* m_wake = nullptr;
    struct DispatchThread
    {
        std::thread thread;
        bool finished = false; // set by the thread as its last step
    };
    std::list<DispatchThread> m_threads;
    std::mutex m_threadsMutex;
    std::atomic<bool> m_threadsFinished{false}; // set under m_threadsMutex as a thread finishes
    int32_t m_frameDeadline = kDefaultFrameDeadline;
    uint32_t m_idleConnectionLimit = kDefaultIdleConnectionLimit;
    // Steady-clock ticks before which no connection can fall idle; 0 for
    // a look at the next pass.
    std::atomic<std::chrono::steady_clock::rep> m_staleCheckDue{0};
    // Steady-clock ticks at which the earliest begun request is late; the
    // largest value while none is begun. The processing thread's alone.
    std::chrono::steady_clock::rep m_requestsLateAt = std::numeric_limits<std::chrono::steady_clock::rep>::max();
    // Connections with queued output; changed under the mutex.
    std::atomic<uint32_t> m_writers{0};
    uint32_t m_listenAddress = ZQ_TSocket::kAnyAddress;
    bool m_refusing = false; // the connection limit was reached and logged
};
