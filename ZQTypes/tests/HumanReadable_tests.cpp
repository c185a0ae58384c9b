// The human-readable stream and the text forms of the values.
#include "TestClasses.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_ttree.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>

namespace {

// Pairs a memory buffer with a human-readable stream that writes into it, so a test can compare
// the produced text as a plain string.
struct Writer
{
    Writer() : stream(&memory) {}
    // The length comes from the buffer's size and not from a terminator, because the stream's
    // output need not end in a zero byte.
    std::string Text() const { return std::string(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize()); }
    // Must stay declared before the stream: the stream is built from this member's address, and
    // members are built in declaration order and destroyed in reverse, so the buffer outlives its
    // user.
    ZQ_TMemoryStream memory;
    ZQ_THumanReadableStream stream;
};

struct Reader
{
    // The stream is bound while the buffer is still empty; the text is written straight into the
    // buffer afterwards. The seek back to 0 is needed because the write leaves the position at the
    // end, where a read would find nothing.
    explicit Reader(const std::string& text) : stream(&memory)
    {
        memory.Write(text.data(), uint32_t(text.size()));
        memory.Seek(0);
    }
    ZQ_TMemoryStream memory;
    ZQ_THumanReadableStream stream;
};

// Each call uses a fresh stream, so neither earlier text nor indentation leaks into the result. T
// is deduced from the argument, which is why callers with a ZQ object cast it to const
// ZQ_IHumanReadable& to write it through that interface.
template <class T>
std::string Written(const T& value)
{
    Writer w;
    w.stream << value;
    return w.Text();
}

// T appears only as the result, so callers have to name it. Text left over after the value is not
// checked; the tests that care about the remainder use a Reader directly.
template <class T>
T ReadAs(const std::string& text)
{
    Reader r(text);
    T value{};
    r.stream >> value;
    return value;
}

// ReadObject hands over a heap object, which the unique_ptr frees on return, so the value is
// copied out first. An object that is no ZQ_TAny records a failure and gives an empty value; the
// recorded failure matters, because an empty value is also a legitimate result for "ILLEGAL".
ZQ_TAny ReadAny(const std::string& text)
{
    Reader r(text);
    std::unique_ptr<ZQ_IHumanReadable> object(r.stream.ReadObject());
    auto* any = zq_cast<ZQ_TAny>(object.get());
    EXPECT_NE(any, nullptr) << text;
    return any ? *any : ZQ_TAny();
}

// Returns the line a syntax error reports, or -1 if f finishes normally; exceptions of other types
// pass through to the test. A check for >= 0 therefore means "a syntax error, on whatever line".
int SyntaxLine(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZQ_EHRSyntaxError& e) {
        const std::string message = e.GetMessage().ToUTF8();
        // A backward search limited to position 0 can match only at the very start, so this tests
        // the prefix.
        EXPECT_EQ(message.rfind(" at line ", 0), 0u) << message;
        return std::atoi(message.c_str() + 9);
    }
    return -1;
}

// The suffix carries the type: B, S and X give the width, a U before them marks unsigned, and
// int32_t and double have none. S serves both int16_t and float, where the decimal point tells
// them apart.
TEST(HumanReadable, WritesScalarsWithTheirSuffixes)
{
    EXPECT_EQ(Written(int8_t(-5)), "-5B");
    EXPECT_EQ(Written(int16_t(300)), "300S");
    EXPECT_EQ(Written(int32_t(42)), "42");
    EXPECT_EQ(Written(int64_t(42)), "42X");
    EXPECT_EQ(Written(uint8_t(7)), "7UB");
    EXPECT_EQ(Written(uint16_t(7)), "7US");
    EXPECT_EQ(Written(uint32_t(7)), "7U");
    EXPECT_EQ(Written(uint64_t(7)), "7UX");
    EXPECT_EQ(Written(true), "TRUE");
    EXPECT_EQ(Written(1.5f), "1.500000S");
    EXPECT_EQ(Written(1.5), "1.500000");
    // Floating-point text is fixed notation with six decimals, so 1e20 is spelled out in full and
    // 0.0000001 rounds to zero: small values do not survive a round trip.
    EXPECT_EQ(Written(1e20), "100000000000000000000.000000");
    EXPECT_EQ(Written(0.0000001), "0.000000");
    EXPECT_EQ(Written('a'), "'a'");
    // Characters outside ASCII become octal escapes: 200 is 3*64 + 1*8 + 0, hence 310.
    EXPECT_EQ(Written(char(200)), "'\\310'");
    EXPECT_EQ(Written('\''), "'\\''");
    EXPECT_EQ(Written('\n'), "'\\n'");
}

