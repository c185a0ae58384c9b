// The server under load and abuse: thousands of asynchronous calls, clients
// that trickle requests or never read replies, idle connections and the
// connection limit. Loopback only, bounded loops, short deadlines.
#include "TestPeer.h"
#include "TestServer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Address space of this process in KiB (VmSize).
long AddressSpaceKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}

long ThreadCount()
{
    long n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

void Echo(ZQM_TServer& s)
{
    s.RegisterMethod(
        "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
}

// True when the peer has closed the connection within the time.
// Far beyond any busy machine: only a server that never closes the socket
// reaches it.
constexpr milliseconds kGiveUp{120000};
const char* const kGaveUp = "not closed after two minutes: gave up waiting";

bool ClosedWithin(ZQ_TSocket& socket, milliseconds limit)
{
    auto end = Clock::now() + limit;
    socket.SetReadTimeOut(50);
    uint8_t buffer[65536];
    while (Clock::now() < end) {
        try {
            socket.Read(buffer, 1, sizeof buffer);
        } catch (const ZQ_ESocketTimeOutException&) {
        } catch (const ZQ_EException&) {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(ServerLimits, HundredsOfAsyncCallsKeepSucceedingWithBoundedThreads)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Twice", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"].ToInt32() * 2; }, true);
    });
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_EQ(client.Invoke("Twice", ZQ_TAny(int32_t(0))).ToInt32(), 0);
    long spaceBefore = AddressSpaceKiB();
    long threadsBefore = ThreadCount();
    // Hundreds of calls, each on a thread of its own; a finished thread
    // left unjoined keeps 8 MiB of stack mapped, so the growth of the
    // address space shows a leak long before thread creation fails.
    const int32_t calls = 600;
    long mostThreads = 0;
    for (int32_t i = 1; i <= calls; ++i) {
        ASSERT_EQ(client.Invoke("Twice", ZQ_TAny(i)).ToInt32(), 2 * i) << "call " << i;
        if (i % 100 == 0)
            mostThreads = std::max<long>(mostThreads, server->CountDispatchThreads());
    }
    EXPECT_LT(AddressSpaceKiB() - spaceBefore, 256L * 1024) << "KiB grown";
    EXPECT_LE(mostThreads, 4);
    EXPECT_LE(ThreadCount(), threadsBefore + 4);
}

TEST(ServerLimits, TricklingClientIsDroppedWhileOthersAreServed)
{
    RunningServer server([](ZQM_TServer& s) {
        Echo(s);
        s.SetFrameDeadline(400);
    });
    ZQ_TSocket trickler = RawConnect(server.Port());
    ReceiveFrame(trickler);
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(int32_t(1)));
    const Bytes frame = Frame(PackObject(request));
    std::atomic<bool> stop{false};
    std::atomic<bool> dropped{false};
    // One byte every 150 ms: each read would finish well within any
    // per-read time-out, the whole frame never within the deadline.
    std::thread trickle([&] {
        for (size_t i = 0; i < frame.size() && !stop; ++i) {
            try {
                SendAll(trickler, Bytes{frame[i]});
            } catch (const ZQ_EException&) {
                dropped = true;
                return;
            }
            std::this_thread::sleep_for(milliseconds(150));
        }
    });
    std::this_thread::sleep_for(milliseconds(200));
    ZQM_TClient other(kLoopback, server.Port());
    EXPECT_EQ(other.Invoke("Echo", ZQ_TAny(int32_t(5))).ToInt32(), 5);
    EXPECT_TRUE(ClosedWithin(trickler, kGiveUp)) << kGaveUp;
    stop = true;
    trickle.join();
    EXPECT_EQ(other.Invoke("Echo", ZQ_TAny(int32_t(6))).ToInt32(), 6);
}

