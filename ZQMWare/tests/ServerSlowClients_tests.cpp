// Clients that send a request slowly or not at all, with the server's own
// frame deadline: nobody else waits for them. Loopback only, bounded loops.
#include "TestPeer.h"
#include "TestServer.h"

#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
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

Bytes EchoFrame(int32_t value)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(value));
    // Long enough that a byte every 300 ms outlasts the deadline.
    request.Set("P2", ZQ_TAny("a request sent slowly, one byte at a time"));
    return Frame(PackObject(request));
}

// Whether the server has closed the connection, asked without waiting.
bool ClosedNow(const ZQ_TSocket& socket)
{
    pollfd p{socket.GetDescriptor(), POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    char c;
    const ssize_t r = recv(p.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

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
// all under the server's own 10-second deadline: another caller is answered
// within a second throughout, and each of the six is closed once its
// request is late, not before.
TEST(ServerSlowClients, CallersAreServedAtOnceWhileRequestsTrickleAndLateOnesAreClosedAtTheDeadline)
{
    RunningServer server(Echo);
    ASSERT_EQ(server->GetFrameDeadline(), ZQM_TServer::kDefaultFrameDeadline);
    ASSERT_EQ(ZQM_TServer::kDefaultFrameDeadline, 10000);
    const auto deadline = milliseconds(ZQM_TServer::kDefaultFrameDeadline);
    const Bytes frame = EchoFrame(7);
    ASSERT_GT(milliseconds(300) * frame.size(), deadline + milliseconds(1000));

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
    while (closed < begun.size() && Clock::now() - began < deadline + milliseconds(3000)) {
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
    EXPECT_LT(slowest, milliseconds(1000)) << "slowest of " << calls << " calls";
    EXPECT_GE(calls, 50);
    for (size_t i = 0; i < begun.size(); ++i) {
        ASSERT_TRUE(closedAfter[i].has_value()) << "connection " << i << " closed";
        EXPECT_GE(*closedAfter[i], deadline - milliseconds(50)) << "connection " << i;
        EXPECT_LT(*closedAfter[i], deadline + milliseconds(1500)) << "connection " << i;
    }
    EXPECT_EQ(caller.Invoke("Echo", ZQ_TAny(int32_t(-1))).ToInt32(), -1);
    EXPECT_EQ(server->GetNumberConnections(), 1u);
}
