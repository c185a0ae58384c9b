// Clients that send a request slowly or not at all, with the server's own
// frame deadline: nobody else waits for them, and they lose their place first
// at the connection limit. Connections closed while their client may be
// calling: a connection with a request waiting never gives way, and a call
// that crosses a close is made again, never lost. Loopback only, bounded
// loops.
#include "TestPeer.h"
#include "TestServer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void Echo(ZQM_TServer& s)
{
    s.RegisterMethod(
        "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
}

// What the server answers as it closes a quiet connection: its data is a
// dictionary of the mark "ZQM_CALL_AGAIN" and the server's name.
ZQ_TAny CallAgain()
{
    ZQ_TDict mark;
    mark.Set("ZQM_CALL_AGAIN", ZQ_TAny(ZQ_TString("ZQMD")));
    return ZQ_TAny(static_cast<const ZQ_IPackable&>(ZQM_ETryAgain(
        ZQ_TString("Connection closed by the server; call again"), ZQ_TAny(static_cast<const ZQ_IPackable&>(mark)))));
}

// The same class raised by a method: the call's answer, not the server's.
ZQ_TAny MethodsTryAgain()
{
    return ZQ_TAny(static_cast<const ZQ_IPackable&>(ZQM_ETryAgain(ZQ_TString("busy, try later"), ZQ_TAny(int32_t(7)))));
}

Bytes EchoFrame(int32_t value)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(value));
    // Long enough that a byte every 300 ms outlasts the deadline.
    request.Set("P2", ZQ_TAny("a request sent slowly, one byte at a time"));
    return Frame(PackObject(request));
}

// Whether the server has closed the connection, asked without waiting (a
// connection that gave way holds the server's last answer still unread).
bool ClosedNow(const ZQ_TSocket& socket)
{
    pollfd p{socket.GetDescriptor(), POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    if (p.revents & (POLLHUP | POLLERR | POLLRDHUP))
        return true;
    char c;
    const ssize_t r = recv(p.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Both ends of hundreds of connections live in this process.
class FileLimit
{
public:
    explicit FileLimit(rlim_t wanted)
    {
        m_read = getrlimit(RLIMIT_NOFILE, &m_before) == 0;
        if (!m_read || m_before.rlim_cur >= wanted) {
            m_ok = m_read;
            return;
        }
        rlimit raised = m_before;
        raised.rlim_cur = wanted;
        m_ok = m_before.rlim_max >= wanted && setrlimit(RLIMIT_NOFILE, &raised) == 0;
    }
    ~FileLimit()
    {
        if (m_read)
            setrlimit(RLIMIT_NOFILE, &m_before);
    }
    bool Ok() const { return m_ok; }

private:
    rlimit m_before{};
    bool m_read = false;
    bool m_ok = false;
};

constexpr rlim_t kFilesForTheLimit = 2 * rlim_t(ZQM_TServer::kMaxConnections) + 256;

// Raw connections, each greeted.
std::vector<ZQ_TSocket> Connect(uint16_t port, size_t count)
{
    std::vector<ZQ_TSocket> sockets;
    sockets.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        sockets.push_back(RawConnect(port));
        bool ok = false;
        ReceiveFrame(sockets.back(), &ok);
        EXPECT_TRUE(ok) << "connection " << i << " greeted";
    }
    return sockets;
}
} // namespace

// One client trickles its request, five send one byte of theirs and no more,
// all under the server's own deadline of about 10 s: another caller is
// answered at once throughout, never held for a deadline, and each of the six is closed once
// its request is late (after 8 s at the earliest, within 20 s), not before.
TEST(ServerSlowClients, CallersAreServedAtOnceWhileRequestsTrickleAndLateOnesAreClosedAtTheDeadline)
{
    RunningServer server(Echo);
    const auto notBefore = milliseconds(8000);
    const auto within = milliseconds(20000);
    const Bytes frame = EchoFrame(7);
    ASSERT_GT(milliseconds(300) * frame.size(), within + milliseconds(1000)) << "the trickle outlasts the check";

    std::vector<ZQ_TSocket> begun = Connect(server.Port(), 6);
    const auto began = Clock::now();
    for (ZQ_TSocket& s : begun)
        SendAll(s, Bytes{frame[0]});
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (size_t i = 1; i < frame.size(); ++i) {
            for (int step = 0; step < 30 && !stop; ++step)
                std::this_thread::sleep_for(milliseconds(10));
            if (stop)
                return;
            try {
                SendAll(begun[0], Bytes{frame[i]});
            } catch (const ZQ_EException&) {
                return;
            }
        }
    });
    struct Join
    {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Join()
        {
            stop = true;
            thread.join();
        }
    } join{stop, trickle};

    ZQM_TClient caller(kLoopback, server.Port(), 1);
    caller.SetCallTimeout(3000);
    std::vector<std::optional<Clock::duration>> closedAfter(begun.size());
    auto slowest = Clock::duration::zero();
    int calls = 0;
    size_t closed = 0;
    while (closed < begun.size() && Clock::now() - began < within) {
        const auto start = Clock::now();
        try {
            ASSERT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(calls))).ToInt32(), calls);
        } catch (const ZQ_EException& e) {
            FAIL() << "call " << calls << " after " << (start - began) / milliseconds(1)
                   << " ms: " << e.GetMessage().ToUTF8();
        }
        slowest = std::max(slowest, Clock::now() - start);
        ++calls;
        for (size_t i = 0; i < begun.size(); ++i) {
            if (!closedAfter[i] && ClosedNow(begun[i])) {
                closedAfter[i] = Clock::now() - began;
                ++closed;
            }
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    // A loop held by a begun request waits out its 10-s deadline; a busy
    // machine's scheduling delays a call for far less.
    EXPECT_LT(slowest, milliseconds(5000)) << "slowest of " << calls << " calls";
    for (size_t i = 0; i < begun.size(); ++i) {
        ASSERT_TRUE(closedAfter[i].has_value()) << "connection " << i << " closed";
        EXPECT_GE(*closedAfter[i], notBefore) << "connection " << i;
        EXPECT_LT(*closedAfter[i], within) << "connection " << i;
    }
    EXPECT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(-1))).ToInt32(), -1);
    EXPECT_EQ(server->GetNumberConnections(), 1u);
}