TEST(HumanReadable, FormatsNumbersInTheCConventionsWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the storage the returned pointer refers
    // to.
    const std::string saved = previous ? previous : "C";
    // If the locale is absent the test ends here with nothing changed, so there is nothing to
    // restore.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "no locale with a decimal comma is installed (scripts/install-deps makes de_DE.UTF-8)";
    EXPECT_EQ(Written(2.5), "2.500000");
    // A conversion that followed the locale would stop at the point and give 2.
    EXPECT_EQ(ReadAs<double>("2.5"), 2.5);
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(HumanReadable, ReadsTypedScalars)
{
    // A leading 0 means octal for a 32-bit target, giving 8, but not for the 64-bit target below,
    // which gives 10.
    EXPECT_EQ(ReadAs<int32_t>("010"), 8);
    EXPECT_EQ(ReadAs<int32_t>("0x10"), 16);
    EXPECT_EQ(ReadAs<int64_t>("010"), 10);
    // The converted number is cut to the target's width: 300 - 256 = 44.
    EXPECT_EQ(ReadAs<int8_t>("300B"), 44);
    // A suffix for another width is accepted; the target's type decides the result.
    EXPECT_EQ(ReadAs<int8_t>("5X"), 5);
    // Conversions are 32 bits wide: beyond, they stop at the limit, then cut.
    EXPECT_EQ(ReadAs<int32_t>("2147483647"), INT32_MAX);
    EXPECT_EQ(ReadAs<int32_t>("3000000000"), INT32_MAX);
    EXPECT_EQ(ReadAs<int32_t>("-3000000000"), INT32_MIN);
    // 3000000000 first stops at 2147483647, which is 0x7FFFFFFF; its low 16 bits are 0xFFFF, read
    // as -1.
    EXPECT_EQ(ReadAs<int16_t>("3000000000S"), -1);
    EXPECT_EQ(ReadAs<uint32_t>("4294967295U"), 4294967295u);
    EXPECT_EQ(ReadAs<uint32_t>("5000000000U"), 4294967295u);
    EXPECT_EQ(ReadAs<uint32_t>("7U"), 7u);
    EXPECT_EQ(ReadAs<uint64_t>("18446744073709551615UX"), ~uint64_t(0));
    EXPECT_EQ(ReadAs<double>("1E5"), 100000.0);
    EXPECT_EQ(ReadAs<float>("1.5S"), 1.5f);
    EXPECT_TRUE(ReadAs<bool>("True"));
    EXPECT_FALSE(ReadAs<bool>("  FALSE"));
    // Octal 777 is 511, and its low 8 bits are 255.
    EXPECT_EQ(ReadAs<char>("'\\777'"), char(255));
    // The writer escapes a quote, but the reader also takes a bare one between quotes.
    EXPECT_EQ(ReadAs<char>("'''"), '\'');
    EXPECT_EQ(ReadAs<char>("'\\t'"), '\t');
    {
        // Upper-case F does not belong to a number's token, so only "0x1" is converted and the F
        // stays in the stream for the next read.
        Reader r("0x1F");
        int32_t v = 0;
        r.stream >> v;
        EXPECT_EQ(v, 1);
        EXPECT_EQ(r.stream.Read(), 'F');
    }
    {
        // With no number at all, a 32-bit read stores 0 over the old 9 and consumes nothing. The
        // 64-bit read of "x" below raises a syntax error instead.
        Reader r("abc");
        int32_t v = 9;
        r.stream >> v;
        EXPECT_EQ(v, 0);
        EXPECT_EQ(r.stream.Read(), 'a');
    }
    // Reported lines count from 0, so an error on the first line gives 0 and one after a single
    // line break gives 1.
    EXPECT_EQ(SyntaxLine([] { ReadAs<bool>("truth"); }), 0);
    EXPECT_EQ(SyntaxLine([] { ReadAs<int32_t>("\n\n5Q"); }), -1); // Q is no token character
    // B and U are both token characters, so "5BU" is taken as one token and then refused for its
    // suffix order; "5Q" merely stops before the Q.
    EXPECT_EQ(SyntaxLine([] { ReadAs<int32_t>("\n5BU"); }), 1);
    EXPECT_EQ(SyntaxLine([] { ReadAs<char>("'\\q'"); }), 0);
    EXPECT_EQ(SyntaxLine([] { ReadAs<char>("x"); }), 0);
    EXPECT_EQ(SyntaxLine([] { ReadAs<int64_t>("x"); }), 0);
}

TEST(HumanReadable, ReadsAnyValueByItsFirstCharacter)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // Here the text alone selects the type, and the comparison covers type as well as number.
    // "010" gives 10, unlike the typed 32-bit read, which gives 8.
    struct Case
    {
        const char* text;
        ZQ_TAny value;
    } cases[] = {
        // clang-format off
        {"42", ZQ_TAny(int32_t(42))},      {"010", ZQ_TAny(int32_t(10))},
        {"-5b", ZQ_TAny(int8_t(-5))},      {"300S", ZQ_TAny(int16_t(300))},
        {"7x", ZQ_TAny(int64_t(7))},       {"4000000000U", ZQ_TAny(uint32_t(4000000000u))},
        {"7UB", ZQ_TAny(uint8_t(7))},      {"7us", ZQ_TAny(uint16_t(7))},
        {"7UX", ZQ_TAny(uint64_t(7))},     {"7UL", ZQ_TAny(uint32_t(7))},
        {"1e5", ZQ_TAny(100000.0)},        {"1e5S", ZQ_TAny(100000.0f)},
        {"1.5", ZQ_TAny(1.5)},             {"'c'", ZQ_TAny('c')},
        {"true", ZQ_TAny(true)},           {"TRUE", ZQ_TAny(true)},
        {"ILLEGAL", ZQ_TAny()},            {"null", ZQ_TAny::Null()},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAny(c.text), c.value) << c.text;
    // Stricter than a typed read: ReadAs<double> takes "1E5", and ReadAs<int32_t> takes "0x10",
    // yet ReadObject refuses both. The delete runs only if the read unexpectedly succeeds, so
    // nothing leaks then.
    EXPECT_GE(SyntaxLine([] {
                  Reader r("1E5");
                  delete r.stream.ReadObject();
              }),
              0);
    EXPECT_GE(SyntaxLine([] {
                  Reader r("0x10");
                  delete r.stream.ReadObject();
              }),
              0);
    EXPECT_GE(SyntaxLine([] {
                  Reader r("NoSuchClass { }");
                  delete r.stream.ReadObject();
              }),
              0);
    // Empty input is reported as the end of the stream and not as a syntax error.
    EXPECT_THROW(
        {
            Reader r("");
            delete r.stream.ReadObject();
        },
        ZQ_EStreamEndReached);
    // Unlike NoSuchClass above, this class is expected to be found by name and refused for its
    // type. The counter is static, so it is reset first; it must still be 0 afterwards, which
    // shows that the refusal comes before an object is built.
    TestNotPackable::ClassInfo();
    TestNotPackable::constructed = 0;
    EXPECT_THROW(
        {
            Reader r("TestNotPackable { }");
            delete r.stream.ReadObject();
        },
        ZQ_EIllegalCast);
    EXPECT_EQ(TestNotPackable::constructed, 0);
}

