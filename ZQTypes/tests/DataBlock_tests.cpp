// Storage behaviour of the data block.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"

#include <utility>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks how ZQ_TDataBlock stores bytes, hands them over, and turns them into packed and readable
// form. Size counts the bytes in use; capacity grows in steps of 1024 and stays when the size
// shrinks. The later tests build their blocks with BytesBlock, compare the packed form through
// TestPacking, and go through WrittenBlock and ReadBlock for text, both of which lay a
// human-readable stream over a memory stream.
TEST(DataBlock, StartsEmptyAndSizesConstructedBlocksInSteps)
{
    ZQ_TDataBlock empty;
    EXPECT_EQ(empty.GetSize(), 0u);
    EXPECT_EQ(empty.GetCapacity(), 0u);
    EXPECT_EQ(empty.GetData(), nullptr);
    struct Case
    {
        // Capacity is the size rounded up to a multiple of 1024: 1024 fits exactly, 1025 needs a
        // second step, and 0 allocates nothing.
        unsigned size, capacity;
    } cases[] = {{0, 0}, {1, 1024}, {1024, 1024}, {1025, 2048}};
    for (const Case& c : cases) {
        ZQ_TDataBlock b(c.size);
        EXPECT_EQ(b.GetSize(), c.size);
        EXPECT_EQ(b.GetCapacity(), c.capacity);
    }
}

TEST(DataBlock, AtGrowsCapacityAndSize)
{
    struct Case
    {
        // An index needs index + 1 bytes, so 1023 still fits the first step and 1024 makes the
        // size 1025 and the capacity 2048.
        unsigned index, size, capacity;
    } cases[] = {{0, 1, 1024}, {1023, 1024, 1024}, {1024, 1025, 2048}};
    for (const Case& c : cases) {
        ZQ_TDataBlock b;
        b.At(c.index) = 7;
        EXPECT_EQ(b.GetSize(), c.size) << c.index;
        EXPECT_EQ(b.GetCapacity(), c.capacity) << c.index;
        EXPECT_EQ(b.GetData()[c.index], 7);
    }
    ZQ_TDataBlock b;
    b.At(0) = 1;
    b.At(1023) = 2;
    EXPECT_EQ(b.GetCapacity(), 1024u);
    b.At(5) = 3;
    EXPECT_EQ(b.GetSize(), 1024u); // an index inside leaves the size
}

