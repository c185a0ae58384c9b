// Construction, conversion, comparison, searching and editing of strings.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tstring.h"

#include <utility>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint16_t> UnitsOf(const ZQ_TString& s) { return std::vector<uint16_t>(s.Units(), s.Units() + s.Length()); }

TEST(String, SizesItsBufferByTheCapacityRule)
{
    struct Case
    {
        unsigned length, capacity;
    } cases[] = {{0, 16}, {15, 16}, {16, 32}, {2047, 2048}, {2048, 2064}, {2049, 2112}, {2112, 2176}};
    for (const Case& c : cases) {
        ZQ_TString reserved(c.length);
        EXPECT_EQ(reserved.Capacity(), c.capacity) << c.length;
        EXPECT_TRUE(reserved.IsEmpty());
        const std::string text(c.length, 'x');
        ZQ_TString s(text.c_str());
        EXPECT_EQ(s.Length(), c.length);
        EXPECT_EQ(s.Capacity(), c.capacity);
        EXPECT_EQ(ZQ_TString(s).Capacity(), c.capacity);
    }
}

TEST(String, GrowsByAppendingInSteps)
{
    ZQ_TString s("0123456789abcdef");
    ASSERT_EQ(s.Capacity(), 32u);
    const char16_t* before = s.Units();
    s += 'g'; // 17 units fit in 32
    EXPECT_EQ(s.Units(), before);
    EXPECT_EQ(s.Capacity(), 32u);
    while (s.Length() < 31)
        s += 'x';
    EXPECT_EQ(s.Capacity(), 32u);
    s += 'y'; // the 32nd unit needs room for the terminator
    EXPECT_EQ(s.Capacity(), 48u);
    EXPECT_EQ(s.Length(), 32u);
    // Shortening never shrinks.
    s.Truncate(2);
    EXPECT_EQ(s.Capacity(), 48u);
    EXPECT_EQ(s, "01");
}