// Replies written by the processing loop and by an asynchronous handler.
TEST(ServerLimits, ClientThatNeverReadsRepliesIsDropped)
{
    for (bool async : {false, true}) {
        std::atomic<int> started{0};
        RunningServer server([&](ZQM_TServer& s) {
            Echo(s);
            s.RegisterMethod(
                "Big",
                [&](const ZQ_TDict&, ZQ_TAny& reply) {
                    ++started;
                    reply = ZQ_TAny(std::string(1 << 20, 'x').c_str());
                },
                async);
            s.SetFrameDeadline(400);
        });
        ZQ_TSocket silent = RawConnect(server.Port());
        ReceiveFrame(silent);
        ZQ_TDict request;
        request.Set("M", ZQ_TAny("Big"));
        const Bytes frame = Frame(PackObject(request));
        // Far more reply bytes than the loopback buffers hold, one request
        // after the other's reply was written (or given up).
        silent.SetWriteTimeOut(200);
        for (int i = 0; i < 40; ++i) {
            try {
                SendAll(silent, frame);
            } catch (const ZQ_EException&) {
                break;
            }
            for (int wait = 0; wait < 12000 && started <= i; ++wait)
                std::this_thread::sleep_for(milliseconds(5));
            for (int wait = 0; wait < 12000 && server->CountBusyConnections() != 0; ++wait)
                std::this_thread::sleep_for(milliseconds(5));
        }
        ZQM_TClient other(kLoopback, server.Port());
        EXPECT_EQ(other.Invoke("Echo", ZQ_TAny(int32_t(8))).ToInt32(), 8) << async;
        EXPECT_TRUE(ClosedWithin(silent, kGiveUp)) << async << ": " << kGaveUp;
        for (int i = 0; i < 6000 && server->GetNumberConnections() != 1; ++i)
            std::this_thread::sleep_for(milliseconds(10));
        EXPECT_EQ(server->GetNumberConnections(), 1u) << async;
    }
}

struct SplitCase
{
    const char* name;
    size_t chunk;    // bytes per send; 0: everything in one send
    int pauseMillis; // between sends
};

// Three requests sent back to back and cut into sends of every size: each is
// answered once, in order, whether it arrived with others in one receive,
// across a frame boundary or a byte at a time.
TEST(ServerLimits, PipelinedAndSplitRequestsAreAnsweredInOrder)
{
    RunningServer server([](ZQM_TServer& s) {
        Echo(s);
        s.SetFrameDeadline(3000);
    });
    // clang-format off
    const SplitCase cases[] = {
        {"all three in one send",        0, 0},
        {"a byte per send",              1, 1},
        {"header cut after three bytes", 3, 2},
        {"cuts across frame boundaries", 7, 2},
        {"most of a frame per send",    20, 5},
    };
    // clang-format on
    for (const SplitCase& k : cases) {
        ZQ_TSocket raw = RawConnect(server.Port());
        ReceiveFrame(raw);
        Bytes stream;
        for (int32_t i = 1; i <= 3; ++i) {
            ZQ_TDict request;
            request.Set("M", ZQ_TAny("Echo"));
            request.Set("P1", ZQ_TAny(i));
            const Bytes frame = Frame(PackObject(request));
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        const size_t chunk = k.chunk == 0 ? stream.size() : k.chunk;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            SendAll(raw, Bytes(stream.begin() + std::ptrdiff_t(at),
                               stream.begin() + std::ptrdiff_t(std::min(stream.size(), at + chunk))));
            if (k.pauseMillis > 0)
                std::this_thread::sleep_for(milliseconds(k.pauseMillis));
        }
        // The server's loop waits 50 ms at a time: a request left in its
        // buffer would never be answered, and the read would time out.
        raw.SetReadTimeOut(2000);
        for (int32_t i = 1; i <= 3; ++i) {
            bool ok = false;
            EXPECT_EQ(ReceiveFrame(raw, &ok), PackReply(true, ZQ_TAny(i))) << k.name << ", request " << i;
            ASSERT_TRUE(ok) << k.name;
        }
        EXPECT_FALSE(ClosedWithin(raw, milliseconds(100))) << k.name << ": nothing more, connection kept";
    }
}

// A request whose rest never comes is given up at the frame deadline even
// when its start arrived behind a request that was answered.
TEST(ServerLimits, PartialRequestBehindAnAnsweredOneIsDroppedAtTheDeadline)
{
    RunningServer server([](ZQM_TServer& s) {
        Echo(s);
        s.SetFrameDeadline(300);
    });
    ZQ_TSocket raw = RawConnect(server.Port());
    ReceiveFrame(raw);
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(int32_t(4)));
    Bytes stream = Frame(PackObject(request));
    const Bytes second = stream;
    stream.insert(stream.end(), second.begin(), second.begin() + 6);
    SendAll(raw, stream);
    EXPECT_EQ(ReceiveFrame(raw), PackReply(true, ZQ_TAny(int32_t(4))));
    EXPECT_TRUE(ClosedWithin(raw, kGiveUp)) << kGaveUp;
    ZQM_TClient other(kLoopback, server.Port());
    EXPECT_EQ(other.Invoke("Echo", ZQ_TAny(int32_t(5))).ToInt32(), 5);
}