// Every place is held by a connection that began a request and sent no
// more: the one that began first gives way to a caller, who is answered at
// once.
TEST(ServerSlowClients, ConnectionsWithARequestBegunGiveWayAtTheLimit)
{
    FileLimit files(kFilesForTheLimit);
    if (!files.Ok())
        GTEST_SKIP() << "needs " << kFilesForTheLimit << " file descriptors";
    RunningServer server(Echo);
    std::vector<ZQ_TSocket> begun = Connect(server.Port(), ZQM_TServer::kMaxConnections);
    const Bytes frame = EchoFrame(1);
    for (ZQ_TSocket& s : begun)
        SendAll(s, Bytes{frame[0], frame[1]});
    // Let the loop take every first byte before the caller comes.
    std::this_thread::sleep_for(milliseconds(300));
    testing::internal::CaptureStdout();
    const auto start = Clock::now();
    try {
        // Served by the place given up, not once a begun request's 10-s
        // deadline has passed; a busy machine delays it for far less.
        ZQM_TClient caller(kLoopback, server.Port(), 1);
        caller.SetCallTimeout(5000);
        EXPECT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(3))).ToInt32(), 3);
    } catch (const ZQ_EException& e) {
        ADD_FAILURE() << "caller: " << e.GetMessage().ToUTF8();
    }
    const auto took = Clock::now() - start;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_LT(took, milliseconds(5000));
    EXPECT_EQ(log.find("Maximum number of connections reached"), std::string::npos) << "nothing was refused";
    int closed = 0;
    for (int wait = 0; wait < 6000 && closed == 0; ++wait) {
        closed = 0;
        for (const ZQ_TSocket& s : begun)
            closed += ClosedNow(s) ? 1 : 0;
        if (closed == 0)
            std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ClosedNow(begun.front())) << "the request begun first gave way";
}

namespace {
// Runs a step of the test on the processing thread as the connection limit
// is reached, before a connection gives way; logs nothing.
class LimitWatchingServer : public ZQM_TServer
{
public:
    std::function<void()> atLimit;
    void Log(const char* text) override
    {
        if (atLimit && text && std::strcmp(text, "MAXIMUM NUMBER OF SOCKETS REACHED...") == 0)
            atLimit();
    }
};
} // namespace

