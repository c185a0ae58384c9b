// The block stream: owned and borrowed blocks, reads and writes at any
// position, marks, sizes, and packing into memory through it.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tblockstream.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Bytes(const ZQ_TBlockStream& s)
{
    const ZQ_TDataBlock* b = s.GetDataBlock();
    // Built from pointer and length because the tests store zero bytes, which would end a plain C
    // string early.
    return std::string(reinterpret_cast<const char*>(b->GetData()), b->GetSize());
}

ZQ_TDataBlock BlockOf(const std::string& text)
{
    ZQ_TDataBlock block;
    block.Set(text.data(), unsigned(text.size()));
    return block;
}

TEST(BlockStream, AFreshStreamHasNothingToRead)
{
    // No block exists yet. The calls below must cope with that until GetDataBlock makes an empty
    // one, which the stream owns.
    ZQ_TBlockStream s;
    EXPECT_EQ(s.Available(), 0u);
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_THROW(s.Read(), ZQ_EStreamEndReached);
    uint8_t b[2];
    EXPECT_THROW(s.Read(b, 0, 2), ZQ_EStreamEndReached); // no block at all
    EXPECT_THROW(s.Read(b, 0), ZQ_EStreamEndReached);
    // Without a block even a skip of nothing is refused.
    EXPECT_FALSE(s.Skip(0));
    EXPECT_TRUE(s.IsReadable() && s.IsWritable() && s.IsMarkable() && s.IsSeekable());
    EXPECT_TRUE(s.Close() && s.Flush());
    EXPECT_TRUE(s.OwnsDataBlock());
    EXPECT_EQ(s.GetDataBlock()->GetSize(), 0u); // made on request
}

TEST(BlockStream, WritesThenReadsBack)
{
    ZQ_TBlockStream s;
    s.Write("hello", 5);
    EXPECT_EQ(s.GetSize(), 5u);
    EXPECT_EQ(s.Tell(), 5u);
    // Seek returns the position it leaves, here 5, not the one it goes to.
    EXPECT_EQ(s.Seek(0), 5u);
    char back[5];
    s.Read(back, 5);
    EXPECT_EQ(std::string(back, 5), "hello");
    s.Seek(1);
    char some[10] = {};
    // Four bytes remain from position 1. That meets the minimum of 2, so the read returns 4 rather
    // than raise for falling short of 10.
    EXPECT_EQ(s.Read(some, 2, 10), 4u);
    EXPECT_EQ(std::string(some, 4), "ello");
    s.Seek(4);
    // From position 4 one byte remains, below the minimum of 2.
    EXPECT_THROW(s.Read(some, 2, 10), ZQ_EStreamEndReached);
    EXPECT_EQ(s.Tell(), 4u); // a failed read moves nothing
    // The first skip lands exactly on the end, which is allowed; the second would pass it.
    EXPECT_TRUE(s.Skip(1));
    EXPECT_FALSE(s.Skip(1));
    s.Seek(0);
    // A null pointer is accepted when the length is 0.
    s.Write(nullptr, 0);
    EXPECT_EQ(Bytes(s), "hello");
    s.Write(uint8_t('J'));
    // A write inside the data replaces bytes and leaves the size alone.
    EXPECT_EQ(Bytes(s), "Jello");
}

