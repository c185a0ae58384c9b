/*
 * Runs ZQM_TClient against scripted servers on the loopback address and checks what goes over the
 * wire, how often a connection is made and which exception comes out. In each test with a
 * TestPeer, a lambda plays the server side of one accepted connection; the number behind it says
 * how many connections the peer takes. The lambda runs while the client blocks in the test's own
 * thread, so data it records is read only after Join. A lambda that waits in Serve or ReceiveFrame
 * returns when the client closes its socket, which is why many tests close it before joining. The
 * locator tests also change the client's static locator port and put the default back at the end.
 */
#include "TestPeer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQTypes/zq_exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const ZQ_TString kLoopback("127.0.0.1");

// A port on which nothing listens.
uint16_t ClosedPort()
{
    // Port 0 lets the system pick a free port. The number has to be read while the socket is still
    // bound; after Close a connection attempt to it is refused, unless another program takes the
    // port in between.
    ZQ_TSocket socket;
    socket.Bind(0, true, ZQ_TSocket::kLoopback);
    uint16_t port = socket.GetLocalPort();
    socket.Close();
    return port;
}

// Answers every request of one connection through `answer` until it closes.
void Serve(ZQ_TSocket& connection, const std::function<Bytes(const ZQ_TDict&)>& answer)
{
    // Ends only when a frame can no longer be read, so the test must close the client's socket, or
    // destroy the client, before it waits for the peer.
    for (;;) {
        bool ok = false;
        Bytes body = ReceiveFrame(connection, &ok);
        if (!ok)
            return;
        SendAll(connection, Frame(answer(UnpackRequest(body))));
    }
}
} // namespace

TEST(ClientWire, GreetingIdentificationAndCallAreByteExact)
{
    Bytes identification;
    Bytes request;
    TestPeer peer(
        [&](ZQ_TSocket& c, int) {
            SendAll(c, Frame(GreetingBody(1, 7, "AnyName")));
            identification = ReceiveFrame(c);
            SendAll(c, Frame(PackReply(true, ZQ_TAny(true))));
            request = ReceiveFrame(c);
            // true, then a tagged value holding the int32 7.
            SendAll(c, Frame({0x09, 0x01, 0x40, 0x05, 0x04, 0x03, 0x00, 0x00, 0x00, 0x07}));
        },
        1);
    ZQM_TClient client(kLoopback, peer.Port());
    ZQ_TAny result = client.Invoke("Add", ZQ_TAny(int32_t(1)), ZQ_TAny(uint16_t(2)), ZQ_TAny("three"));
    EXPECT_EQ(result.ToInt32(), 7);
    // Both frames were stored by the peer's side, so they are compared only once it has finished.
    peer.Join();

    ZQ_TDict id = UnpackRequest(identification);
    // Exactly the method name and one parameter: an extra entry in the identification would be a
    // change of the protocol.
    EXPECT_EQ(id.Size(), 2u);
    EXPECT_STREQ(MethodOf(id).ToUTF8(), "SetClientIdentification");
    EXPECT_STREQ(id["P1"].ToUTF8(), ZQM_TClient::ClientIdentification().ToUTF8());

    // The request body is exactly the packed dictionary.
    ZQ_TDict expected;
    expected.Set("M", ZQ_TAny("Add"));
    expected.Set("P1", ZQ_TAny(int32_t(1)));
    expected.Set("P2", ZQ_TAny(uint16_t(2)));
    expected.Set("P3", ZQ_TAny("three"));
    // Parameters are numbered from P1 in argument order and keep their types, so the uint16 2 must
    // not be packed as an int32.
    EXPECT_EQ(request, PackObject(expected));
    ASSERT_FALSE(request.empty());
    EXPECT_EQ(request[0], 0x45);
    EXPECT_EQ(client.GetPort(), peer.Port());
    EXPECT_TRUE(client.GetServiceName().IsEmpty());
}

TEST(ClientWire, IdentificationIsProgramAndProcessId)
{
    std::string id = ZQM_TClient::ClientIdentification().ToUTF8();
    // For process 123 the suffix is "-123". The id must be strictly longer than that, which proves
    // a program name stands before it and keeps the subtraction for substr from wrapping below
    // zero.
    std::string suffix = "-" + std::to_string(::getpid());
    ASSERT_GT(id.size(), suffix.size());
    EXPECT_EQ(id.substr(id.size() - suffix.size()), suffix);
    // The program part is the bare name, without its directory.
    EXPECT_EQ(id.find('/'), std::string::npos);
}

