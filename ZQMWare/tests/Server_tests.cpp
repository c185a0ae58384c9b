#include "TestPeer.h"
#include "TestServer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tlist.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cstring>
#include <thread>

namespace {
int32_t g_eleven = 11;

// Sends an asynchronous request on a raw connection and closes it once the
// server has marked the connection busy.
void LeaveWhileAnswerIsOutstanding(ZQM_TServer& server, uint16_t port, const char* method)
{
    ZQ_TSocket raw = RawConnect(port);
    ReceiveFrame(raw);
    ZQ_TDict request;
    request.Set("M", ZQ_TAny(method));
    SendAll(raw, Frame(PackObject(request)));
    for (int i = 0; i < 12000 && server.CountBusyConnections() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    raw.Close();
}

// Waits for a state the server's threads reach in their own time; the bound
// is far beyond any busy machine, only there for a state never reached.
template <typename Condition>
bool Eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}
} // namespace

TEST(ServerWire, GreetingAndRepliesAreByteExact)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Seven", [](const ZQ_TDict&, ZQ_TAny& reply) { reply = int32_t(7); }, false);
    });
    ZQ_TSocket socket = RawConnect(server.Port());
    EXPECT_EQ(ReceiveFrame(socket), GreetingBody(1, 0, "ZQMD"));
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Seven"));
    SendAll(socket, Frame(PackObject(request)));
    Bytes expected = {0x09, 0x01, 0x40, 0x05, 0x04, 0x03, 0x00, 0x00, 0x00, 0x07};
    EXPECT_EQ(ReceiveFrame(socket), expected);
    request.Set("M", ZQ_TAny("Missing"));
    SendAll(socket, Frame(PackObject(request)));
    Bytes error = ReceiveFrame(socket);
    ASSERT_GE(error.size(), 2u);
    EXPECT_EQ(error[0], 0x09);
    EXPECT_EQ(error[1], 0x00);
}

TEST(ServerWire, APinnedRequestIsReadWholeAndItsReplyIsByteExact)
{
    int32_t p1 = 0;
    std::string p2;
    uint32_t size = 0;
    bool hasUrl = false;
    RunningServer server([&](ZQM_TServer& s) {
        s.RegisterMethod(
            "Echo",
            [&](const ZQ_TDict& r, ZQ_TAny& reply) {
                p1 = r["P1"].ToInt32();
                p2 = r["P2"].ToUTF8();
                size = r.Size();
                hasUrl = r.Find("ZQM_CLIENT_URL") != nullptr;
                reply = r["P2"];
            },
            false);
    });
    ZQ_TSocket socket = RawConnect(server.Port());
    ReceiveFrame(socket);
    // "small text" as a tagged string object.
    const Bytes expected = {0x09, 0x01, 0x40, 0x05, 0x12, 0x41, 0x07, 0x00, 0x00, 0x00, 0x0A, 0x0F,
                            0x00, 0x00, 0x00, 0x14, 0x00, 0x73, 0x00, 0x6D, 0x00, 0x61, 0x00, 0x6C,
                            0x00, 0x6C, 0x00, 0x20, 0x00, 0x74, 0x00, 0x65, 0x00, 0x78, 0x00, 0x74};
    // Twice: the second request is read into what the first left behind.
    for (int i = 0; i < 2; ++i) {
        SendAll(socket, Frame(EchoRequestBody()));
        EXPECT_EQ(ReceiveFrame(socket), expected) << i;
        EXPECT_EQ(p1, 42);
        EXPECT_EQ(p2, "small text");
        // The three entries sent, the connection and the client's URL.
        EXPECT_EQ(size, 5u);
        EXPECT_TRUE(hasUrl);
    }
}

TEST(ServerWire, MalformedFramesCloseOnlyThatClient)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
    });
    ZQM_TClient good(kLoopback, server.Port());
    const Bytes hostile[] = {
        Bytes{'C', 'o', 'n', 'n', 'e', 'c', 't', 'i', 'o', 'n', ' ', 'T', 'e', 's', 't'},
        Bytes{0x01, 0x40, 0x00, 0x01},         // 20 MiB + 1
        Frame({0x45, 0xFF, 0x13, 0x00}),       // a dictionary that does not unpack
        Frame({0x0D, 0xFF, 0xFF, 0xFF, 0xFF}), // a class name longer than the frame
        Frame({}),
    };
    for (const Bytes& bytes : hostile) {
        ZQ_TSocket raw = RawConnect(server.Port());
        ReceiveFrame(raw);
        SendAll(raw, bytes);
        bool ok = true;
        ReceiveFrame(raw, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(good.Invoke("Echo", ZQ_TAny(int32_t(3))).ToInt32(), 3);
    }
}