// The quietest connection sends a request just as a newcomer comes at the
// limit, after the loop last looked: it keeps its place and gets its reply,
// and the next quietest gives way.
TEST(ServerSlowClients, AConnectionWithARequestWaitingNeverGivesWay)
{
    FileLimit files(kFilesForTheLimit);
    if (!files.Ok())
        GTEST_SKIP() << "needs " << kFilesForTheLimit << " file descriptors";
    std::atomic<ZQ_TSocket*> quietest{nullptr};
    std::atomic<bool> sent{false};
    const Bytes request = EchoFrame(42);
    auto watching = std::make_unique<LimitWatchingServer>();
    watching->atLimit = [&] {
        if (ZQ_TSocket* s = quietest.exchange(nullptr)) {
            SendAll(*s, request);
            sent = true;
        }
    };
    RunningServer server(std::move(watching), Echo);
    std::vector<ZQ_TSocket> open = Connect(server.Port(), ZQM_TServer::kMaxConnections);
    ASSERT_EQ(server->GetNumberConnections(), ZQM_TServer::kMaxConnections);
    quietest = &open.front();
    ZQ_TSocket newcomer = RawConnect(server.Port());
    bool greeted = false;
    ReceiveFrame(newcomer, &greeted);
    EXPECT_TRUE(greeted);
    ASSERT_TRUE(sent.load());
    bool answered = false;
    const Bytes reply = ReceiveFrame(open.front(), &answered);
    EXPECT_TRUE(answered) << "the connection with a request waiting was closed";
    EXPECT_EQ(reply, PackReply(true, ZQ_TAny(int32_t(42))));
    bool secondClosed = false;
    for (int wait = 0; wait < 6000 && !secondClosed; ++wait) {
        secondClosed = ClosedNow(open[1]);
        if (!secondClosed)
            std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_TRUE(secondClosed) << "the next quietest gave way";
    // Told so, in case a call of its own was on the way.
    EXPECT_EQ(ReceiveFrame(open[1]), PackReply(false, CallAgain()));
    EXPECT_EQ(server->GetNumberConnections(), ZQM_TServer::kMaxConnections);
}

namespace {
// A method whose reply (256 Ki characters, 512 KiB) is far more than the
// connection's buffers take at once: the server's end of it gets a small
// send buffer as the method runs.
void BigReply(ZQM_TServer& s, bool async = false)
{
    s.RegisterMethod(
        "Big",
        [](const ZQ_TDict& r, ZQ_TAny& reply) {
            const int small = 16 * 1024;
            setsockopt(ZQM_TServer::GetClientSocket(r)->GetDescriptor(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
            reply = ZQ_TAny(std::string(256 * 1024, 'x').c_str());
        },
        async);
}

// A greeted connection that asks for `count` big replies at once and never
// reads them.
ZQ_TSocket NonReader(uint16_t port, int count)
{
    ZQ_TSocket socket = RawConnect(port);
    ReceiveFrame(socket);
    const int small = 4096;
    setsockopt(socket.GetDescriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Big"));
    const Bytes frame = Frame(PackObject(request));
    Bytes burst;
    for (int i = 0; i < count; ++i)
        burst.insert(burst.end(), frame.begin(), frame.end());
    SendAll(socket, burst);
    return socket;
}

bool ClosedWithinSeconds(const ZQ_TSocket& socket, int seconds)
{
    for (int wait = 0; wait < seconds * 100; ++wait) {
        if (ClosedNow(socket))
            return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
}

struct NonReaders
{
    const char* name;
    bool async;
    int connections;
    // Sent at once; an asynchronous request is answered before the next
    // is read, so one reply there stands for several.
    int requestsEach;
};

void CallerBesideNonReaders(const NonReaders& c)
{
    RunningServer server([&c](ZQM_TServer& s) {
        Echo(s);
        BigReply(s, c.async);
        s.SetFrameDeadline(3000);
    });
    ZQM_TClient caller(kLoopback, server.Port(), 1);
    caller.SetCallTimeout(5000);
    std::vector<ZQ_TSocket> nonReaders;
    for (int i = 0; i < c.connections; ++i)
        nonReaders.push_back(NonReader(server.Port(), c.requestsEach));
    const auto began = Clock::now();
    auto slowest = Clock::duration::zero();
    int failed = 0;
    std::string firstFailure;
    for (int i = 0; Clock::now() - began < milliseconds(4000); ++i) {
        const auto start = Clock::now();
        try {
            if (caller.Invoke("Echo", ZQ_TAny(int32_t(i))).ToInt32() != i)
                ++failed;
        } catch (const ZQ_EException& e) {
            if (firstFailure.empty())
                firstFailure = e.GetMessage().ToUTF8();
            ++failed;
        }
        slowest = std::max(slowest, Clock::now() - start);
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(failed, 0) << c.name << ": " << firstFailure;
    // A loop stalled by a non-reader holds the caller for the 3-s frame
    // deadline, once for each; a busy machine's scheduling, for far less.
    EXPECT_LT(slowest, milliseconds(2000)) << c.name;
    size_t closed = 0;
    for (int wait = 0; wait < 12000 && closed < nonReaders.size(); ++wait) {
        closed = 0;
        for (const ZQ_TSocket& s : nonReaders)
            closed += ClosedNow(s) ? 1 : 0;
        if (closed < nonReaders.size())
            std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_EQ(closed, nonReaders.size()) << c.name;
    EXPECT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(-1))).ToInt32(), -1) << c.name;
    for (int wait = 0; wait < 6000 && server->GetNumberConnections() != 1; ++wait)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(server->GetNumberConnections(), 1u) << c.name;
}
} // namespace

// Twenty clients ask for replies far larger than they take and never read
// them: a caller beside them, every 100 ms, is answered at once each time
// (well within a second on an idle machine), and each of the twenty is
// closed once its reply is late. Replies
// from the processing thread and from asynchronous ones alike.
TEST(ServerSlowClients, ACallerBesideClientsThatNeverReadIsServedAtOnce)
{
    const NonReaders cases[] = {
        {"12 replies of 512 KiB each, from the loop", false, 20, 12},
        {"one reply of 512 KiB each, asynchronous", true, 20, 1},
    };
    for (const NonReaders& c : cases)
        CallerBesideNonReaders(c);
}

// A client that asks for far more than it reads is dropped once the replies
// waiting for it pass the bound, long before a frame deadline of a minute;
// the connection answered in between keeps its replies whole and in order.
TEST(ServerSlowClients, AClientFarBehindInReadingIsDroppedAtTheBound)
{
    RunningServer server([](ZQM_TServer& s) {
        Echo(s);
        BigReply(s);
        s.SetFrameDeadline(60000);
    });
    // 40 replies of 512 KiB: 20 MiB, far more than the socket buffers and
    // the bound of waiting output hold.
    ZQ_TSocket behind = NonReader(server.Port(), 40);
    EXPECT_TRUE(ClosedWithinSeconds(behind, 20));
    ZQM_TClient caller(kLoopback, server.Port(), 1);
    caller.SetCallTimeout(5000);
    const ZQ_TAny big = caller.Invoke("Big");
    EXPECT_EQ(std::string(big.ToUTF8()).size(), size_t(256 * 1024));
    EXPECT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(5))).ToInt32(), 5);
}

// At the limit, with every other connection kept busy and a newcomer each
// round, a client that calls once a round or two has passed is the quietest
// and gives way time and again, at times just as its next request goes out:
// not one call fails. The client waits for the rounds rather than for a
// time, so a busy machine changes how long this takes, not what it checks.
TEST(ServerSlowClients, AClientThatGivesWayBetweenItsCallsSeesNoFailedCall)
{
    FileLimit files(kFilesForTheLimit);
    if (!files.Ok())
        GTEST_SKIP() << "needs " << kFilesForTheLimit << " file descriptors";
    const int calls = 40;
    testing::internal::CaptureStdout();
    RunningServer server(Echo);
    ZQM_TClient client(kLoopback, server.Port());
    client.SetCallTimeout(3000);
    std::vector<ZQ_TSocket> others = Connect(server.Port(), ZQM_TServer::kMaxConnections - 1);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread keeper([&] {
        const Bytes request = EchoFrame(1);
        std::vector<char> asked(others.size());
        while (!stop) {
            // A request on every connection, then every reply: each is
            // fresher than the client's between two of its calls.
            for (size_t i = 0; i < others.size(); ++i) {
                asked[i] = 0;
                if (others[i].GetDescriptor() < 0)
                    continue;
                try {
                    SendAll(others[i], request);
                    asked[i] = 1;
                } catch (const ZQ_EException&) {
                    others[i].Close();
                }
            }
            for (size_t i = 0; i < others.size(); ++i) {
                bool ok = false;
                if (asked[i])
                    ReceiveFrame(others[i], &ok);
                if (asked[i] && !ok)
                    others[i].Close();
            }
            // One newcomer a round, which takes the place of one that gave way.
            ZQ_TSocket newcomer = RawConnect(server.Port());
            bool ok = false;
            ReceiveFrame(newcomer, &ok);
            for (ZQ_TSocket& s : others)
                if (ok && s.GetDescriptor() < 0) {
                    s = std::move(newcomer);
                    break;
                }
            ++rounds;
        }
    });
    int failed = 0;
    int gaveWay = 0;
    std::string firstFailure;
    uint32_t seed = 12345;
    for (int i = 0; i < calls; ++i) {
        // Two rounds after the last call the others are all fresher and a
        // newcomer has come, so the client has given way, or is about to:
        // 0 to 80 ms more make its call meet the close at times.
        const int after = rounds.load() + 2;
        for (int wait = 0; wait < 3000 && rounds.load() < after; ++wait)
            std::this_thread::sleep_for(milliseconds(10));
        seed = seed * 1103515245u + 12345u;
        std::this_thread::sleep_for(milliseconds(int((seed >> 8) % 81u)));
        const uint16_t before = client.GetSocket().GetDescriptor() >= 0 ? client.GetSocket().GetLocalPort() : 0;
        try {
            if (client.Invoke("Echo", ZQ_TAny(int32_t(i))).ToInt32() != i)
                ++failed;
        } catch (const ZQ_EException& e) {
            if (firstFailure.empty())
                firstFailure = e.GetMessage().ToUTF8();
            ++failed;
        }
        if (client.GetSocket().GetDescriptor() >= 0 && client.GetSocket().GetLocalPort() != before)
            ++gaveWay;
    }
    stop = true;
    keeper.join();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed, 0) << "of " << calls << " calls; the first: " << firstFailure;
    EXPECT_GE(gaveWay, 1) << "calls made on a new connection after the old one gave way";
}