TEST(ClientConnect, OtherMajorVersionIsAConflictWithoutRetry)
{
    // Major version 2 against the client's 1. The peer is ready for three connections, so a client
    // that retried would be counted rather than left hanging.
    TestPeer peer([](ZQ_TSocket& c, int) { SendAll(c, Frame(GreetingBody(2, 0, "X"))); }, 3);
    ZQM_TClient client;
    client.SetRetryDelay(10);
    try {
        client.Connect(kLoopback, peer.Port());
        FAIL() << "no conflict raised";
    } catch (const ZQM_EVersionConflict& e) {
        EXPECT_STREQ(e.GetMessage().ToUTF8(), "Version Conflict");
        // The exception's data carries both versions in a dictionary. The cast gives null for
        // another type, so it is checked before it is dereferenced.
        const auto* versions = zq_cast<ZQ_TDict>(e.GetData().GetObject());
        ASSERT_NE(versions, nullptr);
        EXPECT_STREQ((*versions)["Server Version"].ToUTF8(), "2.0");
        EXPECT_STREQ((*versions)["Client Version"].ToUTF8(), "1.0");
    }
    // The client still has its default number of attempts here, so a count of 1 shows that the
    // conflict itself ended the connecting.
    EXPECT_EQ(peer.Accepted(), 1);
    // Unblock the peer's remaining accepts.
    ZQ_TSocket a, b;
    a.Connect(kLoopback, peer.Port());
    b.Connect(kLoopback, peer.Port());
}

TEST(ClientConnect, AttemptsAndPausesAreCounted)
{
    uint16_t port = ClosedPort();
    // Pauses lie between attempts, not after the last one: n attempts make n - 1 pauses. With 150
    // ms each, 1 attempt has none, 2 have 150 ms and 3 have 2 * 150 = 300 ms.
    struct Case
    {
        int32_t attempts;
        int minimumMs;
    } cases[] = {{1, 0}, {2, 150}, {3, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempts);
        ZQM_TClient client;
        client.SetConnectAttempts(c.attempts).SetRetryDelay(150);
        // The steady clock does not jump when the system time is set, so the measured span can be
        // compared with the pauses.
        auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(client.Connect(kLoopback, port), ZQ_ESocketException);
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // The pauses are at least what was asked; a busy machine may make
        // them longer, so the upper bound only catches attempts without end.
        EXPECT_GE(ms, c.minimumMs);
        EXPECT_LT(ms, c.minimumMs + 60000);
    }
}

TEST(ClientConnect, GreetingTimeOutRestoresThePreviousTimeOut)
{
    // The first connection is accepted but stays silent, which only a time-out can end. The second
    // greets, so Connect must succeed on the second of its two attempts.
    TestPeer peer(
        [](ZQ_TSocket& c, int i) {
            if (i == 0) {
                ReceiveFrame(c); // never greets; waits for the client to give up
                return;
            }
            Handshake(c, "S");
        },
        2);
    ZQM_TClient client;
    client.SetConnectAttempts(2).SetRetryDelay(10);
    auto start = std::chrono::steady_clock::now();
    client.Connect(kLoopback, peer.Port());
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The silent connection costs the greeting time-out of 5000 ms; the bound leaves 500 ms of
    // slack for timer differences.
    EXPECT_GE(ms, 4500);
    // The greeting limit must not stay on the socket, or later replies that take longer than it
    // would fail.
    EXPECT_EQ(client.GetSocket().GetReadTimeOut(), 0);
}

