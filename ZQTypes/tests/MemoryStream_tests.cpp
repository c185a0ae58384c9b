// The memory stream and the defaults of the stream interface.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <utility>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A stream that implements none of the optional groups.
class BareStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(BareStream)
public:
    // These two are all the class supplies itself; the other stream calls fall through to the
    // defaults of ZQ_IStream, which is what the test below measures.
    bool Close() override { return true; }
    bool Flush() override { return true; }
};

// Registers ZQ_TObject as the base and hands ZQ_IStream over in the separate list at the end,
// matching the two bases of the class. The size has to be that of BareStream itself.
ZQ_TClassInfo* BareStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "BareStream", sizeof(BareStream), ZQ_TObject::ClassInfo(), nullptr, nullptr,
                                  {ZQ_IStream::ClassInfo()});
}

// Resolves a class name to a pointer: null asks for the class record, the class's own name gives
// this object, and other names go to the two bases in turn. Names are compared by content, so a
// caller may pass any copy of the text.
void* BareStream::FindClass(const char* name)
{
    // Has to come before the comparison, since strcmp may not be given a null pointer.
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "BareStream") == 0)
        return this;
    // The object base answers first; the interface is asked when that lookup gives null.
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

// Tells whether f throws an E whose recorded file is the stream interface. Returning normally
// gives false; an exception of an unrelated type is not caught here and fails the calling test.
template <class E>
bool Raises(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        // The type alone would also match a stream class raising the same exception from its own
        // source, so the file name ties the exception to the interface default.
        return e.GetFile() == "ZQTypes/zq_istream";
    }
    return false;
}