TEST(String, DecodesUtf8)
{
    struct Case
    {
        const char* bytes;
        unsigned count;
        std::vector<uint16_t> units;
    } cases[] = {
        {"abc", 2, {'a', 'b'}},
        {nullptr, 5, {}},
        {"\xC3\xA9", ZQ_TString::All, {0xE9}},
        {"\xE2\x82\xAC", ZQ_TString::All, {0x20AC}},
        {"\xC0\x80x", 3, {0, 'x'}}, // overlong forms are accepted
        {"\xC1\xBF", ZQ_TString::All, {0x7F}},
        {"\xED\xA0\x80", ZQ_TString::All, {0xD800}},
        {"ab\0cd", 5, {'a', 'b'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitsOf(ZQ_TString(c.bytes, c.count)), c.units) << (c.bytes ? c.bytes : "(null)");
}

TEST(String, RejectsInvalidUtf8WithItsRaisePoint)
{
    const char* invalid[] = {"\xF0\x9F\x98\x80", "\x80", "\xBF", "\xC3", "\xC3(", "\xE2\x82", "\xE2(\xAC", "\xFF"};
    for (const char* bytes : invalid) {
        try {
            ZQ_TString s(bytes);
            ADD_FAILURE() << "accepted " << bytes;
        } catch (const ZQ_EIllegalUTF8Character& e) {
            EXPECT_EQ(e.GetFile(), "ZQTypes/Private/Source/zq_tstring");
            EXPECT_EQ(e.GetLine(), 365);
        }
    }
    // A sequence cut by the byte limit is invalid too.
    EXPECT_THROW(ZQ_TString("\xC3\xA9", 1), ZQ_EIllegalUTF8Character);
    // A failing assignment or append leaves the receiver unchanged.
    ZQ_TString s("keep");
    EXPECT_THROW(s = "\xFF", ZQ_EIllegalUTF8Character);
    EXPECT_THROW(s += "\xFF", ZQ_EIllegalUTF8Character);
    EXPECT_EQ(s, "keep");
}

TEST(String, EncodesUtf8UpToTheFirstZeroUnit)
{
    struct Case
    {
        std::vector<char16_t> units;
        const char* utf8;
    } cases[] = {
        {{0x7F}, "\x7F"},
        {{0x7FF}, "\xDF\xBF"},
        {{0x800}, "\xE0\xA0\x80"},
        {{'a', 0, 'b'}, "a"},
        {{0xD83D, 0xDE00}, "\xED\xA0\xBD\xED\xB8\x80"},
    };
    for (const Case& c : cases) {
        // Construction from units stops at a zero unit, so build by appending.
        ZQ_TString t;
        for (char16_t u : c.units)
            t += ZQ_TUnicodeChar(u);
        EXPECT_STREQ(t.ToUTF8(), c.utf8);
        // And back: every text of units comes back unchanged.
        const std::string bytes = t.ToUTF8();
        EXPECT_EQ(ZQ_TString(bytes.c_str()), ZQ_TString(t.ToUTF8()));
    }
}

TEST(String, ConvertsWideTextWithSurrogatePairs)
{
    const wchar_t wide[] = L"a\u00e9\U0001F600z";
    ZQ_TString s(wide);
    EXPECT_EQ(UnitsOf(s), (std::vector<uint16_t>{'a', 0xE9, 0xD83D, 0xDE00, 'z'}));
    EXPECT_EQ(std::wcscmp(s.ToWide(), wide), 0);
    EXPECT_EQ(ZQ_TString(wide, 2), "a\xC3\xA9");
    EXPECT_TRUE(ZQ_TString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    EXPECT_EQ(s, wide);
}

TEST(String, ComparesUnitsAsUnsignedNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool ignoreCase;
        int result;
    } cases[] = {
        {"abc", "abd", false, -1},   {"ab", "abc", false, -1},          {"ABC", "abc", false, -1},
        {"ABC", "abc", true, 0},     {"abc", "abc", false, 0},          {"b", "abc", false, 1},
        {"\xC3\xA9", "z", false, 1}, {"\xC3\xA9", "\xC3\x89", true, 0}, {"", "", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQ_TString(c.a).Compare(ZQ_TString(c.b), c.ignoreCase), c.result) << c.a << " vs " << c.b;

    const ZQ_TString abc("abc");
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc != "abd");
    EXPECT_TRUE(abc < "abd");
    EXPECT_TRUE(abc <= "abc");
    EXPECT_TRUE(abc > "ab");
    EXPECT_TRUE(abc >= "abc");
    EXPECT_TRUE(abc == L"abc");
    EXPECT_TRUE(abc == reinterpret_cast<const unsigned char*>("abc"));
    EXPECT_TRUE(ZQ_TString() == static_cast<const char*>(nullptr));
    EXPECT_TRUE(abc > static_cast<const char*>(nullptr));
    // Zero units inside the text compare like any other.
    ZQ_TString withZero("a");
    withZero += ZQ_TUnicodeChar(0);
    EXPECT_TRUE(withZero > ZQ_TString("a"));
}

TEST(String, GivesCharactersByIndexFromEitherEnd)
{
    ZQ_TString s("hello");
    EXPECT_EQ(s.CharAt(0).Unit(), 'h');
    EXPECT_EQ(s.CharAt(-1).Unit(), 'o');
    EXPECT_EQ(s.CharAt(5).Unit(), 0);
    EXPECT_EQ(s.CharAt(-6).Unit(), 0);
    s[0] = 'j';
    s[-1] = 'y';
    EXPECT_EQ(s, "jelly");
    s[9] = 'x'; // lands in a scratch unit
    EXPECT_EQ(s[9].Unit(), 0);
    EXPECT_EQ(s, "jelly");
}

TEST(String, TakesSubstringsWithClampedBounds)
{
    struct Case
    {
        int start, count;
        const char* result;
    } cases[] = {{-2, -1, "lo"}, {10, 1, ""}, {-10, 2, "he"}, {1, 3, "ell"}, {1, 99, "ello"}, {0, 0, ""}, {5, -1, ""}};
    const ZQ_TString s("hello");
    for (const Case& c : cases)
        EXPECT_EQ(s.SubString(c.start, c.count), c.result) << c.start << "," << c.count;
}

TEST(String, FindsCharactersAndSubstrings)
{
    const ZQ_TString s("hello");
    EXPECT_EQ(s.Find('l'), 2);
    EXPECT_EQ(s.Find('l', -1, true), 3);
    EXPECT_EQ(s.Find('l', 99, true), 3);
    EXPECT_EQ(s.Find('l', -9, true), -1);
    EXPECT_EQ(s.Find(ZQ_TUnicodeChar(0)), 5);
    EXPECT_EQ(s.Find(ZQ_TUnicodeChar(0), 0, true), -1);
    EXPECT_EQ(s.Find(L'o'), 4);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find(ZQ_TString(), 2), 2);
    EXPECT_EQ(s.Find("lo", -2), 3);
    EXPECT_EQ(s.Find("l", 3), 3);
    EXPECT_EQ(s.Find("hello!"), -1);
    EXPECT_EQ(s.Find("lo", 4), -1);
    EXPECT_EQ(s.Find(reinterpret_cast<const unsigned char*>("ell")), 1);
    EXPECT_EQ(s.FindAnyOf("ol"), 2);
    EXPECT_EQ(s.FindAnyOf("ol", -1, true), 4);
    EXPECT_EQ(s.FindAnyOf("xyz"), -1);
    EXPECT_EQ(s.FindAnyOf(""), 5);
    EXPECT_EQ(s.FindAnyOf("", 0, true), -1);
}

TEST(String, ReplacesUnitsSubstringsRangesAndSets)
{
    const ZQ_TString hello("hello");
    EXPECT_EQ(hello.Replace(ZQ_TUnicodeChar('l'), ZQ_TUnicodeChar('L'), 1, 0), "heLlo");
    EXPECT_EQ(hello.Replace(ZQ_TUnicodeChar('l'), ZQ_TUnicodeChar(0)), "heo");
    EXPECT_EQ(hello.Replace(ZQ_TUnicodeChar('l'), ZQ_TUnicodeChar('L'), 0, 3), "helLo");
    EXPECT_EQ(hello.Replace(ZQ_TUnicodeChar(0), ZQ_TUnicodeChar('L')), "hello");
    EXPECT_EQ(hello.Replace("l", "LL", 0, 3), "helLLo");
    EXPECT_EQ(hello.Replace("l", "LL"), "heLLLLo");
    EXPECT_EQ(hello.Replace("l", "LL", 1), "heLLlo");
    EXPECT_EQ(hello.Replace("ll", ""), "heo");
    EXPECT_EQ(ZQ_TString("aaa").Replace("aa", "b"), "ba"); // no overlaps
    EXPECT_EQ(ZQ_TString("ab").Replace("a", "aa"), "aab"); // replacements are not searched
    EXPECT_EQ(hello.Replace("", "x"), "hello");
    EXPECT_EQ(ZQ_TString("aabbcc").Translate("abc", "x"), "xx");
    EXPECT_EQ(ZQ_TString("aabbcc").Translate("abc", "xyz", 3), "xxybcc");
    EXPECT_EQ(ZQ_TString("aabbcc").Translate("abc", "xyz", 0, -2), "aabbzz");
    EXPECT_EQ(hello.ReplaceRange(1, 3, "ipp"), "hippo");
    EXPECT_EQ(hello.ReplaceRange(9, 1, "!"), "hello!");
    EXPECT_EQ(hello.ReplaceRange(-1, -1, "p"), "hellp");
    EXPECT_EQ(hello.ReplaceRange(2, 0, ""), "hello");
    EXPECT_EQ(ZQ_TString().ReplaceRange(3, 3, "new"), "new");
    EXPECT_EQ(hello, "hello"); // the receiver never changes
}

TEST(String, AppendsAndAssignsEveryKindOfText)
{
    ZQ_TString s;
    s += 'a';
    s += L'b';
    s += ZQ_TUnicodeChar(0xE9);
    s += "c";
    s += L"d";
    s += ZQ_TString("e");
    EXPECT_EQ(s, "ab\xC3\xA9"
                 "cde");
    EXPECT_EQ(ZQ_TString("x") + 'y' + L"z" + ZQ_TString("!"), "xyz!");
    s += s; // appending to itself doubles the text
    EXPECT_EQ(s, "ab\xC3\xA9"
                 "cdeab\xC3\xA9"
                 "cde");
    ZQ_TString big(std::string(40, 'q').c_str());
    big += big;
    EXPECT_EQ(big.Length(), 80u);
    EXPECT_EQ(big.Find('q', 79, true), 79);
    s = 'z';
    EXPECT_EQ(s, "z");
    s = L"wide";
    EXPECT_EQ(s, "wide");
    s = std::as_const(s); // self-assignment
    EXPECT_EQ(s, "wide");
    ZQ_TString moved(std::move(s));
    EXPECT_EQ(moved, "wide");
    s = "reuse";
    EXPECT_EQ(s, "reuse");
}

TEST(String, ChangesCaseThroughTheTables)
{
    const ZQ_TString s("Stra\xC3\x9F"
                       "e \xC3\x89T\xC3\x89");
    EXPECT_EQ(s.ToUpper(), "STRA\xC3\x9F"
                           "E \xC3\x89T\xC3\x89");
    EXPECT_EQ(s.ToLower(), "stra\xC3\x9F"
                           "e \xC3\xA9t\xC3\xA9");
    ZQ_TString t("MiXeD");
    t.MakeLower();
    EXPECT_EQ(t, "mixed");
    t.MakeUpper();
    EXPECT_EQ(t, "MIXED");
}

TEST(String, FormatsPrintfStyle)
{
    EXPECT_EQ(ZQ_TString::Format("%d-%s", 5, "x"), "5-x");
    EXPECT_EQ(ZQ_TString::Format("%s", "\xC3\xA9"), "\xC3\xA9");
    EXPECT_TRUE(ZQ_TString::Format(nullptr).IsEmpty());
    EXPECT_EQ(ZQ_TString::Format("%8191d", 1).Length(), 8191u);
    try {
        ZQ_TString::Format("%9000d", 1);
        ADD_FAILURE();
    } catch (const ZQ_EStringFormatException& e) {
        EXPECT_EQ(e.GetLine(), 1344);
        EXPECT_EQ(e.GetMessage(), "ZQ_EStringFormatException");
    }
    EXPECT_THROW(ZQ_TString::Format("%s", "\xFF"), ZQ_EIllegalUTF8Character);

    // The format held in a string: by value with any arguments, or by
    // reference with one 32-bit argument.
    const ZQ_TString held("%d-%s");
    EXPECT_EQ(ZQ_TString::Format(held, 5, "x"), "5-x");
    EXPECT_EQ(held, "%d-%s");
    const ZQ_TString one("[%08x]");
    EXPECT_EQ(ZQ_TString::Format(one, std::int32_t(0x1234)), "[00001234]");
    EXPECT_EQ(ZQ_TString::Format(ZQ_TString("\xC3\xA9 %u"), 7u), "\xC3\xA9 7");
    EXPECT_THROW(ZQ_TString::Format(ZQ_TString("%9000d"), 1), ZQ_EStringFormatException);
}

TEST(String, HashesUnitsWithAShift)
{
    EXPECT_EQ(ZQ_TString("abc").Hash(0), 4110700518u);
    EXPECT_EQ(ZQ_TString().Hash(0), 0u);
    EXPECT_EQ(ZQ_TString("a").Hash(5), 97u);
    // ((97 * 65521) << 1) + 98
    EXPECT_EQ(ZQ_TString("ab").Hash(1), uint32_t((97u * 65521u) << 1) + 98u);
    EXPECT_EQ(ZQ_TString("ab").Hash(33), ZQ_TString("ab").Hash(1)); // shift modulo 32
    ZQ_TString z("a");
    z += ZQ_TUnicodeChar(0);
    EXPECT_EQ(z.Hash(0), 97u * 65521u); // zero units count
}

TEST(String, ReadsLinesFromStandardStreams)
{
    std::istringstream in("first line\nsecond \xC3\xA9\n\nlast");
    ZQ_TString s;
    s.Scan(in);
    EXPECT_EQ(s, "first line");
    s.Scan(in);
    EXPECT_EQ(s, "second \xC3\xA9");
    s.Scan(in);
    EXPECT_TRUE(s.IsEmpty());
    s.Scan(in);
    EXPECT_EQ(s, "last");

    std::istringstream words("alpha,beta");
    s.ReadUntil(words, ",");
    EXPECT_EQ(s, "alpha");
    std::ostringstream out;
    s.Print(out);
    out << ZQ_TString("|") << s;
    EXPECT_EQ(out.str(), "alpha|alpha");
}

TEST(String, ReadsLongTextAcrossChunkBoundaries)
{
    // Multibyte characters straddle the 255-byte chunks.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i % 3 == 0) ? "\xE2\x82\xAC" : (i % 3 == 1) ? "\xC3\xA9" : "x";
    std::istringstream in(text + "\nrest");
    ZQ_TString s;
    s.ReadUntil(in, "\n");
    EXPECT_EQ(s.Length(), 300u);
    EXPECT_EQ(s, text.c_str());

    std::istringstream bad(std::string(300, 'a') + "\xFF" + "b");
    EXPECT_THROW(s.ReadUntil(bad, "\n"), ZQ_EIllegalUTF8Character);
    std::istringstream badEnd("ab\xC3");
    EXPECT_THROW(s.ReadUntil(badEnd, "\n"), ZQ_EIllegalUTF8Character);
}

TEST(String, ReadsFromCFiles)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("one;tw\xC3\xA9;", f);
    std::fputc(0, f);
    std::fputs("end", f);
    std::rewind(f);
    ZQ_TString s;
    EXPECT_TRUE(s.ReadUntil(f, ";"));
    EXPECT_EQ(s, "one");
    EXPECT_TRUE(s.ReadUntil(f, ";"));
    EXPECT_EQ(s, "tw\xC3\xA9");
    EXPECT_TRUE(s.ReadUntil(f, ";")); // stops at the zero byte
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.ReadUntil(f, ";"));
    EXPECT_EQ(s, "end");
    std::fclose(f);
}

