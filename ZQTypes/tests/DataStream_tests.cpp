// The binary data stream: the wire form byte for byte, objects by index and
// by name, class sections, unregistered classes and hostile input.
#include "TestClasses.h"
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_tunknown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> BytesOf(const ZQ_TMemoryStream& m)
{
    return std::vector<uint8_t>(m.GetData(), m.GetData() + m.GetSize());
}

struct Wire
{
    Wire() : data(&memory) { EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__()); }
    explicit Wire(const std::vector<uint8_t>& bytes) : Wire()
    {
        memory.Write(bytes.data(), uint32_t(bytes.size()));
        memory.Seek(0);
    }
    std::vector<uint8_t> Bytes() const { return BytesOf(memory); }
    ZQ_TMemoryStream memory;
    ZQ_TDataStream data;
};

TEST(DataStream, WritesTypedValuesWithTagAndBigEndianPayload)
{
    struct Case
    {
        std::function<void(ZQ_IPacking&)> pack;
        const char* bytes;
    } cases[] = {
        {[](ZQ_IPacking& p) { p.Pack(int8_t(-2)); }, "01 FE"},
        {[](ZQ_IPacking& p) { p.Pack(int16_t(0x1234)); }, "02 1234"},
        {[](ZQ_IPacking& p) { p.Pack(int32_t(-1)); }, "03 FFFFFFFF"},
        {[](ZQ_IPacking& p) { p.Pack(int64_t(0x0102030405060708)); }, "04 0102030405060708"},
        {[](ZQ_IPacking& p) { p.Pack(uint8_t(200)); }, "05 C8"},
        {[](ZQ_IPacking& p) { p.Pack(uint16_t(0xBEEF)); }, "06 BEEF"},
        {[](ZQ_IPacking& p) { p.Pack(uint32_t(7)); }, "07 00000007"},
        {[](ZQ_IPacking& p) { p.Pack(uint64_t(1) << 40); }, "08 0000010000000000"},
        {[](ZQ_IPacking& p) { p.Pack(true); }, "09 01"},
        {[](ZQ_IPacking& p) { p.Pack('x'); }, "0A 78"},
        {[](ZQ_IPacking& p) { p.Pack(1.0f); }, "0B 3F800000"},
        {[](ZQ_IPacking& p) { p.Pack(-2.5f); }, "0B C0200000"},
        {[](ZQ_IPacking& p) { p.Pack(0.1); }, "0C 3FB999999999999A"},
        {[](ZQ_IPacking& p) { p.PackBytes("ab", 2); }, "0F 00000002 6162"},
        {[](ZQ_IPacking& p) { p.WriteBytes("ab", 2); }, "6162"},
        {[](ZQ_IPacking& p) { p.BeginClass("AB"); }, "0E 00000002 4142"},
        {[](ZQ_IPacking& p) { p.EndClass("AB"); }, "FF"},
        {[](ZQ_IPacking& p) { p.Pack(ZQ_TString("ab")); }, "41 07 00000002 0F 00000004 0061 0062"},
        {[](ZQ_IPacking& p) { p.Pack(TestPoint(1, 2)); }, "0D 00000009 54657374506F696E74 03 00000001 03 00000002 FF"},
    };
    for (const Case& c : cases) {
        Wire w;
        c.pack(w.data);
        EXPECT_EQ(w.Bytes(), Hex(c.bytes)) << c.bytes;
    }
}

