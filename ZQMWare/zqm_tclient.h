// Client side of the remote-call middleware: one TCP connection to one
// middleware server, reached directly or through the locator daemon, and
// synchronous calls of remote methods by name over it.
//
// Wire: every message is a frame, a big-endian uint32 body length and the
// body in the data stream's tagged form. The server greets first (uint16
// major 1, uint16 minor, its name); a request is one packed ZQ_TDict ("M"
// the method, "P1".. the arguments); a reply is a bool success flag and one
// ZQ_TAny: the result, or the exception that the caller gets raised.
//
// The wire carries no request ids, so one connection carries one call at a
// time. Calls from several threads each take an idle connection of the
// client's own, or open one up to the connection limit: none waits behind
// another's reply while a connection may still be opened.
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
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
    // Connections one client keeps to its server, one call on each at a
    // time. A call finding all of them busy waits for one to come free.
    static constexpr int32_t kDefaultConnectionLimit = 4;
    static constexpr int32_t kMaxConnectionLimit = 16;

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
    // The first connection: the one every call takes while no other is under way.
    virtual ZQ_TSocket& GetSocket();
    // 0: closed now?  Negative: wait until closed.  Positive: closed within?
    virtual bool WaitForClose(int32_t milliseconds);
    virtual int32_t GetConnectAttempts() const { return m_connectAttempts; }
    virtual ZQM_TClient& SetConnectAttempts(int32_t attempts);
    virtual int32_t GetRetryDelay() const { return m_retryDelay; }
    virtual ZQM_TClient& SetRetryDelay(int32_t milliseconds);
    virtual int32_t GetCallRetries() const { return m_callRetries; }
    virtual ZQM_TClient& SetCallRetries(int32_t retries);
    // 1..kMaxConnectionLimit; another number raises ZQ_EOutOfBoundsOfArray
    // and leaves the limit as it was. Connections above a lowered limit
    // close as their calls end.
    virtual int32_t GetConnectionLimit() const;
    virtual ZQM_TClient& SetConnectionLimit(int32_t limit);
    // Connections open now (busy or idle), and calls waiting for one of
    // them to come free.
    int32_t CountConnections() const;
    int32_t CountWaitingCalls() const;
    // A request that gives a connection what the server keeps per
    // connection (a log-on, an application name): every connection the
    // client opens from now on makes it, in order, after its greeting and
    // identification, before the call it was opened for. A refusal fails
    // that call and closes that connection. Connect and ForgetSession
    // clear the list.
    void KeepForEveryConnection(const ZQ_TDict& request);
    void ForgetSession();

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
    // One connection and what reading and writing its frames needs.
    struct Line;
    // A connection taken for one call; given back as the call ends.
    class Lease;
    Line& Primary() const { return *m_lines.front(); }
    void Locate(ZQ_TString& host, uint16_t& port);
    void AttemptConnection(Line& line);
    void ReconnectLine(Line& line);
    void JoinSession(Line& line);
    // The call on one connection: the reply's flag in `success`, the
    // result or the exception in `reply`.
    void CallOn(Line& line, int32_t timeout, const ZQ_TDict& request, bool& success, ZQ_TAny& reply);
    // Reads one frame into the frame buffer, its stream set at its start; a
    // whole one dates the connection's last reply by `asked` (steady-clock
    // ticks), or by the clock when it is 0. Given `held`, a frame that came
    // whole in the first receive stays in the read-ahead instead: *held
    // then points to its body (of *heldLength bytes), else it is null.
    void ReadFrame(Line& line, uint32_t limit, std::chrono::steady_clock::rep asked = 0,
                   const unsigned char** held = nullptr, uint32_t* heldLength = nullptr);
    void WriteRequestFrame(Line& line, const ZQ_TDict& request);
    ZQ_TAny InvokeWith(int32_t timeout, bool useDefault, const ZQ_TString& method, const ZQ_TAny* const* args,
                       int count);

    int32_t m_connectAttempts = 5;
    int32_t m_retryDelay = 1000;
    int32_t m_callRetries = 5;
    int32_t m_callTimeout = -1;
    // The first receive of a reply: its header and, mostly, its whole body.
    static constexpr uint32_t kFrameReadAhead = 1024;
    ZQ_TString m_host;
    ZQ_TString m_connectedHost;
    ZQ_TString m_serviceName;
    uint16_t m_instance = 0;
    uint16_t m_port = 0;
    int32_t m_locateFlag = 0;
    // Guards the connections' list and busy marks, the limit and the
    // session's requests; never held over a network wait.
    mutable std::mutex m_poolMutex;
    std::condition_variable m_lineFree;
    int32_t m_connectionLimit = kDefaultConnectionLimit;
    // The first is the one the client was connected with, the socket
    // GetSocket gives; it always exists and is taken first.
    std::vector<std::unique_ptr<Line>> m_lines;
    std::vector<ZQ_TDict> m_session;
    int32_t m_waitingCalls = 0;
    // Counts Connect calls: a connection made under an earlier one is made
    // again before its next call.
    uint64_t m_generation = 0;
};