TEST(HumanReadable, WritesAndReadsStrings)
{
    // The last two bytes are one character in UTF-8. The writer escapes them byte by byte: 0xC3 is
    // octal 303 and 0xA9 is octal 251.
    const ZQ_TString text("a\"b\n\xC3\xA9");
    EXPECT_EQ(Written(static_cast<const ZQ_IHumanReadable&>(text)), "\"a\\\"b\\n\\303\\251\"");
    Reader r("\"a\\\"b\\n\\303\\251\"");
    ZQ_TString back;
    r.stream >> back;
    EXPECT_EQ(back, text);
    Reader escapes("  \"\\101\\u0042\\q\\/\"");
    escapes.stream >> back;
    EXPECT_EQ(back, "ABq/");
    EXPECT_EQ(SyntaxLine([] {
                  Reader x("abc");
                  ZQ_TString s;
                  x.stream >> s;
              }),
              0);
}

TEST(HumanReadable, WritesContainersOverSeveralLinesAndReadsThemBack)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TDict d;
    d.Set("name", ZQ_TAny(int32_t(5)));
    ZQ_TList list;
    list.Append(ZQ_TAny(int32_t(1)));
    list.Append(ZQ_TAny("two"));
    d.Set("list", ZQ_TAny(list));
    Writer w;
    w.stream << static_cast<const ZQ_IHumanReadable&>(d);
    const std::string text = w.Text();
    // The entries are looked for one by one, so the test does not depend on the order in which the
    // dictionary writes them.
    EXPECT_NE(text.find("ZQ_TDict {\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  [ \"name\" ] = 5"), std::string::npos) << text;
    // Elements of the nested list stand at 8 spaces and its closing brace at 6, one step of two
    // less.
    EXPECT_NE(text.find("[ \"list\" ] = ZQ_TList {\n        1\n        \"two\"\n      }"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '}');
    Reader r(text);
    ZQ_TDict back;
    r.stream >> back;
    EXPECT_EQ(back, d);

    EXPECT_EQ(Written(static_cast<const ZQ_IHumanReadable&>(ZQ_TList())), "ZQ_TList {  }");
    ZQ_TList empty;
    // The element put in beforehand shows that a read replaces the content and does not add to it.
    empty.Append(ZQ_TAny(int32_t(1)));
    Reader e("ZQ_TList {  }");
    e.stream >> empty;
    EXPECT_TRUE(empty.IsEmpty());
    // A dictionary entry needs its bracketed key, so a bare value is refused.
    EXPECT_GE(SyntaxLine([] {
                  Reader x("ZQ_TDict { 5 }");
                  ZQ_TDict t;
                  x.stream >> t;
              }),
              0);
    // The class named in the text has to fit the target: a list is not read into a dictionary.
    EXPECT_GE(SyntaxLine([] {
                  Reader x("ZQ_TList { 5 }");
                  ZQ_TDict t;
                  x.stream >> t;
              }),
              0);
}

