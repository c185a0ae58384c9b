// TCP sockets on the loopback (127.0.0.1, ports chosen by the system):
// modes, time-outs, peer close, buffering, shared copies, sets and pairs.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tsocket.h"

#include "ZQTypes/Private/Source/zq_tsocketpair.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netdb.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A listening socket and one connection to it: client and accepted end.
struct Connection
{
    Connection()
    {
        listener.Bind(0, true, ZQ_TSocket::kLoopback).Listen(4);
        EXPECT_TRUE(client.Connect(ZQ_TSocket::kLoopback, listener.GetLocalPort()));
        server = std::make_unique<ZQ_TSocket>(listener.Accept());
        // Bound every test: nothing waits longer than this.
        client.SetReadTimeOut(5000);
        server->SetReadTimeOut(5000);
    }
    ZQ_TSocket listener;
    ZQ_TSocket client;
    std::unique_ptr<ZQ_TSocket> server;
};

std::vector<uint8_t> Bytes(size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(first + i);
    return v;
}

TEST(Socket, AcceptKnowsThePeer)
{
    Connection c;
    EXPECT_EQ(c.server->GetRemoteAddress(), ZQ_TSocket::kLoopback);
    EXPECT_EQ(c.server->GetRemotePort(), c.client.GetLocalPort());
    EXPECT_EQ(c.client.GetRemotePort(), c.listener.GetLocalPort());
    EXPECT_NE(c.listener.GetLocalPort(), 0);
    // Descriptors are not handed to child processes.
    EXPECT_TRUE(fcntl(c.client.GetDescriptor(), F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(fcntl(c.server->GetDescriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST(Socket, ZeroLengthReadsTouchNothing)
{
    Connection c;
    uint8_t b[4];
    EXPECT_EQ(c.client.Receive(b, 0), 0u);
    EXPECT_EQ(c.client.Peek(b, 0), 0);
    EXPECT_THROW(c.client.Read(b, 3, 2), ZQ_ECouldNotReadFromSocket);
}

TEST(Socket, ModeDecidesWhetherAReadWaitsForItsMinimum)
{
    for (int32_t mode : {0, 1}) {
        Connection c;
        EXPECT_EQ(c.server->SetMode(mode), 0);
        EXPECT_EQ(c.server->GetMode(), mode);
        const std::vector<uint8_t> data = Bytes(100);
        c.client.Write(data.data(), 40);
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            c.client.Write(data.data() + 40, 60);
        });
        std::vector<uint8_t> got(100);
        // Wait until the first piece is there, so mode 1 sees exactly it.
        while (c.server->Available() < 40)
            std::this_thread::yield();
        const uint32_t n = c.server->Receive(got.data(), 100);
        later.join();
        if (mode == 0) {
            EXPECT_EQ(n, 100u);
            EXPECT_EQ(got, data);
        } else {
            EXPECT_EQ(n, 40u);
            // The rest is there, but an exact read of 100 cannot be had in one receive.
            while (c.server->Available() < 60)
                std::this_thread::yield();
            std::vector<uint8_t> more(100);
            EXPECT_THROW(c.server->Read(more.data(), 100), ZQ_ECouldNotReadFromSocket);
        }
    }
}

TEST(Socket, ReadTimesOutAndPeerCloseIsAReadFailure)
{
    Connection c;
    EXPECT_EQ(c.server->SetReadTimeOut(50), 5000);
    uint8_t b[8];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(c.server->Receive(b, 8), ZQ_ESocketTimeOutException);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    try {
        c.server->Read();
        FAIL();
    } catch (const ZQ_ECouldNotReadFromSocket&) {
        // The time-out is a read failure to its callers.
    }
    EXPECT_THROW(c.server->Peek(b, 1), ZQ_ESocketTimeOutException);

    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.client.Close();
    });
    // Far beyond the closer's start on any busy machine.
    c.server->SetReadTimeOut(120000);
    try {
        c.server->Receive(b, 8);
        FAIL();
    } catch (const ZQ_ESocketTimeOutException&) {
        FAIL() << "a closed peer is not a time-out (or no close came in two minutes)";
    } catch (const ZQ_ECouldNotReadFromSocket&) {
    }
    closer.join();
}

TEST(Socket, TimeOutSettings)
{
    ZQ_TSocket s;
    EXPECT_EQ(s.GetReadTimeOut(), 0);
    s.SetReadTimeOut(-1);
    EXPECT_EQ(s.GetReadTimeOut(), 0);
    EXPECT_EQ(s.SetReadTimeOut(0), 0);
    EXPECT_EQ(s.GetReadTimeOut(), 1);
    EXPECT_EQ(s.SetWriteTimeOut(250), 0);
    EXPECT_EQ(s.GetWriteTimeOut(), 250);
    EXPECT_TRUE(s.SetKeepAlive(false));
}

TEST(Socket, BufferedWritesWaitForFlush)
{
    Connection c;
    EXPECT_FALSE(c.client.SetBuffered(true));
    const std::vector<uint8_t> data = Bytes(1800, 7);
    c.client.Write(data.data(), 600);
    EXPECT_EQ(c.client.GetBufferCapacity(), 1024u);
    c.client.Write(data.data() + 600, 600);
    EXPECT_EQ(c.client.GetBufferCapacity(), 2048u);
    c.client.Write(data.data() + 1200, 600);
    EXPECT_EQ(c.client.GetBufferedLength(), 1800u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(c.server->HasData());
    EXPECT_EQ(c.server->Available(), 0u);
    EXPECT_TRUE(c.client.SetBuffered(false)); // flushes
    EXPECT_EQ(c.client.GetBufferedLength(), 0u);
    std::vector<uint8_t> got(1800);
    c.server->Read(got.data(), 1800);
    EXPECT_EQ(got, data);
    c.client.SetBuffered(true);
    c.client.Write(uint8_t(9));
    EXPECT_TRUE(c.client.Flush());
    EXPECT_EQ(c.server->Read(), 9);
}

TEST(Socket, CopiesShareTheConnection)
{
    Connection c;
    {
        ZQ_TSocket copy(c.client);
        copy.Write(Bytes(3).data(), 3);
    }
    // Destroying the copy left the connection open.
    uint8_t b[3];
    c.server->Read(b, 3);
    EXPECT_EQ(b[2], 2);
    EXPECT_FALSE(c.client.IsClosed());
    ZQ_TSocket other;
    other = c.client;
    EXPECT_TRUE(other.Close());
    EXPECT_TRUE(c.client.IsClosed());
    EXPECT_TRUE(other.IsClosed());
    EXPECT_THROW(c.client.Write(uint8_t(1)), ZQ_ECouldNotWriteToSocket);
}

TEST(Socket, IsClosedSeesPendingConnectionsAndClosedPeers)
{
    ZQ_TSocket listener;
    listener.Bind(0, true, ZQ_TSocket::kLoopback).Listen(2);
    EXPECT_FALSE(listener.IsClosed());
    ZQ_TSocket client;
    ASSERT_TRUE(client.Connect(ZQ_TString(""), listener.GetLocalPort())); // "localhost"
    EXPECT_FALSE(listener.IsClosed());                                    // readable and bound: a pending connection
    ZQ_TSocket server = listener.Accept();
    EXPECT_FALSE(server.IsClosed());
    client.Write(uint8_t(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(server.IsClosed()); // data waits
    server.Read();
    client.Reset();
    for (int i = 0; i < 30000 && !server.IsClosed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(server.IsClosed());
}

TEST(Socket, BindListenAcceptAndConnectFailures)
{
    ZQ_TSocket s;
    EXPECT_THROW(s.Listen(1), ZQ_ECouldNotListenOnSocket);
    EXPECT_THROW(s.Accept(), ZQ_ENoConnectionForAccept);
    ZQ_TSocket taken;
    taken.Bind(0, false, ZQ_TSocket::kLoopback).Listen(1);
    ZQ_TSocket again;
    EXPECT_THROW(again.Bind(taken.GetLocalPort(), false, ZQ_TSocket::kLoopback), ZQ_ECouldNotBindSocket);
    // A closed port refuses; an unknown name does not resolve.
    ZQ_TSocket probe;
    probe.Bind(0, false, ZQ_TSocket::kLoopback);
    const uint16_t unused = probe.GetLocalPort();
    probe.Close();
    ZQ_TSocket client;
    EXPECT_FALSE(client.Connect(ZQ_TSocket::kLoopback, unused));
    ZQ_TSocket named;
    EXPECT_FALSE(named.Connect(ZQ_TString("no-such-host.invalid"), 1));
}

TEST(Socket, WorksAsAStream)
{
    Connection c;
    ZQ_IStream& out = c.client;
    ZQ_IStream& in = *c.server;
    EXPECT_TRUE(in.IsReadable());
    EXPECT_TRUE(in.IsWritable());
    EXPECT_FALSE(in.IsMarkable());
    EXPECT_THROW(in.Tell(), ZQ_EStreamIsNotSeekable);
    const std::vector<uint8_t> data = Bytes(10000, 3);
    out.Write(data.data(), uint32_t(data.size()));
    EXPECT_TRUE(in.Skip(9000));
    std::vector<uint8_t> got(1000);
    EXPECT_EQ(in.Read(got.data(), 1000, 1000), 1000u);
    EXPECT_EQ(got[0], uint8_t(3 + 9000));
}

TEST(Socket, SetsFindReadableMembers)
{
    Connection a;
    Connection b;
    ZQ_TSocketSet set(*a.server);
    set += *b.server;
    set += *a.server; // a second time: no change
    EXPECT_EQ(set.Size(), 2u);
    set -= a.client; // not a member: no change
    EXPECT_EQ(set.Size(), 2u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(set.Select(0));
    // A look without a wait; only a wait for something would take this long.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(set.Select(30));
    b.client.Write(uint8_t(1));
    EXPECT_TRUE(set.Select(5000));
    EXPECT_TRUE(set.IsReadable(*b.server));
    EXPECT_FALSE(set.IsReadable(*a.server));
    EXPECT_FALSE(set.HasError(*b.server));
    set.ClearResults();
    EXPECT_FALSE(set.IsReadable(*b.server));
    ZQ_TSocketSet both = ZQ_TSocketSet(a.client) + b.client;
    EXPECT_EQ(both.Size(), 2u);
    EXPECT_EQ((both - a.client).Size(), 1u);
    EXPECT_EQ((both + set).Size(), 4u);
    EXPECT_EQ((both - both).Size(), 0u);
    both = *a.server;
    EXPECT_EQ(both.Size(), 1u);
}

TEST(Socket, SetsHoldMoreThan512Sockets)
{
    std::vector<std::unique_ptr<ZQ_TSocket>> sockets;
    ZQ_TSocketSet set;
    for (int i = 0; i < 600; ++i) {
        sockets.push_back(std::make_unique<ZQ_TSocket>());
        set += *sockets.back();
    }
    EXPECT_EQ(set.Size(), 600u);
    EXPECT_FALSE(set.IsReadable(*sockets.back()));
}

TEST(Socket, PairConnectsBothEnds)
{
    ZQ_TSocketPair pair;
    ZQ_TSocket* a = pair.Get(0);
    ZQ_TSocket* b = pair.Get(1);
    EXPECT_EQ(pair.Get(-5), a);
    EXPECT_EQ(pair.Get(7), b);
    a->SetReadTimeOut(5000);
    b->SetReadTimeOut(5000);
    a->Write(uint8_t(42));
    EXPECT_EQ(b->Read(), 42);
    b->Write(uint8_t(43));
    EXPECT_EQ(a->Read(), 43);
}

TEST(Socket, HostNames)
{
    const ZQ_TString full = ZQ_TSocket::GetLocalHostName();
    EXPECT_FALSE(full.IsEmpty());
    const ZQ_TString shortName = ZQ_TSocket::GetHostName(true);
    const int dot = full.Find('.');
    if (dot > 0)
        EXPECT_TRUE(shortName == full.SubString(0, dot));
    else
        EXPECT_TRUE(shortName == full);
    EXPECT_TRUE(ZQ_TSocket::GetHostName(false) == full);
    EXPECT_FALSE(ZQ_TSocket::GetCanonicalHostName(ZQ_TString("localhost")).IsEmpty());
    EXPECT_STREQ(ZQ_TSocket::GetCanonicalHostName(ZQ_TString("no-such-host.invalid")).ToUTF8(), "localhost");
}

TEST(Socket, PairEndThatCannotConnectSaysSoOnTheErrorStream)
{
    // Bound but not listening: the loopback refuses the connection.
    ZQ_TSocket refusing;
    refusing.Bind(0, false, ZQ_TSocket::kLoopback);
    ZQ_TSocket connector;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zq_ConnectPairEnd(connector, refusing.GetLocalPort()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to connect ...\n");

    ZQ_TSocket listener;
    listener.Bind(0, false, ZQ_TSocket::kLoopback).Listen(1);
    ZQ_TSocket other;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(zq_ConnectPairEnd(other, listener.GetLocalPort()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Socket, CanonicalHostNameLeavesTheLookupsResultCodeInErrno)
{
    const char* const missing = "canonical-name-test.invalid";
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int expected = getaddrinfo(missing, "http", &hints, &found);
    if (found)
        freeaddrinfo(found);
    ASSERT_NE(expected, 0);

    errno = EPERM;
    EXPECT_STREQ(ZQ_TSocket::GetCanonicalHostName(ZQ_TString(missing)).ToUTF8(), "localhost");
    EXPECT_EQ(errno, expected);

    errno = EPERM;
    EXPECT_STREQ(ZQ_TSocket::GetCanonicalHostName(ZQ_TString("127.0.0.1")).ToUTF8(), "127.0.0.1");
    EXPECT_EQ(errno, 0);
}

} // namespace