TEST(ServerWire, LargestRequestFrameIsRead)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Size",
            [](const ZQ_TDict& r, ZQ_TAny& reply) {
                reply = uint32_t(zq_cast<ZQ_TString>(r["P1"].GetObject())->Length());
            },
            false);
    });
    ZQM_TClient client(kLoopback, server.Port());
    // A string of n units packs to 11 + 2n bytes inside the dictionary.
    ZQ_TDict probe;
    probe.Set("M", ZQ_TAny("Size"));
    probe.Set("P1", ZQ_TAny(""));
    uint32_t overhead = uint32_t(PackObject(probe).size());
    uint32_t units = (ZQM_TServer::kMaxRequestFrame - overhead) / 2;
    std::string text(units, 'x');
    EXPECT_EQ(client.Invoke("Size", ZQ_TAny(text.c_str())).ToUInt32(), units);
}

TEST(ServerDispatch, BuiltInMethods)
{
    RunningServer server;
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_EQ(client.Invoke("GetNumberConnections").ToUInt32(), 1u);
    EXPECT_STREQ(client.Invoke("GetBuildNumber").ToUTF8(), "100");
    EXPECT_STREQ(client.Invoke("GetServerVersion").ToUTF8(), "");
    EXPECT_FALSE(client.Invoke("SetClientIdentification", ZQ_TAny(int32_t(4))).ToBool());
    ZQ_TAny clients = client.Invoke("GetClients");
    const auto* list = zq_cast<ZQ_TList>(clients.GetObject());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 1u);
    std::string url = list->First().ToUTF8();
    EXPECT_EQ(url.rfind("tcp://127.0.0.1:", 0), 0u);
    EXPECT_NE(url.find(ZQM_TClient::ClientIdentification().ToUTF8()), std::string::npos);
    EXPECT_TRUE(client.Invoke("SetDebugLevel", ZQ_TAny(int32_t(0))).ToBool());
    EXPECT_THROW(client.Invoke("Nothing"), ZQM_ENoServerImplementation);
}

// Methods of one name on two servers served by one thread, names of one
// length, a long name and a handler given anew: each call reaches the
// handler its server holds for that name at that moment.
TEST(ServerDispatch, EachCallReachesTheHandlerItsServerHoldsForTheName)
{
    const std::string longName = "AMethodNameOfMoreThanSixteenUnits";
    auto make = [&](int32_t base) {
        auto server = std::make_unique<ZQM_TServer>();
        server->SetListenAddress(ZQ_TSocket::kLoopback);
        server->RegisterMethod(
            "Which", [base](const ZQ_TDict&, ZQ_TAny& reply) { reply = base + 1; }, false);
        server->RegisterMethod(
            "Other", [base](const ZQ_TDict&, ZQ_TAny& reply) { reply = base + 2; }, false);
        server->RegisterMethod(
            longName.c_str(), [base](const ZQ_TDict&, ZQ_TAny& reply) { reply = base + 3; }, false);
        server->Launch(ZQ_TString(), 0, FreePort(), true);
        return server;
    };
    std::unique_ptr<ZQM_TServer> first = make(100);
    std::unique_ptr<ZQM_TServer> second = make(200);
    std::atomic<bool> stop{false};
    std::thread loop([&] {
        while (!stop) {
            first->ProcessEvents(2);
            second->ProcessEvents(2);
        }
    });
    {
        ZQM_TClient a(kLoopback, first->GetPort());
        ZQM_TClient b(kLoopback, second->GetPort());
        for (int round = 0; round < 3; ++round) {
            const int32_t renewed = round == 2 ? 1000 : 0;
            EXPECT_EQ(a.Invoke("Which").ToInt32(), 101 + renewed) << round;
            EXPECT_EQ(b.Invoke("Which").ToInt32(), 201) << round;
            EXPECT_EQ(a.Invoke("Which").ToInt32(), 101 + renewed) << round;
            EXPECT_EQ(a.Invoke("Other").ToInt32(), 102) << round;
            EXPECT_EQ(a.Invoke(longName.c_str()).ToInt32(), 103) << round;
            EXPECT_EQ(b.Invoke(longName.c_str()).ToInt32(), 203) << round;
            EXPECT_THROW(a.Invoke("Whick"), ZQM_ENoServerImplementation) << round;
            EXPECT_EQ(b.Invoke("Which").ToInt32(), 201) << round;
            if (round == 1)
                first->RegisterMethod(
                    "Which", [](const ZQ_TDict&, ZQ_TAny& reply) { reply = int32_t(1101); }, false);
        }
    }
    stop = true;
    loop.join();
}

