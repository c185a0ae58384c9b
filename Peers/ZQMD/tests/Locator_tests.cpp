#include "ZQMWare/tests/TestServer.h"
#include "Peers/ZQMD/zqmd_locator.h"
#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

class Environment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__()); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

// Runs a server's passes on a thread of its own until stopped.
class Loop
{
public:
    explicit Loop(ZQM_TServer& server) : m_server(server)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                try {
                    m_server.ProcessEvents(20);
                } catch (const ZQ_EException&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
    }
    ~Loop()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    ZQM_TServer& m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A locator on a port of its own, with clients and servers pointed at it.
class LocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locator.Start(0);
        ZQM_TClient::SetLocatorPort(m_locator.GetPort());
        m_loop = std::make_unique<Loop>(m_locator);
    }
    void TearDown() override
    {
        m_loop.reset();
        ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
    }

    std::unique_ptr<ZQM_TServer> MakeService(const char* name)
    {
        auto server = std::make_unique<ZQM_TServer>();
        server->SetListenAddress(ZQ_TSocket::kLoopback);
        server->SetLocatorHost(kLoopback);
        server->RegisterMethod(
            "Echo", [](const ZQ_TDict& r, ZQ_TAny& reply) { reply = r["P1"]; }, false);
        server->Launch(ZQ_TString(name), 0, FreePort(), true);
        return server;
    }

    ZQMD_TLocator m_locator;
    std::unique_ptr<Loop> m_loop;
};

// Local addresses (host order) of the sockets listening on the port,
// from the kernel's table of IPv4 TCP sockets.
std::vector<uint32_t> ListeningAddresses(uint16_t port)
{
    std::vector<uint32_t> found;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        unsigned slot = 0, address = 0, localPort = 0, state = 0;
        unsigned remoteAddress = 0, remotePort = 0;
        if (std::sscanf(line.c_str(), " %u: %8X:%4X %8X:%4X %2X", &slot, &address, &localPort, &remoteAddress,
                        &remotePort, &state)
                == 6
            && localPort == port && state == 0x0A)
            found.push_back(ntohl(address));
    }
    return found;
}

void RegisterExAt(ZQM_TClient& client, const char* name)
{
    client.Invoke("RegisterEx", ZQ_TAny("here"), ZQ_TAny(name), ZQ_TAny(uint16_t(4000)), ZQ_TAny(uint16_t(0)),
                  ZQ_TAny(uint32_t(1)));
}

// The descriptor of this process whose TCP peer is the given socket's own
// address: a server's end of a connection a test made to it; -1 if none.
int PeerSocketInThisProcess(int clientSocket)
{
    sockaddr_in own{};
    socklen_t length = sizeof own;
    if (::getsockname(clientSocket, reinterpret_cast<sockaddr*>(&own), &length) != 0)
        return -1;
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        if (fd != clientSocket && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0
            && peer.sin_family == AF_INET && peer.sin_port == own.sin_port
            && peer.sin_addr.s_addr == own.sin_addr.s_addr)
            return fd;
    }
    return -1;
}
} // namespace

TEST_F(LocatorTest, ClientFindsAServiceByNameAndCallsIt)
{
    auto service = MakeService("Printer");
    EXPECT_EQ(service->GetInstance(), 1);
    Loop loop(*service);
    ZQM_TClient client(kLoopback, ZQ_TString("Printer"), 0, 0);
    EXPECT_EQ(client.GetPort(), service->GetPort());
    EXPECT_STREQ(client.Invoke("Echo", ZQ_TAny("hello")).ToUTF8(), "hello");

    auto second = MakeService("Printer");
    EXPECT_EQ(second->GetInstance(), 2);
}

TEST_F(LocatorTest, UnknownServiceFailsCleanly)
{
    ZQM_TClient client;
    client.SetConnectAttempts(1);
    EXPECT_THROW(client.Connect(kLoopback, ZQ_TString("Nobody"), 0, 0), ZQM_EException);
}

TEST_F(LocatorTest, RegistrationEndsWithItsConnection)
{
    {
        auto service = MakeService("Brief");
        ZQM_TClient admin(kLoopback, m_locator.GetPort());
        EXPECT_NO_THROW(admin.Invoke("LocateEx", ZQ_TAny("Brief"), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0))));
    }
    ZQM_TClient admin(kLoopback, m_locator.GetPort());
    for (int i = 0; i < 3000; ++i) {
        try {
            admin.Invoke("LocateEx", ZQ_TAny("Brief"), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0)));
        } catch (const ZQM_EException&) {
            SUCCEED();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "registration outlived its connection";
}