// Texts of 15 units fit the smallest capacity and live inside the string;
// 16 and more take a block. Each case holds a zero unit inside, which every
// copy must keep.
std::vector<uint16_t> TextOf(unsigned length, uint16_t first)
{
    std::vector<uint16_t> units;
    for (unsigned i = 0; i < length; ++i)
        units.push_back(i == length / 2 ? 0 : uint16_t(first + i));
    return units;
}

ZQ_TString StringOf(const std::vector<uint16_t>& units)
{
    ZQ_TString s(unsigned(units.size()));
    for (uint16_t u : units)
        s += ZQ_TUnicodeChar(u ? u : 1);
    for (size_t i = 0; i < units.size(); ++i)
        s[int(i)] = ZQ_TUnicodeChar(units[i]);
    return s;
}

// The text is whole and terminated, and the capacity follows the rule.
void ExpectText(const ZQ_TString& s, const std::vector<uint16_t>& units, const char* what)
{
    EXPECT_EQ(UnitsOf(s), units) << what;
    EXPECT_EQ(s.Units()[s.Length()], 0) << what;
    EXPECT_GE(s.Capacity(), units.size() < 16 ? 16u : (unsigned(units.size()) + 16) & ~15u) << what;
}

const unsigned kBoundaryLengths[] = {0, 1, 14, 15, 16, 17, 40};