TEST(ServerLimits, IdleConnectionsAreDroppedAndClientsReconnect)
{
    std::atomic<bool> release{false};
    RunningServer server([&](ZQM_TServer& s) {
        Echo(s);
        s.RegisterMethod(
            "Slow",
            [&](const ZQ_TDict&, ZQ_TAny& reply) {
                while (!release)
                    std::this_thread::sleep_for(milliseconds(5));
                reply = true;
            },
            true);
        s.SetIdleConnectionLimit(300);
    });
    EXPECT_EQ(server->GetIdleConnectionLimit(), 300u);
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(1))).ToInt32(), 1);
    ZQM_TClient waiting(kLoopback, server.Port());
    std::thread slow([&] { EXPECT_TRUE(waiting.Invoke("Slow").ToBool()); });
    ZQ_TSocket idle = RawConnect(server.Port());
    ReceiveFrame(idle);
    EXPECT_TRUE(ClosedWithin(idle, kGiveUp)) << kGaveUp;
    // A connection waiting for an asynchronous answer is not idle.
    std::this_thread::sleep_for(milliseconds(400));
    release = true;
    slow.join();
    // Answered, it falls idle in its turn, though it is the only connection
    // left and was busy when the server last looked.
    EXPECT_TRUE(waiting.WaitForClose(-1));
    // The dropped client connects again for its next call.
    EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(2))).ToInt32(), 2);
    EXPECT_EQ(ZQM_TServer::kDefaultIdleConnectionLimit, 15u * 60u * 1000u);
}

// The idle time runs from the last reply: a call made before the limit keeps
// the connection another whole limit, and a quiet one goes once it is past.
TEST(ServerLimits, AnIdleConnectionIsDroppedNoSoonerThanTheLimitAfterItsLastCall)
{
    const auto limit = milliseconds(300);
    RunningServer server([&](ZQM_TServer& s) {
        Echo(s);
        s.SetIdleConnectionLimit(uint32_t(limit.count()));
    });
    for (int round = 0; round < 2; ++round) {
        ZQM_TClient client(kLoopback, server.Port());
        Clock::time_point lastCall = Clock::now();
        EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(1))).ToInt32(), 1);
        if (round == 1) {
            // A second call two thirds of the way: the limit runs again.
            std::this_thread::sleep_until(lastCall + limit * 2 / 3);
            lastCall = Clock::now();
            EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(2))).ToInt32(), 2);
        }
        EXPECT_TRUE(client.WaitForClose(-1)) << "round " << round;
        EXPECT_GE(Clock::now() - lastCall, limit) << "round " << round;
    }
}

// Connections that may not give way (kept open by their handler) hold every
// place: further ones are refused, and the refusal is logged once.
TEST(ServerLimits, At502ConnectionsThatCannotGiveWayFurtherOnesAreRefusedAndLoggedOnce)
{
    RunningServer server([](ZQM_TServer& s) {
        Echo(s);
        s.RegisterMethod(
            "Hold",
            [&s](const ZQ_TDict& request, ZQ_TAny& reply) {
                s.KeepConnectionOpen(request);
                reply = true;
            },
            false);
    });
    ZQ_TDict hold;
    hold.Set("M", ZQ_TAny("Hold"));
    const Bytes holdFrame = Frame(PackObject(hold));
    std::vector<ZQ_TSocket> open;
    open.reserve(ZQM_TServer::kMaxConnections);
    for (uint32_t i = 0; i < ZQM_TServer::kMaxConnections; ++i) {
        open.push_back(RawConnect(server.Port()));
        bool ok = false;
        ReceiveFrame(open.back(), &ok);
        ASSERT_TRUE(ok) << "connection " << i;
        SendAll(open.back(), holdFrame);
        ASSERT_EQ(ReceiveFrame(open.back(), &ok), PackReply(true, ZQ_TAny(true))) << "connection " << i;
    }
    EXPECT_EQ(server->GetNumberConnections(), 502u);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        ZQ_TSocket refused = RawConnect(server.Port());
        bool ok = true;
        ReceiveFrame(refused, &ok);
        EXPECT_FALSE(ok) << "refusal " << i;
    }
    std::string out = testing::internal::GetCapturedStdout();
    auto count = [&](const std::string& part) {
        int n = 0;
        for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(" - MAXIMUM NUMBER OF SOCKETS REACHED..."), 1);
    EXPECT_EQ(count(" - tcp://127.0.0.1:"), 502);
    EXPECT_EQ(count("Maximum number of connections reached"), 1);
    EXPECT_EQ(server->GetNumberConnections(), 502u);

    // A freed place is given to the next client.
    open.back().Close();
    open.pop_back();
    for (int i = 0; i < 6000 && server->GetNumberConnections() != 501u; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    ZQM_TClient late(kLoopback, server.Port());
    EXPECT_EQ(late.Invoke("Echo", ZQ_TAny(int32_t(4))).ToInt32(), 4);
}