// Another thread may ask for the number of connections while the processing
// thread accepts and drops them.
TEST(ServerDispatch, ConnectionCountIsReadWhileConnectionsComeAndGo)
{
    RunningServer server;
    std::atomic<bool> done{false};
    std::atomic<uint32_t> reads{0};
    std::thread reader([&] {
        while (!done) {
            // Never more than the one client and the one being replaced.
            EXPECT_LE(server->GetNumberConnections(), 2u);
            ++reads;
        }
    });
    for (int round = 0; round < 20; ++round) {
        ZQM_TClient client(kLoopback, server.Port());
        EXPECT_EQ(client.Invoke("GetNumberConnections").ToUInt32(), 1u) << round;
    }
    done = true;
    reader.join();
    EXPECT_GT(reads, 0u);
    for (int wait = 0; wait < 6000 && server->GetNumberConnections() != 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server->GetNumberConnections(), 0u);
}

TEST(ServerDispatch, DefaultHandlerAnswersUnknownMethods)
{
    RunningServer server([](ZQM_TServer& s) {
        s.SetDefaultHandler(
            [](ZQM_TServer&, const ZQ_TDict& r, ZQ_TAny& reply, void* context) {
                if (MethodOf(r) == "Unset")
                    return;
                reply = *static_cast<int32_t*>(context);
            },
            &g_eleven);
    });
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_EQ(client.Invoke("Any").ToInt32(), 11);
    EXPECT_EQ(client.Invoke("Unset").GetCode(), ZQ_TAny().GetCode());
}

TEST(ServerDispatch, AsyncMethodsAnswerLaterWhileOthersAreServed)
{
    std::atomic<bool> release{false};
    RunningServer server([&](ZQM_TServer& s) {
        s.RegisterMethod(
            "Slow",
            [&](const ZQ_TDict&, ZQ_TAny& reply) {
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                reply = ZQ_TAny("done");
            },
            true);
        s.RegisterMethod(
            "Fast", [](const ZQ_TDict&, ZQ_TAny& reply) { reply = true; }, false);
        s.RegisterMethod(
            "Fails", [](const ZQ_TDict&, ZQ_TAny&) { zq_raise<ZQM_EConnectionDropped>("test", 1, ZQ_TString("mine")); },
            true);
    });
    ZQM_TClient slow(kLoopback, server.Port());
    std::thread caller([&] { EXPECT_STREQ(slow.Invoke("Slow").ToUTF8(), "done"); });
    ZQM_TClient fast(kLoopback, server.Port());
    EXPECT_TRUE(fast.Invoke("Fast").ToBool());
    release = true;
    caller.join();
    EXPECT_THROW(fast.Invoke("Fails"), ZQM_EConnectionDropped);
}

TEST(ServerDispatch, SecondAsyncReplyAndDroppedClientFailCleanly)
{
    std::atomic<int> stage{0};
    ZQ_TDict kept;
    RunningServer server([&](ZQM_TServer& s) {
        s.SetDefaultHandler(
            [](ZQM_TServer& self, const ZQ_TDict& r, ZQ_TAny&, void* context) {
                auto* keep = static_cast<ZQ_TDict*>(context);
                *keep = r;
                self.BeginAsyncRequest(r);
            },
            &kept);
    });
    {
        ZQM_TClient client(kLoopback, server.Port());
        std::thread caller([&] { EXPECT_EQ(client.Invoke("Later").ToInt32(), 9); });
        while (server->CountBusyConnections() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server->ReplyAsync(kept, ZQ_TAny(int32_t(9)));
        caller.join();
        EXPECT_THROW(server->ReplyAsync(kept, ZQ_TAny(int32_t(9))), ZQM_ENotAnAsyncRequest);
    }
    // A client that leaves before its answer.
    LeaveWhileAnswerIsOutstanding(*server, server.Port(), "Later");
    ASSERT_TRUE(Eventually([&] { return server->GetNumberConnections() == 0; }))
        << "the clients' leaving not seen in two minutes: gave up";
    EXPECT_THROW(server->ReplyAsync(kept, ZQ_TAny(int32_t(1))), ZQM_EConnectionDropped);
    EXPECT_EQ(server->CountBusyConnections(), 0u);
    EXPECT_THROW(server->ReplyAsync(kept, ZQ_TAny(int32_t(1))), ZQM_EConnectionDropped);
    (void)stage;
}

TEST(ServerLoop, RunReturnsWhenIdleOrShutDown)
{
    ZQM_TServer server;
    server.Launch(ZQ_TString(), 0, FreePort(), true);
    EXPECT_FALSE(server.ProcessEvents(0));
    server.SetIdleTimeout(100);
    auto start = std::chrono::steady_clock::now();
    server.Run();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));

    // An idle time no run outlasts: only the shut-down ends this run.
    server.SetIdleTimeout(uint32_t(std::numeric_limits<int32_t>::max()));
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.Shutdown();
    });
    server.Run();
    stopper.join();
}

