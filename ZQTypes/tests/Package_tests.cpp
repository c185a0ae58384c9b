// The package and the text stream.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tpackage.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_ttextstream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Copies the whole content whatever the current position is, so looking at the bytes does not
// disturb a later read.
std::vector<uint8_t> BytesOf(const ZQ_TPackage& p)
{
    return std::vector<uint8_t>(p.GetData(), p.GetData() + p.GetSize());
}

TEST(Package, HoldsOneValueAfterSetAndAppendsThroughPacking)
{
    ZQ_TPackage p;
    p.Set(int32_t(5));
    // A type byte comes first, then the value with its highest byte in front.
    EXPECT_EQ(BytesOf(p), Hex("03 00000005"));
    EXPECT_EQ(p.GetSize(), 5u);
    // Set leaves the position behind the value, so reading it back needs the Seek below.
    EXPECT_THROW(p.GetInt32(), ZQ_EStreamEndReached);
    p.Seek(0);
    EXPECT_EQ(p.GetInt32(), 5);
    // Appends because the read has just moved the position back to the end at 5.
    p.Pack(true);
    EXPECT_EQ(BytesOf(p), Hex("03 00000005 09 01"));
    p.Set(uint8_t(1));
    EXPECT_EQ(BytesOf(p), Hex("05 01"));
    p.Seek(0);
    // The stored type byte is that of an unsigned byte; asking for a signed one raises instead of
    // converting.
    EXPECT_THROW(p.GetInt8(), ZQ_EWrongPackedType);
}

TEST(Package, PacksItsBytesAsOneBlock)
{
    TestPacking empty;
    // The cast selects the overload that packs the package into another target, not one that adds
    // a value to the package.
    ZQ_TPackage().Pack(static_cast<ZQ_IPacking&>(empty));
    EXPECT_EQ(empty.Bytes(), Hex("07 00000000 0F 00000000"));
    ZQ_TPackage p;
    p.Set(int32_t(7));
    TestPacking out;
    p.Pack(static_cast<ZQ_IPacking&>(out));
    // The length stands there twice, once as a number of its own and once inside the block; the
    // five bytes of the packed 7 follow.
    EXPECT_EQ(out.Bytes(), Hex("07 00000005 0F 00000005 03 00000007"));
    ZQ_TPackage back;
    TestPacking in(out.Bytes());
    back.Unpack(static_cast<ZQ_IUnpacking&>(in));
    EXPECT_TRUE(back.Equals(p));
    EXPECT_EQ(back.GetInt32(), 7); // readable from the start
    std::unique_ptr<ZQ_IPackable> clone(p.Clone());
    EXPECT_TRUE(clone->Equals(p));
    ZQ_TPackage copied;
    copied.CopyFrom(p);
    EXPECT_TRUE(copied.Equals(p));
    // Comparing with an object of another class gives false and does not raise.
    EXPECT_FALSE(copied.Equals(ZQ_TString("x")));
}