// A connection dropped for being idle is told the same, in case a call
// crossed the drop.
TEST(ServerSlowClients, AConnectionDroppedForIdlenessIsToldToCallAgain)
{
    RunningServer server([](ZQM_TServer& s) {
        Echo(s);
        s.SetIdleConnectionLimit(200);
    });
    ZQ_TSocket quiet = RawConnect(server.Port());
    ReceiveFrame(quiet);
    bool closed = false;
    for (int wait = 0; wait < 6000 && !closed; ++wait) {
        closed = ClosedNow(quiet);
        if (!closed)
            std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(ReceiveFrame(quiet), PackReply(false, CallAgain()));
}

// The client's side of the same: a call answered with the server's own
// "call again" is made again on a new connection, and its answer there is
// the call's result; a ZQM_ETryAgain without the server's mark is the call's
// answer, raised once.
TEST(ServerSlowClients, OnlyTheServersOwnCallAgainIsMadeAgainOnANewConnection)
{
    struct Case
    {
        const char* name;
        ZQ_TAny first; // the answer on the first connection
        int requests;  // requests the peer reads
        bool repeated;
    };
    const Case cases[] = {
        {"the server's own call-again", CallAgain(), 2, true},
        {"a method's ZQM_ETryAgain", MethodsTryAgain(), 1, false},
    };
    for (const Case& c : cases) {
        std::atomic<int> requests{0};
        TestPeer peer(
            [&](ZQ_TSocket& connection, int index) {
                Handshake(connection, "ZQMD");
                bool ok = false;
                const Bytes body = ReceiveFrame(connection, &ok);
                if (!ok)
                    return;
                ++requests;
                EXPECT_EQ(MethodOf(UnpackRequest(body)), ZQ_TString("Echo")) << c.name << ", connection " << index;
                SendAll(connection,
                        Frame(index == 0 ? PackReply(false, c.first) : PackReply(true, ZQ_TAny(int32_t(42)))));
            },
            c.repeated ? 2 : 1);
        ZQM_TClient client(kLoopback, peer.Port());
        if (c.repeated) {
            EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(42))).ToInt32(), 42) << c.name;
        } else {
            try {
                client.Invoke("Echo", ZQ_TAny(int32_t(42)));
                ADD_FAILURE() << c.name << ": no failure";
            } catch (const ZQM_ETryAgain& e) {
                EXPECT_STREQ(e.GetMessage().ToUTF8(), "busy, try later") << c.name;
                EXPECT_EQ(e.GetData().ToInt32(), 7) << c.name;
            }
        }
        peer.Join();
        EXPECT_EQ(peer.Accepted(), c.requests) << c.name;
        EXPECT_EQ(requests.load(), c.requests) << c.name;
    }
}

