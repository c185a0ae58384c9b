// The tagged value.
#include "TestClasses.h"
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"

#include <utility>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Packs through the stream, which puts a leading 40 before what the value itself writes; calling
// value.Pack directly leaves that byte out, as the pointer test shows.
std::vector<uint8_t> Packed(const ZQ_IPackable& value)
{
    TestPacking out;
    out.Pack(value);
    return out.Bytes();
}

ZQ_TAny Unpacked(const std::vector<uint8_t>& bytes)
{
    TestPacking in(bytes);
    ZQ_TAny value;
    in.Unpack(value);
    return value;
}

std::string Printed(const ZQ_TAny& v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

TEST(Any, HoldsEveryKindUnderItsCodeAndTypeName)
{
    // The pointer and reference cases below hold the addresses of these two locals, so both must
    // outlive the table.
    int target = 0;
    ZQ_TString object("s");
    struct Case
    {
        ZQ_TAny value;
        int32_t code;
        const char* className;
    } cases[] = {
        {ZQ_TAny(), 0, "ILLEGAL"},
        {ZQ_TAny::Null(), 1, "NULL"},
        {ZQ_TAny(int8_t(-1)), 2, "ZQ_TInt8"},
        {ZQ_TAny(int16_t(2)), 3, "ZQ_TInt16"},
        {ZQ_TAny(int32_t(3)), 4, "ZQ_TInt32"},
        {ZQ_TAny(int64_t(4)), 5, "ZQ_TInt64"},
        {ZQ_TAny(uint8_t(5)), 6, "ZQ_TUInt8"},
        {ZQ_TAny(uint16_t(6)), 7, "ZQ_TUInt16"},
        {ZQ_TAny(uint32_t(7)), 8, "ZQ_TUInt32"},
        {ZQ_TAny(uint64_t(8)), 9, "ZQ_TUInt64"},
        {ZQ_TAny(true), 10, "ZQ_TBool"},
        {ZQ_TAny('c'), 11, "ZQ_TChar"},
        {ZQ_TAny(1.5f), 12, "ZQ_TFloat"},
        {ZQ_TAny(2.5), 13, "ZQ_TDouble"},
        {ZQ_TAny(static_cast<void*>(&target)), 14, "ZQ_TPointer"},
        {ZQ_TAny(static_cast<const void*>(&target)), 15, "ZQ_TCPointer"},
        {ZQ_TAny(static_cast<ZQ_IInterface*>(&object)), 16, "ZQ_TString"},
        {ZQ_TAny(static_cast<const ZQ_IInterface*>(nullptr)), 17, "NULL"},
        {ZQ_TAny("text"), 18, "ZQ_TString"},
        {ZQ_TAny(L"wide"), 18, "ZQ_TString"},
        {ZQ_TAny(TestPoint(1, 2)), 18, "TestPoint"},
    };
    // A referenced or owned object reports its own class name, and so does a wrapped number. IsA
    // denies that the value is a ZQ_TAny, while Cast under that name still gives the wrapper's own
    // address.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.GetCode(), c.code);
        EXPECT_STREQ(c.value.GetClassName(), c.className) << c.code;
        EXPECT_FALSE(c.value.IsA("ZQ_TAny"));
        EXPECT_EQ(c.value.Cast("ZQ_TAny"), static_cast<const void*>(&c.value));
    }
}