TEST(DataStream, ReadsTypedValuesBack)
{
    Wire w;
    w.data.Pack(int8_t(-5)).Pack(int16_t(-300)).Pack(int32_t(-70000)).Pack(int64_t(-1) << 40);
    w.data.Pack(uint8_t(250)).Pack(uint16_t(65000)).Pack(uint32_t(4000000000u));
    w.data.Pack(~uint64_t(0)).Pack(false).Pack('q').Pack(3.25f).Pack(-1e300);
    w.memory.Seek(0);
    int8_t i8;
    int16_t i16;
    int32_t i32;
    int64_t i64;
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    uint64_t u64;
    bool b = true;
    char c;
    float f;
    double d;
    w.data.Unpack(i8).Unpack(i16).Unpack(i32).Unpack(i64).Unpack(u8).Unpack(u16).Unpack(u32);
    w.data.Unpack(u64).Unpack(b).Unpack(c).Unpack(f).Unpack(d);
    EXPECT_EQ(i8, -5);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(i64, int64_t(-1) << 40);
    EXPECT_EQ(u8, 250);
    EXPECT_EQ(u16, 65000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(u64, ~uint64_t(0));
    EXPECT_FALSE(b);
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(d, -1e300);
    EXPECT_EQ(w.data.Available(), 0u);
}

TEST(DataStream, EncodesFloatsAndDoublesByItsOwnRules)
{
    using DS = ZQ_TDataStream;
    EXPECT_EQ(DS::FloatBits(std::nanf("")), 0x7FC00000u);
    EXPECT_EQ(DS::FloatBits(-std::nanf("")), 0x7FC00000u);
    EXPECT_EQ(DS::FloatBits(-0.0f), 0u);
    EXPECT_EQ(DS::FloatBits(-INFINITY), 0xFF800000u);
    EXPECT_EQ(DS::FloatBits(-1e-39f), 0x80000000u); // below 2^-127: the sign alone
    EXPECT_EQ(DS::FloatBits(1e-39f), 0u);
    EXPECT_EQ(DS::FloatFromBits(0x80000000u), -std::ldexp(1.0f, -127));
    EXPECT_TRUE(std::isnan(DS::FloatFromBits(0x7F800001u)));
    EXPECT_EQ(DS::FloatFromBits(0xFF800000u), -INFINITY);
    EXPECT_EQ(DS::DoubleBits(std::nan("")), uint64_t(0x7FF80000u) << 32);
    EXPECT_EQ(DS::DoubleBits(-0.0), 0u);
    EXPECT_EQ(DS::DoubleBits(INFINITY), uint64_t(0x7FF00000u) << 32);
    EXPECT_EQ(DS::DoubleBits(-1e-310), uint64_t(1) << 63);
    EXPECT_EQ(DS::DoubleFromBits(0), 0.0);

    // Normal values carry the IEEE 754 pattern and come back exactly.
    std::mt19937_64 random(42);
    for (int i = 0; i < 2000; ++i) {
        uint64_t bits = random();
        const uint32_t e = uint32_t(bits >> 52) & 0x7FF;
        if (e == 0 || e == 0x7FF)
            continue;
        double d;
        std::memcpy(&d, &bits, 8);
        ASSERT_EQ(DS::DoubleBits(d), bits);
        ASSERT_EQ(DS::DoubleFromBits(bits), d);
        uint32_t fbits = uint32_t(random());
        const uint32_t fe = (fbits >> 23) & 0xFF;
        if (fe == 0 || fe == 0xFF)
            continue;
        float f;
        std::memcpy(&f, &fbits, 4);
        ASSERT_EQ(DS::FloatBits(f), fbits);
        ASSERT_EQ(DS::FloatFromBits(fbits), f);
    }
}

TEST(DataStream, WrongTagConsumesTheValueAndRaises)
{
    Wire w(Hex("03 00000001 07 00000002"));
    uint32_t u = 0;
    EXPECT_THROW(w.data.Unpack(u), ZQ_EWrongPackedType);
    EXPECT_EQ(w.memory.Tell(), 5u);
    w.data.Unpack(u);
    EXPECT_EQ(u, 2u);
}

// A stream derived from the memory stream sees every write and read itself:
// only a plain memory stream is written in place.
class CountingMemory : public ZQ_TMemoryStream
{
public:
    ZQ_IStream& Write(const void* data, uint32_t length) override
    {
        ++writes;
        return ZQ_TMemoryStream::Write(data, length);
    }
    ZQ_IStream& Write(uint8_t value) override
    {
        ++writes;
        return ZQ_TMemoryStream::Write(value);
    }
    ZQ_IStream& Read(void* buffer, uint32_t length) override
    {
        ++reads;
        return ZQ_TMemoryStream::Read(buffer, length);
    }
    uint8_t Read() override
    {
        ++reads;
        return ZQ_TMemoryStream::Read();
    }
    using ZQ_TMemoryStream::Read;
    int writes = 0;
    int reads = 0;
};

TEST(DataStream, GivesADerivedMemoryStreamEveryWriteAndReadWithTheSameBytes)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    Wire plain;
    CountingMemory counting;
    ZQ_TDataStream data(&counting);
    for (ZQ_TDataStream* d : {&plain.data, &data}) {
        d->Pack(int32_t(-2)).Pack(static_cast<const ZQ_IPackable&>(ZQ_TString("key")));
        d->PackBytes("xy", 2);
    }
    EXPECT_EQ(BytesOf(counting), plain.Bytes());
    // One write per tagged value, index byte and run of bytes: 1 + 4 + 2.
    EXPECT_EQ(counting.writes, 7);
    counting.Seek(0);
    int32_t i = 0;
    data.Unpack(i);
    std::unique_ptr<ZQ_IPackable> key(data.UnpackObject(true));
    char bytes[2];
    data.UnpackBytes(bytes, 2);
    EXPECT_EQ(i, -2);
    EXPECT_TRUE(key && key->Equals(ZQ_TString("key")));
    // The same for the reads: 1 + 4 + 2.
    EXPECT_EQ(counting.reads, 7);
}