// A method that fails with ZQM_ETryAgain, of its own or as a client of its
// own raises it after its repeats (with the server's mark), runs once per
// call, synchronous or not: its caller gets the failure once, without the
// mark.
TEST(ServerSlowClients, AMethodThatFailsWithTryAgainRunsOncePerCall)
{
    struct Case
    {
        const char* name;
        ZQ_TAny raised;
        const char* message;
        ZQ_TAny data; // as the caller gets it
    };
    const Case cases[] = {
        {"its own", MethodsTryAgain(), "busy, try later", ZQ_TAny(int32_t(7))},
        {"its client's, marked", CallAgain(), "Connection closed by the server; call again",
         ZQ_TAny(ZQ_TString("ZQMD"))},
    };
    for (const Case& c : cases) {
        for (bool async : {false, true}) {
            std::atomic<int> runs{0};
            RunningServer server([&](ZQM_TServer& s) {
                s.RegisterMethod(
                    "Fails",
                    [&](const ZQ_TDict&, ZQ_TAny&) {
                        ++runs;
                        zq_cast<ZQ_EException>(c.raised.GetObject())->Raise();
                    },
                    async);
            });
            ZQM_TClient client(kLoopback, server.Port());
            client.SetCallTimeout(5000);
            try {
                client.Invoke("Fails");
                ADD_FAILURE() << c.name << ", async " << async << ": no failure";
            } catch (const ZQM_ETryAgain& e) {
                EXPECT_STREQ(e.GetMessage().ToUTF8(), c.message) << c.name << ", async " << async;
                EXPECT_EQ(e.GetData(), c.data) << c.name << ", async " << async;
            }
            EXPECT_EQ(runs.load(), 1) << c.name << ", async " << async;
        }
    }
}