TEST(Any, ConvertsOnlyWithinItsKind)
{
    // Widening within signed or within unsigned kinds is accepted, and both convert to floating
    // point.
    EXPECT_EQ(ZQ_TAny(int8_t(-1)).ToInt64(), -1);
    EXPECT_EQ(ZQ_TAny(int16_t(-2)).ToInt32(), -2);
    EXPECT_EQ(ZQ_TAny(uint8_t(255)).ToUInt64(), 255u);
    EXPECT_EQ(ZQ_TAny(uint16_t(65535)).ToUInt32(), 65535u);
    EXPECT_EQ(ZQ_TAny(1.5f).ToDouble(), 1.5);
    EXPECT_EQ(ZQ_TAny(int64_t(3)).ToFloat(), 3.0f);
    EXPECT_EQ(ZQ_TAny(uint32_t(9)).ToDouble(), 9.0);
    EXPECT_STREQ(ZQ_TAny("abc").ToUTF8(), "abc");
    EXPECT_EQ(std::wcscmp(ZQ_TAny("abc").ToWide(), L"abc"), 0);
    // The refused conversions. The second member is what GetLine of the exception must report; it
    // belongs to the accessor and not to the source kind, so uint16 and uint8 asked for int32 both
    // expect 636. Whether the number would fit plays no part: int8 1 is refused as uint8. Even a
    // null const pointer is not handed out as a mutable one.
    struct Case
    {
        std::function<void()> get;
        int line;
    } cases[] = {
        {[] { ZQ_TAny(uint16_t(1)).ToInt32(); }, 636},
        {[] { ZQ_TAny(uint8_t(5)).ToInt32(); }, 636},
        {[] { ZQ_TAny(true).ToFloat(); }, 722},
        {[] { ZQ_TAny(int8_t(1)).ToUInt8(); }, 651},
        {[] { ZQ_TAny('c').ToInt8(); }, 621},
        {[] { ZQ_TAny(int32_t(1)).ToBool(); }, 681},
        {[] { ZQ_TAny(int32_t(1)).ToUTF8(); }, 799},
        {[] { ZQ_TAny().ToDouble(); }, 757},
        {[] { ZQ_TAny(static_cast<const void*>(nullptr)).ToPointer(); }, 763},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after this call means that nothing was thrown, which is recorded
            // as a failure for the case.
            c.get();
            ADD_FAILURE() << c.line;
        } catch (const ZQ_EIllegalCastFromAny& e) {
            EXPECT_EQ(e.GetLine(), c.line);
            EXPECT_EQ(e.GetFile(), "ZQTypes/Private/Source/zq_tany");
        }
    }
    try {
        // An owned object that is no string fails with ZQ_EIllegalCast, caught here in place of
        // the ZQ_EIllegalCastFromAny expected for a wrong code.
        ZQ_TAny(TestPoint()).ToUTF8();
        ADD_FAILURE();
    } catch (const ZQ_EIllegalCast& e) {
        EXPECT_EQ(e.GetLine(), 800);
    }
}

TEST(Any, EveryObjectAccessorGivesTheOwnedObjectAndRaisesOnAnyOtherCode)
{
    // With round brackets this would declare a function; the braces make it a variable.
    ZQ_TAny value{TestPoint()};
    // The const reference picks the const overloads, so all four forms of GetObject are called on
    // one value.
    const ZQ_TAny& constant = value;
    ZQ_IPackable* owned = value.GetObject();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(constant.GetObject(), owned);
    ZQ_IPackable* out = nullptr;
    value.GetObject(out);
    EXPECT_EQ(out, owned);
    const ZQ_IPackable* constOut = nullptr;
    constant.GetObject(constOut);
    EXPECT_EQ(constOut, owned);

    ZQ_TAny number(int32_t(7));
    const ZQ_TAny& constNumber = number;
    // Each of the four overloads reports its own GetLine value, which shows that the intended one
    // was called. The calls are wrapped in functions so that each throws inside its own try block.
    struct Case
    {
        std::function<void()> get;
        int line;
    } cases[] = {
        {[&] { number.GetObject(); }, 825},
        {[&] { constNumber.GetObject(); }, 813},
        {[&] {
             ZQ_IPackable* o = nullptr;
             number.GetObject(o);
         },
         831},
        {[&] {
             const ZQ_IPackable* o = nullptr;
             constNumber.GetObject(o);
         },
         819},
    };
    for (const Case& c : cases) {
        try {
            c.get();
            ADD_FAILURE() << c.line;
        } catch (const ZQ_EIllegalCastFromAny& e) {
            EXPECT_EQ(e.GetLine(), c.line);
        }
    }
    EXPECT_EQ(number.ToInt32(), 7); // a failed accessor leaves the value
}