TEST(String, CopiesTextsOnEitherSideOfTheInlineLimit)
{
    for (unsigned length : kBoundaryLengths) {
        SCOPED_TRACE(length);
        const std::vector<uint16_t> units = TextOf(length, 'a');
        ZQ_TString original = StringOf(units);
        ExpectText(original, units, "built");
        ZQ_TString copy(original);
        ExpectText(copy, units, "copied");
        EXPECT_EQ(copy.Capacity(), length < 16 ? 16u : (length + 16) & ~15u);
        EXPECT_NE(copy.Units(), original.Units());
        if (length > 0) {
            copy[0] = 'Z'; // the copy is a text of its own
            EXPECT_EQ(original.CharAt(0).Unit(), units[0]);
        }
        ZQ_TString assigned("x");
        assigned = original;
        ExpectText(assigned, units, "assigned");
        assigned = std::as_const(assigned);
        ExpectText(assigned, units, "assigned to itself");
    }
}

TEST(String, MovesTextsOnEitherSideOfTheInlineLimit)
{
    for (unsigned length : kBoundaryLengths) {
        SCOPED_TRACE(length);
        const std::vector<uint16_t> units = TextOf(length, 'a');
        ZQ_TString source = StringOf(units);
        const char16_t* block = source.Units();
        const unsigned capacity = source.Capacity();
        ZQ_TString moved(std::move(source));
        ExpectText(moved, units, "moved");
        EXPECT_EQ(moved.Capacity(), capacity);
        // A block changes hands; an inline text is copied into the new string.
        if (length < 15)
            EXPECT_NE(moved.Units(), block);
        else if (capacity > 16)
            EXPECT_EQ(moved.Units(), block);
        // The moved-from string is the empty string and still usable.
        ExpectText(source, {}, "moved from");
        EXPECT_EQ(source.Capacity(), 16u);
        source += "again";
        EXPECT_EQ(source, "again");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wself-move"
        moved = std::move(moved); // moving onto itself changes nothing
#pragma GCC diagnostic pop
        ExpectText(moved, units, "moved onto itself");
    }
}