// The client's bound on repeats the protocol does not count: a server that
// answers every call with its own call-again is asked 1 + 100 times, then
// the caller gets the answer.
TEST(ServerSlowClients, TheServersCallAgainIsRepeatedAtMostAHundredTimes)
{
    std::atomic<int> requests{0};
    const int connections = 1 + 100;
    TestPeer peer(
        [&](ZQ_TSocket& connection, int) {
            Handshake(connection, "ZQMD");
            bool ok = false;
            ReceiveFrame(connection, &ok);
            if (!ok)
                return;
            ++requests;
            SendAll(connection, Frame(PackReply(false, CallAgain())));
        },
        connections);
    {
        ZQM_TClient client(kLoopback, peer.Port());
        EXPECT_THROW(client.Invoke("Echo", ZQ_TAny(int32_t(1))), ZQM_ETryAgain);
    }
    peer.Join();
    EXPECT_EQ(requests.load(), connections);
}

namespace {
// The reply of a data block, framed as it goes out.
Bytes BlockReplyFrame(size_t n)
{
    return Frame(PackReply(true, ZQ_TAny(static_cast<const ZQ_IPackable&>(PatternBlock(n)))));
}

// Bytes a reply frame of a data block has beyond the block's own, measured
// at about that size.
size_t BlockReplyOverhead(size_t n) { return BlockReplyFrame(n).size() - n; }

Bytes Request(const char* method, std::optional<ZQ_TAny> p1 = std::nullopt)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny(method));
    if (p1)
        request.Set("P1", *p1);
    return Frame(PackObject(request));
}

Bytes Concatenated(const std::vector<Bytes>& frames)
{
    Bytes all;
    for (const Bytes& f : frames)
        all.insert(all.end(), f.begin(), f.end());
    return all;
}

// Takes the pieces' bytes in order, `step` at a time with `pause` after each
// step: a reader that always makes way, if slowly. The bytes taken that
// matched, up to the first that did not or the connection's end.
size_t TakeSlowly(ZQ_TSocket& socket, const std::vector<const Bytes*>& pieces, size_t step, milliseconds pause)
{
    size_t matched = 0;
    std::vector<uint8_t> chunk(step);
    for (const Bytes* piece : pieces) {
        for (size_t at = 0; at < piece->size();) {
            const size_t n = std::min(step, piece->size() - at);
            try {
                socket.Read(chunk.data(), uint32_t(n));
            } catch (const ZQ_EException&) {
                return matched;
            }
            if (std::memcmp(chunk.data(), piece->data() + at, n) != 0) {
                const auto differs = std::mismatch(chunk.begin(), chunk.begin() + std::ptrdiff_t(n),
                                                   piece->begin() + std::ptrdiff_t(at));
                return matched + size_t(differs.first - chunk.begin());
            }
            matched += n;
            at += n;
            if (pause.count() > 0)
                std::this_thread::sleep_for(pause);
        }
    }
    return matched;
}

size_t TotalSize(const std::vector<const Bytes*>& pieces)
{
    size_t total = 0;
    for (const Bytes* p : pieces)
        total += p->size();
    return total;
}

// A server with the largest reply the middleware carries: a body of
// exactly ZQM_TClient::kMaxReplyFrame bytes, made once.
class LargestReply
{
public:
    LargestReply()
        : m_value(static_cast<const ZQ_IPackable&>(
            PatternBlock(ZQM_TClient::kMaxReplyFrame - (BlockReplyOverhead(1 << 20) - 4)))),
          m_body(PackReply(true, m_value))
    {
        const uint32_t n = uint32_t(m_body.size());
        m_header = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    }
    const ZQ_TAny& Value() const { return m_value; }
    const Bytes& Body() const { return m_body; }
    const Bytes& Header() const { return m_header; }
    // Methods "Largest" (and "LargestAsync", answered from a thread of its
    // own), "Blob" (a block of P1 bytes), "Command" (bytes that are no reply
    // written on the caller's connection, then true) and "Echo".
    void Register(ZQM_TServer& s, const Bytes& command, std::atomic<int>* served = nullptr) const
    {
        Echo(s);
        for (bool async : {false, true})
            s.RegisterMethod(
                async ? "LargestAsync" : "Largest",
                [this, served](const ZQ_TDict&, ZQ_TAny& reply) {
                    reply = m_value;
                    if (served)
                        ++*served;
                },
                async);
        s.RegisterMethod(
            "Blob",
            [served](const ZQ_TDict& r, ZQ_TAny& reply) {
                reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(PatternBlock(r["P1"].ToUInt32())));
                if (served)
                    ++*served;
            },
            false);
        s.RegisterMethod(
            "Command",
            [&s, &command](const ZQ_TDict& r, ZQ_TAny& reply) {
                s.SendBytes(ZQM_TServer::GetClientSocket(r), command.data(), command.size());
                reply = true;
            },
            false);
    }

private:
    ZQ_TAny m_value;
    Bytes m_body;
    Bytes m_header;
};
} // namespace