TEST(Any, CastsThroughToWhatItHolds)
{
    ZQ_TAny text("hello");
    auto* s = zq_cast<ZQ_TString>(&text);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, "hello");
    ZQ_TAny number(int32_t(42));
    // Implements answers for the held number, which is not packable, while Cast can still fall
    // back to the wrapper, which is.
    EXPECT_FALSE(number.Implements("ZQ_IPackable"));
    EXPECT_NE(number.Cast("ZQ_IPackable"), nullptr);
    // CastValue gives the address of the stored value, so it is dereferenced after the cast. It
    // does not convert between widths: asking an int32 for ZQ_TInt16 gives null.
    EXPECT_EQ(*static_cast<int32_t*>(number.CastValue("ZQ_TInt32")), 42);
    EXPECT_EQ(number.CastValue("ZQ_TInt16"), nullptr);
    EXPECT_EQ(number.CastValue(nullptr), static_cast<void*>(ZQ_TAny::ClassInfo()));
    int target = 0;
    ZQ_TAny pointer(static_cast<void*>(&target));
    // For a name ending in "*" the result is the address of a pointer, hence void** and one more
    // dereference. The value was stored as void*, and the name "int *" is accepted for it.
    EXPECT_EQ(*static_cast<void**>(pointer.CastValue("int *")), &target);

    ZQ_TString referenced("ref");
    ZQ_TAny ref(static_cast<ZQ_IInterface*>(&referenced));
    EXPECT_EQ(ref.Cast("ZQ_TString"), static_cast<void*>(&referenced));
    // A mutable reference may be taken as a pointer to const or to non-const, with or without a
    // blank before the star.
    EXPECT_EQ(*static_cast<void**>(ref.CastValue("ZQ_TString *")), static_cast<void*>(&referenced));
    EXPECT_EQ(*static_cast<void**>(ref.CastValue("const ZQ_TString*")), static_cast<void*>(&referenced));
    // Only a star is left once the blank is skipped, so there is no class name to look up.
    EXPECT_THROW(ref.CastValue(" *"), ZQ_EIllegalCastFromAny);

    ZQ_TAny cref(static_cast<const ZQ_IInterface*>(&referenced));
    EXPECT_EQ(*static_cast<void**>(cref.CastValue("const ZQ_TString*")), static_cast<void*>(&referenced));
    // A const reference refuses a pointer to non-const, a "const" without a class name, and a bare
    // star; each refusal reports a different GetLine value.
    struct Case
    {
        const char* name;
        int line;
    } bad[] = {{"ZQ_TString *", 225}, {"const  *", 223}, {"*", 216}};
    for (const Case& c : bad) {
        try {
            cref.CastValue(c.name);
            ADD_FAILURE() << c.name;
        } catch (const ZQ_EIllegalCastFromAny& e) {
            EXPECT_EQ(e.GetLine(), c.line) << c.name;
        }
    }
}

TEST(Any, ComparesByCodeAndValue)
{
    // Equality needs the same code, yet the hashes of int32 5 and int64 5 agree: both are 0 + 4 +
    // 5 = 9. Equal hashes therefore do not imply equal values.
    EXPECT_NE(ZQ_TAny(int32_t(5)), ZQ_TAny(int64_t(5)));
    EXPECT_EQ(ZQ_TAny(int32_t(5)).Hash(0), ZQ_TAny(int64_t(5)).Hash(0));
    EXPECT_EQ(ZQ_TAny(int32_t(5)).Hash(0), 9u);
    EXPECT_NE(ZQ_TAny(std::nan("")), ZQ_TAny(std::nan("")));
    EXPECT_EQ(ZQ_TAny("same"), ZQ_TAny("same"));
    EXPECT_NE(ZQ_TAny("same"), ZQ_TAny("other"));
    // Equals also accepts a bare string next to an owned one, but a double is not compared with
    // its text form.
    EXPECT_TRUE(ZQ_TAny("same").Equals(ZQ_TString("same")));
    EXPECT_TRUE(ZQ_TAny(1.5).Equals(ZQ_TAny(1.5)));
    EXPECT_FALSE(ZQ_TAny(1.5).Equals(ZQ_TString("1.5")));
    EXPECT_EQ(ZQ_TAny(), ZQ_TAny());

    // Expected sums for the seed 100: an offset of the kind plus the value. int8 -1 gives 100 + 2
    // - 1 = 101 and uint8 7 gives 100 + 5 + 7 = 112. The uint64 case counts only its low 32 bits,
    // 100 + 7 + 7 = 114. For 1.0f the remainder is 3330, so 3440 is expected; for -1.0 the
    // negative number first wraps to 4294901775, whose remainder is 53506.
    struct Case
    {
        ZQ_TAny value;
        uint32_t hash;
    } hashes[] = {
        {ZQ_TAny(), 100},
        {ZQ_TAny::Null(), 101},
        {ZQ_TAny(int8_t(-1)), 101},
        {ZQ_TAny(int16_t(-3)), 100},
        {ZQ_TAny(uint8_t(7)), 112},
        {ZQ_TAny(uint16_t(7)), 113},
        {ZQ_TAny(uint64_t(0x100000007ull)), 114},
        {ZQ_TAny(true), 109},
        {ZQ_TAny('A'), 174},
        {ZQ_TAny(1.0f), 110 + 65521u % 62191u},
        {ZQ_TAny(-1.0), 111 + uint32_t(-65521) % 62191u},
    };
    for (size_t i = 0; i < std::size(hashes); ++i)
        EXPECT_EQ(hashes[i].value.Hash(100), hashes[i].hash) << i;
    // A held string hashes like the string alone, while an object that offers no hash raises an
    // exception.
    EXPECT_EQ(ZQ_TAny("abc").Hash(0), ZQ_TString("abc").Hash(0));
    EXPECT_THROW(ZQ_TAny(TestPoint()).Hash(0), ZQ_EAnyContainsUnhashableType);
}