// Short strings go to and come from a plain memory stream in one piece;
// the bytes and every failure must be those of the string's own packing,
// which a derived memory stream still gets.
TEST(DataStream, PacksAndReadsStringsOfEveryLengthAsTheStringItselfDoes)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    for (unsigned length : {0u, 1u, 15u, 16u, 63u, 64u, 65u, 200u})
        for (bool zeroInside : {false, true}) {
            SCOPED_TRACE(testing::Message() << length << (zeroInside ? " with a zero unit" : ""));
            ZQ_TString text(length);
            for (unsigned i = 0; i < length; ++i)
                text += ZQ_TUnicodeChar(uint16_t(0x41 + i % 26 + (i % 7 == 0 ? 0x400 : 0)));
            if (zeroInside && length > 2)
                text[int(length / 2)] = ZQ_TUnicodeChar(uint16_t(0));
            Wire plain;
            CountingMemory counting;
            ZQ_TDataStream slow(&counting);
            plain.data.Pack(static_cast<const ZQ_IPackable&>(text));
            slow.Pack(static_cast<const ZQ_IPackable&>(text));
            ASSERT_EQ(plain.Bytes(), BytesOf(counting));
            Wire in(plain.Bytes());
            std::unique_ptr<ZQ_IPackable> back(in.data.UnpackObject(true));
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(back->Equals(text));
            EXPECT_EQ(static_cast<ZQ_TString*>(back->Cast("ZQ_TString"))->Length(), length);
            EXPECT_EQ(in.data.Available(), 0u);
        }
    // Damaged forms: the same failure through a plain and a derived stream.
    const char* damaged[] = {
        "41 07 00000002 0F 00000004 0041",     // units missing
        "41 07 00000002 0F 00000002 0041",     // byte count that does not match
        "41 06 00000002 0F 00000004 00410042", // wrong tag of the count
        "41 07 00000002 0E 00000004 00410042", // wrong tag of the bytes
        "41 07 7FFFFFFF 0F FFFFFFFE 0041",     // a count the input cannot hold
        "41 07 00000001",                      // no bytes at all
    };
    for (const char* hex : damaged) {
        SCOPED_TRACE(hex);
        auto failureOf = [&](ZQ_TMemoryStream& memory) -> std::string {
            memory.Write(Hex(hex).data(), uint32_t(Hex(hex).size()));
            memory.Seek(0);
            ZQ_TDataStream data(&memory);
            try {
                std::unique_ptr<ZQ_IPackable> object(data.UnpackObject(true));
            } catch (const ZQ_EException& e) {
                return e.GetClassName();
            }
            return "nothing";
        };
        ZQ_TMemoryStream plainMemory;
        CountingMemory countingMemory;
        const std::string plainFailure = failureOf(plainMemory);
        EXPECT_NE(plainFailure, "nothing");
        EXPECT_EQ(plainFailure, failureOf(countingMemory));
    }
}

