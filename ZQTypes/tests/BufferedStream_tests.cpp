// The buffered stream: buffer sizes, how reads and writes reach the bound
// stream, positions and marks, and the unbound and unseekable cases.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tbufferedstream.h"
#include "ZQTypes/zq_tcxxstream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <utility>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <sstream>
#include <vector>

namespace {

// A memory stream that records the sizes of the reads and writes it serves.
class Recording : public ZQ_TMemoryStream
{
public:
    using ZQ_TMemoryStream::Read;
    using ZQ_TMemoryStream::Write;
    // Overriding one overload hides the others of that name, which is why the using-declarations
    // above are needed.
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override
    {
        const uint32_t n = ZQ_TMemoryStream::Read(buffer, minimum, maximum);
        // Records what was delivered, not what was asked for, so a short last read shows its true
        // size.
        reads.push_back(n);
        return n;
    }
    ZQ_IStream& Write(const void* data, uint32_t length) override
    {
        writes.push_back(length);
        return ZQ_TMemoryStream::Write(data, length);
    }
    bool Flush() override
    {
        // Counts the call without passing it on.
        ++flushes;
        return true;
    }
    std::vector<uint32_t> reads;
    std::vector<uint32_t> writes;
    int flushes = 0;
};

std::vector<uint8_t> Pattern(uint32_t n)
{
    std::vector<uint8_t> bytes(n);
    // i * 7 alone would repeat every 256 bytes. Adding i / 256 shifts each block by one: byte 0 is
    // 0, byte 256 is 1793 mod 256 = 1, so data taken from the wrong buffer shows up.
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 7 + i / 256);
    return bytes;
}

void Fill(ZQ_TMemoryStream& memory, const std::vector<uint8_t>& bytes)
{
    memory.Write(bytes.data(), uint32_t(bytes.size()));
    // Writing leaves the position at the end; the tests read from the start.
    memory.Seek(0);
}

TEST(BufferedStream, RaisesSmallBufferSizesTo256)
{
    ZQ_TBufferedStream s(100, 300);
    // Each size is raised on its own: 100 becomes 256 while 300 stays. A size of exactly 256 is
    // kept, and 0 is raised like other small values.
    EXPECT_EQ(s.GetReadBufferSize(), 256u);
    EXPECT_EQ(s.GetWriteBufferSize(), 300u);
    ZQ_TBufferedStream d;
    EXPECT_EQ(d.GetReadBufferSize(), 4096u);
    EXPECT_EQ(d.GetWriteBufferSize(), 4096u);
    ZQ_TBufferedStream exact(256, 0);
    EXPECT_EQ(exact.GetReadBufferSize(), 256u);
    EXPECT_EQ(exact.GetWriteBufferSize(), 256u);
}

TEST(BufferedStream, ReadsByteByByteInWholeBuffers)
{
    Recording file;
    const auto bytes = Pattern(10000);
    Fill(file, bytes);
    ZQ_TBufferedStream s(&file);
    std::vector<uint8_t> got;
    for (int i = 0; i < 10000; ++i)
        got.push_back(s.Read());
    EXPECT_EQ(got, bytes);
    // Ten thousand single reads cost three reads of the bound stream: 4096 + 4096 + 1808. The last
    // refill has to accept less than a full buffer.
    EXPECT_EQ(file.reads, (std::vector<uint32_t>{4096, 4096, 1808}));
    EXPECT_THROW(s.Read(), ZQ_EStreamEndReached);
}

TEST(BufferedStream, RangeReadsNeverPassTheMaximum)
{
    ZQ_TMemoryStream memory;
    const auto bytes = Pattern(300);
    Fill(memory, bytes);
    ZQ_TBufferedStream s(&memory, 256, 256);
    uint8_t head[252];
    s.Read(head, sizeof head); // 4 bytes left in the read buffer
    // The 4 buffered bytes plus the 300 - 256 = 44 still in the bound stream.
    EXPECT_EQ(s.Available(), 4u + 44u);
    uint8_t ten[10] = {};
    // Crosses a refill: 4 bytes come from the buffer, then the last 44 are fetched and 6 of them
    // used. That leaves the 38 of the next read.
    EXPECT_EQ(s.Read(ten, 10, 10), 10u);
    EXPECT_EQ(std::vector<uint8_t>(ten, ten + 10), std::vector<uint8_t>(bytes.begin() + 252, bytes.begin() + 262));
    // What the buffer holds, without refilling when the minimum is met.
    uint8_t rest[100];
    EXPECT_EQ(s.Read(rest, 1, 100), 38u);
    // With a minimum of 0 the end of the data is no error, and the read returns 0.
    EXPECT_EQ(s.Read(rest, 0, 100), 0u);
    EXPECT_THROW(s.Read(rest, 1, 100), ZQ_EStreamEndReached);
}