TEST(Any, CopiesOwnedObjectsAndAssignsSafely)
{
    ZQ_TAny first("owned");
    {
        // The copy is destroyed at the end of this block, and the check after it shows that the
        // first value still owns a living object.
        ZQ_TAny copy(first);
        EXPECT_NE(copy.GetObject(), first.GetObject());
        EXPECT_EQ(copy, first);
    }
    EXPECT_STREQ(first.ToUTF8(), "owned");

    // Assigning a value its own object, or a part of what it owns.
    first = *first.GetObject();
    EXPECT_STREQ(first.ToUTF8(), "owned");
    // Adopting the object already owned must not delete it first.
    first.Adopt(first.GetObject());
    EXPECT_STREQ(first.ToUTF8(), "owned");
    first = std::as_const(first); // self-assignment
    EXPECT_STREQ(first.ToUTF8(), "owned");
    ZQ_TAny outer;
    // An owned object may itself be a ZQ_TAny, so the source of the assignments below lies inside
    // the target's old content and has to be taken over before that content is released.
    outer.Adopt(new ZQ_TAny("inner"));
    ZQ_TAny* inner = zq_cast<ZQ_TAny>(outer.GetObject());
    ASSERT_NE(inner, nullptr);
    outer = *inner; // the source dies with the old content
    EXPECT_STREQ(outer.ToUTF8(), "inner");
    ZQ_TAny holder;
    holder.Adopt(new ZQ_TAny("deep"));
    // Goes through the assignment from a packable object, whereas the case above assigns from a
    // ZQ_TAny.
    holder = *holder.GetObject();
    EXPECT_STREQ(holder.ToUTF8(), "deep");
    ZQ_TAny number;
    number.Adopt(new ZQ_TAny(int32_t(9)));
    number = *zq_cast<ZQ_TAny>(number.GetObject()); // a number inside what it owns
    EXPECT_EQ(number.GetCode(), ZQ_TAny::Int32);
    EXPECT_EQ(number.ToInt32(), 9);
    number = ZQ_TAny("text");
    // The owned string is replaced by a plain number, so both the code and the storage have to
    // change.
    number = ZQ_TAny(int8_t(-5)); // a number over a text
    EXPECT_EQ(number.GetCode(), ZQ_TAny::Int8);
    EXPECT_EQ(number.ToInt32(), -5);

    ZQ_TAny a(int32_t(1)), b("two");
    a.Swap(b);
    EXPECT_STREQ(a.ToUTF8(), "two");
    EXPECT_EQ(b.ToInt32(), 1);
    a = 2.5;
    EXPECT_EQ(a.GetCode(), ZQ_TAny::Double);
    a = "again";
    a = uint16_t(3);
    EXPECT_EQ(a.ToUInt32(), 3u);
    const ZQ_TAny& null = ZQ_TAny::Null();
    // Called between taking the reference and reading it: the null value must keep code 1 after
    // the illegal one has been asked for.
    ZQ_TAny::Illegal();
    EXPECT_EQ(null.GetCode(), 1);
}

