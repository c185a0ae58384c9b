// One client called from several threads: each call on a connection of its
// own up to the client's limit, every connection with the session the
// client keeps.
#include "TestServer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQTypes/zq_exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Far beyond any loaded machine's time for a few loopback calls: only a
// call that waits for a held reply gets near it.
constexpr auto kGiveUp = std::chrono::seconds(60);

std::string TextOf(const ZQ_TAny& value)
{
    const ZQ_IPackable* object = value.GetCode() == ZQ_TAny::Object ? value.GetObject() : nullptr;
    const ZQ_TString* text = object ? zq_cast<ZQ_TString>(object) : nullptr;
    return text ? std::string(text->ToUTF8()) : std::string("<not a text>");
}

// A server whose "Hold" (P1 a number) answers only once the test releases
// that number; "Echo" answers P1 at once; "Remember" keeps P1 for the
// connection it came on ("refuse" is refused), "Recall" answers it. Every
// connection a request came on is counted.
class HoldingServer
{
public:
    HoldingServer()
        : m_server([this](ZQM_TServer& s) {
              s.RegisterMethod(
                  "Hold",
                  [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                      const int32_t id = r["P1"].ToInt32();
                      Seen(r);
                      std::unique_lock<std::mutex> lock(m_mutex);
                      ++m_holding;
                      m_changed.notify_all();
                      m_changed.wait(lock, [&] { return m_released.count(id) > 0; });
                      reply = ZQ_TAny(id);
                  },
                  true);
              s.RegisterMethod(
                  "Echo",
                  [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                      Seen(r);
                      reply = r["P1"];
                  },
                  false);
              s.RegisterMethod(
                  "Remember",
                  [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                      Seen(r);
                      const std::string value = TextOf(r["P1"]);
                      if (value == "refuse")
                          zq_raise<ZQM_ENoSuchServerMethod>("test", __LINE__, ZQ_TString("refused"));
                      std::lock_guard<std::mutex> lock(m_mutex);
                      m_remembered[PortOf(r)] = value;
                      reply = ZQ_TAny(true);
                  },
                  false);
              s.RegisterMethod(
                  "Recall",
                  [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                      Seen(r);
                      std::lock_guard<std::mutex> lock(m_mutex);
                      auto it = m_remembered.find(PortOf(r));
                      reply = ZQ_TAny(ZQ_TString(it == m_remembered.end() ? "" : it->second.c_str()));
                  },
                  false);
          })
    {}
    ~HoldingServer()
    {
        // Nothing the test left held keeps the server's threads.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int32_t id = 0; id < 100; ++id)
            m_released.insert(id);
        m_changed.notify_all();
    }
    uint16_t Port() { return m_server.Port(); }
    // Waits until `count` Holds are being held; false when they never are.
    bool AwaitHolding(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGiveUp, [&] { return m_holding >= count; });
    }
    void Release(int32_t id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released.insert(id);
        m_changed.notify_all();
    }
    size_t Connections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ports.size();
    }

private:
    static uint16_t PortOf(const ZQ_TDict& r) { return ZQM_TServer::GetClientSocket(r)->GetRemotePort(); }
    void Seen(const ZQ_TDict& r)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ports.insert(PortOf(r));
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_holding = 0;
    std::set<int32_t> m_released;
    std::set<uint16_t> m_ports;
    std::map<uint16_t, std::string> m_remembered;
    RunningServer m_server;
};

// A held call made on its own thread; its answer once released.
std::future<int32_t> HoldOnAThread(ZQM_TClient& client, int32_t id)
{
    return std::async(std::launch::async, [&client, id] { return client.Invoke("Hold", ZQ_TAny(id)).ToInt32(); });
}

} // namespace

TEST(ClientPool, AnotherThreadsCallsCompleteWhileOneThreadsReplyIsHeld)
{
    HoldingServer server;
    ZQM_TClient client(kLoopback, server.Port());
    std::future<int32_t> held = HoldOnAThread(client, 1);
    ASSERT_TRUE(server.AwaitHolding(1));
    std::future<int32_t> echoed = std::async(std::launch::async, [&client] {
        int32_t sum = 0;
        for (int32_t i = 1; i <= 3; ++i)
            sum += client.Invoke("Echo", ZQ_TAny(i)).ToInt32();
        return sum;
    });
    const bool done = echoed.wait_for(kGiveUp) == std::future_status::ready;
    EXPECT_TRUE(done) << "the other thread's calls waited for the held reply";
    server.Release(1);
    EXPECT_EQ(held.get(), 1);
    EXPECT_EQ(echoed.get(), 6);
    // Each call on a connection of its own; the next call of either thread
    // takes an idle one and opens none.
    EXPECT_EQ(client.CountConnections(), 2);
    EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(7))).ToInt32(), 7);
    EXPECT_EQ(server.Connections(), 2u);
}