// The loop serves a client that calls without a pause straight from the
// receive; a second client and a shut-down must still be seen at once.
TEST(ServerLoop, ClientCallingWithoutPauseKeepsNoOneOut)
{
    ZQM_TServer server;
    server.SetListenAddress(ZQ_TSocket::kLoopback);
    server.Launch(ZQ_TString(), 0, FreePort(), true);
    server.SetIdleTimeout(60000);
    std::atomic<bool> done{false};
    std::atomic<uint32_t> calls{0};
    std::atomic<bool> ended{false};
    std::thread loop([&] { server.Run(); });
    std::thread busy([&] {
        ZQM_TClient client(kLoopback, server.GetPort());
        try {
            while (!done) {
                client.Invoke("GetNumberConnections");
                ++calls;
            }
        } catch (const ZQ_EException&) {
        }
        ended = true;
    });
    while (calls < 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // A loop kept by the first client would leave the second without an
    // answer for ever, and a shut-down unseen would never end the run.
    {
        ZQM_TClient second(kLoopback, server.GetPort());
        EXPECT_EQ(second.Invoke("GetNumberConnections").ToUInt32(), 2u);
    }
    const uint32_t before = calls;
    for (int i = 0; i < 60000 && calls.load() <= before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(calls.load(), before) << "the first client was not served after the second left";

    server.Shutdown();
    loop.join();
    // The call under way is answered, refused or cut by the loop.
    done = true;
    while (!ended)
        server.ProcessEvents(10);
    busy.join();
}

TEST(ServerLoop, RequestsDuringShutdownAreRefused)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Stop",
            [&s](const ZQ_TDict&, ZQ_TAny& reply) {
                s.Shutdown();
                reply = true;
            },
            false);
    });
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_TRUE(client.Invoke("Stop").ToBool());
    try {
        client.Invoke("Stop");
        FAIL();
    } catch (const ZQ_ESocketException& e) {
        EXPECT_STREQ(e.GetMessage().ToUTF8(), "Exiting, try again!");
        EXPECT_STREQ(e.GetData().ToUTF8(), "ZQMD");
    }
}

TEST(ServerLaunch, PicksTheFirstFreePortOfTheRange)
{
    ZQ_TSocket first;
    bool taken = true;
    try {
        first.Bind(ZQM_TServer::kFirstPort, false);
    } catch (const ZQ_EException&) {
        taken = false; // someone else holds it; the next free one is then used
    }
    ZQM_TServer server;
    server.Launch(ZQ_TString(), 0, 0, false);
    EXPECT_GT(server.GetPort(), ZQM_TServer::kFirstPort - (taken ? 0 : 1));
    EXPECT_LE(server.GetPort(), ZQM_TServer::kLastPort);
}

TEST(ServerDispatch, SetDebugLevelTakesOnlyAnInt32)
{
    RunningServer server;
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_TRUE(client.Invoke("SetDebugLevel", ZQ_TAny(int32_t(3))).ToBool());
    EXPECT_EQ(server->GetDebugLevel(), 3);
    const ZQ_TAny refused[] = {ZQ_TAny("high"),     ZQ_TAny(int16_t(4)), ZQ_TAny(uint32_t(4)),
                               ZQ_TAny(int64_t(4)), ZQ_TAny(4.0),        ZQ_TAny(true)};
    for (const ZQ_TAny& level : refused) {
        EXPECT_THROW(client.Invoke("SetDebugLevel", level), ZQ_EIllegalCast) << level;
        EXPECT_EQ(server->GetDebugLevel(), 3);
    }
    EXPECT_THROW(client.Invoke("SetDebugLevel"), ZQ_EIllegalCast);
    EXPECT_TRUE(client.Invoke("SetDebugLevel", ZQ_TAny(int32_t(0))).ToBool());
}