TEST(BufferedStream, WritesWholeBuffersAndKeepsTheRestUntilFlushed)
{
    Recording file;
    {
        ZQ_TBufferedStream s(&file);
        const auto bytes = Pattern(5000);
        s.Write(bytes.data(), 5000);
        // 5000 is one whole buffer of 4096, which goes out and flushes the bound stream, and a
        // rest of 904, which stays behind.
        EXPECT_EQ(file.writes, (std::vector<uint32_t>{4096}));
        EXPECT_EQ(file.flushes, 1);
        EXPECT_EQ(file.GetSize(), 4096u);
        // The position counts the 904 bytes still held in the buffer.
        EXPECT_EQ(s.Tell(), 5000u);
        s.Flush();
        EXPECT_EQ(file.writes, (std::vector<uint32_t>{4096, 904}));
        EXPECT_EQ(std::vector<uint8_t>(file.GetData(), file.GetData() + 5000), bytes);
        // These two bytes are left unflushed on purpose. The file is declared outside this scope,
        // because the stream still writes to it while being destroyed.
        s.Write(uint8_t(1)).Write(uint8_t(2));
    }
    // The destructor delivered the last bytes.
    EXPECT_EQ(file.writes.back(), 2u);
    EXPECT_EQ(file.GetSize(), 5002u);
}

TEST(BufferedStream, ByteWritesFlushWhenTheBufferIsFull)
{
    Recording file;
    ZQ_TBufferedStream s(&file, 256, 256);
    for (int i = 0; i < 600; ++i)
        s.Write(uint8_t(i));
    // 600 bytes fill the buffer twice, 256 + 256, and the remaining 88 wait until Close delivers
    // them.
    EXPECT_EQ(file.writes, (std::vector<uint32_t>{256, 256}));
    s.Close();
    EXPECT_EQ(file.GetSize(), 600u);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(file.GetData()[i], uint8_t(i));
}

TEST(BufferedStream, SkipsWithinAndBeyondTheBuffer)
{
    ZQ_TMemoryStream memory;
    const auto bytes = Pattern(10000);
    Fill(memory, bytes);
    ZQ_TBufferedStream s(&memory);
    uint8_t first[3996];
    s.Read(first, sizeof first); // 100 bytes left in the read buffer
    const uint32_t before = s.Tell();
    EXPECT_EQ(before, 3996u);
    // Stays within the 100 buffered bytes, so 50 remain.
    EXPECT_TRUE(s.Skip(50));
    EXPECT_EQ(s.Tell(), before + 50);
    // Uses up the 50 buffered bytes and skips 4950 in the bound stream, which stood at 4096: 4096
    // + 4950 = 9046, the same as 3996 + 5050. With the buffer empty, both streams report the same
    // position.
    EXPECT_TRUE(s.Skip(5000));
    EXPECT_EQ(s.Tell(), before + 5050);
    EXPECT_EQ(memory.Tell(), before + 5050);
    EXPECT_EQ(s.Read(), bytes[before + 5050]);
    // After the read at 9046 just 953 bytes are left.
    EXPECT_FALSE(s.Skip(100000));
}

TEST(BufferedStream, TellsSeeksAndReturnsToMarks)
{
    ZQ_TMemoryStream memory;
    ZQ_TBufferedStream s(&memory);
    s.Write("abc", 3);
    EXPECT_EQ(s.Tell(), 3u); // written, nothing read
    EXPECT_EQ(memory.GetSize(), 0u);
    // Returns the old position, 3. The pending bytes must go out before the bound stream moves, or
    // they would land at the wrong place.
    EXPECT_EQ(s.Seek(0), 3u); // flushes first
    EXPECT_EQ(memory.GetSize(), 3u);
    EXPECT_EQ(s.Read(), 'a');
    // The index wraps at 256: 300 - 256 = 44. The mark holds position 1, after the 'a', so
    // Reset(44) makes 'b' the next byte again.
    s.Mark(300, 0); // entry 44
    EXPECT_EQ(s.Read(), 'b');
    s.Reset(44);
    EXPECT_EQ(s.Tell(), 1u);
    EXPECT_EQ(s.Read(), 'b');
    s.Unmark(44);
    s.Reset(44); // a removed mark holds 0
    EXPECT_EQ(s.Read(), 'a');

    // Bound to a stream already moved on: positions count from there.
    ZQ_TMemoryStream later;
    later.Write("0123456789", 10);
    later.Seek(4);
    ZQ_TBufferedStream t(&later);
    EXPECT_EQ(t.Tell(), 4u);
    EXPECT_EQ(t.Read(), '4');
    EXPECT_EQ(t.Tell(), 5u);

    ZQ_TBufferedStream fresh(&memory);
    // Before the first Mark there is no table: Reset raises, while Unmark accepts it.
    EXPECT_THROW(fresh.Reset(0), ZQ_EIllegalStreamMark);
    fresh.Unmark(3); // no table yet: no error
}