TEST(DataBlock, AtBeyondFourGigabytesRaisesInsteadOfWrapping)
{
    ZQ_TDataBlock b;
    // In 32 bits 0xFFFFFFFF + 1 would wrap to 0 and look like a tiny request.
    EXPECT_THROW(b.At(0xFFFFFFFFu), ZQ_EOutOfMemory);
    // Here the size 0xFFFFFC01 still fits 32 bits, but rounding it up to the next 1024 gives 2^32,
    // which does not.
    EXPECT_THROW(b.At(0xFFFFFC00u), ZQ_EOutOfMemory);
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(b.GetCapacity(), 0u);
    // The end of this write, 0xFFFFFFF0 + 17, would wrap to 1; the block must stay empty after the
    // refusal.
    EXPECT_THROW(b.Write(0xFFFFFFF0u, "abcdefghijklmnopq", 17), ZQ_EOutOfMemory);
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(DataBlock, WriteAppendSetAndTruncate)
{
    std::vector<unsigned char> src(1024, 0xAB);
    {
        ZQ_TDataBlock b;
        // Writing past the end extends the block to 5000 + 10 bytes, rounded up to 5 * 1024 =
        // 5120. Nothing is checked about the bytes in the gap.
        b.Write(5000, src.data(), 10);
        EXPECT_EQ(b.GetSize(), 5010u);
        EXPECT_EQ(b.GetCapacity(), 5120u);
        EXPECT_EQ(b.GetData()[5009], 0xAB);
    }
    {
        ZQ_TDataBlock b;
        b.Write(0, src.data(), 1024);
        EXPECT_EQ(b.GetCapacity(), 1024u);
        b.Append("xy", 2);
        EXPECT_EQ(b.GetSize(), 1026u);
        EXPECT_EQ(b.GetCapacity(), 2048u);
        b.Append('z');
        EXPECT_EQ(std::memcmp(b.GetData() + 1024, "xyz", 3), 0);
        b.Write(1, "Q", 1);
        EXPECT_EQ(b.GetSize(), 1027u); // writing inside keeps the size
        b.Truncate(3);
        EXPECT_EQ(b.GetSize(), 3u);
        EXPECT_EQ(b.GetCapacity(), 2048u);
        // Truncate only shortens: a length above the current size changes nothing.
        b.Truncate(10);
        EXPECT_EQ(b.GetSize(), 3u);
    }
    {
        ZQ_TDataBlock b;
        // A null source sets just the size; the contents are not checked.
        b.Set(nullptr, 100);
        EXPECT_EQ(b.GetSize(), 100u);
        EXPECT_EQ(b.GetCapacity(), 1024u);
        b.Set("abc", 3);
        EXPECT_EQ(b.GetSize(), 3u);
        EXPECT_EQ(std::memcmp(b.GetData(), "abc", 3), 0);
    }
}

TEST(DataBlock, CopiesCompareAndRelease)
{
    ZQ_TDataBlock a;
    a.Set("hello", 5);
    ZQ_TDataBlock copy(a);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.GetCapacity(), a.GetCapacity());
    // The copy has its own bytes: changing it must leave a as "hello", which the comparison after
    // Release confirms.
    copy.At(0) = 'j';
    EXPECT_NE(copy, a);
    ZQ_TDataBlock assigned;
    assigned = a;
    EXPECT_EQ(assigned, a);
    assigned.Truncate(4);
    // The first four bytes still agree, so the difference in size alone makes the blocks unequal.
    EXPECT_NE(assigned, a);
    assigned = std::as_const(assigned); // self-assignment
    EXPECT_EQ(assigned.GetSize(), 4u);
    EXPECT_EQ(ZQ_TDataBlock(), ZQ_TDataBlock());

    // Release passes the buffer to the caller, who must free it with zq_free, and leaves the block
    // as if newly made.
    unsigned char* bytes = a.Release();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetCapacity(), 0u);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(std::memcmp(bytes, "hello", 5), 0);
    zq_free(bytes);
}

TEST(DataBlock, IsCreatedByName)
{
    ZQ_TObject* o = ZQ_TDataBlock::ClassInfo()->CreateInstance();
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->GetClassName(), "ZQ_TDataBlock");
    EXPECT_NE(zq_cast<ZQ_TDataBlock>(o), nullptr);
    delete o;
}

} // namespace

#include "TestPacking.h"

#include "ZQTypes/zq_thumanreadablestream.h"

#include <string>