TEST(ClientPool, AtTheConnectionLimitAFurtherCallWaitsForAFreeConnectionAndOpensNone)
{
    HoldingServer server;
    ZQM_TClient client(kLoopback, server.Port());
    client.SetConnectionLimit(2);
    // Two calls at the limit of two: both reach the server at once.
    std::future<int32_t> first = HoldOnAThread(client, 1);
    std::future<int32_t> second = HoldOnAThread(client, 2);
    ASSERT_TRUE(server.AwaitHolding(2));
    EXPECT_EQ(client.CountConnections(), 2);
    // The third waits; the first connection to come free carries it.
    std::future<int32_t> third =
        std::async(std::launch::async, [&client] { return client.Invoke("Echo", ZQ_TAny(int32_t(3))).ToInt32(); });
    while (client.CountWaitingCalls() < 1 && third.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        std::this_thread::yield();
    EXPECT_EQ(client.CountWaitingCalls(), 1);
    EXPECT_EQ(server.Connections(), 2u);
    server.Release(1);
    EXPECT_EQ(first.get(), 1);
    ASSERT_EQ(third.wait_for(kGiveUp), std::future_status::ready);
    EXPECT_EQ(third.get(), 3);
    server.Release(2);
    EXPECT_EQ(second.get(), 2);
    EXPECT_EQ(server.Connections(), 2u);
    EXPECT_EQ(client.CountConnections(), 2);
}

TEST(ClientPool, TheConnectionLimitTakesOneToSixteenAndRefusesTheRest)
{
    struct Case
    {
        int32_t limit;
        bool taken;
    };
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {16, true}, {17, false}, {1000, false}};
    for (const Case& c : cases) {
        ZQM_TClient client;
        client.SetConnectionLimit(3);
        bool refused = false;
        try {
            client.SetConnectionLimit(c.limit);
        } catch (const ZQ_EOutOfBoundsOfArray&) {
            refused = true;
        }
        EXPECT_EQ(refused, !c.taken) << c.limit;
        EXPECT_EQ(client.GetConnectionLimit(), c.taken ? c.limit : 3) << c.limit;
    }
}

TEST(ClientPool, ALoweredLimitClosesTheConnectionsAboveIt)
{
    HoldingServer server;
    ZQM_TClient client(kLoopback, server.Port());
    std::future<int32_t> first = HoldOnAThread(client, 1);
    std::future<int32_t> second = HoldOnAThread(client, 2);
    std::future<int32_t> third = HoldOnAThread(client, 3);
    ASSERT_TRUE(server.AwaitHolding(3));
    EXPECT_EQ(client.CountConnections(), 3);
    client.SetConnectionLimit(1);
    for (int32_t id = 1; id <= 3; ++id)
        server.Release(id);
    EXPECT_EQ(first.get() + second.get() + third.get(), 6);
    EXPECT_EQ(client.CountConnections(), 1);
    EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(4))).ToInt32(), 4);
}

TEST(ClientPool, AConnectionOpenedForAnotherThreadMakesTheSessionsRequestsFirst)
{
    HoldingServer server;
    ZQM_TClient client(kLoopback, server.Port());
    ZQ_TDict remember;
    remember.Set("M", ZQ_TAny(ZQ_TString("Remember")));
    remember.Set("P1", ZQ_TAny(ZQ_TString("alice")));
    client.Call(remember);
    client.KeepForEveryConnection(remember);
    EXPECT_EQ(TextOf(client.Invoke("Recall")), "alice");
    std::future<int32_t> held = HoldOnAThread(client, 1);
    ASSERT_TRUE(server.AwaitHolding(1));
    // On the second connection, which the server has never seen.
    EXPECT_EQ(TextOf(client.Invoke("Recall")), "alice");
    EXPECT_EQ(server.Connections(), 2u);
    server.Release(1);
    EXPECT_EQ(held.get(), 1);
}

TEST(ClientPool, ASessionRequestTheServerRefusesFailsTheCallOnTheNewConnectionAndClosesIt)
{
    HoldingServer server;
    ZQM_TClient client(kLoopback, server.Port());
    ZQ_TDict refused;
    refused.Set("M", ZQ_TAny(ZQ_TString("Remember")));
    refused.Set("P1", ZQ_TAny(ZQ_TString("refuse")));
    client.KeepForEveryConnection(refused);
    std::future<int32_t> held = HoldOnAThread(client, 1);
    ASSERT_TRUE(server.AwaitHolding(1));
    EXPECT_THROW(client.Invoke("Recall"), ZQM_ENoSuchServerMethod);
    EXPECT_EQ(client.CountConnections(), 1);
    // Once the session is forgotten, a new connection takes calls again.
    client.ForgetSession();
    EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(5))).ToInt32(), 5);
    server.Release(1);
    EXPECT_EQ(held.get(), 1);
}

TEST(ClientPool, ConnectForgetsTheSession)
{
    HoldingServer server;
    ZQM_TClient client(kLoopback, server.Port());
    ZQ_TDict refused;
    refused.Set("M", ZQ_TAny(ZQ_TString("Remember")));
    refused.Set("P1", ZQ_TAny(ZQ_TString("refuse")));
    client.KeepForEveryConnection(refused);
    client.Connect(kLoopback, server.Port());
    EXPECT_EQ(client.Invoke("Echo", ZQ_TAny(int32_t(8))).ToInt32(), 8);
}