TEST(BlockStream, WritingPastTheEndExtendsWithZeros)
{
    ZQ_TBlockStream s{BlockOf("0123456789")};
    // Seeking past the end is allowed and does not change the size; the next write does.
    s.Seek(100);
    EXPECT_EQ(s.Available(), 0u);
    EXPECT_THROW(s.Read(), ZQ_EStreamEndReached);
    s.Write(uint8_t(7));
    // Ten old bytes, 90 zeros for the gap and the one written: 101.
    EXPECT_EQ(s.GetSize(), 101u);
    const std::string bytes = Bytes(s);
    EXPECT_EQ(bytes.substr(0, 10), "0123456789");
    EXPECT_EQ(bytes.substr(10, 90), std::string(90, '\0'));
    EXPECT_EQ(bytes[100], 7);

    ZQ_TBlockStream none; // a seek without a block, then a write
    none.Seek(3);
    none.Write("ab", 2);
    EXPECT_EQ(Bytes(none), std::string("\0\0\0ab", 5));
    // Positions are 32-bit: nothing is written beyond them.
    none.Seek(0xFFFFFFFFu);
    // 0xFFFFFFFF + 2 would wrap round to 1 in 32 bits, so the end must be checked before anything
    // is stored. The size of 5 afterwards shows that the block was not touched.
    EXPECT_THROW(none.Write("ab", 2), ZQ_EOutOfMemory);
    EXPECT_EQ(none.GetSize(), 5u);
}

TEST(BlockStream, SetSizeAndClear)
{
    ZQ_TBlockStream s{BlockOf("0123456789")};
    s.Seek(8);
    s.Mark(0, 0);
    // Position 8 lies beyond the new size and is pulled back to 3.
    s.SetSize(3);
    EXPECT_EQ(s.GetSize(), 3u);
    EXPECT_EQ(s.Tell(), 3u);
    EXPECT_THROW(s.Reset(0), ZQ_EIllegalStreamMark); // marks dropped
    s.SetSize(20);
    EXPECT_EQ(s.GetSize(), 20u);
    // Growing again must not bring back the cut bytes 3 to 9; the new part reads as zeros.
    EXPECT_EQ(Bytes(s), std::string("012") + std::string(17, '\0'));
    s.SetSize(0);
    EXPECT_EQ(s.GetSize(), 0u);
    s.Write("xy", 2);
    const unsigned capacity = s.GetDataBlock()->GetCapacity();
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(s.Tell(), 0u);
    // Clear empties the block but keeps its memory for the next writes.
    EXPECT_EQ(s.GetDataBlock()->GetCapacity(), capacity);
    ZQ_TBlockStream none;
    none.Seek(9);
    none.SetSize(4); // no block: only the position moves
    EXPECT_EQ(none.Tell(), 4u);
    EXPECT_EQ(none.GetSize(), 0u);
}

TEST(BlockStream, MarksAreRemovablePositions)
{
    ZQ_TBlockStream s{BlockOf("0123456789")};
    // Before the first Mark there is no table of marks, and both calls raise.
    EXPECT_THROW(s.Unmark(1), ZQ_EIllegalStreamMark);
    EXPECT_THROW(s.Reset(1), ZQ_EIllegalStreamMark);
    s.Seek(4);
    s.Mark(1, 99);
    s.Seek(9);
    s.Reset(1);
    EXPECT_EQ(s.Tell(), 4u);
    // The index is taken modulo 256: 257 - 256 = 1. The stream stands at 4 after the reset, so
    // entry 1 holds 4 again.
    s.Mark(257, 0); // index 1 again
    s.Seek(6);
    s.Reset(1);
    EXPECT_EQ(s.Tell(), 4u);
    s.Unmark(1);
    // Once the table exists, a removed mark no longer raises but leads to position 0, as does an
    // entry that was never set.
    s.Reset(1);
    EXPECT_EQ(s.Tell(), 0u);
    s.Reset(200); // never set
    EXPECT_EQ(s.Tell(), 0u);
}