TEST(ClientCall, ErrorReplyIsRaisedAsTheServersClass)
{
    // One connection carries both calls: an error reply is a complete answer, so the client keeps
    // the connection, and a reconnect would find no one to serve it.
    TestPeer peer(
        [](ZQ_TSocket& c, int) {
            Handshake(c, "S");
            Serve(c, [](const ZQ_TDict& request) {
                // The exception object itself is packed into the reply. The client rebuilds it by
                // class and throws it, so the caller can catch the same type as if the call were
                // local.
                if (MethodOf(request) == "Conflict")
                    return PackReply(false, ZQ_TAny(ZQM_EVersionConflict(ZQ_TString("v"), ZQ_TAny())));
                return PackReply(false, ZQ_TAny(ZQ_ESocketException(ZQ_TString("Exiting, try again!"), ZQ_TAny("S"))));
            });
        },
        1);
    ZQM_TClient client(kLoopback, peer.Port());
    EXPECT_THROW(client.Invoke("Conflict"), ZQM_EVersionConflict);
    // Caught by hand instead of with EXPECT_THROW, because the message and data have to survive
    // the trip as well as the class.
    try {
        client.Invoke("Other");
        FAIL();
    } catch (const ZQ_ESocketException& e) {
        EXPECT_STREQ(e.GetMessage().ToUTF8(), "Exiting, try again!");
        EXPECT_STREQ(e.GetData().ToUTF8(), "S");
    }
    client.GetSocket().Close();
}

TEST(ClientCall, RequestThatReachedTheServerIsNotSentAgain)
{
    // Connection 0 drops after reading the request, connection 1 answers an
    // unreadable body: neither call may run twice on the server.
    std::vector<Bytes> seen;
    TestPeer peer(
        [&](ZQ_TSocket& c, int i) {
            Handshake(c, "S");
            seen.push_back(ReceiveFrame(c));
            if (i == 0)
                return; // closes after reading
            // These are the first four of the ten bytes that make up the good int32 reply in the
            // first test. The frame length is right but the value inside is cut short, so the
            // frame arrives whole and only unpacking fails.
            if (i == 1)
                SendAll(c, Frame({0x09, 0x01, 0x40, 0x05}));
            else
                SendAll(c, Frame(PackReply(true, ZQ_TAny(int32_t(5)))));
            // Holds the connection open until the client drops it, so for connection 1 the
            // unreadable body, not a close by the server, is the failure under test.
            ReceiveFrame(c);
        },
        3);
    ZQM_TClient client(kLoopback, peer.Port());
    // Five repeats are allowed, so a second copy of a request would be possible by count. What
    // forbids it is that the server may already have carried out the first.
    client.SetCallRetries(5).SetRetryDelay(10);
    EXPECT_THROW(client.Invoke("Work", ZQ_TAny(int32_t(1))), ZQ_EException);
    EXPECT_THROW(client.Invoke("Broken"), ZQ_EException);
    // The connection is replaced before the next call, which goes out once.
    EXPECT_EQ(client.Invoke("Work", ZQ_TAny(int32_t(2))).ToInt32(), 5);
    client.GetSocket().Close();
    peer.Join();
    // Three calls, three requests, three connections: a repeated "Work" or "Broken" would take a
    // later connection and shift this order.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_STREQ(MethodOf(UnpackRequest(seen[0])).ToUTF8(), "Work");
    EXPECT_STREQ(MethodOf(UnpackRequest(seen[1])).ToUTF8(), "Broken");
    EXPECT_STREQ(MethodOf(UnpackRequest(seen[2])).ToUTF8(), "Work");
    EXPECT_EQ(peer.Accepted(), 3);
}

TEST(ClientCall, ConnectionDroppedWhileIdleIsReplacedBeforeSending)
{
    std::vector<Bytes> seen;
    TestPeer peer(
        [&](ZQ_TSocket& c, int i) {
            Handshake(c, "S");
            if (i == 0)
                return; // the server goes away between calls
            seen.push_back(ReceiveFrame(c));
            SendAll(c, Frame(PackReply(true, ZQ_TAny(int32_t(7)))));
            ReceiveFrame(c);
        },
        2);
    ZQM_TClient client(kLoopback, peer.Port());
    // With no repeats allowed the call must still succeed: replacing a connection found dead
    // before anything was sent does not count as a repeat.
    client.SetCallRetries(0).SetRetryDelay(10);
    // Waits without limit until the close has reached the client. Without this the call could
    // start while the connection still looks alive, and then fail as a lost request.
    ASSERT_TRUE(client.WaitForClose(-1));
    EXPECT_EQ(client.Invoke("Work").ToInt32(), 7);
    client.GetSocket().Close();
    peer.Join();
    // The request was seen once although two connections were made, so the first connection never
    // counted as a delivery.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(peer.Accepted(), 2);
}