// The largest reply the middleware carries, alone or with other output
// before or after it, reaches a client that reads it steadily but slowly:
// all of it takes twice the frame deadline, no pause comes near it. The
// connection goes on after.
TEST(ServerSlowClients, TheLargestReplyReachesAClientThatReadsItSlowly)
{
    const LargestReply largest;
    ASSERT_EQ(largest.Body().size(), size_t(ZQM_TClient::kMaxReplyFrame));
    const Bytes command = PackObject(ZQ_TString("DEBUGLEVEL"));
    const int32_t deadline = 1500;
    RunningServer server([&](ZQM_TServer& s) {
        largest.Register(s, command);
        s.SetFrameDeadline(deadline);
    });
    const Bytes echo5 = Frame(PackReply(true, ZQ_TAny(int32_t(5))));
    const Bytes yes = Frame(PackReply(true, ZQ_TAny(true)));
    const Bytes blob = BlockReplyFrame(3u << 20);
    struct Case
    {
        const char* name;
        std::vector<Bytes> requests; // sent at once
        std::vector<const Bytes*> expected;
    };
    const std::vector<Case> cases = {
        {"the largest reply", {Request("Largest")}, {&largest.Header(), &largest.Body()}},
        {"the largest reply from a thread of its own", {Request("LargestAsync")}, {&largest.Header(), &largest.Body()}},
        {"the largest reply, then a small one",
         {Request("Largest"), Request("Echo", ZQ_TAny(int32_t(5)))},
         {&largest.Header(), &largest.Body(), &echo5}},
        {"the largest reply, then a command on its connection and the command's reply",
         {Request("Largest"), Request("Command")},
         {&largest.Header(), &largest.Body(), &command, &yes}},
        {"a reply of 3 MiB, the largest reply, then a small one",
         {Request("Blob", ZQ_TAny(uint32_t(3u << 20))), Request("Largest"), Request("Echo", ZQ_TAny(int32_t(5)))},
         {&blob, &largest.Header(), &largest.Body(), &echo5}},
    };
    for (const Case& c : cases) {
        ZQ_TSocket reader = RawConnect(server.Port());
        bool greeted = false;
        ReceiveFrame(reader, &greeted);
        ASSERT_TRUE(greeted) << c.name;
        SendAll(reader, Concatenated(c.requests));
        // Steps of 256 KiB: the pauses alone add up to twice the deadline.
        const size_t step = 256 * 1024;
        const size_t total = TotalSize(c.expected);
        const auto pause = milliseconds(2 * deadline) / ((total + step - 1) / step) + milliseconds(1);
        const size_t took = TakeSlowly(reader, c.expected, step, pause);
        EXPECT_EQ(took, total) << c.name;
        if (took != total)
            continue;
        SendAll(reader, Request("Echo", ZQ_TAny(int32_t(9))));
        bool ok = false;
        EXPECT_EQ(ReceiveFrame(reader, &ok), PackReply(true, ZQ_TAny(int32_t(9)))) << c.name;
        EXPECT_TRUE(ok) << c.name << ": the connection goes on";
    }
}

// A client that takes part of the largest reply and then no more is closed
// once nothing has moved for the frame deadline.
TEST(ServerSlowClients, AClientThatStopsReadingPartWayIsClosed)
{
    const LargestReply largest;
    const Bytes command;
    RunningServer server([&](ZQM_TServer& s) {
        largest.Register(s, command);
        s.SetFrameDeadline(1500);
    });
    ZQ_TSocket reader = RawConnect(server.Port());
    ReceiveFrame(reader);
    SendAll(reader, Request("Largest"));
    const Bytes part(largest.Body().begin(), largest.Body().begin() + (4 << 20));
    EXPECT_EQ(TakeSlowly(reader, {&largest.Header(), &part}, 256 * 1024, milliseconds(0)), 4u + part.size());
    EXPECT_TRUE(ClosedWithinSeconds(reader, 60));
    ZQM_TClient caller(kLoopback, server.Port(), 1);
    caller.SetCallTimeout(5000);
    EXPECT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(2))).ToInt32(), 2);
}