TEST(BlockStream, BorrowedBlocksAreSharedAndSurviveTheStream)
{
    // Declared outside the inner scope so that it outlives the streams that borrow it; its
    // contents are checked after they are gone.
    ZQ_TDataBlock block = BlockOf("abc");
    {
        ZQ_TBlockStream borrowing(&block);
        EXPECT_FALSE(borrowing.OwnsDataBlock());
        borrowing.Seek(3);
        borrowing.Write("d", 1);
        ZQ_TBlockStream shared;
        // Assign shares the block and takes over the position, whereas CopyFrom below makes a
        // block of its own.
        shared.Assign(borrowing);
        EXPECT_EQ(shared.GetDataBlock(), &block);
        EXPECT_EQ(shared.Tell(), 4u);
        ZQ_TBlockStream copied;
        copied.CopyFrom(borrowing);
        EXPECT_NE(copied.GetDataBlock(), &block);
        EXPECT_TRUE(copied.OwnsDataBlock());
        copied.Seek(0);
        copied.Write("X", 1);
        shared.Seek(0);
        shared.Write("Y", 1);
        // The X went into the copy's own block, and the Y written through shared shows up in
        // borrowing, which uses the same block.
        EXPECT_EQ(Bytes(copied), "Xbcd");
        EXPECT_EQ(Bytes(borrowing), "Ybcd");
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetData()), block.GetSize()), "Ybcd");

    // Giving the stream its own block keeps it and its ownership.
    ZQ_TBlockStream s(&block);
    s.Seek(2);
    s.Mark(0, 0);
    // Handing over the block already in use still resets the position and drops the marks.
    s.SetDataBlock(&block);
    EXPECT_EQ(s.Tell(), 0u);
    EXPECT_FALSE(s.OwnsDataBlock());
    EXPECT_THROW(s.Reset(0), ZQ_EIllegalStreamMark);
    // A copy of its own block replaces it by a copy.
    s.SetDataBlock(*s.GetDataBlock());
    EXPECT_TRUE(s.OwnsDataBlock());
    EXPECT_NE(s.GetDataBlock(), &block);
    EXPECT_EQ(Bytes(s), "Ybcd");
    // An owned block handed over as a pointer is released and replaced.
    ZQ_TDataBlock other = BlockOf("z");
    s.SetDataBlock(&other);
    EXPECT_EQ(Bytes(s), "z");
    // Copying a stream onto itself must not release the block before reading from it.
    s.CopyFrom(s);
    s.Assign(s);
    EXPECT_EQ(Bytes(s), "z");
}

TEST(BlockStream, CopiesCarryMarks)
{
    ZQ_TBlockStream s{BlockOf("0123456789")};
    s.Seek(5);
    s.Mark(7, 0);
    ZQ_TBlockStream c;
    c.CopyFrom(s);
    // Moves away from 5, so that the position after Reset can come from the copied mark alone.
    c.Seek(0);
    c.Reset(7);
    EXPECT_EQ(c.Tell(), 5u);
    ZQ_TBlockStream empty;
    c.CopyFrom(empty);
    EXPECT_EQ(c.GetSize(), 0u);
    // The source has no marks, so the copy loses the ones it held instead of keeping stale
    // positions.
    EXPECT_THROW(c.Reset(7), ZQ_EIllegalStreamMark);
}

TEST(BlockStream, PacksIntoMemoryAndBack)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TBlockStream block;
    // The data stream keeps no bytes of its own here: packing shows up in the block at once, and
    // after Seek(0) the same pair reads it back.
    ZQ_TDataStream data(&block);
    data.Pack(ZQ_TString("ab"));
    const std::string bytes = Bytes(block);
    // The explicit length of 15 is needed because the expected bytes contain zeros.
    EXPECT_EQ(bytes, std::string("\x41\x07\0\0\0\x02\x0F\0\0\0\x04\0a\0b", 15));
    block.Seek(0);
    std::unique_ptr<ZQ_IPackable> back(data.UnpackObject());
    EXPECT_EQ(*zq_cast<ZQ_TString>(back.get()), ZQ_TString("ab"));

    ZQ_TClassInfo* record = ZQ_TBlockStream::ClassInfo();
    // The record makes the object and the caller owns it, hence the unique_ptr.
    std::unique_ptr<ZQ_TObject> made(record->CreateInstance());
    EXPECT_TRUE(made->Implements("ZQ_IStream"));
}

} // namespace