// The dictionary and the tree share one reader: the same text gives the same
// entries, and a text that breaks off leaves either container empty.
TEST(HumanReadable, KeyedContainersReadAlikeAndAreEmptyAfterAFailedRead)
{
    struct Case
    {
        // The text after the class name, which is added per container so that one body serves
        // both.
        const char* body;
        int entries; // -1: the text is refused
    };
    // Each refused body starts with a valid entry, so the reader has something to discard when it
    // fails. The faults are a missing bracket, a missing equals sign, a value without a key, a
    // list used as a key, and input that ends after the equals sign.
    const Case cases[] = {
        {"{ [ \"a\" ] = 1 [ \"b\" ] = \"x\" }", 2},
        {"{  }", 0},
        {"{ [ \"a\" ] = 1 [ \"b\" 2 }", -1},
        {"{ [ \"a\" ] = 1 [ \"b\" ] 2 }", -1},
        {"{ [ \"a\" ] = 1 5 }", -1},
        {"{ [ \"a\" ] = 1 [ ZQ_TList {  } ] = 2 }", -1},
        {"{ [ \"a\" ] = 1 [ \"b\" ] = ", -1},
    };
    for (const Case& c : cases) {
        ZQ_TDict dict;
        // The old entry must vanish on success, where the sizes count only what was read, and on
        // failure, where both sizes are 0.
        dict.Set("old", ZQ_TAny(int32_t(9)));
        ZQ_TTree tree;
        tree.Set("old", ZQ_TAny(int32_t(9)));
        Reader forDict(std::string("ZQ_TDict ") + c.body);
        Reader forTree(std::string("ZQ_TTree ") + c.body);
        if (c.entries < 0) {
            // Only the general exception type is asked for, since the bodies fail in different
            // ways, the last by running out of input.
            EXPECT_THROW(forDict.stream >> dict, ZQ_EException) << c.body;
            EXPECT_THROW(forTree.stream >> tree, ZQ_EException) << c.body;
            EXPECT_EQ(dict.Size(), 0u) << c.body;
            EXPECT_EQ(tree.Size(), 0) << c.body;
            continue;
        }
        forDict.stream >> dict;
        forTree.stream >> tree;
        ASSERT_EQ(dict.Size(), uint32_t(c.entries)) << c.body;
        ASSERT_EQ(tree.Size(), c.entries) << c.body;
        if (c.entries == 2) {
            EXPECT_EQ(dict["a"], ZQ_TAny(int32_t(1)));
            EXPECT_EQ(tree.Get(ZQ_TString("a")), ZQ_TAny(int32_t(1)));
            EXPECT_EQ(dict["b"], ZQ_TAny("x"));
            EXPECT_EQ(tree.Get(ZQ_TString("b")), ZQ_TAny("x"));
        }
    }
}