// Short strings are turned a word of units at a time: every length up to
// a few words, units with a zero byte on either side, and a zero unit at
// every place, which sends the read to the general path.
TEST(DataStream, TurnsTheUnitsOfShortStringsOfEveryLengthAndFindsEveryZeroUnit)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const uint16_t units[] = {0x0041, 0x0100, 0x00FF, 0xFF00, 0x0001, 0xFFFF,
                              0x8000, 0x4E2D, 0x0080, 0x7F7F, 0xABCD, 0x0042};
    auto readBoth = [](const std::vector<uint8_t>& bytes, std::string& plainText, std::string& throughText) {
        auto read = [&](ZQ_TMemoryStream& memory) -> std::string {
            memory.Write(bytes.data(), uint32_t(bytes.size()));
            memory.Seek(0);
            ZQ_TDataStream data(&memory);
            try {
                std::unique_ptr<ZQ_IPackable> back(data.UnpackObject(true));
                const auto* text = back ? static_cast<ZQ_TString*>(back->Cast("ZQ_TString")) : nullptr;
                if (!text)
                    return "no string";
                std::string hex;
                for (unsigned i = 0; i < text->Length(); ++i)
                    hex += std::to_string(text->Units()[i]) + " ";
                return hex + "at " + std::to_string(memory.Tell());
            } catch (const ZQ_EException& e) {
                return e.GetClassName();
            }
        };
        ZQ_TMemoryStream plainMemory;
        CountingMemory countingMemory;
        plainText = read(plainMemory);
        throughText = read(countingMemory);
    };
    for (unsigned length = 0; length <= 12; ++length)
        for (int zeroAt = -1; zeroAt < int(length); ++zeroAt) {
            SCOPED_TRACE(testing::Message() << length << " units, zero at " << zeroAt);
            ZQ_TString text(length);
            for (unsigned i = 0; i < length; ++i)
                text += ZQ_TUnicodeChar(units[i]);
            if (zeroAt >= 0)
                text[zeroAt] = ZQ_TUnicodeChar(uint16_t(0));
            ASSERT_EQ(text.Length(), length);
            // Written in one piece on plain memory, unit by unit on a derived one.
            Wire plain;
            CountingMemory counting;
            ZQ_TDataStream slow(&counting);
            plain.data.Pack(static_cast<const ZQ_IPackable&>(text));
            slow.Pack(static_cast<const ZQ_IPackable&>(text));
            ASSERT_EQ(plain.Bytes(), BytesOf(counting));
            const std::vector<uint8_t> bytes = plain.Bytes();
            ASSERT_EQ(bytes.size(), 11u + 2 * length);
            for (unsigned i = 0; i < length; ++i) {
                const uint16_t unit = int(i) == zeroAt ? 0 : units[i];
                EXPECT_EQ(bytes[11 + 2 * i], uint8_t(unit >> 8)) << i;
                EXPECT_EQ(bytes[12 + 2 * i], uint8_t(unit)) << i;
            }
            std::string inPlace;
            std::string through;
            readBoth(bytes, inPlace, through);
            EXPECT_EQ(inPlace, through);
            if (zeroAt < 0) {
                std::string expected;
                for (unsigned i = 0; i < length; ++i)
                    expected += std::to_string(units[i]) + " ";
                EXPECT_EQ(inPlace, expected + "at " + std::to_string(bytes.size()));
            }
        }
}

// A plain memory stream's bytes are taken in place, a derived one's through
// its own reads: every form of a value, whole or damaged, must read, fail
// and stop at the same byte either way.
TEST(DataStream, ReadsValuesFromAPlainMemoryStreamAsFromADerivedOne)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const char* forms[] = {
        "40 05 04 03 FFFFFFFE",                     // int32 -2
        "40 05 02 01 80",                           // int8 -128
        "40 05 09 08 0102030405060708",             // uint64
        "40 05 0A 09 01",                           // true
        "40 05 0C 0B 3FC00000",                     // float 1.5
        "40 05 0D 0C 400921FB54442D18",             // double pi
        "40 05 12 41 07 00000001 0F 00000002 0041", // the string "A"
        "40 05 00",                                 // the illegal value
        "40 05 01",                                 // null
        "40 05 0E",                                 // a pointer, read as null
        "40 05 04 07 00000001",                     // int32 code, uint32 tag
        "40 05 04 03 0000",                         // int32 cut short
        "40 05 12 41 07 00000002 0F 00000004 0041", // string cut short
        "40 05 12 00",                              // object code, no object
        "40 04 04",                                 // wrong tag of the code
        "40 05",                                    // no code
    };
    for (const char* hex : forms) {
        SCOPED_TRACE(hex);
        auto read = [&](ZQ_TMemoryStream& memory, ZQ_TAny& value) -> std::string {
            memory.Write(Hex(hex).data(), uint32_t(Hex(hex).size()));
            memory.Seek(0);
            ZQ_TDataStream data(&memory);
            try {
                data.Unpack(static_cast<ZQ_IPackable&>(value));
            } catch (const ZQ_EException& e) {
                return e.GetClassName();
            }
            return "read";
        };
        ZQ_TMemoryStream plainMemory;
        CountingMemory countingMemory;
        ZQ_TAny inPlace(int32_t(7));
        ZQ_TAny through(int32_t(7));
        EXPECT_EQ(read(plainMemory, inPlace), read(countingMemory, through));
        EXPECT_EQ(inPlace.GetCode(), through.GetCode());
        if (inPlace.GetCode() != ZQ_TAny::Illegal_ && inPlace.GetCode() < ZQ_TAny::Pointer)
            EXPECT_TRUE(inPlace == through);
        if (inPlace.GetCode() == ZQ_TAny::Object)
            EXPECT_TRUE(inPlace.GetObject()->Equals(ZQ_TString("A")));
        EXPECT_EQ(plainMemory.Tell(), countingMemory.Tell());
    }
}