TEST(Package, ReadsObjectsFromOutsideBytes)
{
    // Needed before GetObject: it fills the table that maps the index 0x41, 65 in decimal, to
    // ZQ_TString.
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    std::vector<uint8_t> bytes = Hex("41 07 00000001 0F 00000002 0041");
    ZQ_TPackage p(bytes.data(), uint32_t(bytes.size()));
    std::unique_ptr<ZQ_IPackable> s(p.GetObject());
    EXPECT_TRUE(s->Equals(ZQ_TString("A")));
    ZQ_TPackage copy;
    copy.SetData(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(copy.Tell(), 0u);
    EXPECT_EQ(BytesOf(copy), bytes);
}

// Builds a stream ready to be read. The explicit size keeps zero bytes in the text, and the Seek
// is needed because writing leaves the position at the end.
ZQ_TMemoryStream MemoryOf(const std::string& text)
{
    ZQ_TMemoryStream m;
    m.Write(text.data(), uint32_t(text.size()));
    m.Seek(0);
    return m;
}

TEST(TextStream, DecodesUtf8AndKeepsLoneBytes)
{
    // C3 A9 is 3 * 64 + 41 = 233. The E9 after it is followed by a plain x, not by continuation
    // bytes, so it stands alone.
    ZQ_TMemoryStream m = MemoryOf("\xC3\xA9\xE9x\xE2\x82\xAC\xF0\x9F\x98\x80");
    ZQ_TTextStream t(&m);
    EXPECT_EQ(t.ReadChar(), 233);
    EXPECT_EQ(t.ReadChar(), 233); // the lone byte E9
    EXPECT_EQ(t.ReadChar(), 'x');
    EXPECT_EQ(t.ReadChar(), 8364);
    EXPECT_EQ(t.ReadChar(), 0xF0); // four-byte forms come out byte by byte
    EXPECT_EQ(t.ReadChar(), 0x9F);
    // The character goes back in its two-byte form, and the byte reads below meet it ahead of the
    // rest of the input.
    t.UnreadChar(233);
    EXPECT_EQ(t.Read(), 0xC3);
    EXPECT_EQ(t.Read(), 0xA9);
}

TEST(TextStream, ReadsTokensBySets)
{
    {
        ZQ_TMemoryStream m = MemoryOf("  42x");
        ZQ_TTextStream t(&m);
        // Leading blanks are skipped before matching starts, and the first character outside the
        // set stays unread.
        EXPECT_EQ(t.ReadWhile("0123456789"), "42");
        EXPECT_EQ(t.ReadChar(), 'x');
    }
    {
        ZQ_TMemoryStream m = MemoryOf("x");
        ZQ_TTextStream t(&m);
        EXPECT_TRUE(t.ReadWhile("0123456789").IsEmpty());
        EXPECT_EQ(t.ReadChar(), 'x');
    }
    {
        ZQ_TMemoryStream m = MemoryOf("   ");
        ZQ_TTextStream t(&m);
        // Skipping the blanks runs into the end before any token starts, which raises; an
        // unmatched character gives an empty token.
        EXPECT_THROW(t.ReadWhile("0123456789"), ZQ_EStreamEndReached);
    }
    {
        ZQ_TMemoryStream m = MemoryOf("ZQ_TDict {");
        ZQ_TTextStream t(&m);
        EXPECT_EQ(t.ReadUntil(" {"), "ZQ_TDict");
        EXPECT_EQ(t.Read(), ' ');
    }
    {
        ZQ_TMemoryStream m = MemoryOf("abcdef");
        ZQ_TTextStream t(&m);
        EXPECT_EQ(t.ReadUntil(3, " "), "abc");
        // A limit of 0 still takes one character.
        EXPECT_EQ(t.ReadUntil(0, " "), "d");
    }
    {
        ZQ_TMemoryStream m = MemoryOf(std::string("ab\0cd", 5));
        ZQ_TTextStream t(&m);
        EXPECT_EQ(t.ReadUntil(" "), "ab");
        // The zero byte ended the first token and was consumed, so this one starts at c.
        EXPECT_EQ(t.ReadUntil(" "), "cd");
    }
    {
        ZQ_TMemoryStream m = MemoryOf("TrUe!");
        ZQ_TTextStream t(&m);
        EXPECT_EQ(t.ReadWhileNoCase("truefals"), "TrUe");
    }
}

TEST(TextStream, CountsLinesBothWays)
{
    ZQ_TMemoryStream m = MemoryOf("\n\n\nabcde");
    ZQ_TTextStream t(&m);
    t.Read();
    t.Read();
    t.Read();
    t.UnreadByte('\n');
    // Three line feeds were read and one put back: 3 - 1 = 2.
    EXPECT_EQ(t.GetLine(), 2u);
    t.Read();
    EXPECT_EQ(t.GetLine(), 3u);
    t.Seek(0);
    EXPECT_EQ(t.GetLine(), 0u);
    char b[5];
    t.Read(b, 5);
    t.UnreadByte('x');
    // The position does not count the byte put back.
    EXPECT_EQ(t.Tell(), 5u);
    t.Write(uint8_t('!')); // a write drops the look-ahead
    // The write at 5 also ends the data at 6, so neither the x nor the old text is left to read.
    EXPECT_EQ(t.Available(), 0u);
    EXPECT_THROW(t.Read(), ZQ_EStreamEndReached);
    ZQ_TMemoryStream empty;
    ZQ_TTextStream two(&empty);
    two.UnreadBytes("ab", 2);
    // Bytes put back count as available although the stream below is empty.
    EXPECT_EQ(two.Available(), 2u);
    ZQ_TTextStream unbound;
    EXPECT_FALSE(unbound.IsReadable());
    EXPECT_THROW(unbound.Available(), ZQ_EStreamIsNotBound);
    EXPECT_EQ(unbound.GetLine(), 0u);
}

} // namespace