TEST(ServerDispatch, RequestCarriesTheClientUrlAsUrlObject)
{
    ZQ_TURL seen;
    std::atomic<bool> wasUrl{false};
    RunningServer server([&](ZQM_TServer& s) {
        s.RegisterMethod(
            "Who",
            [&](const ZQ_TDict& r, ZQ_TAny& reply) {
                const auto* url = zq_cast<ZQ_TURL>(r["ZQM_CLIENT_URL"].GetObject());
                wasUrl = url != nullptr;
                if (url)
                    seen = *url;
                reply = true;
            },
            false);
    });
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_TRUE(client.Invoke("SetClientIdentification", ZQ_TAny("tester")).ToBool());
    EXPECT_TRUE(client.Invoke("Who").ToBool());
    ASSERT_TRUE(wasUrl);
    EXPECT_STREQ(seen.GetScheme().ToUTF8(), "tcp");
    EXPECT_STREQ(seen.GetHost().ToUTF8(), "127.0.0.1");
    EXPECT_EQ(seen.GetPort(), client.GetSocket().GetLocalPort());
    EXPECT_NE(std::string(seen.GetPath().ToUTF8()).find("tester"), std::string::npos) << seen.GetPath().ToUTF8();

    ZQM_TConnectionInfo unconnected;
    EXPECT_TRUE(unconnected.GetURL().GetHost().IsEmpty());
    EXPECT_TRUE(unconnected.GetURLText().IsEmpty());
}

// The URL of every request follows the identification as it changes, also
// after a handler failed and when the request brought a value of its own
// under the key; a handler that keeps the request keeps the URL.
TEST(ServerDispatch, ClientUrlOfEveryRequestFollowsTheIdentification)
{
    std::string path;
    ZQ_TDict kept;
    RunningServer server([&](ZQM_TServer& s) {
        s.RegisterMethod(
            "Who",
            [&](const ZQ_TDict& r, ZQ_TAny& reply) {
                const auto* url = zq_cast<ZQ_TURL>(r["ZQM_CLIENT_URL"].GetObject());
                path = url ? url->GetPath().ToUTF8() : "<no URL>";
                kept = r;
                if (r.Contains("P1") && r["P1"].ToBool())
                    zq_raise<ZQ_EIllegalCast>("test", __LINE__);
                reply = true;
            },
            false);
    });
    ZQM_TClient client(kLoopback, server.Port());
    struct Step
    {
        const char* identification; // null: keep the one before
        bool fail;                  // the handler raises
        bool ownUrl;                // the request carries the key itself
        const char* path;
    } steps[] = {
        {"first", false, false, "first"}, {nullptr, false, false, "first"}, {nullptr, true, false, "first"},
        {nullptr, false, true, "first"},  {nullptr, false, false, "first"}, {"second", false, false, "second"},
        {nullptr, false, true, "second"}, {"third", true, false, "third"},  {nullptr, false, false, "third"},
    };
    int index = 0;
    for (const Step& step : steps) {
        if (step.identification)
            ASSERT_TRUE(client.Invoke("SetClientIdentification", ZQ_TAny(step.identification)).ToBool());
        ZQ_TDict request;
        request.Set("M", ZQ_TAny("Who"));
        request.Set("P1", ZQ_TAny(step.fail));
        if (step.ownUrl)
            request.Set("ZQM_CLIENT_URL", ZQ_TAny("forged"));
        if (step.fail)
            EXPECT_THROW(client.Call(request), ZQ_EIllegalCast) << index;
        else
            EXPECT_TRUE(client.Call(request).ToBool()) << index;
        EXPECT_NE(path.find(step.path), std::string::npos) << index << ": " << path;
        const auto* url = zq_cast<ZQ_TURL>(kept["ZQM_CLIENT_URL"].GetObject());
        ASSERT_NE(url, nullptr) << index;
        EXPECT_NE(std::string(url->GetPath().ToUTF8()).find(step.path), std::string::npos) << index;
        ++index;
    }
}

TEST(ServerDispatch, ClientSocketOfARequestIsThatClientsConnection)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "MyPort",
            [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = ZQM_TServer::GetClientSocket(r)->GetRemotePort(); }, false);
    });
    ZQM_TClient first(kLoopback, server.Port());
    ZQM_TClient second(kLoopback, server.Port());
    EXPECT_EQ(first.Invoke("MyPort").ToUInt16(), first.GetSocket().GetLocalPort());
    EXPECT_EQ(second.Invoke("MyPort").ToUInt16(), second.GetSocket().GetLocalPort());
    // A request made locally has no connection.
    EXPECT_THROW(ZQM_TServer::GetClientSocket(ZQ_TDict()), ZQ_EIllegalCast);
}