// A reply's value is read straight from the frame's bytes where it can be:
// what is read, and where it stops, must be what the stream reads; any other
// form is left to the stream with the value untouched.
TEST(DataStream, ReadsAShortValueFromBytesAsTheStreamDoes)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const std::string units64 = [] {
        std::string hex;
        for (int i = 0; i < 64; ++i)
            hex += "0071";
        return hex;
    }();
    struct Case
    {
        std::string hex;
        bool fromBytes;
    } cases[] = {
        {"40 05 04 03 FFFFFFFE", true},                           // int32 -2
        {"40 05 02 01 80", true},                                 // int8 -128
        {"40 05 03 02 FF00", true},                               // int16
        {"40 05 05 04 0000010000000000", true},                   // int64
        {"40 05 06 05 C8", true},                                 // uint8
        {"40 05 07 06 EA60", true},                               // uint16
        {"40 05 08 07 EE6B2800", true},                           // uint32
        {"40 05 09 08 0102030405060708", true},                   // uint64
        {"40 05 0A 09 01", true},                                 // true
        {"40 05 0B 0A 78", true},                                 // 'x'
        {"40 05 0C 0B 3FC00000", true},                           // float 1.5
        {"40 05 0D 0C 400921FB54442D18", true},                   // double pi
        {"40 05 12 41 07 00000001 0F 00000002 0041", true},       // the string "A"
        {"40 05 12 41 07 00000000 0F 00000000", true},            // the empty string
        {"40 05 12 41 07 00000040 0F 00000080 " + units64, true}, // 64 units
        {"40 05 04 03 FFFFFFFE 0A 01", true},                     // and more after it
        {"40 05 12 41 07 00000002 0F 00000004 0041 0000", false}, // a zero unit
        {"40 05 00", false},                                      // the illegal value
        {"40 05 01", false},                                      // null
        {"40 05 0E", false},                                      // a pointer
        {"40 05 04 07 00000001", false},                          // int32 code, uint32 tag
        {"40 05 04 03 0000", false},                              // int32 cut short
        {"40 05 12 41 07 00000002 0F 00000004 0041", false},      // string cut short
        {"40 05 12 00", false},                                   // object code, no object
        {"40 04 04", false},                                      // wrong tag of the code
        {"40 05", false},                                         // no code
        {"41 07 00000001 0F 00000002 0041", false},               // a string, not a value
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::vector<uint8_t> bytes = Hex(c.hex.c_str());
        ZQ_TAny fromBytes(int32_t(7));
        const uint32_t n = ZQ_TDataStream::UnpackedShortValue(bytes.data(), uint32_t(bytes.size()), fromBytes);
        EXPECT_EQ(n != 0, c.fromBytes);
        if (!n) {
            EXPECT_TRUE(fromBytes == ZQ_TAny(int32_t(7)));
            continue;
        }
        TestPacking stream(bytes);
        ZQ_TAny read;
        stream.Unpack(static_cast<ZQ_IPackable&>(read));
        EXPECT_EQ(n, stream.Position());
        EXPECT_EQ(fromBytes.GetCode(), read.GetCode());
        EXPECT_TRUE(fromBytes == read);
    }
    // A value of a class made from ZQ_TAny is always left to the stream.
    class Derived : public ZQ_TAny
    {};
    Derived derived;
    const std::vector<uint8_t> number = Hex("40 05 04 03 FFFFFFFE");
    EXPECT_EQ(ZQ_TDataStream::UnpackedShortValue(number.data(), uint32_t(number.size()), derived), 0u);

    // The flag before it: what Unpack(bool&) reads, or nothing.
    const struct
    {
        const char* hex;
        uint32_t taken;
        bool value;
    } flags[] = {{"09 01", 2, true},  {"09 00", 2, false}, {"09 02", 2, true}, {"09 01 40", 2, true},
                 {"0A 01", 0, false}, {"09", 0, false},    {"", 0, false}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.hex);
        const std::vector<uint8_t> bytes = Hex(f.hex);
        bool value = false;
        EXPECT_EQ(ZQ_TDataStream::UnpackedBool(bytes.data(), uint32_t(bytes.size()), value), f.taken);
        EXPECT_EQ(value, f.value);
        if (f.taken) {
            TestPacking stream(bytes);
            bool read = !f.value;
            stream.Unpack(read);
            EXPECT_EQ(read, value);
        }
    }
}

