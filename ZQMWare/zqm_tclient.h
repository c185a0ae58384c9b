// Client side of the remote-call middleware: one TCP connection to one
// middleware server, reached directly or through the locator daemon, and
// synchronous calls of remote methods by name over it.
//
// Wire: every message is a frame, a big-endian uint32 body length and the
// body in the data stream's tagged form. The server greets first (uint16
// major 1, uint16 minor, its name); a request is one packed ZQ_TDict ("M"
// the method, "P1".. the arguments); a reply is a bool success flag and one
// ZQ_TAny: the result, or the exception that the caller gets raised.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tmutex.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tsocket.h"
#include "ZQTypes/zq_tstring.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class ZQM_TClient : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQM_TClient)
public:
    static constexpr uint16_t kMajorVersion = 1;
    static constexpr uint16_t kMinorVersion = 0;
    static constexpr uint16_t kDefaultLocatorPort = 8088;
    static constexpr int32_t kGreetingTimeOut = 5000;
    // Far below any server's idle limit: within it only a server that fails
    // can have closed a connection that just answered.
    static constexpr std::chrono::microseconds kFreshConnection{1000};
    // Largest reply body taken from a server; a longer announcement closes
    // the connection instead of allocating.
    static constexpr uint32_t kMaxReplyFrame = 64u * 1024u * 1024u;
    // Bound on repetitions that the protocol does not count (a server asking
    // to try again, a located server of another name).
    static constexpr int32_t kMaxUncountedRepeats = 100;
    // The key of the data a server's own "call again" answer carries (a
    // dictionary of this key and the server's name): only that answer is
    // repeated, never a ZQM_ETryAgain that a method raised, which the
    // server sends without the key.
    static constexpr const char* kCallAgainKey = "ZQM_CALL_AGAIN";

    ZQM_TClient();
    ZQM_TClient(const ZQ_TString& host, uint16_t port);
    ZQM_TClient(const ZQ_TString& host, uint16_t port, int32_t connectAttempts);
    ZQM_TClient(const ZQ_TString& host, const ZQ_TString& serviceName, uint16_t instance, int32_t locateFlag);
    ZQM_TClient(const ZQM_TClient&) = delete;
    ZQM_TClient& operator=(const ZQM_TClient&) = delete;
    ~ZQM_TClient() override;

    virtual int32_t GetCallTimeout() const { return m_callTimeout; }
    virtual ZQM_TClient& SetCallTimeout(int32_t milliseconds);
    virtual ZQM_TClient& Connect(const ZQ_TString& host, const ZQ_TString& serviceName, uint16_t instance,
                                 int32_t locateFlag);
    virtual ZQM_TClient& Connect(const ZQ_TString& host, uint16_t port);
    virtual const ZQ_TString& GetHost() const { return m_host; }
    virtual const ZQ_TString& GetServiceName() const { return m_serviceName; }
    virtual uint16_t GetInstance() const { return m_instance; }
    virtual uint16_t GetPort() const { return m_port; }
    virtual int32_t GetLocateFlag() const { return m_locateFlag; }
    virtual int32_t SetLocateFlag(int32_t flag);
    virtual ZQM_TClient& Reconnect();
    virtual ZQ_TSocket& GetSocket() { return m_socket; }
    // 0: closed now?  Negative: wait until closed.  Positive: closed within?
    virtual bool WaitForClose(int32_t milliseconds);
    virtual int32_t GetConnectAttempts() const { return m_connectAttempts; }
    virtual ZQM_TClient& SetConnectAttempts(int32_t attempts);
    virtual int32_t GetRetryDelay() const { return m_retryDelay; }
    virtual ZQM_TClient& SetRetryDelay(int32_t milliseconds);
    virtual int32_t GetCallRetries() const { return m_callRetries; }
    virtual ZQM_TClient& SetCallRetries(int32_t retries);

    virtual ZQM_TClient& Call(int32_t timeout, const ZQ_TDict& request, ZQ_TAny& reply);
    virtual ZQM_TClient& Call(const ZQ_TDict& request, ZQ_TAny& reply);
    virtual ZQ_TAny Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2, const ZQ_TAny& p3,
                           const ZQ_TAny& p4, const ZQ_TAny& p5);
    virtual ZQ_TAny Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2, const ZQ_TAny& p3,
                           const ZQ_TAny& p4);
    virtual ZQ_TAny Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2, const ZQ_TAny& p3);
    virtual ZQ_TAny Invoke(const ZQ_TString& method, const ZQ_TAny& p1, const ZQ_TAny& p2);
    virtual ZQ_TAny Invoke(int32_t timeout, const ZQ_TString& method, const ZQ_TAny& p1);
    virtual ZQ_TAny Invoke(const ZQ_TString& method, const ZQ_TAny& p1);
    virtual ZQ_TAny Invoke(int32_t timeout, const ZQ_TString& method);
    virtual ZQ_TAny Invoke(const ZQ_TString& method);
    virtual ZQ_TAny Call(int32_t timeout, const ZQ_TDict& request);
    virtual ZQ_TAny Call(const ZQ_TDict& request);

    // The host actually connected to: the host given, or the one located.
    const ZQ_TString& GetConnectedHost() const { return m_connectedHost; }

    // "<program>-<pid>", computed once per process.
    static const ZQ_TString& ClientIdentification();
    // Port of the locator daemon: 8088 unless ZQ_ZQMD_PORT or this setter
    // says otherwise (tests run a locator on a port of their own).
    static uint16_t GetLocatorPort();
    static void SetLocatorPort(uint16_t port);
    // Splits a locator URL "tcp://host:port/name"; port 0 when it has none.
    static void ParseLocatorUrl(const ZQ_TString& url, ZQ_TString& host, uint16_t& port);
    // Debug level from ZQM_TCLIENT_DEBUG, read once.
    static int DebugLevel();