TEST(Any, PacksItsCodeThenItsValue)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // Bytes after the leading 40: 05 tags the code as a uint8, then comes the code, then the
    // payload with its own tag. For int32 7 that is code 04, tag 03 and four bytes, highest first.
    // Owned objects have code 12, decimal 18; "ab" stores its 2 units, then 4 bytes of data, 0061
    // and 0062.
    struct Case
    {
        ZQ_TAny value;
        const char* bytes;
    } cases[] = {
        {ZQ_TAny(int32_t(7)), "40 05 04 03 00000007"},
        {ZQ_TAny("ab"), "40 05 12 41 07 00000002 0F 00000004 0061 0062"},
        {ZQ_TAny(), "40 05 00"},
        {ZQ_TAny::Null(), "40 05 01"},
        {ZQ_TAny(int8_t(-1)), "40 05 02 01 FF"},
        {ZQ_TAny(uint64_t(1)), "40 05 09 08 0000000000000001"},
        {ZQ_TAny(true), "40 05 0A 09 01"},
        {ZQ_TAny('z'), "40 05 0B 0A 7A"},
        {ZQ_TAny(1.0f), "40 05 0C 0B 3F800000"},
        {ZQ_TAny(0.1), "40 05 0D 0C 3FB999999999999A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Packed(c.value), Hex(c.bytes)) << c.bytes;
        EXPECT_EQ(Unpacked(Hex(c.bytes)).GetCode(), c.value.GetCode());
        if (c.value.GetCode() != ZQ_TAny::Object) {
            EXPECT_EQ(Unpacked(Hex(c.bytes)), c.value) << c.bytes;
        } else {
            EXPECT_TRUE(Unpacked(Hex(c.bytes)).Equals(c.value));
        }
    }
}

TEST(Any, RefusesToPackPointersAndUnpacksThemAsNull)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    int target = 0;
    TestPacking out;
    ZQ_TAny pointer(static_cast<void*>(&target));
    // Called directly and not through the stream, so the output begins with 05.
    EXPECT_THROW(pointer.Pack(out), ZQ_EAnyContainsUnpackableType);
    EXPECT_EQ(out.Bytes(), Hex("05 0E")); // the code byte is already written
    // Code 0F has no payload: reading it gives a const pointer that is null, since an address
    // means nothing to another reader.
    ZQ_TAny back = Unpacked(Hex("40 05 0F"));
    EXPECT_EQ(back.GetCode(), 15);
    EXPECT_EQ(back.ToConstPointer(), nullptr);
}