TEST_F(LocatorTest, CommandsReachTheRegisteredServer)
{
    auto service = MakeService("Commanded");
    ZQM_TClient admin(kLoopback, m_locator.GetPort());
    auto send = [&](const char* command, int32_t argument) {
        admin.Invoke("SendCommand", ZQ_TAny("Commanded"), ZQ_TAny(uint16_t(0)), ZQ_TAny(command), ZQ_TAny(argument));
    };
    send("DEBUGLEVEL", 10);
    EXPECT_TRUE(service->ProcessEvents(60000));
    EXPECT_EQ(service->GetDebugLevel(), 10);
    send("THREADDUMP", 0);
    EXPECT_TRUE(service->ProcessEvents(60000));
    EXPECT_EQ(service->GetDebugLevel(), 10);
    // An unknown command makes the server register again, keeping its instance.
    uint16_t instance = service->GetInstance();
    send("NONSENSE", 0);
    EXPECT_TRUE(service->ProcessEvents(60000));
    EXPECT_EQ(service->GetInstance(), instance);
    send("SHUTDOWN", 0);
    service->SetIdleTimeout(120000);
    auto start = std::chrono::steady_clock::now();
    service->Run();
    // The command, not the idle time-out, ended the run.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(LocatorTest, SurvivesProbesAndMalformedFrames)
{
    const std::vector<std::vector<uint8_t>> hostile = {
        {'C', 'o', 'n', 'n', 'e', 'c', 't', 'i', 'o', 'n', ' ', 'T', 'e', 's', 't'},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x03, 0x45, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x02, 0x0D, 0x00},
    };
    for (const auto& bytes : hostile) {
        ZQ_TSocket raw;
        ASSERT_TRUE(raw.Connect(kLoopback, m_locator.GetPort()));
        raw.Write(bytes.data(), uint32_t(bytes.size()));
        raw.Flush();
        raw.Close();
    }
    ZQM_TClient admin(kLoopback, m_locator.GetPort());
    EXPECT_STREQ(admin.Invoke("GetBuildNumber").ToUTF8(), "100");
    // Wrong argument types are error replies, not crashes.
    EXPECT_THROW(admin.Invoke("RegisterEx", ZQ_TAny(int32_t(1))), ZQ_EException);
    EXPECT_THROW(
        admin.Invoke("LocateEx", ZQ_TAny(std::string(300, 'x').c_str()), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0))),
        ZQ_EException);
}