// More silent connections than the server has places: the oldest idle one
// gives way to each newcomer, so a caller is served at once while the
// others sit there, and the limit still holds.
TEST(ServerLimits, IdleConnectionsGiveWayToCallersAtTheLimit)
{
    const int idleCount = 600, callers = 10;
    // Both ends of every connection live in this process.
    const rlim_t wanted = rlim_t(idleCount) + ZQM_TServer::kMaxConnections + 2 * callers + 128;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_cur < wanted) {
        if (before.rlim_max < wanted)
            GTEST_SKIP() << "needs " << wanted << " file descriptors; this process may have " << before.rlim_max;
        rlimit raised = before;
        raised.rlim_cur = wanted;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
    }
    {
        RunningServer server(Echo);
        std::vector<ZQ_TSocket> idle;
        idle.reserve(idleCount);
        int greeted = 0;
        testing::internal::CaptureStdout();
        for (int i = 0; i < idleCount; ++i) {
            idle.push_back(RawConnect(server.Port()));
            bool ok = false;
            ReceiveFrame(idle.back(), &ok);
            greeted += ok ? 1 : 0;
        }
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(greeted, idleCount) << "every connection is taken and greeted";
        EXPECT_NE(log.find(" - MAXIMUM NUMBER OF SOCKETS REACHED..."), std::string::npos);
        EXPECT_EQ(log.find("Maximum number of connections reached"), std::string::npos) << "nothing was refused";
        EXPECT_EQ(server->GetNumberConnections(), ZQM_TServer::kMaxConnections);
        std::vector<std::unique_ptr<ZQM_TClient>> served;
        for (int i = 0; i < callers; ++i) {
            try {
                served.push_back(std::make_unique<ZQM_TClient>(kLoopback, server.Port()));
                EXPECT_EQ(served.back()->Invoke("Echo", ZQ_TAny(int32_t(i))).ToInt32(), i) << "caller " << i;
            } catch (const ZQ_EException& e) {
                ADD_FAILURE() << "caller " << i << ": " << e.GetMessage().ToUTF8();
            }
        }
        // The callers' connections stay; the idle ones that gave way were
        // closed, the oldest first, and the rest are still held.
        std::vector<pollfd> polled;
        for (ZQ_TSocket& s : idle)
            polled.push_back(pollfd{s.GetDescriptor(), POLLIN, 0});
        int closed = 0;
        for (int wait = 0; wait < 100; ++wait) {
            ASSERT_GE(poll(polled.data(), nfds_t(polled.size()), 0), 0);
            closed = 0;
            for (const pollfd& p : polled)
                closed += (p.revents & (POLLIN | POLLHUP)) ? 1 : 0;
            if (closed >= idleCount - int(ZQM_TServer::kMaxConnections) + callers)
                break;
            std::this_thread::sleep_for(milliseconds(10));
        }
        const int held = idleCount - closed;
        EXPECT_EQ(held, int(ZQM_TServer::kMaxConnections) - callers);
        int oldestClosed = 0;
        for (int i = 0; i < closed; ++i)
            oldestClosed += (polled[size_t(i)].revents & (POLLIN | POLLHUP)) ? 1 : 0;
        EXPECT_EQ(oldestClosed, closed) << "the oldest gave way first";
        EXPECT_EQ(server->GetNumberConnections(), ZQM_TServer::kMaxConnections);
        std::cout << "idle connections held " << held << ", callers served " << served.size() << std::endl;
    }
    setrlimit(RLIMIT_NOFILE, &before);
}