private:
    void Locate();
    void AttemptConnection();
    // Reads one frame into the frame buffer, its stream set at its start; a
    // whole one dates the connection's last reply by `asked` (steady-clock
    // ticks), or by the clock when it is 0. Given `held`, a frame that came
    // whole in the first receive stays in the read-ahead instead: *held
    // then points to its body (of *heldLength bytes), else it is null.
    void ReadFrame(uint32_t limit, std::chrono::steady_clock::rep asked = 0, const unsigned char** held = nullptr,
                   uint32_t* heldLength = nullptr);
    void WriteRequestFrame(const ZQ_TDict& request);
    ZQ_TAny InvokeWith(int32_t timeout, bool useDefault, const ZQ_TString& method, const ZQ_TAny* const* args,
                       int count);

    int32_t m_connectAttempts = 5;
    int32_t m_retryDelay = 1000;
    int32_t m_callRetries = 5;
    int32_t m_callTimeout = -1;
    // The buffer comes first: the stream is given it, as a virtual base, while
    // the client is constructed.
    ZQ_TMemoryStream m_frameBuffer;
    ZQ_TDataStream m_frameStream;
    // The first receive of a reply: its header and, mostly, its whole body.
    static constexpr uint32_t kFrameReadAhead = 1024;
    unsigned char m_readAhead[kFrameReadAhead];
    ZQ_TSocket m_socket;
    ZQ_TString m_host;
    ZQ_TString m_connectedHost;
    ZQ_TString m_serviceName;
    uint16_t m_instance = 0;
    uint16_t m_port = 0;
    int32_t m_locateFlag = 0;
    ZQ_TMutex m_mutex;
    // Set when a reply may still be on its way (a call timed out, or a frame
    // was read only in part): the next call reconnects first, so a late
    // reply never answers another request.
    bool m_outOfStep = false;
    // When the call whose reply last arrived whole began, or when the
    // greeting arrived (steady-clock ticks; 0 for never). A connection that
    // answered that recently (within kFreshConnection) is used without
    // asking the system whether it is still open (see Call). Atomic because
    // WaitForClose may clear it while another thread calls.
    std::atomic<std::chrono::steady_clock::rep> m_lastReply{0};
};
