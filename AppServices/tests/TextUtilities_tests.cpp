/*
 * Pins down the text helpers with literal inputs and results: unique names, XML escaping, comma
 * lists, handling of non-ASCII characters and small conversions. The cases are independent of each
 * other, except that the last error text is state kept between calls.
 */
#include "AppServices/TextUtilities.h"
#include "Imported/CommonBitsShared/CommonBits.h"

#include <boost/function/function_base.hpp>
#include <gtest/gtest.h>

namespace {

const auto acceptAll = [](const std::string&) { return true; };

TEST(TextUtilities, MakesUniqueNames)
{
    // The extension and the suffix _(2) are set aside to get the base Proofer. Proofer.icc and
    // Proofer_(2).icc are both taken when compared without regard to case, so 3 is the first free
    // number. The spelling of the input is kept.
    EXPECT_EQ(makeUniqueName("Proofer_(2).icc", {".ICC"}, {"proofer.icc", "PROOFER_(2).ICC"}, acceptAll),
              "Proofer_(3).icc");
    EXPECT_EQ(makeUniqueName("fresh", {}, {}, acceptAll), "fresh");
    std::vector<std::string> tried;
    makeUniqueName("ab_(7)", {}, {}, [&](const std::string& c) {
        tried.push_back(c);
        // Refuses two candidates and accepts the third, which shows that the old number 7 is
        // dropped and counting starts with the bare name.
        return tried.size() == 3;
    });
    EXPECT_EQ(tried, (std::vector<std::string>{"ab", "ab_(2)", "ab_(3)"}));
    // Removing the suffix would leave an empty base, so the whole text counts as the base and gets
    // a second suffix.
    EXPECT_EQ(makeUniqueName("_(7)", {}, {"_(7)"}, acceptAll), "_(7)_(2)"); // four bytes keep their suffix
    // The first extension is longer than the whole name and must simply not match.
    EXPECT_EQ(makeUniqueName("x.icc", {".icc.bak", ".icc"}, {}, acceptAll), "x.icc");
    try {
        makeUniqueName("x", {}, {}, {});
        ADD_FAILURE() << "an empty predicate was not refused";
    } catch (const boost::bad_function_call& e) {
        EXPECT_STREQ(e.what(), "call to empty boost::function");
    }
    // A predicate that never accepts ends instead of looping for ever.
    EXPECT_EQ(makeUniqueName("x", {}, {}, [](const std::string&) { return false; }), "");
}

TEST(TextUtilities, EscapesXml)
{
    EXPECT_EQ(xmlEscape("a<b", false), "a&lt;b");
    EXPECT_EQ(xmlEscape("\"&'<>", false), "&quot;&amp;&apos;&lt;&gt;");
    EXPECT_EQ(xmlEscape("\xC3\xA9", false), "&#233;");
    // A character beyond U+FFFF is written as its two UTF-16 surrogates: U+1F600 gives D83D and
    // DE00, which are 55357 and 56832.
    EXPECT_EQ(xmlEscape("\xF0\x9F\x98\x80", false), "&#55357;&#56832;");
    // With the flag set, spaces and tabs become underscores.
    EXPECT_EQ(xmlEscape("a b\tc", true), "a_b_c");
    EXPECT_EQ(xmlEscape("a b", false), "a b");
}

TEST(TextUtilities, SplitsAndJoinsCommaLists)
{
    EXPECT_EQ(splitCommaList("b, a,b"), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(splitCommaList("").empty());
    // Outer spaces go and the empty piece between two commas is dropped, while a comma at the very
    // end stays with the last piece.
    EXPECT_EQ(splitCommaList("a,  b ,,c,"), (std::set<std::string>{"a", "b", "c,"}));
    EXPECT_EQ(joinWithCommas({"b", "a"}), "a, b");
    EXPECT_EQ(joinWithCommas({}), "");
}

TEST(TextUtilities, WorksPerUtf16Unit)
{
    // The two bytes of the accented letter are one UTF-16 unit, so they give one question mark,
    // not two.
    EXPECT_EQ(toAsciiText("caf\xC3\xA9!", '?'), "caf?!");
    EXPECT_EQ(spaceOut("ABC"), "A B C");
    EXPECT_EQ(spaceOut("\xC3\xA9x"), "\xC3\xA9 x");
    EXPECT_TRUE(containsAnyOf("a\xC3\xA9", "\xC3\xA9"));
    EXPECT_FALSE(containsAnyOf("abc", "xyz"));
    EXPECT_EQ(replaceAnyOf("a/b\xC3\xA9", "/\xC3\xA9", '_'), "a_b_");
    EXPECT_EQ(utf8ToUtf16("\xC3\xA9"), u"\u00E9");
}

TEST(TextUtilities, SmallConversions)
{
    EXPECT_EQ(singleQuoted("x"), "'x'");
    EXPECT_EQ(toUpperAscii("abc\xC3\xA9z"), "ABC\xC3\xA9Z");
    EXPECT_TRUE(hasOuterWhitespace(" a"));
    EXPECT_TRUE(hasOuterWhitespace("a\r"));
    EXPECT_FALSE(hasOuterWhitespace(""));
    EXPECT_FALSE(hasOuterWhitespace("a b"));
    EXPECT_EQ(normalizedText("  a   b "), "a b");
    EXPECT_EQ(valueIfBelow4(3, 9), 3);
    // A negative value counts as out of range and gives the fallback, as does a value equal to the
    // limit.
    EXPECT_EQ(valueIfBelow4(-1, 9), 9);
    EXPECT_EQ(valueIfBelow2(2, 0), 0);
    EXPECT_DOUBLE_EQ(complementPercent(0.25), 75.0);
    // With -1 a difference of 0.0009 passes and 0.0011 does not, in either order of the values.
    // With 0 even a difference of 1e-9 is too much.
    EXPECT_TRUE(nearlyEqual(1.0, 1.0009, -1));
    EXPECT_FALSE(nearlyEqual(1.0, 1.0011, -1));
    EXPECT_FALSE(nearlyEqual(1.0011, 1.0, -1));
    EXPECT_TRUE(nearlyEqual(1.0, 1.04, 2));
    EXPECT_FALSE(nearlyEqual(1.0, 1.0 + 1e-9, 0));
    error_clear();
    EXPECT_EQ(lastErrorText(), "");
    error_set("boom");
    EXPECT_EQ(lastErrorText(), "boom");
    // Leaves no error text behind for code that runs later in this process.
    error_clear();
}

} // namespace