TEST(ServerDispatch, DispatchThreadAnswersLaterOrReportsTheLeftClient)
{
    struct Context
    {
        std::atomic<bool> release{false};
    } context;
    RunningServer server([&](ZQM_TServer& s) {
        s.SetDefaultHandler(
            [](ZQM_TServer& self, const ZQ_TDict& r, ZQ_TAny&, void* c) {
                self.StartDispatchThread(
                    r,
                    [](ZQM_TServer&, const ZQ_TDict& request, ZQ_TAny& reply, void* c) {
                        auto* ctx = static_cast<Context*>(c);
                        if (MethodOf(request) == "Fail")
                            zq_raise<ZQ_EIllegalCast>("test", 1, ZQ_TString("later"));
                        if (MethodOf(request) == "Wait")
                            while (!ctx->release)
                                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        reply = ZQ_TAny("answered");
                    },
                    c);
            },
            &context);
    });
    EXPECT_THROW(server->StartDispatchThread(ZQ_TDict(), nullptr, nullptr), ZQ_EIllegalCast);
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_STREQ(client.Invoke("Any").ToUTF8(), "answered");
    try {
        client.Invoke("Fail");
        ADD_FAILURE() << "no exception";
    } catch (const ZQ_EIllegalCast& e) {
        EXPECT_STREQ(e.GetMessage().ToUTF8(), "later");
    }

    const uint32_t connected = server->GetNumberConnections();
    testing::internal::CaptureStdout();
    LeaveWhileAnswerIsOutstanding(*server, server.Port(), "Wait");
    // The answer is made once the server has seen its client go.
    const bool seen = Eventually([&] { return server->GetNumberConnections() == connected; });
    context.release = true;
    // The dispatch thread logs as it finds the connection gone.
    const std::string said = "Could not return result; Client no longer connected";
    std::string out;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        out += testing::internal::GetCapturedStdout();
        if (out.find(said) != std::string::npos || std::chrono::steady_clock::now() > giveUp)
            break;
        testing::internal::CaptureStdout();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(seen) << "the client's leaving not seen in two minutes: gave up";
    EXPECT_NE(out.find(said), std::string::npos) << out << "(gave up after two minutes)";
    EXPECT_EQ(server->CountBusyConnections(), 0u);
}

TEST(ServerDispatch, GetClientsGivesDottedAddressesOrLookedUpNames)
{
    RunningServer server;
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_TRUE(client.Invoke("SetClientIdentification", ZQ_TAny("lister")).ToBool());
    std::string port = std::to_string(client.GetSocket().GetLocalPort());

    // The name the system's reverse look-up gives for the loopback, cut to 199.
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(ZQ_TSocket::kLoopback);
    char name[NI_MAXHOST] = {};
    std::string looked;
    if (getnameinfo(reinterpret_cast<sockaddr*>(&peer), sizeof peer, name, sizeof name, nullptr, 0, NI_NAMEREQD) == 0)
        looked = std::string(name).substr(0, 199);

    struct Case
    {
        ZQ_TAny argument;
        std::string expected;
    };
    const Case cases[] = {
        {ZQ_TAny(), "tcp://127.0.0.1:" + port + "/lister"},
        {ZQ_TAny(false), "tcp://127.0.0.1:" + port + "/lister"},
        {ZQ_TAny(int32_t(1)), "tcp://127.0.0.1:" + port + "/lister"},
        {ZQ_TAny(true), "tcp://" + looked + ":" + port + "/lister"},
    };
    for (const Case& c : cases) {
        ZQ_TAny reply = c.argument.GetCode() == ZQ_TAny::Illegal_ ? client.Invoke("GetClients")
                                                                  : client.Invoke("GetClients", c.argument);
        const auto* list = zq_cast<ZQ_TList>(reply.GetObject());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Size(), 1u);
        EXPECT_EQ(std::string(list->First().ToUTF8()), c.expected) << c.argument;
    }
}

// The method name read by the dispatch belongs to the request it read it
// from: a handler that hands another request to Process gets that request's
// method answered, and one without a name is refused as before.
TEST(ServerDispatch, ProcessAnswersTheMethodOfTheRequestItIsGiven)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            ZQ_TString("Inner"), [](const ZQ_TDict&, ZQ_TAny& reply) { reply = int32_t(7); }, false);
        s.RegisterMethod(
            ZQ_TString("Outer"),
            [&s](const ZQ_TDict& request, ZQ_TAny& reply) {
                ZQ_TDict inner(request);
                inner.Set("M", ZQ_TAny("Inner"));
                s.Process(inner, reply);
            },
            false);
        s.RegisterMethod(
            ZQ_TString("Nameless"),
            [&s](const ZQ_TDict&, ZQ_TAny& reply) {
                ZQ_TDict nameless;
                try {
                    s.Process(nameless, reply);
                    reply = ZQ_TAny("answered");
                } catch (const ZQ_EIllegalCast&) {
                    reply = ZQ_TAny("refused");
                }
            },
            false);
    });
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_EQ(client.Invoke("Outer").ToInt32(), 7);
    EXPECT_STREQ(client.Invoke("Nameless").ToUTF8(), "refused");
    EXPECT_EQ(client.Invoke("Inner").ToInt32(), 7);
}