TEST(DataStream, ReadsPushedBackBytesBeforeThoseOfAMemoryStream)
{
    Wire w(Hex("03 00000007 41 07 00000001 0F 00000002 0041"));
    EXPECT_EQ(w.data.PeekTag(), 3);
    int32_t i = 0;
    w.data.Unpack(i);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(w.data.PeekTag(), 0x41);
    std::unique_ptr<ZQ_IPackable> s(w.data.UnpackObject(true));
    EXPECT_TRUE(s && s->Equals(ZQ_TString("A")));
    EXPECT_EQ(w.data.Available(), 0u);
    w.data.Unread(uint8_t(9));
    EXPECT_EQ(w.data.Read(), 9);
    EXPECT_THROW(w.data.Read(), ZQ_EStreamEndReached);
}

TEST(DataStream, PeeksPushesBackAndCountsAvailableBytes)
{
    Wire w(Hex("01 02 03"));
    EXPECT_EQ(w.data.PeekTag(), 1);
    EXPECT_EQ(w.data.Available(), 3u);
    EXPECT_EQ(w.data.Tell(), 1u); // the pushed-back byte is not counted
    EXPECT_EQ(w.data.Read(), 1);
    w.data.Unread(Hex("0A 0B").data(), 2);
    w.data.Unread(uint8_t(9));
    uint8_t b[5];
    w.data.Read(b, 5);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 5), Hex("09 0A 0B 02 03"));
    ZQ_TDataStream unbound;
    EXPECT_FALSE(unbound.IsReadable());
    EXPECT_THROW(unbound.Read(), ZQ_EStreamIsNotBound);
    EXPECT_THROW(unbound.Pack(int32_t(1)), ZQ_EStreamIsNotBound);
    EXPECT_THROW(unbound.PeekTag(), ZQ_EStreamIsNotBound);
}

TEST(DataStream, ReadsObjectsByIndexAndByName)
{
    Wire w;
    w.data.Pack(ZQ_TString("hi")).Pack(TestPoint(3, 4));
    w.memory.Seek(0);
    std::unique_ptr<ZQ_IPackable> s(w.data.UnpackObject());
    EXPECT_TRUE(s->Equals(ZQ_TString("hi")));
    std::unique_ptr<ZQ_IPackable> p(w.data.UnpackObject());
    EXPECT_TRUE(p->Equals(TestPoint(3, 4)));

    Wire zero(Hex("00 00"));
    TestPoint kept(7, 8);
    zero.data.Unpack(kept);
    EXPECT_TRUE(kept.Equals(TestPoint(7, 8)));
    EXPECT_THROW(zero.data.UnpackObject(), ZQ_EWrongPackedType);
    Wire skip(Hex("00 05 07"));
    skip.data.SkipValue();
    EXPECT_EQ(skip.data.Tell(), 1u);
}

TEST(DataStream, ReadsADerivedObjectIntoItsBaseFromTheClassSection)
{
    Wire w;
    w.data.Pack(TestPoint3(1, 2, 3));
    EXPECT_EQ(w.Bytes(), Hex("0D 0000000A 54657374506F696E7433"
                             "0E 00000009 54657374506F696E74 03 00000001 03 00000002 FF"
                             "03 00000003 FF"));
    w.memory.Seek(0);
    TestPoint base;
    w.data.Unpack(base);
    EXPECT_TRUE(base.Equals(TestPoint(1, 2)));
    EXPECT_EQ(w.data.Available(), 0u);

    Wire other;
    other.data.Pack(ZQ_TString("not a point"));
    other.memory.Seek(0);
    EXPECT_THROW(other.data.Unpack(base), ZQ_EWrongPackedType);
}