// What waits beside the largest reply is bounded, not the reply: replies
// of exactly kMaxQueuedOutput bytes behind it are kept for a client that
// reads nothing until they are all queued, one byte more ends the
// connection. The deadline is far off, so only the bound can end it.
TEST(ServerSlowClients, TheBoundCountsWhatWaitsBesideTheLargestReply)
{
    const LargestReply largest;
    const Bytes command;
    std::atomic<int> served{0};
    RunningServer server([&](ZQM_TServer& s) {
        largest.Register(s, command, &served);
        s.SetFrameDeadline(120000);
    });
    const size_t half = ZQM_TServer::kMaxQueuedOutput / 2;
    const size_t overhead = BlockReplyOverhead(half);
    for (size_t beyond : {size_t(0), size_t(1)}) {
        const Bytes first = BlockReplyFrame(half - overhead);
        const Bytes second = BlockReplyFrame(half - overhead + beyond);
        ASSERT_EQ(first.size() + second.size(), ZQM_TServer::kMaxQueuedOutput + beyond);
        served = 0;
        ZQ_TSocket reader = RawConnect(server.Port());
        ReceiveFrame(reader);
        SendAll(reader, Concatenated({Request("Largest"), Request("Blob", ZQ_TAny(uint32_t(half - overhead))),
                                      Request("Blob", ZQ_TAny(uint32_t(half - overhead + beyond)))}));
        for (int wait = 0; wait < 6000 && served.load() < 3 && !ClosedNow(reader); ++wait)
            std::this_thread::sleep_for(milliseconds(10));
        // Served after the last reply was queued (or its connection ended):
        // the loop does one thing at a time.
        ZQM_TClient probe(kLoopback, server.Port(), 1);
        probe.SetCallTimeout(5000);
        EXPECT_EQ(probe.Invoke("Echo", ZQ_TAny(int32_t(1))).ToInt32(), 1);
        if (beyond == 0) {
            EXPECT_FALSE(ClosedNow(reader));
            EXPECT_EQ(
                TakeSlowly(reader, {&largest.Header(), &largest.Body(), &first, &second}, 1 << 20, milliseconds(0)),
                4 + largest.Body().size() + first.size() + second.size());
        } else {
            EXPECT_TRUE(ClosedWithinSeconds(reader, 30));
        }
    }
}

namespace {
// A server whose passes the test makes itself, one at a time, so that what
// one pass sees is set up before it: requests on every connection and a
// newcomer at once. Logs nothing.
class HandDrivenServer : public ZQM_TServer
{
public:
    HandDrivenServer()
    {
        SetListenAddress(ZQ_TSocket::kLoopback);
        Echo(*this);
        Launch(ZQ_TString(), 0, FreePort(), true);
    }
    void Log(const char*) override {}
    // Passes until `done` holds, a bounded number of them.
    bool PassUntil(const std::function<bool()>& done)
    {
        for (int pass = 0; pass < 2000 && !done(); ++pass)
            ProcessEvents(5);
        return done();
    }
};
} // namespace

// Every connection at the limit has a request waiting as a newcomer comes:
// the pass answers them, then one of the connections it answered gives way
// to the newcomer. Refused, the newcomer's client would try again and meet
// the same burst each time (a client that gave way between its calls failed
// so, its five attempts all refused). One place short of the limit nobody
// gives way.
TEST(ServerSlowClients, ANewcomerAtTheLimitIsNotRefusedForRequestsTheSamePassAnswers)
{
    FileLimit files(kFilesForTheLimit);
    if (!files.Ok())
        GTEST_SKIP() << "needs " << kFilesForTheLimit << " file descriptors";
    for (const uint32_t open : {ZQM_TServer::kMaxConnections - 1, ZQM_TServer::kMaxConnections}) {
        SCOPED_TRACE(open);
        HandDrivenServer server;
        std::vector<ZQ_TSocket> sockets;
        sockets.reserve(open);
        for (uint32_t i = 0; i < open; ++i) {
            sockets.push_back(RawConnect(server.GetPort()));
            ASSERT_TRUE(server.PassUntil([&] { return server.GetNumberConnections() == i + 1; }));
            bool greeted = false;
            ReceiveFrame(sockets.back(), &greeted);
            ASSERT_TRUE(greeted);
        }
        for (uint32_t i = 0; i < open; ++i)
            SendAll(sockets[i], EchoFrame(int32_t(i)));
        ZQ_TSocket newcomer = RawConnect(server.GetPort());
        // One pass sees it all: the loopback has delivered every request and
        // the newcomer's connection before the pass looks.
        server.ProcessEvents(0);
        bool greeted = false;
        newcomer.SetReadTimeOut(5000);
        ReceiveFrame(newcomer, &greeted);
        EXPECT_TRUE(greeted) << "the newcomer was refused";
        uint32_t answered = 0;
        uint32_t gaveWay = 0;
        for (uint32_t i = 0; i < open; ++i) {
            bool ok = false;
            if (ReceiveFrame(sockets[i], &ok) == PackReply(true, ZQ_TAny(int32_t(i))) && ok)
                ++answered;
            if (ClosedNow(sockets[i])) {
                ++gaveWay;
                EXPECT_EQ(ReceiveFrame(sockets[i]), PackReply(false, CallAgain()));
            }
        }
        EXPECT_EQ(answered, open) << "a request was lost";
        EXPECT_EQ(gaveWay, open == ZQM_TServer::kMaxConnections ? 1u : 0u);
        EXPECT_EQ(server.GetNumberConnections(), open == ZQM_TServer::kMaxConnections ? open : open + 1);
        for (ZQ_TSocket& s : sockets)
            s.Close();
        newcomer.Close();
        server.PassUntil([&] { return server.GetNumberConnections() == 0; });
    }
}