TEST(LocatorAccess, OnlyLoopbackAddressesAreLocal)
{
    struct Case
    {
        uint32_t address;
        bool local;
    } cases[] = {{0x7F000001, true}, {0x7F0000FE, true}, {0xC0A80001, false}, {0, false}, {0x0A000001, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZQMD_TLocator::IsLoopback(c.address), c.local) << std::hex << c.address;
}

TEST_F(LocatorTest, ShutdownFromALocalClientEndsServe)
{
    ZQMD_TLocator other;
    other.Start(0);
    std::thread serving([&] { other.Serve(); });
    ZQM_TClient admin(kLoopback, other.GetPort());
    EXPECT_TRUE(admin.Invoke("Shutdown").ToBool());
    serving.join();
    EXPECT_TRUE(other.ShutdownAsked());
}

namespace {
// A client whose socket is made while this thread's effective user is
// another one (the system call itself changes this thread only); null when
// this process may not change users.
std::unique_ptr<ZQM_TClient> ClientOfUser(uid_t user, uint16_t port)
{
    if (::geteuid() != 0 || syscall(SYS_setresuid, -1, user, -1) != 0)
        return nullptr;
    std::unique_ptr<ZQM_TClient> client;
    try {
        client = std::make_unique<ZQM_TClient>(kLoopback, port, 1);
        client->SetCallTimeout(5000);
    } catch (const ZQ_EException& e) {
        ADD_FAILURE() << "connecting as user " << user << ": " << e.GetMessage().ToUTF8();
    }
    const long back = syscall(SYS_setresuid, -1, 0, -1);
    EXPECT_EQ(back, 0);
    return client;
}
} // namespace

// Another user's process on this machine can neither stop the locator nor
// have it send a registered service a command, and is told why; it may
// still look services up and set the locator's debug level. The locator's
// own user may do all of it.
TEST_F(LocatorTest, ShutdownAndCommandsAreTakenOnlyFromTheLocatorsOwnUser)
{
    constexpr uid_t kNobody = 65534;
    auto service = MakeService("Guarded");
    ZQMD_TLocator other;
    other.Start(0);
    std::thread serving([&] { other.Serve(); });
    struct Join
    {
        ZQMD_TLocator& locator;
        std::thread& thread;
        ~Join()
        {
            if (!locator.ShutdownAsked()) {
                try {
                    ZQM_TClient(kLoopback, locator.GetPort(), 1).Invoke("Shutdown");
                } catch (const ZQ_EException&) {
                }
            }
            thread.join();
        }
    } join{other, serving};
    std::unique_ptr<ZQM_TClient> stranger = ClientOfUser(kNobody, m_locator.GetPort());
    std::unique_ptr<ZQM_TClient> strangerOfOther = ClientOfUser(kNobody, other.GetPort());
    if (!stranger || !strangerOfOther)
        GTEST_SKIP() << "needs to make a socket as another user";

    struct Case
    {
        const char* name;
        std::function<void(ZQM_TClient&)> call;
        ZQM_TClient* client;
    };
    const Case refused[] = {
        {"Shutdown", [](ZQM_TClient& c) { c.Invoke("Shutdown"); }, strangerOfOther.get()},
        {"SendCommand SHUTDOWN",
         [](ZQM_TClient& c) {
             c.Invoke("SendCommand", ZQ_TAny("Guarded"), ZQ_TAny(uint16_t(0)), ZQ_TAny("SHUTDOWN"),
                      ZQ_TAny(int32_t(0)));
         },
         stranger.get()},
        {"SendCommand DEBUGLEVEL",
         [](ZQM_TClient& c) {
             c.Invoke("SendCommand", ZQ_TAny("Guarded"), ZQ_TAny(uint16_t(0)), ZQ_TAny("DEBUGLEVEL"),
                      ZQ_TAny(int32_t(9)));
         },
         stranger.get()},
    };
    for (const Case& c : refused) {
        try {
            c.call(*c.client);
            ADD_FAILURE() << c.name << ": taken from another user";
        } catch (const ZQM_EException& e) {
            EXPECT_STREQ(e.GetMessage().ToUTF8(), "Refused: only processes of the locator's own user may do this")
                << c.name;
        }
    }
    // Nothing reached the service, and both locators still serve.
    EXPECT_FALSE(service->ProcessEvents(300));
    EXPECT_EQ(service->GetDebugLevel(), 0);
    EXPECT_FALSE(other.ShutdownAsked());
    EXPECT_NO_THROW(strangerOfOther->Invoke("GetServices"));
    EXPECT_NO_THROW(stranger->Invoke("LocateEx", ZQ_TAny("Guarded"), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0))));
    EXPECT_TRUE(stranger->Invoke("SetDebugLevel", ZQ_TAny(int32_t(0))).ToBool());

    ZQM_TClient own(kLoopback, m_locator.GetPort());
    own.SetCallTimeout(5000);
    own.Invoke("SendCommand", ZQ_TAny("Guarded"), ZQ_TAny(uint16_t(0)), ZQ_TAny("DEBUGLEVEL"), ZQ_TAny(int32_t(9)));
    EXPECT_TRUE(service->ProcessEvents(60000));
    EXPECT_EQ(service->GetDebugLevel(), 9);
    ZQM_TClient ownOfOther(kLoopback, other.GetPort(), 1);
    ownOfOther.SetCallTimeout(5000);
    EXPECT_TRUE(ownOfOther.Invoke("Shutdown").ToBool());
}