TEST(DataStream, KeepsObjectsOfUnregisteredClassesByteForByte)
{
    // An unknown class holding a point and, nested, another unknown class.
    const std::vector<uint8_t> bytes = Hex("0D 00000005 4F75746572" // "Outer"
                                           "03 00000001"
                                           "0E 00000005 496E6E6572" // section "Inner", unknown too
                                           "0F 00000003 010203 FF"
                                           "41 07 00000001 0F 00000002 0041" // a string by index
                                           "FF");
    Wire w(bytes);
    std::unique_ptr<ZQ_IPackable> held(w.data.UnpackObject());
    auto* unknown = zq_cast<ZQ_TUnknown>(held.get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown->GetUnknownClassName(), "Outer");
    EXPECT_EQ(unknown->GetBodyStart(), 10u);
    EXPECT_EQ(unknown->GetBlock().GetSize(), bytes.size());
    EXPECT_EQ(unknown->GetBodyLength(), bytes.size() - 11);
    Wire out;
    out.data.Pack(*held);
    EXPECT_EQ(out.Bytes(), bytes);

    // A first byte 14 comes back as 13.
    std::vector<uint8_t> section = bytes;
    section[0] = 0x0E;
    Wire w2(section);
    std::unique_ptr<ZQ_IPackable> again(w2.data.UnpackObject());
    Wire out2;
    out2.data.Pack(*again);
    EXPECT_EQ(out2.Bytes(), bytes);
}

TEST(DataStream, KeepsAnUnregisteredObjectInsideAnotherOnce)
{
    // "Outer" holds a tagged value that owns an object of the unknown class
    // "In": the inner bytes end up in the outer holder exactly once.
    const std::vector<uint8_t> bytes = Hex("0D 00000005 4F75746572"
                                           "40 05 12 0D 00000002 496E 03 00000004 FF"
                                           "05 09 FF");
    Wire w(bytes);
    std::unique_ptr<ZQ_IPackable> held(w.data.UnpackObject());
    auto* unknown = zq_cast<ZQ_TUnknown>(held.get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetBlock().GetSize(), bytes.size());
    Wire out;
    out.data.Pack(*held);
    EXPECT_EQ(out.Bytes(), bytes);
}

TEST(DataStream, WithoutKeepingReturnsTheFirstRegisteredSection)
{
    TestPoint::ClassInfo();
    const std::vector<uint8_t> bytes = Hex("0D 00000007 556E6B6E6F776E" // "Unknown"
                                           "0E 00000009 54657374506F696E74 03 00000005 03 00000006 FF"
                                           "03 00000009 FF");
    Wire w(bytes);
    std::unique_ptr<ZQ_IPackable> found(w.data.UnpackObject(false));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->Equals(TestPoint(5, 6)));
    EXPECT_EQ(w.data.Available(), 0u);
    Wire none(Hex("0D 00000007 556E6B6E6F776E 03 00000009 FF"));
    EXPECT_EQ(none.data.UnpackObject(false), nullptr);
}

TEST(DataStream, CreatesOnlyRegisteredPackableClassesNamedByInput)
{
    TestNotPackable::ClassInfo();
    TestNotPackable::constructed = 0;
    Wire w(Hex("0D 0000000F 546573744E6F745061636B61626C65 FF")); // "TestNotPackable"
    EXPECT_THROW(w.data.UnpackObject(), ZQ_EIllegalCast);
    EXPECT_EQ(TestNotPackable::constructed, 0);
    // The memory stream has a factory but is no packable value.
    Wire stream(Hex("0D 00000010 5A515F544D656D6F727953747265616D FF"));
    EXPECT_THROW(stream.data.UnpackObject(), ZQ_EIllegalCast);
}