// Each request of a connection is read into the entries of the one before
// when its keys are the same: whatever the keys, kinds and texts, each
// handler sees exactly the request sent.
TEST(ServerDispatch, EveryRequestOfAConnectionIsSeenAsItWasSent)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Echo",
            [](const ZQ_TDict& r, ZQ_TAny& reply) {
                ZQ_TDict seen(r);
                seen.Remove("ZQM_ASYNC");
                seen.Remove("ZQM_CLIENT_URL");
                reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(seen));
            },
            false);
    });
    ZQ_TDict nested;
    nested.Set("a", ZQ_TAny(int32_t(1)));
    const std::string long65(65, 'l');
    const std::string long16(16, 'm');
    const ZQ_TAny values[] = {ZQ_TAny(int32_t(42)),    ZQ_TAny("small text"),
                              ZQ_TAny(int32_t(-1)),    ZQ_TAny(""),
                              ZQ_TAny(long16.c_str()), ZQ_TAny("x"),
                              ZQ_TAny(long65.c_str()), ZQ_TAny(2.5),
                              ZQ_TAny(true),           ZQ_TAny(static_cast<const ZQ_IPackable&>(nested)),
                              ZQ_TAny::Null(),         ZQ_TAny(uint64_t(1) << 63)};
    ZQM_TClient client(kLoopback, server.Port());
    int step = 0;
    for (const ZQ_TAny& p1 : values)
        for (const ZQ_TAny& p2 : values) {
            ZQ_TDict request;
            request.Set("M", ZQ_TAny("Echo"));
            request.Set("P1", p1);
            request.Set("P2", p2);
            // Now and then a key more, or fewer.
            if (step % 5 == 1)
                request.Set("P3", ZQ_TAny(int32_t(step)));
            if (step % 7 == 3)
                request.Remove("P2");
            const ZQ_TAny reply = client.Call(request);
            const auto* seen = zq_cast<ZQ_TDict>(reply.GetObject());
            ASSERT_NE(seen, nullptr) << step;
            EXPECT_EQ(*seen, request) << step;
            ++step;
        }
}