TEST(BufferedStream, BindFlushesTheOldStreamAndStartsAtTheNewOne)
{
    ZQ_TMemoryStream a, b;
    b.Write("xyz", 3);
    ZQ_TBufferedStream s(&a);
    s.Write("hello", 5);
    // The old stream must receive its five bytes before it is let go. The position then comes from
    // the new stream, which stands at 3 behind "xyz", so the "!" is appended there.
    s.Bind(&b);
    EXPECT_EQ(a.GetSize(), 5u);
    EXPECT_EQ(s.Tell(), 3u);
    s.Write("!", 1);
    s.Flush();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize()), "xyz!");
    EXPECT_EQ(s.GetStream(), &b);
}

TEST(BufferedStream, CopiesCarryBuffersMarksAndPositions)
{
    ZQ_TMemoryStream memory;
    const auto bytes = Pattern(1000);
    Fill(memory, bytes);
    ZQ_TBufferedStream s(&memory, 300, 400);
    // Fills the read buffer, so the bound stream is already ahead of what has been handed out. The
    // copy therefore needs the buffered bytes as well as the positions to continue at byte 2.
    s.Read();
    s.Mark(1, 0);
    s.Read();
    ZQ_TBufferedStream copy(s);
    EXPECT_EQ(copy.GetReadBufferSize(), 300u);
    EXPECT_EQ(copy.GetWriteBufferSize(), 400u);
    EXPECT_EQ(copy.Tell(), 2u);
    EXPECT_EQ(copy.Read(), bytes[2]); // from its own copy of the buffer
    // The read through the copy did not advance the original, although both are bound to the same
    // memory stream.
    EXPECT_EQ(s.Read(), bytes[2]);
    copy.Reset(1);
    EXPECT_EQ(copy.Read(), bytes[1]);
    ZQ_TBufferedStream assigned;
    assigned = s;
    // Assigning to itself must not lose the buffers before they are copied; the position stays at
    // 3.
    assigned = std::as_const(assigned); // self-assignment
    EXPECT_EQ(assigned.Tell(), 3u);
}

TEST(BufferedStream, UnboundAndUnseekableStreamsRaise)
{
    ZQ_TBufferedStream s;
    // The queries answer false without a bound stream; the operations below raise instead.
    EXPECT_FALSE(s.IsReadable() || s.IsWritable() || s.IsMarkable() || s.IsSeekable());
    uint8_t b[4];
    // Each call is wrapped so that one loop can check them all. They share s and b by reference,
    // which works because no call succeeds in changing the stream.
    const std::function<void()> calls[] = {
        // clang-format off
        [&] { s.Close(); },        [&] { s.Flush(); },       [&] { s.Available(); },
        [&] { s.Read(); },         [&] { s.Read(b, 4); },    [&] { s.Read(b, 1, 4); },
        [&] { s.Skip(1); },        [&] { s.Write(uint8_t(1)); }, [&] { s.Write(b, 4); },
        [&] { s.Mark(0, 0); },     [&] { s.Unmark(0); },     [&] { s.Reset(0); },
        [&] { s.Tell(); },         [&] { s.Seek(0); },
        // clang-format on
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), ZQ_EStreamIsNotBound);

    std::stringstream text("data");
    ZQ_TCxxStream cxx(text);
    ZQ_TBufferedStream over(&cxx);
    EXPECT_TRUE(over.IsReadable());
    EXPECT_FALSE(over.IsMarkable() || over.IsSeekable());
    // A stream is bound here, so the errors name the missing ability rather than the missing
    // stream. Plain reads below still work, since they need no position.
    EXPECT_THROW(over.Mark(0, 0), ZQ_EStreamIsNotMarkable);
    EXPECT_THROW(over.Unmark(0), ZQ_EStreamIsNotMarkable);
    EXPECT_THROW(over.Reset(0), ZQ_EStreamIsNotMarkable);
    EXPECT_THROW(over.Tell(), ZQ_EStreamIsNotSeekable);
    EXPECT_THROW(over.Seek(0), ZQ_EStreamIsNotSeekable);
    EXPECT_EQ(over.Read(), 'd');
    EXPECT_EQ(over.Read(), 'a');

    // Without positions the write base simply counts what went out.
    std::ostringstream sink;
    ZQ_TCxxStream out(sink);
    ZQ_TBufferedStream writer(&out, 256, 256);
    for (int i = 0; i < 300; ++i)
        writer.Write(uint8_t('a' + i % 26));
    // One full buffer of 256 has gone out; the other 44 bytes follow with Flush.
    EXPECT_EQ(sink.str().size(), 256u);
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(sink.str().size(), 300u);
}

TEST(BufferedStream, IsMadeByName)
{
    ZQ_TClassInfo* record = ZQ_TBufferedStream::ClassInfo();
    std::unique_ptr<ZQ_TObject> made(record->CreateInstance());
    // The cast yields null for another class, so this checks that the factory in the record makes
    // this very type.
    ASSERT_NE(zq_cast<ZQ_TBufferedStream>(made.get()), nullptr);
    EXPECT_TRUE(made->Implements("ZQ_IStream"));
}

} // namespace