namespace {

// Builds a block from byte values given as int, so that 0xAB and the like can be listed without
// narrowing errors.
ZQ_TDataBlock BytesBlock(std::initializer_list<int> bytes)
{
    ZQ_TDataBlock b;
    for (int v : bytes)
        b.Append(char(v));
    return b;
}

TEST(DataBlock, PacksItsSizeThenItsBytes)
{
    TestPacking empty;
    ZQ_TDataBlock().Pack(empty);
    // An empty block is its size alone; no byte run follows it.
    EXPECT_EQ(empty.Bytes(), Hex("07 00000000"));
    ZQ_TDataBlock three = BytesBlock({1, 2, 3});
    TestPacking out;
    three.Pack(out);
    // The length appears twice: first as a tagged uint32, then inside the tagged run of bytes.
    EXPECT_EQ(out.Bytes(), Hex("07 00000003 0F 00000003 010203"));
    TestPacking in(out.Bytes());
    ZQ_TDataBlock back;
    back.Unpack(in);
    EXPECT_EQ(back, three);
    EXPECT_TRUE(back.Equals(three));
    EXPECT_FALSE(back.Equals(ZQ_TString("x")));

    // 0xBB8 is 3000, so unpacking must grow the one-byte block's 1024 bytes to 3 * 1024 = 3072.
    std::vector<uint8_t> big = Hex("07 00000BB8 0F 00000BB8");
    big.resize(big.size() + 3000, 0x55);
    TestPacking bigIn(big);
    ZQ_TDataBlock grown(1);
    grown.Unpack(bigIn);
    EXPECT_EQ(grown.GetCapacity(), 3072u);
    EXPECT_EQ(grown.GetSize(), 3000u);

    // A size the input cannot hold is refused without allocating for it.
    TestPacking hostile(Hex("07 FFFFFF00 0F FFFFFF00 01"));
    ZQ_TDataBlock target = BytesBlock({9});
    EXPECT_THROW(target.Unpack(hostile), ZQ_EWrongPacketSize);
    // The old byte 9 is gone after the failure, but the buffer the block already had is kept.
    EXPECT_EQ(target.GetSize(), 0u);
    EXPECT_EQ(target.GetCapacity(), 1024u);
}

std::string WrittenBlock(const ZQ_TDataBlock& block)
{
    ZQ_TMemoryStream memory;
    ZQ_THumanReadableStream stream(&memory);
    stream << static_cast<const ZQ_IHumanReadable&>(block);
    // The length is passed explicitly, as the stream's bytes are not given a closing zero here.
    return std::string(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize());
}

ZQ_TDataBlock ReadBlock(const std::string& body)
{
    ZQ_TMemoryStream memory;
    memory.Write(body.data(), uint32_t(body.size()));
    // Writing leaves the position at the end; without this the block would read from behind the
    // text.
    memory.Seek(0);
    ZQ_THumanReadableStream stream(&memory);
    // The block starts with two bytes of its own, so the comparisons also show that reading
    // replaces old contents instead of adding to them.
    ZQ_TDataBlock block = BytesBlock({7, 7});
    // Reading begins inside the braces, so the bodies passed in have a closing brace but no class
    // name or opening one.
    block.ReadBody(stream);
    return block;
}

TEST(DataBlock, WritesHexadecimalGroupsAndReadsThemBack)
{
    ZQ_TDataBlock b;
    for (int i = 1; i <= 18; ++i)
        b.Append(char(i));
    // Sixteen bytes go on a line in groups of two, with a space after each full group; the
    // remaining 2 of the 18 start a second line. A lone last byte, like ef below, gets no space.
    EXPECT_EQ(WrittenBlock(b), "ZQ_TDataBlock {\n  0102 0304 0506 0708 090a 0b0c 0d0e 0f10 \n"
                               "  1112 \n}");
    EXPECT_EQ(WrittenBlock(ZQ_TDataBlock()), "ZQ_TDataBlock {\n  \n}");
    EXPECT_EQ(WrittenBlock(BytesBlock({0xAB, 0xCD, 0xEF})), "ZQ_TDataBlock {\n  abcd ef\n}");
    // Either letter case and any of these blanks are accepted between bytes, and the grouping need
    // not match what is written.
    EXPECT_EQ(ReadBlock(" 0A\t0b\n}"), BytesBlock({0x0A, 0x0B}));
    EXPECT_EQ(ReadBlock("00ff 10}"), BytesBlock({0x00, 0xFF, 0x10}));
    // The two digits of a byte must stand together, so a blank between them is an error, as is a
    // single digit before the brace.
    EXPECT_THROW(ReadBlock("0 A}"), ZQ_EHRSyntaxError);
    EXPECT_THROW(ReadBlock("0}"), ZQ_EHRSyntaxError);
    EXPECT_THROW(ReadBlock("zz}"), ZQ_EHRSyntaxError);
}

} // namespace