TEST(HumanReadable, WritesObjectsThatOnlyPackAsHexadecimalBlocks)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    TestPoint::ClassInfo();
    ZQ_TAny value(TestPoint(1, 2));
    const std::string text = Written(static_cast<const ZQ_IHumanReadable&>(value));
    // The block opens with the byte 0d and the four-byte length 00000009, the number of letters in
    // "TestPoint", since the class is packed by name.
    EXPECT_EQ(text.rfind("ZQ_IPackable {\n  0d00000009", 0), 0u) << text;
    const ZQ_TAny back = ReadAny(text);
    EXPECT_TRUE(back.Equals(TestPoint(1, 2)));
    // Upper-case digits and white space between pairs are accepted.
    std::string loose = text;
    // The cast is required: toupper is undefined for negative values, which a plain char can hold.
    for (char& c : loose)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Replaces the 12 characters of the class name, so the name is matched in lower case too.
    loose.replace(0, 12, "zq_ipackable");
    EXPECT_TRUE(ReadAny(loose).Equals(TestPoint(1, 2)));
    // White space may separate pairs of digits but not split one, so "0 d" is refused.
    EXPECT_GE(SyntaxLine([] {
                  Reader r("ZQ_IPackable { 0 d }");
                  delete r.stream.ReadObject();
              }),
              0);
    // A raw pointer has no packed form, so writing it must raise and not produce text.
    int target = 0;
    EXPECT_THROW(Written(static_cast<const ZQ_IHumanReadable&>(ZQ_TAny(static_cast<void*>(&target)))),
                 ZQ_EAnyContainsUnpackableType);
}

TEST(HumanReadable, WritesLongBlocks64BytesALine)
{
    ZQ_TString text(std::string(61, 'x').c_str()); // packs into 130 bytes by name
    Writer w;
    w.stream.WritePackable(text);
    const std::string out = w.Text();
    std::vector<size_t> lengths;
    // Starts at the first line break, which skips the header line. Each length is the distance
    // between two breaks; the last line has none and is measured to the end of the text, after
    // which start becomes npos and the loop ends.
    size_t start = out.find('\n');
    while (start != std::string::npos) {
        const size_t end = out.find('\n', start + 1);
        lengths.push_back((end == std::string::npos ? out.size() : end) - start - 1);
        start = end;
    }
    // Guards the indexing below. 130 bytes split into 64 + 64 + 2, so three lines of digits are
    // expected.
    ASSERT_GE(lengths.size(), 3u);
    // Two spaces of indentation and 64 bytes at two digits each.
    EXPECT_EQ(lengths[0], 2u + 128u);
    EXPECT_EQ(lengths[1], 2u + 128u);
}

TEST(HumanReadable, IndentsInStepsOfTwo)
{
    Writer w;
    // 45 steps of two give the 90 spaces expected below.
    for (int i = 0; i < 45; ++i)
        w.stream.Indent();
    w.stream.WriteIndentation();
    EXPECT_EQ(w.Text(), std::string(90, ' '));
    Writer one;
    // One step in and two out: the surplus Outdent stops at 0 instead of going below it.
    one.stream.Indent().Outdent().Outdent();
    EXPECT_EQ(one.stream.GetIndentation(), 0u);
}

TEST(HumanReadable, BoundsTheNestingOfInput)
{
    // A thousand lists are opened and none is closed. Without a limit, the input alone would
    // decide how deep the reader goes.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "ZQ_TList { ";
    Reader r(text);
    ZQ_TList list;
    EXPECT_THROW(r.stream >> list, ZQ_EHRSyntaxError);
}

} // namespace