TEST(ClientCall, RequestCutOffWhileSendingIsRepeatedUpToCallRetries)
{
    // Far larger than the socket buffers: each server reads the frame length
    // and resets the connection, so the write itself fails every time.
    TestPeer peer(
        [](ZQ_TSocket& c, int) {
            Handshake(c, "S");
            unsigned char header[4];
            c.Read(header, 4);
            // Lingering switched on with zero seconds makes Close drop the connection with a reset
            // instead of an orderly end, so the client's blocked write fails at once.
            linger abort{1, 0};
            setsockopt(c.GetDescriptor(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            c.Close();
        },
        3);
    ZQM_TClient client(kLoopback, peer.Port());
    // Two repeats after the first try give 1 + 2 = 3 connections, the number the peer accepts.
    // Repeating is allowed here because the server cannot have received the whole request.
    client.SetCallRetries(2).SetRetryDelay(10);
    // 16 << 20 is 16,777,216 characters.
    const std::string big(16u << 20, 'x');
    EXPECT_THROW(client.Invoke("Big", ZQ_TAny(big.c_str())), ZQ_EException);
    client.GetSocket().Close();
    peer.Join();
    EXPECT_EQ(peer.Accepted(), 3);
}

TEST(ClientCall, ShortRequestThatCannotGoOutFailsOrIsRepeated)
{
    // The client's own side is shut for writing after a call: a short
    // request then fails in the send, before any of it reaches the server.
    // With no retries that is the write failure itself; with one, the
    // request goes out once on a new connection. The first connection stays
    // open on the server's side while the second call starts: closed, it
    // would be found stale before the send.
    struct Case
    {
        int32_t retries;
        bool answered;
        int accepted;
    };
    // Without a repeat the second call fails and one connection is used; with one repeat it is
    // answered on a second connection.
    for (const Case& c : {Case{0, false, 1}, Case{1, true, 2}}) {
        SCOPED_TRACE(c.retries);
        std::vector<std::string> seen;
        std::atomic<bool> secondCallOver{false};
        TestPeer peer(
            [&](ZQ_TSocket& connection, int index) {
                Handshake(connection, "S");
                Serve(connection, [&](const ZQ_TDict& request) {
                    seen.push_back(MethodOf(request).ToUTF8());
                    // The reply is the number of requests seen so far, across connections: "First"
                    // gets 1, and "Second" gets 2 even when it arrives on the new connection.
                    return PackReply(true, ZQ_TAny(int32_t(seen.size())));
                });
                // Accepted one after another: where the retry needs the next
                // connection, this one gives way after a while.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
                // Serve returns as soon as the client shuts its writing side, so this loop is what
                // keeps connection 0 open. With one connection it waits for the flag alone; with
                // two it gives up after 300 ms, because the retry cannot be served until this
                // handler returns.
                while (index == 0 && !secondCallOver && (c.accepted == 1 || std::chrono::steady_clock::now() < until))
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            c.accepted);
        ZQM_TClient client(kLoopback, peer.Port());
        client.SetCallRetries(c.retries).SetRetryDelay(10);
        EXPECT_EQ(client.Invoke("First").ToInt32(), 1);
        // Closes only the sending direction underneath the client, which is not told about it: the
        // next send fails locally while the connection still looks open from the other side.
        ASSERT_EQ(::shutdown(client.GetSocket().GetDescriptor(), SHUT_WR), 0);
        // Well past the time a connection that answered counts as fresh.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (c.answered)
            EXPECT_EQ(client.Invoke("Second").ToInt32(), 2);
        else
            EXPECT_THROW(client.Invoke("Second"), ZQ_ECouldNotWriteToSocket);
        // Releases the handler of connection 0. It must come before Join, which in the case
        // without repeats would otherwise wait forever.
        secondCallOver = true;
        client.GetSocket().Close();
        peer.Join();
        const std::vector<std::string> expected =
            c.answered ? std::vector<std::string>{"First", "Second"} : std::vector<std::string>{"First"};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(peer.Accepted(), c.accepted);
    }
}

TEST(ClientCall, LateReplyNeverAnswersTheNextCall)
{
    TestPeer peer(
        [](ZQ_TSocket& c, int i) {
            Handshake(c, "S");
            if (i == 0) {
                ReceiveFrame(c);
                // The call gives up after 100 ms and the reply leaves at about 400 ms. The test
                // then sleeps 500 ms, so the next call starts at about 600 ms, when the late reply
                // has had time to arrive.
                usleep(400 * 1000);
                SendAll(c, Frame(PackReply(true, ZQ_TAny("late"))));
                ReceiveFrame(c);
                return;
            }
            // Echoes the method name, so an answer shows which request it belongs to: "late" in
            // its place would be the old reply.
            Serve(c, [](const ZQ_TDict& r) { return PackReply(true, ZQ_TAny(MethodOf(r))); });
        },
        2);
    ZQM_TClient client(kLoopback, peer.Port());
    EXPECT_THROW(client.Invoke(100, "Slow"), ZQ_ESocketTimeOutException);
    usleep(500 * 1000);
    // A timed-out connection still owes a reply, and nothing in the reply frames used here names
    // its request. The client can only keep them apart by leaving that connection, hence the two
    // accepted ones.
    EXPECT_STREQ(client.Invoke("Next").ToUTF8(), "Next");
    EXPECT_EQ(peer.Accepted(), 2);
    client.GetSocket().Close();
}

TEST(ClientCall, BytesPastTheReplyNeverAnswerTheNextCall)
{
    // The first connection answers with its reply and, in the same write, a
    // frame nobody asked for: the next call goes out on a new connection.
    TestPeer peer(
        [](ZQ_TSocket& c, int i) {
            Handshake(c, "S");
            if (i == 0) {
                ReceiveFrame(c);
                Bytes both = Frame(PackReply(true, ZQ_TAny("first")));
                const Bytes extra = Frame(PackReply(true, ZQ_TAny("extra")));
                both.insert(both.end(), extra.begin(), extra.end());
                SendAll(c, both);
                // The server does not close, so it is the surplus bytes alone that make the client
                // give up this connection.
                ReceiveFrame(c);
                return;
            }
            Serve(c, [](const ZQ_TDict& r) { return PackReply(true, ZQ_TAny(MethodOf(r))); });
        },
        2);
    ZQM_TClient client(kLoopback, peer.Port());
    EXPECT_STREQ(client.Invoke("A").ToUTF8(), "first");
    EXPECT_STREQ(client.Invoke("B").ToUTF8(), "B");
    EXPECT_EQ(peer.Accepted(), 2);
    client.GetSocket().Close();
}

TEST(ClientCall, ReplyInPiecesIsReadWhole)
{
    TestPeer peer(
        [](ZQ_TSocket& c, int) {
            Handshake(c, "S");
            ReceiveFrame(c);
            const Bytes reply = Frame(PackReply(true, ZQ_TAny("in pieces")));
            // Pieces of three bytes also split the four-byte frame length: the first piece holds
            // three of its bytes, the second the last one and two bytes of the body. The minimum
            // keeps the final piece from running past the end.
            for (std::size_t at = 0; at < reply.size(); at += 3) {
                SendAll(c, Bytes(reply.begin() + long(at), reply.begin() + long(std::min(reply.size(), at + 3))));
                usleep(2000);
            }
            ReceiveFrame(c);
        },
        1);
    ZQM_TClient client(kLoopback, peer.Port());
    EXPECT_STREQ(client.Invoke("A").ToUTF8(), "in pieces");
    client.GetSocket().Close();
}

TEST(ClientCall, HostileReplyLengthsFailCleanly)
{
    // The greatest length that four bytes can state, and the first one above the limit: 67,108,864
    // + 1, sent as 04 00 00 01.
    for (uint32_t length : {0xFFFFFFFFu, ZQM_TClient::kMaxReplyFrame + 1}) {
        SCOPED_TRACE(length);
        TestPeer peer(
            [length](ZQ_TSocket& c, int) {
                Handshake(c, "S");
                ReceiveFrame(c);
                // The length goes out with its highest byte first, followed by a single body byte.
                // The rest never comes, so the client must refuse on the length alone; waiting for
                // the body would hang.
                SendAll(c, {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length), 0x09});
                ReceiveFrame(c);
            },
            1);
        ZQM_TClient client(kLoopback, peer.Port());
        EXPECT_THROW(client.Invoke("Big"), ZQ_EOutOfMemory);
        // The peer is still waiting in ReceiveFrame, so the connection was ended by the client.
        // After a refused length it cannot tell where the next frame would start.
        EXPECT_TRUE(client.WaitForClose(0));
    }
}

// The largest reply body the client takes, sent in pieces over twice the
// call time-out with short pauses: the time-out bounds each wait, not the
// reply, so it arrives whole.
TEST(ClientCall, TheLargestReplyArrivesWholeWhenItComesSlowly)
{
    const int32_t timeout = 1000;
    // Measures what packing adds around a block, using one of 1 MiB, so that the real block can be
    // sized to fill the reply body exactly to the limit.
    const size_t overhead =
        PackReply(true, ZQ_TAny(static_cast<const ZQ_IPackable&>(PatternBlock(1 << 20)))).size() - (1 << 20);
    const ZQ_TDataBlock block = PatternBlock(ZQM_TClient::kMaxReplyFrame - overhead);
    const Bytes reply = Frame(PackReply(true, ZQ_TAny(static_cast<const ZQ_IPackable&>(block))));
    // The added bytes were measured on a smaller block; this confirms they are the same for the
    // large one. The 4 is the frame length in front of the body.
    ASSERT_EQ(reply.size(), 4u + ZQM_TClient::kMaxReplyFrame);
    TestPeer peer(
        [&](ZQ_TSocket& c, int) {
            Handshake(c, "S");
            ReceiveFrame(c);
            const size_t piece = 1 << 20;
            // The reply is 67,108,868 bytes, so the whole-number division gives 64 and the pause
            // is 2000 / 64 = 31 ms. The loop sends 65 pieces, the last of 4 bytes, and so lasts at
            // least 65 * 31 = 2015 ms, while each single wait stays far below the 1000 ms
            // time-out.
            const auto pause = std::chrono::milliseconds(2 * timeout) / (reply.size() / piece);
            for (size_t at = 0; at < reply.size(); at += piece) {
                c.Write(reply.data() + at, uint32_t(std::min(piece, reply.size() - at)));
                // Sends the piece before the pause, so data does not stay buffered and the client
                // sees steady progress.
                c.Flush();
                std::this_thread::sleep_for(pause);
            }
            ReceiveFrame(c);
        },
        1);
    ZQM_TClient client(kLoopback, peer.Port());
    client.SetCallTimeout(timeout);
    const ZQ_TAny got = client.Invoke("Largest");
    const auto* received = zq_cast<ZQ_TDataBlock>(got.GetObject());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetSize(), block.GetSize());
    EXPECT_TRUE(*received == block);
    client.GetSocket().Close();
}

TEST(ClientCall, WaitForCloseSeesThePeerGo)
{
    TestPeer peer(
        [](ZQ_TSocket& c, int) {
            Handshake(c, "S");
            usleep(200 * 1000);
        },
        1);
    ZQM_TClient client(kLoopback, peer.Port());
    // Neither 0 nor 50 ms reaches the 200 ms for which the server stays, so both answer false.
    // With -1 the wait has no limit and ends when the server leaves.
    EXPECT_FALSE(client.WaitForClose(0));
    EXPECT_FALSE(client.WaitForClose(50));
    EXPECT_TRUE(client.WaitForClose(-1));
}

TEST(ClientLocate, ParsesLocatorUrls)
{
    struct Case
    {
        const char* url;
        const char* host;
        uint16_t port;
    } cases[] = {{"tcp://printhost:8120/Dvx", "printhost", 8120},
                 {"tcp://printhost/Dvx", "printhost/Dvx", 0},
                 {"tcp://h:/x", "h", 0},
                 {"tcp://h:99999/x", "h", 0},
                 {"tcp://10.0.0.1:8105", "10.0.0.1", 8105}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ZQ_TString host;
        // Starts at a value that no case expects, so a port of 0 proves that the parser wrote it.
        uint16_t port = 1;
        ZQM_TClient::ParseLocatorUrl(ZQ_TString(c.url), host, port);
        EXPECT_STREQ(host.ToUTF8(), c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(ClientLocate, FindsAServiceByNameWithEitherLocatorMethod)
{
    for (bool oldLocator : {false, true}) {
        SCOPED_TRACE(oldLocator);
        TestPeer service(
            [](ZQ_TSocket& c, int) {
                Handshake(c, "Svc");
                Serve(c, [](const ZQ_TDict&) { return PackReply(true, ZQ_TAny("pong")); });
            },
            1);
        std::vector<std::string> methods;
        uint16_t servicePort = service.Port();
        TestPeer locator(
            [&](ZQ_TSocket& c, int) {
                Handshake(c, "ZQMD");
                Serve(c, [&](const ZQ_TDict& r) {
                    methods.push_back(MethodOf(r).ToUTF8());
                    // The newer lookup passes the service name, the number 3 and a third value, of
                    // which only the type is checked. Its answer is a URL with host and port.
                    if (MethodOf(r) == "LocateEx") {
                        EXPECT_STREQ(r["P1"].ToUTF8(), "Svc");
                        EXPECT_EQ(r["P2"].ToUInt16(), 3);
                        EXPECT_EQ(r["P3"].GetCode(), ZQ_TAny(uint8_t(0)).GetCode());
                        // An old locator does not know LocateEx and says so with this exception.
                        // The client then falls back to Locate, which yields only a port, and
                        // reaches the service on the locator's own host.
                        if (oldLocator)
                            return PackReply(false, ZQ_TAny(ZQM_ENoSuchServerMethod()));
                        std::string url = "tcp://127.0.0.1:" + std::to_string(servicePort) + "/Svc";
                        return PackReply(true, ZQ_TAny(url.c_str()));
                    }
                    if (MethodOf(r) == "Locate")
                        return PackReply(true, ZQ_TAny(servicePort));
                    // Takes the identification that reaches the locator before the lookup.
                    return PackReply(true, ZQ_TAny(true));
                });
            },
            1);
        // Static and shared by all clients, so it must be set before the constructor below starts
        // the search, and the default is restored after the loop for later tests.
        ZQM_TClient::SetLocatorPort(locator.Port());
        ZQM_TClient client(kLoopback, ZQ_TString("Svc"), 3, 0x101);
        EXPECT_STREQ(client.Invoke("Ping").ToUTF8(), "pong");
        EXPECT_EQ(client.GetPort(), servicePort);
        EXPECT_STREQ(client.GetConnectedHost().ToUTF8(), "127.0.0.1");
        client.GetSocket().Close();
        locator.Join();
        // The order matters: Locate may follow only after LocateEx was refused, never in place of
        // it.
        std::vector<std::string> expected = {"SetClientIdentification", "LocateEx"};
        if (oldLocator)
            expected.push_back("Locate");
        EXPECT_EQ(methods, expected);
    }
    ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
}

// A located server of another name is asked again, a bounded number of
// times: the last repetition may still find the service, one more refuses.
TEST(ClientLocate, AServerOfAnotherNameIsRefusedAfterTheLastRepetition)
{
    // The first search plus 100 repeats make 101 connections, with index 100 as the last that can
    // still succeed.
    const int connections = ZQM_TClient::kMaxUncountedRepeats + 1;
    for (bool foundAtLast : {true, false}) {
        SCOPED_TRACE(foundAtLast);
        TestPeer service(
            [&](ZQ_TSocket& c, int i) {
                if (foundAtLast && i == connections - 1) {
                    Handshake(c, "Svc");
                    Serve(c, [](const ZQ_TDict&) { return PackReply(true, ZQ_TAny("pong")); });
                } else {
                    // A valid greeting with a compatible version but another service name, so the
                    // name is the only reason to refuse. The client leaves at this point, before
                    // any call.
                    SendAll(c, Frame(GreetingBody(1, 0, "Other")));
                }
            },
            connections);
        const uint16_t servicePort = service.Port();
        TestPeer locator(
            [&](ZQ_TSocket& c, int) {
                Handshake(c, "ZQMD");
                // Answers the same address to everything. Each round asks the locator again on a
                // connection of its own, so it accepts as many as the service does.
                Serve(c, [&](const ZQ_TDict&) {
                    std::string url = "tcp://127.0.0.1:" + std::to_string(servicePort) + "/Svc";
                    return PackReply(true, ZQ_TAny(url.c_str()));
                });
            },
            connections);
        ZQM_TClient::SetLocatorPort(locator.Port());
        ZQM_TClient client;
        // A single attempt is enough for all 101 rounds: a wrong name is repeated under its own
        // bound and does not use up the connection attempts.
        client.SetConnectAttempts(1);
        if (foundAtLast) {
            client.Connect(kLoopback, ZQ_TString("Svc"), 3, 0x101);
            EXPECT_STREQ(client.Invoke("Ping").ToUTF8(), "pong");
            client.GetSocket().Close();
        } else {
            try {
                client.Connect(kLoopback, ZQ_TString("Svc"), 3, 0x101);
                FAIL() << "connected to a server of another name";
            } catch (const ZQM_EConnectionDropped& e) {
                EXPECT_STREQ(e.GetMessage().ToUTF8(), ("The server at 127.0.0.1:" + std::to_string(servicePort)
                                                       + " is Other, not the service Svc")
                                                          .c_str());
            }
            EXPECT_TRUE(client.GetSocket().IsClosed());
        }
        service.Join();
        locator.Join();
        // Holds for both outcomes: success on the last round and refusal after it take the same
        // number of connections.
        EXPECT_EQ(service.Accepted(), connections);
    }
    ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
}

// The client's bounds and the defaults of a new client, in one place.
TEST(ClientValues, BoundsAndDefaultsArePinned)
{
    const ZQM_TClient client;
    struct Row
    {
        const char* name;
        int64_t value;
        int64_t expected;
    };
    // The expected numbers are written out, not taken from the class, so changing a bound or
    // default fails here until the new value is entered on purpose.
    const Row rows[] = {
        {"repeats not counted (call again, other server name)", ZQM_TClient::kMaxUncountedRepeats, 100},
        {"greeting time-out, ms", ZQM_TClient::kGreetingTimeOut, 5000},
        {"largest reply body, bytes", ZQM_TClient::kMaxReplyFrame, 64ll * 1024 * 1024},
        {"locator port", ZQM_TClient::kDefaultLocatorPort, 8088},
        {"connection attempts", client.GetConnectAttempts(), 5},
        {"pause between attempts, ms", client.GetRetryDelay(), 1000},
        {"repeats after a failed send", client.GetCallRetries(), 5},
        {"call time-out (none)", client.GetCallTimeout(), -1},
        {"connections one client keeps at most", client.GetConnectionLimit(), 4},
        {"largest connection limit", ZQM_TClient::kMaxConnectionLimit, 16},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value, row.expected) << row.name;
}

TEST(ClientWire, RequestBytesArePinned)
{
    std::vector<Bytes> requests;
    TestPeer peer(
        [&](ZQ_TSocket& c, int) {
            Handshake(c, "AnyName");
            // The same request twice: the second is packed with what the
            // first left behind.
            for (int i = 0; i < 2; ++i) {
                requests.push_back(ReceiveFrame(c));
                // The last four bytes are the int32 with its highest byte first: 0x2A is 42.
                SendAll(c, Frame({0x09, 0x01, 0x40, 0x05, 0x04, 0x03, 0x00, 0x00, 0x00, 0x2A}));
            }
        },
        1);
    ZQM_TClient client(kLoopback, peer.Port());
    ZQ_TDict call;
    call.Set("M", ZQ_TAny("Echo"));
    call.Set("P1", ZQ_TAny(int32_t(42)));
    call.Set("P2", ZQ_TAny("small text"));
    EXPECT_EQ(client.Call(call).ToInt32(), 42);
    EXPECT_EQ(client.Call(call).ToInt32(), 42);
    peer.Join();
    ASSERT_EQ(requests.size(), 2u);
    // Comparing both with the same fixed bytes shows that packing leaves nothing in the client or
    // the dictionary that alters the next request.
    EXPECT_EQ(requests[0], EchoRequestBody());
    EXPECT_EQ(requests[1], EchoRequestBody());
}