// Every code of the table reads as before; a code no value has is refused
// with the packing error, the value left illegal, instead of being kept and
// the bytes after it read as the next values.
TEST(Any, RefusesATypeCodeThatNoValueHas)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // Each row pairs a code with the payload bytes that must follow it. Codes 0, 1 and 14 to 17
    // carry none.
    const struct
    {
        int code;
        const char* payload;
    } known[] = {{0, ""},
                 {1, ""},
                 {2, "01 80"},
                 {3, "02 FF00"},
                 {4, "03 00000007"},
                 {5, "04 0000000000000001"},
                 {6, "05 C8"},
                 {7, "06 EA60"},
                 {8, "07 00000001"},
                 {9, "08 0000000000000001"},
                 {10, "09 01"},
                 {11, "0A 78"},
                 {12, "0B 3FC00000"},
                 {13, "0C 3FF0000000000000"},
                 {14, ""},
                 {15, ""},
                 {16, ""},
                 {17, ""},
                 {18, "41 07 00000001 0F 00000002 0041"}};
    const auto bytesOf = [](int code, const char* payload) {
        // The longest head, "40 05 FF ", takes 9 characters and the terminator, which fits.
        char head[16];
        std::snprintf(head, sizeof head, "40 05 %02X ", code);
        // Another value after it: an int32 9.
        return Hex((std::string(head) + payload + " 40 05 04 03 00000009").c_str());
    };
    for (const auto& k : known) {
        SCOPED_TRACE(k.code);
        const std::vector<uint8_t> bytes = bytesOf(k.code, k.payload);
        TestPacking in(bytes);
        // Starts with an owned string, so that a reader which left the old content in place would
        // fail the code check.
        ZQ_TAny value("previous");
        ZQ_TAny next;
        ASSERT_NO_THROW(in.Unpack(value));
        EXPECT_EQ(value.GetCode(), k.code);
        // Reading the 9 that follows, and ending exactly at the last byte, proves that the payload
        // was used up neither too short nor too far.
        ASSERT_NO_THROW(in.Unpack(next));
        EXPECT_EQ(next.ToInt32(), 9);
        EXPECT_EQ(in.Position(), bytes.size());
    }
    // 19 is the first number past the table and 255 the largest a code byte can hold.
    for (int code : {19, 20, 127, 255}) {
        SCOPED_TRACE(code);
        TestPacking in(bytesOf(code, ""));
        ZQ_TAny value("previous");
        try {
            in.Unpack(value);
            ADD_FAILURE() << "read";
        } catch (const ZQ_EWrongPackedType& e) {
            EXPECT_STREQ(e.GetMessage().ToUTF8(), "Unknown type code");
            // The exception carries the refused code as its data, so a caller can report it.
            EXPECT_EQ(e.GetData().ToUInt32(), uint32_t(code));
        }
        EXPECT_EQ(value.GetCode(), ZQ_TAny::Illegal_);
    }
}

TEST(Any, FailedUnpackLeavesTheIllegalValue)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TAny value("previous");
    // The string announces 5 units, but the bytes end right after the next tag.
    TestPacking data(Hex("40 05 12 41 07 00000005 0F"));
    EXPECT_ANY_THROW(data.Unpack(value));
    // The old text must be gone too: a failed read neither keeps the previous value nor leaves
    // half of a new one.
    EXPECT_EQ(value.GetCode(), 0);
    EXPECT_STREQ(value.GetClassName(), "ILLEGAL");
    std::ostringstream out;
    out << value; // and stays usable
    EXPECT_EQ(out.str(), "[ZQ_TANY::ILLEGAL]");
}

TEST(Any, PrintsByCode)
{
    int target = 0;
    // The text of an address depends on the platform, so the expected form is produced by the same
    // kind of stream output.
    std::ostringstream pointerText;
    pointerText << static_cast<const void*>(&target);
    ZQ_TString referenced("shown");
    // An int8 prints as a character, so 65 comes out as "A". 4000000000 would come out negative if
    // taken as a signed 32-bit number, and -1 shifted by 40 bits is -1099511627776. A null mutable
    // reference prints "NULL" and a null const one prints nothing. An object that cannot print
    // gives a fixed text and no exception.
    struct Case
    {
        ZQ_TAny value;
        std::string text;
    } cases[] = {
        {ZQ_TAny(), "[ZQ_TANY::ILLEGAL]"},
        {ZQ_TAny::Null(), "[ZQ_TANY::NULL]"},
        {ZQ_TAny(int8_t('A')), "A"},
        {ZQ_TAny(int16_t(-3)), "-3"},
        {ZQ_TAny(uint32_t(4000000000u)), "4000000000"},
        {ZQ_TAny(int64_t(-1) << 40), "-1099511627776"},
        {ZQ_TAny(~uint64_t(0)), "18446744073709551615"},
        {ZQ_TAny(false), "FALSE"},
        {ZQ_TAny(2.5), "2.5"},
        {ZQ_TAny(static_cast<void*>(&target)), pointerText.str()},
        {ZQ_TAny(static_cast<ZQ_IInterface*>(nullptr)), "NULL"},
        {ZQ_TAny(static_cast<const ZQ_IInterface*>(nullptr)), ""},
        {ZQ_TAny(static_cast<ZQ_IInterface*>(&referenced)), "shown"},
        {ZQ_TAny("text"), "text"},
        {ZQ_TAny(TestPoint()), "<NON-PRINTABLE>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Printed(c.value), c.text) << c.value.GetCode();
}

} // namespace