TEST(DataStream, RejectsLengthsTheInputCannotHold)
{
    // A class name of nearly 4 GiB, and of 3000 bytes with only a few present.
    Wire huge(Hex("0D FFFFFFF0 41"));
    EXPECT_THROW(huge.data.UnpackObject(), ZQ_EWrongPacketSize);
    Wire shortName(Hex("0D 00000BB8 414243"));
    EXPECT_THROW(shortName.data.UnpackObject(), ZQ_EWrongPacketSize);
    // A string that claims 2^30 units.
    Wire string(Hex("41 07 40000000 0F 80000000 0041"));
    EXPECT_THROW(string.data.UnpackObject(), ZQ_EWrongPacketSize);
    Wire bytes(Hex("0F 7FFFFFFF 00"));
    EXPECT_THROW(bytes.data.SkipValue(), ZQ_EWrongPackedType);
    char buffer[4];
    Wire bounded(Hex("0F 00000005 0102030405"));
    EXPECT_THROW(bounded.data.UnpackBytes(buffer, 1, 4), ZQ_EWrongPacketSize);
    Wire zeroInName(Hex("0D 00000003 410042 FF"));
    EXPECT_THROW(zeroInName.data.UnpackObject(), ZQ_EWrongPackedType);
}

TEST(DataStream, BoundsTheNestingOfInput)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 5000; ++i) {
        const std::vector<uint8_t> head = Hex("0E 00000001 58"); // section "X"
        bytes.insert(bytes.end(), head.begin(), head.end());
    }
    bytes.insert(bytes.end(), 5000, 0xFF);
    Wire skip(bytes);
    EXPECT_THROW(skip.data.SkipValue(), ZQ_EWrongPackedType);
    Wire keep(bytes);
    EXPECT_THROW(keep.data.UnpackObject(), ZQ_EWrongPackedType);
    Wire search(bytes);
    EXPECT_THROW(search.data.UnpackObject(false), ZQ_EWrongPackedType);
    Wire into(bytes);
    into.memory.GetData()[0] = 0x0D;
    TestPoint p;
    EXPECT_THROW(into.data.Unpack(p), ZQ_EWrongPackedType);
}

TEST(DataStream, ReadsAndChecksClassSections)
{
    Wire w(Hex("0E 00000002 4142 FF 0E 00000002 4143 0E 00000001 41"));
    w.data.UnpackBeginClass("AB");
    w.data.UnpackEndClass("AB");
    EXPECT_THROW(w.data.UnpackBeginClass("AB"), ZQ_EWrongPackedType);
    EXPECT_THROW(w.data.UnpackBeginClass("AB"), ZQ_EWrongPackedType); // length differs
    Wire end(Hex("00"));
    EXPECT_THROW(end.data.UnpackEndClass("X"), ZQ_EWrongPackedType);
}

} // namespace

// An object goes out as the highest table index holding its class, also
// when the table changes between two packings.
TEST(DataStream, PacksTheHighestIndexOfTheTableAsItStandsNow)
{
    const ZQ_TString text("x");
    const auto firstByte = [&] {
        Wire w;
        w.data.Pack(static_cast<const ZQ_IPackable&>(text));
        return w.Bytes().at(0);
    };
    ASSERT_EQ(zq_GetPackedClass(200), nullptr);
    EXPECT_EQ(firstByte(), 65);
    zq_SetPackedClass(200, ZQ_TString::ClassInfo());
    EXPECT_EQ(firstByte(), 200);
    zq_SetPackedClass(200, nullptr);
    EXPECT_EQ(firstByte(), 65);
}

// The same for a request framed in one pass: the dictionary's, the texts'
// and the values' indices are those of the table as it stands.
TEST(DataStream, FramesARequestInOnePassWithTheIndicesOfTheTableAsItStandsNow)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    const auto indices = [&] {
        uint8_t bytes[256];
        const uint32_t n = request.PackedShortForm(bytes, sizeof bytes);
        // The dictionary, the key's text, the value, the value's text.
        return n > 25 ? std::vector<int>{bytes[0], bytes[6], bytes[19], bytes[22]} : std::vector<int>{};
    };
    const std::vector<int> standing = {69, 65, 64, 65};
    ASSERT_EQ(indices(), standing);
    for (ZQ_TClassInfo* record : {ZQ_TDict::ClassInfo(), ZQ_TString::ClassInfo(), ZQ_TAny::ClassInfo()}) {
        SCOPED_TRACE(record->GetName());
        ASSERT_EQ(zq_GetPackedClass(201), nullptr);
        zq_SetPackedClass(201, record);
        std::vector<int> moved = standing;
        for (size_t i = 0; i < moved.size(); ++i)
            if (zq_GetPackedClass(uint8_t(standing[i])) == record)
                moved[i] = 201;
        EXPECT_EQ(indices(), moved);
        zq_SetPackedClass(201, nullptr);
        EXPECT_EQ(indices(), standing);
    }
}
