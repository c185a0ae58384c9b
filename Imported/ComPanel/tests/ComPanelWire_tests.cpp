#include "Imported/ComPanel/ComPanelProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace companel;

TEST(ComPanelWire, RoundTripsFieldsLittleEndian)
{
    WireWriter w;
    w.u8(7).i32(-2).u32(0x01020304).f64(-0.5).str("key/with\0nul");
    const auto& d = w.data();
    EXPECT_EQ(d[1], 0xfe);
    EXPECT_EQ(d[5], 0x04);
    WireReader r(d);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.u32(), 0x01020304u);
    EXPECT_EQ(r.f64(), -0.5);
    EXPECT_EQ(r.str(), "key/with");
    EXPECT_TRUE(r.atEnd());
}

TEST(ComPanelWire, RoundTripsEveryValueKind)
{
    WireValue blob;
    blob.kind = 7;
    blob.s = std::string("\0\1\2", 3);
    for (const WireValue& v :
         {WireValue::ofInt(-9999), WireValue::ofDouble(NAN), WireValue::ofString("not set"), blob}) {
        WireWriter w;
        writeValue(w, v);
        WireReader r(w.data());
        EXPECT_EQ(readValue(r), v);
    }
}

TEST(ComPanelWire, RejectsTruncatedAndOversizedInput)
{
    const std::vector<std::vector<uint8_t>> bad = {
        {},                       // nothing
        {1, 2},                   // short integer
        {5, 0, 0, 0, 'a'},        // string longer than the frame
        {0xff, 0xff, 0xff, 0xff}, // absurd string length
        {12, 0, 0, 0},            // unknown value kind
    };
    for (const auto& b : bad) {
        WireReader r(b);
        EXPECT_THROW(
            {
                if (b.size() == 4 && b[0] == 12)
                    readValue(r);
                else
                    r.str();
            },
            WireError);
    }
    std::vector<uint8_t> count = {200, 0, 0, 0, 1, 2, 3, 4};
    WireReader r(count);
    EXPECT_THROW(r.count(4), WireError);
}

TEST(ComPanelWire, FramesCrossASocketAndOversizedFramesAreRefused)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    WireWriter w;
    w.str("hello");
    sendFrame(sv[0], w.data());
    std::vector<uint8_t> got;
    ASSERT_TRUE(recvFrame(sv[1], got));
    EXPECT_EQ(got, w.data());

    uint8_t huge[4] = {0xff, 0xff, 0xff, 0x7f};
    ASSERT_EQ(write(sv[0], huge, 4), 4);
    EXPECT_THROW(recvFrame(sv[1], got), WireError);

    uint8_t partial[6] = {10, 0, 0, 0, 1, 2};
    ASSERT_EQ(write(sv[0], partial, 6), 6);
    close(sv[0]);
    EXPECT_THROW(recvFrame(sv[1], got), WireError);
    EXPECT_FALSE(recvFrame(sv[1], got)); // orderly end after that
    close(sv[1]);
}

// The short awake wait before a read: it sees a frame that waits and a peer
// that hung up, and gives up on silence without taking anything, so the
// blocking read that follows still gets the frame that comes later, whole.
TEST(ComPanelWire, BriefWaitBeforeAReadLosesNoFrame)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    EXPECT_FALSE(awaitReadableBriefly(sv[1])) << "nothing was sent";

    WireWriter first;
    first.str("first");
    sendFrame(sv[0], first.data());
    EXPECT_TRUE(awaitReadableBriefly(sv[1]));
    EXPECT_TRUE(awaitReadableBriefly(sv[1])) << "the wait takes nothing from the socket";
    std::vector<uint8_t> got;
    ASSERT_TRUE(recvFrame(sv[1], got));
    EXPECT_EQ(got, first.data());

    // A frame that comes after the wait gave up reaches the blocking read.
    EXPECT_FALSE(awaitReadableBriefly(sv[1]));
    WireWriter later;
    later.str("later").i32(42);
    std::thread sender([&] { sendFrame(sv[0], later.data()); });
    ASSERT_TRUE(recvFrame(sv[1], got));
    sender.join();
    EXPECT_EQ(got, later.data());

    close(sv[0]);
    EXPECT_TRUE(awaitReadableBriefly(sv[1])) << "a hang-up ends the wait";
    EXPECT_FALSE(recvFrame(sv[1], got));
    close(sv[1]);
}