// A handler that serves further requests meanwhile (a loop of its own)
// keeps its request as it was: the request served from inside it is read
// into a dictionary of its own, not into the one the handler holds.
TEST(ServerDispatch, ARequestServedFromInsideAHandlerLeavesTheHandlersRequestAlone)
{
    std::atomic<bool> outerStarted{false};
    std::atomic<bool> innerServed{false};
    RunningServer server([&](ZQM_TServer& s) {
        s.RegisterMethod(
            "Inner",
            [&](const ZQ_TDict& r, ZQ_TAny& reply) {
                reply = r["P1"];
                innerServed = true;
            },
            false);
        s.RegisterMethod(
            "Outer",
            [&](const ZQ_TDict& r, ZQ_TAny& reply) {
                const std::string before = std::string(r["M"].ToUTF8()) + " " + r["P1"].ToUTF8();
                outerStarted = true;
                for (int i = 0; i < 6000 && !innerServed; ++i)
                    s.ProcessEvents(10);
                const std::string after = std::string(r["M"].ToUTF8()) + " " + r["P1"].ToUTF8();
                reply = ZQ_TAny((before + " / " + after).c_str());
            },
            false);
    });
    ZQM_TClient outer(kLoopback, server.Port());
    // The request before has the same keys: the next is read into its entries.
    EXPECT_STREQ(outer.Invoke("Inner", ZQ_TAny("first")).ToUTF8(), "first");
    innerServed = false;
    std::thread other([&] {
        for (int i = 0; i < 30000 && !outerStarted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ZQM_TClient inner(kLoopback, server.Port());
        EXPECT_STREQ(inner.Invoke("Inner", ZQ_TAny("inner text")).ToUTF8(), "inner text");
    });
    EXPECT_STREQ(outer.Invoke("Outer", ZQ_TAny("outer text")).ToUTF8(), "Outer outer text / Outer outer text");
    other.join();
    EXPECT_TRUE(innerServed);
    // The requests after it are read into the server's own entries again.
    EXPECT_STREQ(outer.Invoke("Inner", ZQ_TAny("after")).ToUTF8(), "after");
    EXPECT_STREQ(outer.Invoke("Inner", ZQ_TAny("and again")).ToUTF8(), "and again");
}

// A request of the keys of the one before is read into that one's entries:
// each is still served with its own method, connection and URL, whether it
// was read that way or afresh.
TEST(ServerDispatch, EachRequestIsServedWithItsOwnMethodConnectionAndUrl)
{
    RunningServer server([](ZQM_TServer& s) {
        for (const char* name : {"A", "B"})
            s.RegisterMethod(
                name,
                [name](const ZQ_TDict& r, ZQ_TAny& reply) {
                    const auto* url = zq_cast<ZQ_TURL>(r["ZQM_CLIENT_URL"].GetObject());
                    std::string text = std::string(name) + " "
                                       + std::to_string(ZQM_TServer::GetClientSocket(r)->GetRemotePort()) + " "
                                       + (url ? url->GetPath().ToUTF8() : "-");
                    if (r.Contains("P1"))
                        text += std::string(" ") + r["P1"].ToUTF8();
                    reply = ZQ_TAny(text.c_str());
                },
                false);
    });
    ZQM_TClient one(kLoopback, server.Port());
    ZQM_TClient two(kLoopback, server.Port());
    ASSERT_TRUE(one.Invoke("SetClientIdentification", ZQ_TAny("one")).ToBool());
    ASSERT_TRUE(two.Invoke("SetClientIdentification", ZQ_TAny("two")).ToBool());
    struct Step
    {
        ZQM_TClient* client;
        const char* identification;
        const char* method; // null: the request has none
        const char* p1;     // null: the request has none
    } steps[] = {{&one, "one", "A", "x"},     {&one, "one", "B", "y"},     {&two, "two", "A", "z"},
                 {&one, "one", "A", nullptr}, {&one, "one", "B", nullptr}, {&two, "two", "B", "w"},
                 {&one, "one", nullptr, "v"}, {&one, "one", "A", "u"},     {&two, "two", "B", "t"},
                 {&two, "two", "A", "s"}};
    int index = 0;
    for (const Step& step : steps) {
        ZQ_TDict request;
        if (step.method)
            request.Set("M", ZQ_TAny(step.method));
        if (step.p1)
            request.Set("P1", ZQ_TAny(step.p1));
        if (!step.method) {
            EXPECT_THROW(step.client->Call(request), ZQ_EIllegalCast) << index++;
            continue;
        }
        const std::string reply = step.client->Call(request).ToUTF8();
        const std::string start =
            std::string(step.method) + " " + std::to_string(step.client->GetSocket().GetLocalPort()) + " ";
        EXPECT_EQ(reply.substr(0, start.size()), start) << index;
        EXPECT_NE(reply.find(step.identification), std::string::npos) << index << ": " << reply;
        if (step.p1)
            EXPECT_EQ(reply.substr(reply.size() - std::strlen(step.p1) - 1), std::string(" ") + step.p1) << index;
        ++index;
    }
}

// A reply of a number or a short text is framed on the stack, any other
// through the packing stream: either way the bytes of the general packing.
TEST(ServerWire, RepliesOfEveryKindAreTheBytesOfTheGeneralPacking)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod(
            "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
    });
    ZQ_TDict nested;
    nested.Set("a", ZQ_TAny(int32_t(1)));
    const std::string text64(64, 't');
    const std::string text65(65, 't');
    const ZQ_TAny values[] = {ZQ_TAny(int8_t(-5)),
                              ZQ_TAny(int16_t(-300)),
                              ZQ_TAny(int32_t(42)),
                              ZQ_TAny(int64_t(-1099511627776)),
                              ZQ_TAny(uint8_t(200)),
                              ZQ_TAny(uint16_t(60000)),
                              ZQ_TAny(uint32_t(4000000000u)),
                              ZQ_TAny(uint64_t(0x8000000000000001ull)),
                              ZQ_TAny(true),
                              ZQ_TAny('x'),
                              ZQ_TAny(1.5f),
                              ZQ_TAny(-0.25),
                              ZQ_TAny(""),
                              ZQ_TAny("Gr\xc3\xb6\xc3\x9f"
                                      "e \xe2\x82\xac"),
                              ZQ_TAny(text64.c_str()),
                              ZQ_TAny(text65.c_str()),
                              ZQ_TAny::Null(),
                              ZQ_TAny(static_cast<const ZQ_IPackable&>(nested))};
    ZQ_TSocket socket = RawConnect(server.Port());
    ReceiveFrame(socket);
    int index = 0;
    for (const ZQ_TAny& value : values) {
        ZQ_TDict request;
        request.Set("M", ZQ_TAny("Echo"));
        request.Set("P1", value);
        SendAll(socket, Frame(PackObject(request)));
        EXPECT_EQ(ReceiveFrame(socket), PackReply(true, value)) << index;
        ++index;
    }
}