// A service that reads none of the commands sent to it: once its connection
// takes no more they wait in the locator's queue while everyone else is
// served, and past the queue's bounds the service's connection goes, with
// its registration.
TEST_F(LocatorTest, AServiceThatReadsNoCommandsHoldsUpNoOtherCaller)
{
    ZQM_TClient deaf(kLoopback, m_locator.GetPort());
    deaf.SetCallTimeout(60000);
    RegisterExAt(deaf, "Deaf");
    // From here on it reads nothing. Small buffers at both ends (the
    // locator's end is a socket of this process) fill after a few commands.
    const int small = 4096;
    ASSERT_EQ(::setsockopt(deaf.GetSocket().GetDescriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    const int locatorsEnd = PeerSocketInThisProcess(deaf.GetSocket().GetDescriptor());
    ASSERT_GE(locatorsEnd, 0);
    ASSERT_EQ(::setsockopt(locatorsEnd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);

    const std::string command(200, 'C');
    std::atomic<bool> flooding{true};
    std::string floodEnd;
    std::thread flood([&] {
        ZQM_TClient own(kLoopback, m_locator.GetPort());
        own.SetCallTimeout(60000);
        try {
            for (int i = 0; i < 500000; ++i) {
                own.Invoke("SendCommand", ZQ_TAny("Deaf"), ZQ_TAny(uint16_t(0)), ZQ_TAny(command.c_str()),
                           ZQ_TAny(int32_t(0)));
            }
        } catch (const ZQ_EException& e) {
            floodEnd = e.GetMessage().ToUTF8();
        }
        flooding = false;
    });
    // Beside it another caller is answered throughout; a locator stuck on
    // the deaf connection answers no one again.
    ZQM_TClient other(kLoopback, m_locator.GetPort());
    other.SetCallTimeout(60000);
    int answered = 0;
    std::string otherFailure;
    do {
        try {
            other.Invoke("GetServices");
            ++answered;
        } catch (const ZQ_EException& e) {
            otherFailure = e.GetMessage().ToUTF8();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (flooding);
    flood.join();
    EXPECT_EQ(otherFailure, "");
    EXPECT_GT(answered, 0);
    // The flood ended, not at its count, because the service's connection
    // went: its queued commands made no way in time (or grew past the
    // bound), which they do only once its buffers hold no more.
    EXPECT_FALSE(floodEnd.empty());
    EXPECT_THROW(other.Invoke("LocateEx", ZQ_TAny("Deaf"), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0))), ZQM_EException);
    // And the locator still takes commands for a service that reads them.
    auto service = MakeService("Listening");
    ZQM_TClient own(kLoopback, m_locator.GetPort());
    own.Invoke("SendCommand", ZQ_TAny("Listening"), ZQ_TAny(uint16_t(0)), ZQ_TAny("DEBUGLEVEL"), ZQ_TAny(int32_t(7)));
    EXPECT_TRUE(service->ProcessEvents(60000));
    EXPECT_EQ(service->GetDebugLevel(), 7);
}

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Packed(const std::function<void(ZQ_TDataStream&)>& pack)
{
    ZQ_TMemoryStream memory;
    ZQ_TDataStream stream(&memory);
    pack(stream);
    return Bytes(memory.GetData(), memory.GetData() + memory.GetSize());
}

Bytes Framed(const Bytes& body)
{
    const uint32_t n = uint32_t(body.size());
    Bytes out = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes RequestFrame(const ZQ_TDict& request)
{
    return Framed(Packed([&](ZQ_TDataStream& s) { s.Pack(static_cast<const ZQ_IPackable&>(request)); }));
}

// Takes n bytes, `step` at a time with `pause` after each; fewer when the
// connection ends first.
Bytes TakeSlowly(ZQ_TSocket& socket, size_t n, size_t step, std::chrono::milliseconds pause)
{
    Bytes taken(n);
    for (size_t at = 0; at < n;) {
        const size_t part = std::min(step, n - at);
        try {
            socket.Read(taken.data() + at, uint32_t(part));
        } catch (const ZQ_EException&) {
            taken.resize(at);
            return taken;
        }
        at += part;
        std::this_thread::sleep_for(pause);
    }
    return taken;
}

uint32_t FrameLength(ZQ_TSocket& socket)
{
    uint8_t header[4];
    socket.Read(header, 4);
    return (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) | header[3];
}
} // namespace

// A service's registration connection asks for the list of a thousand
// long-named services and reads it steadily but slowly, over twice the
// locator's frame deadline, with its buffers small; a command sent to it
// meanwhile waits behind the list. Both arrive whole, and the service keeps
// its registration.
TEST(LocatorSlowReaders, AServiceThatReadsTheListSlowlyGetsItAndTheCommandBehindIt)
{
    const int32_t deadline = 1000;
    ZQMD_TLocator locator;
    locator.SetFrameDeadline(deadline);
    locator.Start(0);
    Loop loop(locator);
    std::vector<std::unique_ptr<ZQM_TClient>> registrars;
    for (int c = 0; c < 64; ++c) {
        registrars.push_back(std::make_unique<ZQM_TClient>(kLoopback, locator.GetPort()));
        for (size_t i = 0; i < ZQMD_TLocator::kMaxServicesPerConnection; ++i) {
            std::string name = "Service." + std::to_string(c) + "." + std::to_string(i) + ".";
            name.resize(256, 'n');
            ASSERT_NO_THROW(RegisterExAt(*registrars.back(), name.c_str())) << name;
        }
    }

    ZQ_TSocket reader = RawConnect(locator.GetPort());
    const uint32_t greeting = FrameLength(reader);
    TakeSlowly(reader, greeting, greeting, std::chrono::milliseconds(0));
    const int small = 16384;
    ASSERT_EQ(::setsockopt(reader.GetDescriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    const int locatorsEnd = PeerSocketInThisProcess(reader.GetDescriptor());
    ASSERT_GE(locatorsEnd, 0);
    ASSERT_EQ(::setsockopt(locatorsEnd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    ZQ_TDict registration;
    registration.Set("M", ZQ_TAny("RegisterEx"));
    registration.Set("P1", ZQ_TAny("here"));
    registration.Set("P2", ZQ_TAny("Reader"));
    registration.Set("P3", ZQ_TAny(uint16_t(4000)));
    registration.Set("P4", ZQ_TAny(uint16_t(0)));
    registration.Set("P5", ZQ_TAny(uint32_t(1)));
    const Bytes registered = Packed([](ZQ_TDataStream& s) {
        s.Pack(true);
        s.Pack(static_cast<const ZQ_IPackable&>(ZQ_TAny(uint16_t(1))));
    });
    const Bytes registering = RequestFrame(registration);
    reader.Write(registering.data(), uint32_t(registering.size()));
    reader.Flush();
    ASSERT_EQ(FrameLength(reader), registered.size());
    EXPECT_EQ(TakeSlowly(reader, registered.size(), registered.size(), std::chrono::milliseconds(0)), registered);

    ZQM_TClient own(kLoopback, locator.GetPort());
    own.SetCallTimeout(60000);
    const ZQ_TAny services = own.Invoke("GetServices");
    const Bytes list = Packed([&](ZQ_TDataStream& s) {
        s.Pack(true);
        s.Pack(static_cast<const ZQ_IPackable&>(services));
    });
    ZQ_TDict ask;
    ask.Set("M", ZQ_TAny("GetServices"));
    const Bytes asking = RequestFrame(ask);
    reader.Write(asking.data(), uint32_t(asking.size()));
    reader.Flush();
    // The list's length has come: the list is queued, the command goes
    // behind it.
    ASSERT_EQ(FrameLength(reader), list.size());
    own.Invoke("SendCommand", ZQ_TAny("Reader"), ZQ_TAny(uint16_t(0)), ZQ_TAny("DEBUGLEVEL"), ZQ_TAny(int32_t(3)));
    const Bytes command = Packed([](ZQ_TDataStream& s) {
        s.Pack(static_cast<const ZQ_IPackable&>(ZQ_TString("DEBUGLEVEL")));
        s.Pack(int32_t(3));
    });
    const size_t step = 4096;
    const auto pause = std::chrono::milliseconds(2 * deadline) / (list.size() / step) + std::chrono::milliseconds(1);
    const Bytes taken = TakeSlowly(reader, list.size() + command.size(), step, pause);
    ASSERT_EQ(taken.size(), list.size() + command.size()) << "the connection ended";
    EXPECT_TRUE(std::equal(list.begin(), list.end(), taken.begin()));
    EXPECT_TRUE(std::equal(command.begin(), command.end(), taken.begin() + std::ptrdiff_t(list.size())));
    EXPECT_NO_THROW(own.Invoke("LocateEx", ZQ_TAny("Reader"), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0))));
}

// Several clients call through the locator at once and drop their
// connections at random; every call is answered or fails cleanly.
TEST_F(LocatorTest, SoakConcurrentClientsWithRandomDisconnects)
{
    auto service = MakeService("Soak");
    Loop loop(*service);
    constexpr int kClients = 4;
    constexpr int kCalls = 60;
    std::atomic<int> answered{0};
    std::atomic<int> failed{0};
    std::atomic<int> wrong{0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::mt19937 random(1234 + c);
            ZQM_TClient client;
            client.SetRetryDelay(20).SetCallTimeout(5000);
            try {
                client.Connect(kLoopback, ZQ_TString("Soak"), 0, 0);
            } catch (const ZQ_EException&) {
                failed += kCalls;
                return;
            }
            for (int i = 0; i < kCalls && std::chrono::steady_clock::now() < deadline; ++i) {
                if (random() % 5 == 0)
                    client.GetSocket().Close();
                try {
                    int32_t value = c * 1000 + i;
                    if (client.Invoke("Echo", ZQ_TAny(value)).ToInt32() == value)
                        ++answered;
                    else
                        ++wrong;
                } catch (const ZQ_EException&) {
                    ++failed;
                }
            }
        });
    }
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(answered.load(), kClients * kCalls / 2);
    EXPECT_EQ(answered + failed, kClients * kCalls);
}

TEST_F(LocatorTest, ServerFallsBackToRegisterWhenRegisterExIsUnknown)
{
    m_locator.SetRegisterExKnown(false);
    ZQM_TClient direct(kLoopback, m_locator.GetPort());
    EXPECT_THROW(RegisterExAt(direct, "Direct"), ZQM_ENoSuchServerMethod);

    auto first = MakeService("OldStyle");
    EXPECT_EQ(first->GetInstance(), 1);
    auto second = MakeService("OldStyle");
    EXPECT_EQ(second->GetInstance(), 2);
    Loop loop(*second);
    ZQM_TClient client(kLoopback, ZQ_TString("OldStyle"), 2, 0);
    EXPECT_EQ(client.GetPort(), second->GetPort());
    EXPECT_STREQ(client.Invoke("Echo", ZQ_TAny("registered")).ToUTF8(), "registered");
    m_locator.SetRegisterExKnown(true);
}

TEST_F(LocatorTest, OneConnectionHoldsOnlyAFewRegistrations)
{
    ZQM_TClient squatter(kLoopback, m_locator.GetPort());
    for (size_t i = 0; i < ZQMD_TLocator::kMaxServicesPerConnection; ++i)
        EXPECT_NO_THROW(RegisterExAt(squatter, ("Name" + std::to_string(i)).c_str())) << i;
    // Registering a name again on the same connection replaces its entry.
    EXPECT_NO_THROW(RegisterExAt(squatter, "Name0"));
    try {
        RegisterExAt(squatter, "OneTooMany");
        ADD_FAILURE() << "registration accepted";
    } catch (const ZQM_EException& e) {
        EXPECT_STREQ(e.GetMessage().ToUTF8(), "Too many services on one connection");
    }
    // Another connection still registers.
    ZQM_TClient other(kLoopback, m_locator.GetPort());
    EXPECT_NO_THROW(RegisterExAt(other, "OneTooMany"));
}

TEST_F(LocatorTest, ListensOnTheLoopbackOnly)
{
    EXPECT_EQ(ListeningAddresses(m_locator.GetPort()), std::vector<uint32_t>{ZQ_TSocket::kLoopback});
}

TEST_F(LocatorTest, RegistrationConnectionsOutliveTheIdleLimit)
{
    m_locator.SetIdleConnectionLimit(200);
    auto service = MakeService("Quiet");
    ZQ_TSocket idle;
    ASSERT_TRUE(idle.Connect(kLoopback, m_locator.GetPort()));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The plain connection was dropped, the registration stays.
    idle.SetReadTimeOut(1000);
    bool closed = false;
    try {
        uint8_t buffer[256];
        for (int i = 0; i < 10; ++i)
            idle.Read(buffer, 1, sizeof buffer);
    } catch (const ZQ_EException&) {
        closed = true;
    }
    EXPECT_TRUE(closed);
    ZQM_TClient client(kLoopback, m_locator.GetPort());
    ZQ_TAny url = client.Invoke("LocateEx", ZQ_TAny("Quiet"), ZQ_TAny(uint16_t(0)), ZQ_TAny(uint8_t(0)));
    EXPECT_NE(std::string(url.ToUTF8()).find(std::to_string(service->GetPort())), std::string::npos);
}

TEST_F(LocatorTest, InstanceFromTheDaemonShowsInLogLines)
{
    auto first = MakeService("Suffix");
    auto second = MakeService("Suffix");
    auto third = MakeService("Suffix");
    struct Case
    {
        ZQM_TServer* server;
        const char* prefix;
    };
    const Case cases[] = {{first.get(), "Suffix "}, {second.get(), "Suffix#2 "}, {third.get(), "Suffix#3 "}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        c.server->Log("line");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind(c.prefix, 0), 0u) << out;
    }
}