TEST(StreamInterface, DefaultsRaiseTheExceptionOfTheirGroup)
{
    BareStream s;
    char b[4];
    EXPECT_FALSE(s.IsReadable());
    EXPECT_FALSE(s.IsWritable());
    EXPECT_FALSE(s.IsMarkable());
    EXPECT_FALSE(s.IsSeekable());
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotReadable>([&] { s.Available(); }));
    // With three arguments Read takes a minimum and a maximum count, with two an exact count. The
    // overloads are separate virtual calls, so each needs its own check.
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotReadable>([&] { s.Read(b, 1, 2); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotReadable>([&] { s.Read(b, 2); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotReadable>([&] { s.Read(); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotReadable>([&] { s.Skip(1); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotWritable>([&] { s.Write(b, 1); }));
    // The cast selects the overload for a single byte.
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotWritable>([&] { s.Write(uint8_t(1)); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotMarkable>([&] { s.Mark(0, 0); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotMarkable>([&] { s.Unmark(0); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotMarkable>([&] { s.Reset(0); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotSeekable>([&] { s.Tell(); }));
    EXPECT_TRUE(Raises<ZQ_EStreamIsNotSeekable>([&] { s.Seek(0); }));
    EXPECT_TRUE(s.Implements("ZQ_IStream"));
}

TEST(MemoryStream, NewStreamHasNothingToRead)
{
    ZQ_TMemoryStream s;
    EXPECT_TRUE(s.IsReadable() && s.IsWritable() && s.IsMarkable() && s.IsSeekable());
    EXPECT_EQ(s.Available(), 0u);
    EXPECT_THROW(s.Read(), ZQ_EStreamEndReached);
    // Skip reports a shortage through its result where Read throws; skipping nothing succeeds even
    // at the end.
    EXPECT_FALSE(s.Skip(1));
    EXPECT_TRUE(s.Skip(0));
    EXPECT_TRUE(s.IsOwned());
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(s.Flush());
}

TEST(MemoryStream, GrowsToDoubleTheNeedRoundedToKilobytes)
{
    ZQ_TMemoryStream s;
    s.Write(uint8_t(1));
    // One byte is needed, doubled to 2 and rounded up to 1024.
    EXPECT_EQ(s.GetCapacity(), 1024u);
    std::vector<uint8_t> bytes(1000, 0x42);
    s.Write(bytes.data(), 600);
    // 601 bytes still fit the 1024 allocated, so nothing grows.
    EXPECT_EQ(s.GetCapacity(), 1024u);
    EXPECT_EQ(s.Tell(), 601u);
    s.Write(bytes.data(), 1000);
    // The need is now 601 + 1000 = 1601; doubled that is 3202, and the next multiple of 1024 is
    // 4096.
    EXPECT_EQ(s.GetCapacity(), 4096u);
    EXPECT_EQ(s.GetSize(), 1601u);
}

TEST(MemoryStream, WritingInTheMiddleEndsTheData)
{
    ZQ_TMemoryStream s;
    s.Write("0123456789", 10);
    s.Seek(0);
    s.Write("ab", 2);
    // A write makes its own end the end of the data: 0 + 2 = 2, and the old bytes 2 to 9 no longer
    // count.
    EXPECT_EQ(s.GetSize(), 2u);
    EXPECT_EQ(s.Available(), 0u);
}

TEST(MemoryStream, ReadsExactlyAtLeastAndSingleBytes)
{
    ZQ_TMemoryStream s;
    s.Write("abcdef", 6);
    s.Seek(0);
    EXPECT_EQ(s.Read(), 'a');
    char b[8] = {};
    s.Read(b, 2);
    EXPECT_EQ(std::string(b, 2), "bc");
    // Three bytes are left at position 3, so an exact read of four fails as a whole instead of
    // delivering a part.
    EXPECT_THROW(s.Read(b, 4), ZQ_EStreamEndReached);
    EXPECT_EQ(s.Tell(), 3u); // a failed read leaves the position
    // Minimum 1, maximum 8: the three bytes left satisfy the minimum, and the result says how many
    // arrived.
    EXPECT_EQ(s.Read(b, 1, 8), 3u);
    EXPECT_EQ(std::string(b, 3), "def");
    // At the end not even the minimum of one byte can be met.
    EXPECT_THROW(s.Read(b, 1, 8), ZQ_EStreamEndReached);
    s.Seek(1);
    EXPECT_EQ(s.Read(b, 0, 2), 2u);
    // Position 1 plus the 2 bytes read is 3, and skipping 3 more lands exactly on the end at 6.
    EXPECT_TRUE(s.Skip(3));
    EXPECT_EQ(s.Available(), 0u);
}

// What a data stream writes and reads in place must leave the stream as
// Write and Read do: data, size, position, and the same failure.
TEST(MemoryStream, InPlaceWritesAndReadsMatchWriteAndRead)
{
    // One scenario, run once through the ordinary calls and once through the in-place ones. The
    // capacity case writes 1020 bytes first, so 9 more make 1029 and no longer fit the first 1024.
    struct Case
    {
        const char* what;
        std::function<void(ZQ_TMemoryStream&)> setUp;
        uint32_t length;
        bool read;
    } cases[] = {
        {"write into an empty stream", [](ZQ_TMemoryStream&) {}, 5, false},
        {"write past the capacity", [](ZQ_TMemoryStream& s) { s.Write(std::string(1020, 'x').data(), 1020); }, 9,
         false},
        {"write in the middle ends the data",
         [](ZQ_TMemoryStream& s) {
             s.Write("0123456789", 10);
             s.Seek(3);
         },
         2, false},
        {"empty write in the middle ends the data",
         [](ZQ_TMemoryStream& s) {
             // With no bytes to copy, the effect shows in the size alone, so a shortcut for length
             // zero must still agree with Write.
             s.Write("0123456789", 10);
             s.Seek(4);
         },
         0, false},
        {"write past the end leaves a zero gap",
         [](ZQ_TMemoryStream& s) {
             // Position 7 plus 2 bytes gives a size of 9, with bytes 3 to 6 as the gap.
             s.Write("abc", 3);
             s.Seek(7);
         },
         2, false},
        {"read what is there",
         [](ZQ_TMemoryStream& s) {
             s.Write("abcdef", 6);
             s.Seek(1);
         },
         4, true},
        {"read more than is there",
         [](ZQ_TMemoryStream& s) {
             // Two bytes remain and three are asked for, so both ways of reading have to fail.
             s.Write("abcdef", 6);
             s.Seek(4);
         },
         3, true},
        {"read from past the end",
         [](ZQ_TMemoryStream& s) {
             // The position lies beyond the size. Computed unsigned, 3 - 9 would wrap to a huge
             // count, so a bounds check must not rely on that difference.
             s.Write("abc", 3);
             s.Seek(9);
         },
         1, true},
    };
    // Fifteen letters and the terminator; the longest write case takes 9 of them.
    const char source[16] = "ABCDEFGHIJKLMNO";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQ_TMemoryStream plain, inPlace;
        c.setUp(plain);
        c.setUp(inPlace);
        // Zeroed so that the comparison of all 16 bytes is defined after a failed read and shows
        // any byte written beyond the length.
        char fromPlain[16] = {}, fromInPlace[16] = {};
        bool plainFailed = false, inPlaceFailed = false;
        try {
            if (c.read)
                plain.Read(fromPlain, c.length);
            else
                plain.Write(source, c.length);
        } catch (const ZQ_EStreamEndReached&) {
            plainFailed = true;
        }
        try {
            if (c.read)
                inPlace.ReadInPlace(fromInPlace, c.length);
            else
                inPlace.WriteInPlace(source, c.length);
        } catch (const ZQ_EStreamEndReached&) {
            inPlaceFailed = true;
        }
        EXPECT_EQ(inPlaceFailed, plainFailed);
        EXPECT_EQ(inPlace.GetSize(), plain.GetSize());
        EXPECT_EQ(inPlace.Tell(), plain.Tell());
        EXPECT_EQ(std::memcmp(fromInPlace, fromPlain, sizeof fromPlain), 0);
        // Compares the stored bytes themselves, including a zero gap, which size and position
        // would not reveal.
        EXPECT_EQ(std::vector<unsigned char>(inPlace.GetData(), inPlace.GetData() + inPlace.GetSize()),
                  std::vector<unsigned char>(plain.GetData(), plain.GetData() + plain.GetSize()));
    }
    // A full attached buffer refuses in place as it does otherwise.
    char fixed[4];
    // Capacity 4 with no data yet, so four bytes fit exactly and the fifth is refused.
    ZQ_TMemoryStream full(fixed, 4, 0);
    full.WriteInPlace("abcd", 4);
    EXPECT_THROW(full.WriteInPlace("e", 1), ZQ_EStreamEndReached);
    EXPECT_EQ(full.GetSize(), 4u);
    full.Seek(3);
    EXPECT_EQ(full.ReadInPlace(), 'd');
    EXPECT_THROW(full.ReadInPlace(), ZQ_EStreamEndReached);
}

TEST(MemoryStream, MarksPositionsModulo256)
{
    ZQ_TMemoryStream s;
    // No mark has been set on this stream, so there is nothing to return to or to drop.
    EXPECT_THROW(s.Reset(0), ZQ_EIllegalStreamMark);
    EXPECT_THROW(s.Unmark(0), ZQ_EIllegalStreamMark);
    s.Write("abcdef", 6);
    s.Seek(2);
    // 257 modulo 256 is 1, so this sets the mark that Reset(1) uses below.
    s.Mark(257, 100);
    s.Seek(5);
    s.Reset(1);
    EXPECT_EQ(s.Tell(), 2u);
    s.Mark(3, 0);
    s.Unmark(3);
    s.Seek(4);
    s.Reset(3);
    // A mark dropped with Unmark reads as position 0 here instead of raising, unlike a mark on a
    // stream that never had one. The mark had been set at position 2.
    EXPECT_EQ(s.Tell(), 0u);
}

TEST(MemoryStream, SeekingPastTheEndLeavesAZeroGap)
{
    ZQ_TMemoryStream s;
    // Leaves old text in bytes 1 to 14 of the buffer, which the gap must not bring back.
    s.Write("stale data here", 15);
    s.Seek(0);
    s.Write("x", 1); // the data now ends after one byte
    s.Seek(20);
    EXPECT_EQ(s.Available(), 0u);
    EXPECT_THROW(s.Read(), ZQ_EStreamEndReached);
    s.Write("y", 1);
    // The gap counts as data once something is written behind it: 20 + 1 = 21.
    EXPECT_EQ(s.GetSize(), 21u);
    for (uint32_t i = 1; i < 20; ++i)
        EXPECT_EQ(s.GetData()[i], 0) << i;
    EXPECT_EQ(s.GetData()[20], 'y');
}

TEST(MemoryStream, SetSizeExtendsWithZeroesAndClampsThePosition)
{
    ZQ_TMemoryStream s;
    s.SetSize(4);
    s.Seek(4);
    s.Write("z", 1);
    EXPECT_EQ(s.GetSize(), 5u);
    // Compared with an explicit length, as a string comparison would stop at the first zero byte.
    EXPECT_EQ(std::memcmp(s.GetData(), "\0\0\0\0z", 5), 0);
    s.SetSize(2);
    // The position was 5 after the write; shrinking to 2 pulls it back to the new end.
    EXPECT_EQ(s.Tell(), 2u);
    // The const reference selects the At that raises beyond the data. The other At extends the
    // stream instead: asking for index 9 makes the size 10.
    const ZQ_TMemoryStream& cs = s;
    EXPECT_EQ(cs.At(1), s.GetData() + 1);
    EXPECT_THROW(cs.At(2), ZQ_EStreamEndReached);
    *s.At(9) = 'q';
    EXPECT_EQ(s.GetSize(), 10u);
    EXPECT_EQ(s.GetData()[9], 'q');
}

TEST(MemoryStream, WorksOverAnAttachedBuffer)
{
    char buffer[8] = "abcdefg";
    // Capacity 8, of which the first 3 bytes are data; reading starts at 0.
    ZQ_TMemoryStream s(buffer, 8, 3);
    EXPECT_FALSE(s.IsOwned());
    char b[3];
    s.Read(b, 3);
    EXPECT_EQ(std::string(b, 3), "abc");
    s.Write("12345", 5); // fills the buffer exactly
    EXPECT_EQ(std::string(buffer, 8), std::string("abc12345"));
    EXPECT_THROW(s.Write(uint8_t('!')), ZQ_EStreamEndReached);
    EXPECT_EQ(s.GetSize(), 8u);

    // With permission to reallocate, the ninth byte moves the data into a buffer of the stream's
    // own, where before it was refused.
    s.SetMayReallocate(true);
    s.Write(uint8_t('!'));
    EXPECT_TRUE(s.IsOwned());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetData()), 9), "abc12345!");
    EXPECT_EQ(std::string(buffer, 8), std::string("abc12345")); // left to its owner
}

// The vector GrowVector works on. The reallocator is a plain function without captures, so the
// test has to set this before the stream needs to grow.
std::vector<unsigned char>* g_grown = nullptr;
void* GrowVector(ZQ_TMemoryStream*, uint32_t* capacity)
{
    // Resizing keeps the bytes already stored even when the vector moves, so the stream finds its
    // data at the returned address.
    g_grown->resize(*capacity);
    return g_grown->data();
}
// Returning null means refusal, which the stream turns into ZQ_EOutOfMemory.
void* RefuseToGrow(ZQ_TMemoryStream*, uint32_t*) { return nullptr; }

TEST(MemoryStream, GrowsAnAttachedBufferThroughItsReallocator)
{
    std::vector<unsigned char> storage(4);
    g_grown = &storage;
    ZQ_TMemoryStream s(storage.data(), 4, 0, &GrowVector);
    s.Write("0123456789", 10);
    // The need of 10 is doubled to 20 and rounded up to 1024 before the reallocator is asked.
    EXPECT_EQ(storage.size(), 1024u);
    EXPECT_EQ(std::memcmp(storage.data(), "0123456789", 10), 0);
    EXPECT_FALSE(s.IsOwned());
    g_grown = nullptr;

    char fixed[4];
    ZQ_TMemoryStream refusing(fixed, 4, 0, &RefuseToGrow);
    refusing.Write("abcd", 4);
    // A refusing reallocator gives out-of-memory, while an attached buffer without one gives
    // end-reached. Either way capacity and data stay as they were.
    EXPECT_THROW(refusing.Write(uint8_t('e')), ZQ_EOutOfMemory);
    EXPECT_EQ(refusing.GetCapacity(), 4u);
    EXPECT_EQ(refusing.GetSize(), 4u);
}

TEST(MemoryStream, AssignSharesAnAttachedBufferWhileCopyFromNeverDoes)
{
    char buffer[16] = "shared";
    ZQ_TMemoryStream attached(buffer, 16, 6);
    // The tag argument asks for sharing; the plain copy constructor below copies the bytes into a
    // buffer of its own.
    ZQ_TMemoryStream assigned(attached, ZQ_TMemoryStream::ShareAttached{});
    EXPECT_EQ(assigned.GetData(), reinterpret_cast<unsigned char*>(buffer));
    EXPECT_FALSE(assigned.IsOwned());
    ZQ_TMemoryStream copied(attached);
    EXPECT_NE(copied.GetData(), reinterpret_cast<unsigned char*>(buffer));
    EXPECT_TRUE(copied.IsOwned());
    EXPECT_EQ(std::memcmp(copied.GetData(), "shared", 6), 0);

    ZQ_TMemoryStream owned;
    owned.Write("mine", 4);
    owned.Mark(0, 0);
    ZQ_TMemoryStream other;
    other.Assign(owned);
    // Assign shares attached buffers but copies owned ones, so the two streams do not end up with
    // the same memory.
    EXPECT_NE(other.GetData(), owned.GetData());
    EXPECT_EQ(other.Tell(), 4u);
    // Marks travel with the assignment: mark 0 was set at position 4 in the source.
    other.Reset(0);
    EXPECT_EQ(other.Tell(), 4u);
    // An assignment that released its buffer before copying would lose the four bytes here.
    other = std::as_const(other); // self-assignment
    EXPECT_EQ(other.GetSize(), 4u);
    other.Clear();
    EXPECT_EQ(other.GetSize(), 0u);
    EXPECT_EQ(other.GetData(), nullptr);
    // Clearing drops the marks along with the data and the buffer.
    EXPECT_THROW(other.Reset(0), ZQ_EIllegalStreamMark);
}

TEST(MemoryStream, RefusesToGrowPastFourGigabytes)
{
    ZQ_TMemoryStream s;
    s.Seek(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 19 is 4294967299, which wraps to 3 in 32 bits. The sum must be checked before
    // it is used, or the write would seem to fit a tiny buffer.
    EXPECT_THROW(s.Write("0123456789abcdefXYZ", 19), ZQ_EOutOfMemory);
    EXPECT_EQ(s.GetSize(), 0u);
}

} // namespace