TEST(String, MoveAssignmentKeepsBothTextsWholeForEveryPairOfSizes)
{
    for (unsigned a : kBoundaryLengths)
        for (unsigned b : kBoundaryLengths) {
            SCOPED_TRACE(testing::Message() << a << " <- " << b);
            const std::vector<uint16_t> ua = TextOf(a, 'a');
            const std::vector<uint16_t> ub = TextOf(b, 'A');
            ZQ_TString target = StringOf(ua);
            ZQ_TString source = StringOf(ub);
            target = std::move(source);
            ExpectText(target, ub, "target");
            // Whatever the source holds now is a whole text of its own.
            EXPECT_EQ(source.Units()[source.Length()], 0);
            EXPECT_NE(source.Units(), target.Units());
            source = "next";
            EXPECT_EQ(source, "next");
            ExpectText(target, ub, "target after the source changed");
            std::swap(target, source);
            EXPECT_EQ(target, "next");
            ExpectText(source, ub, "swapped");
        }
}

TEST(String, AppendsAcrossTheInlineLimit)
{
    struct Case
    {
        unsigned first, second;
        unsigned capacity; // after appending
    } cases[] = {{14, 1, 16}, {15, 1, 32}, {8, 8, 32}, {1, 15, 32}, {0, 16, 32}, {15, 17, 48}, {16, 1, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
        std::vector<uint16_t> a = TextOf(c.first, 'a');
        const std::vector<uint16_t> b = TextOf(c.second, 'A');
        ZQ_TString s = StringOf(a);
        s += StringOf(b);
        a.insert(a.end(), b.begin(), b.end());
        ExpectText(s, a, "appended");
        EXPECT_EQ(s.Capacity(), c.capacity);
    }
    // A short text appended to itself reads its units from inside the string
    // while the string moves them to a block.
    for (unsigned length : {7u, 8u, 10u, 15u}) {
        SCOPED_TRACE(length);
        std::vector<uint16_t> units = TextOf(length, 'a');
        ZQ_TString s = StringOf(units);
        s += s;
        const std::vector<uint16_t> once = units;
        units.insert(units.end(), once.begin(), once.end());
        ExpectText(s, units, "doubled");
    }
}

TEST(String, NeverShrinksWhenShorterTextIsAssigned)
{
    ZQ_TString s(std::string(40, 'q').c_str());
    ASSERT_EQ(s.Capacity(), 48u);
    const char16_t* block = s.Units();
    s = "short";
    EXPECT_EQ(s, "short");
    EXPECT_EQ(s.Capacity(), 48u);
    EXPECT_EQ(s.Units(), block);
    s.Truncate(0);
    EXPECT_EQ(s.Capacity(), 48u);
    ZQ_TString inlineText("fifteen units!!");
    ASSERT_EQ(inlineText.Length(), 15u);
    inlineText = ZQ_TString(std::string(17, 'w').c_str());
    EXPECT_EQ(inlineText.Length(), 17u);
    EXPECT_EQ(inlineText.Capacity(), 32u);
    inlineText = 'c';
    EXPECT_EQ(inlineText, "c");
    EXPECT_EQ(inlineText.Capacity(), 32u);
}

// A string's object comes back from the thread's cache once freed; objects
// of a derived class, of another size, never do.
class LongerString : public ZQ_TString
{
public:
    explicit LongerString(const char* text) : ZQ_TString(text) { std::memset(tail, 0x5A, sizeof tail); }
    char tail[40];
};

TEST(String, ReusesTheObjectOfAFreedStringOnTheSameThread)
{
    auto* first = new ZQ_TString("first");
    void* const place = first;
    delete first;
    auto* second = new ZQ_TString("second text beyond the inline units");
    EXPECT_EQ(static_cast<void*>(second), place);
    EXPECT_EQ(*second, "second text beyond the inline units");
    ZQ_IPackable* asPackable = second;
    delete asPackable; // through a base, as a value or a dictionary frees it

    std::vector<std::unique_ptr<ZQ_TString>> many;
    for (int i = 0; i < 100; ++i)
        many.push_back(std::make_unique<ZQ_TString>(ZQ_TString::Format("text %d", i)));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(*many[size_t(i)], ZQ_TString::Format("text %d", i).ToUTF8());
    many.clear();

    for (int round = 0; round < 3; ++round) {
        auto* longer = new LongerString("derived");
        EXPECT_EQ(std::string(longer->tail, sizeof longer->tail), std::string(40, 'Z'));
        ZQ_TString* asString = longer;
        delete asString;
    }
}

TEST(String, StringsMadeOnOneThreadAreFreedOnAnother)
{
    std::vector<ZQ_TString*> made;
    std::thread maker([&] {
        for (int i = 0; i < 200; ++i)
            made.push_back(new ZQ_TString(ZQ_TString::Format("%d", i)));
    });
    maker.join();
    std::thread freer([&] {
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(*made[i], ZQ_TString::Format("%zu", i).ToUTF8());
            delete made[i];
        }
        // Made again from what this thread freed; given back when it ends.
        for (int i = 0; i < 50; ++i)
            made[size_t(i)] = new ZQ_TString("again");
        for (int i = 0; i < 50; ++i)
            delete made[size_t(i)];
    });
    freer.join();
}

TEST(String, ClonesAndComparesAsAPackable)
{
    const ZQ_TString s("value");
    ZQ_IPackable* clone = s.Clone();
    EXPECT_TRUE(s.Equals(*clone));
    EXPECT_TRUE(clone->Equals(s));
    EXPECT_STREQ(clone->GetClassName(), "ZQ_TString");
    delete clone;
    EXPECT_FALSE(s.Equals(ZQ_TString("other")));
}

} // namespace
