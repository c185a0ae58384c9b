#include "TestPeer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tlist.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
const ZQ_TString kLoopback("127.0.0.1");
int32_t g_eleven = 11;

// A server on a port of its own, run on a thread until the fixture ends.
class RunningServer
{
public:
    explicit RunningServer(std::function<void(ZQM_TServer&)> setup = nullptr)
    {
        m_server = std::make_unique<ZQM_TServer>();
        if (setup)
            setup(*m_server);
        m_server->Launch(ZQ_TString(), 0, FreePort(), true);
        m_server->SetIdleTimeout(100);
        m_thread = std::thread([this] {
            while (!m_stop)
            {
                try
                {
                    m_server->ProcessEvents(50);
                }
                catch (const ZQ_EException&)
                {
                }
            }
        });
    }
    ~RunningServer()
    {
        m_stop = true;
        m_thread.join();
    }
    ZQM_TServer& operator*() { return *m_server; }
    ZQM_TServer* operator->() { return m_server.get(); }
    uint16_t Port() { return m_server->GetPort(); }

    static uint16_t FreePort()
    {
        ZQ_TSocket probe;
        probe.Bind(0, true, ZQ_TSocket::kLoopback);
        uint16_t port = probe.GetLocalPort();
        probe.Close();
        return port;
    }

private:
    std::unique_ptr<ZQM_TServer> m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

ZQ_TSocket RawConnect(uint16_t port)
{
    ZQ_TSocket socket;
    EXPECT_TRUE(socket.Connect(kLoopback, port));
    socket.SetReadTimeOut(5000);
    return socket;
}
} // namespace

TEST(ServerWire, GreetingAndRepliesAreByteExact)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod("Seven", [](const ZQ_TDict&, ZQ_TAny& reply) { reply = int32_t(7); },
                         false);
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

TEST(ServerWire, MalformedFramesCloseOnlyThatClient)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod("Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
    });
    ZQM_TClient good(kLoopback, server.Port());
    const Bytes hostile[] = {
        Bytes{'C', 'o', 'n', 'n', 'e', 'c', 't', 'i', 'o', 'n', ' ', 'T', 'e', 's', 't'},
        Bytes{0x01, 0x40, 0x00, 0x01},          // 20 MiB + 1
        Frame({0x45, 0xFF, 0x13, 0x00}),        // a dictionary that does not unpack
        Frame({0x0D, 0xFF, 0xFF, 0xFF, 0xFF}),  // a class name longer than the frame
        Frame({}),
    };
    for (const Bytes& bytes : hostile)
    {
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
        s.RegisterMethod("Size", [](const ZQ_TDict& r, ZQ_TAny& reply) {
            reply = uint32_t(zq_cast<ZQ_TString>(r["P1"].GetObject())->Length());
        }, false);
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
    EXPECT_THROW(client.Invoke("SetDebugLevel", ZQ_TAny("high")), ZQ_EException);
    EXPECT_THROW(client.Invoke("Nothing"), ZQM_ENoServerImplementation);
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
        s.RegisterMethod("Slow",
                         [&](const ZQ_TDict&, ZQ_TAny& reply) {
                             while (!release)
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             reply = ZQ_TAny("done");
                         },
                         true);
        s.RegisterMethod("Fast", [](const ZQ_TDict&, ZQ_TAny& reply) { reply = true; }, false);
        s.RegisterMethod("Fails",
                         [](const ZQ_TDict&, ZQ_TAny&) {
                             zq_raise<ZQM_EConnectionDropped>("test", 1, ZQ_TString("mine"));
                         },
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
    {
        ZQ_TSocket raw = RawConnect(server.Port());
        ReceiveFrame(raw);
        ZQ_TDict request;
        request.Set("M", ZQ_TAny("Later"));
        SendAll(raw, Frame(PackObject(request)));
        while (server->CountBusyConnections() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        raw.Close();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_THROW(server->ReplyAsync(kept, ZQ_TAny(int32_t(1))), ZQM_EConnectionDropped);
    EXPECT_EQ(server->CountBusyConnections(), 0u);
    EXPECT_THROW(server->ReplyAsync(kept, ZQ_TAny(int32_t(1))), ZQM_EConnectionDropped);
    (void)stage;
}

TEST(ServerLoop, RunReturnsWhenIdleOrShutDown)
{
    ZQM_TServer server;
    server.Launch(ZQ_TString(), 0, RunningServer::FreePort(), true);
    EXPECT_FALSE(server.ProcessEvents(0));
    server.SetIdleTimeout(100);
    auto start = std::chrono::steady_clock::now();
    server.Run();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));

    server.SetIdleTimeout(60000);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.Shutdown();
    });
    start = std::chrono::steady_clock::now();
    server.Run();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    stopper.join();
}

TEST(ServerLoop, RequestsDuringShutdownAreRefused)
{
    RunningServer server([](ZQM_TServer& s) {
        s.RegisterMethod("Stop", [&s](const ZQ_TDict&, ZQ_TAny& reply) {
            s.Shutdown();
            reply = true;
        }, false);
    });
    ZQM_TClient client(kLoopback, server.Port());
    EXPECT_TRUE(client.Invoke("Stop").ToBool());
    try
    {
        client.Invoke("Stop");
        FAIL();
    }
    catch (const ZQ_ESocketException& e)
    {
        EXPECT_STREQ(e.GetMessage().ToUTF8(), "Exiting, try again!");
        EXPECT_STREQ(e.GetData().ToUTF8(), "ZQMD");
    }
}

TEST(ServerLaunch, PicksTheFirstFreePortOfTheRange)
{
    ZQ_TSocket first;
    bool taken = true;
    try
    {
        first.Bind(ZQM_TServer::kFirstPort, false);
    }
    catch (const ZQ_EException&)
    {
        taken = false; // someone else holds it; the next free one is then used
    }
    ZQM_TServer server;
    server.Launch(ZQ_TString(), 0, 0, false);
    EXPECT_GT(server.GetPort(), ZQM_TServer::kFirstPort - (taken ? 0 : 1));
    EXPECT_LE(server.GetPort(), ZQM_TServer::kLastPort);
}
