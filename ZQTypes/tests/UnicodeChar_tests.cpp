// Classification and case tables of single units.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tunicodechar.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(UnicodeChar, MapsCaseByTheLibrarysOwnTables)
{
    struct Case
    {
        // The expected values are the library's own and part from the Unicode standard in places,
        // so the C library's functions are no replacement: 0x0131 goes up to 0x0130 instead of
        // "I", and full-width 0xFF41 has no partner at all. Some pairs work one way only: 0x01C5
        // goes down to 0x01C6, but 0x01C6 goes up to 0x01C4.
        uint16_t unit, upper, lower;
    } cases[] = {
        {0x0061, 0x0041, 0x0061}, {0x0041, 0x0041, 0x0061}, {0x00FF, 0x0178, 0x00FF}, {0x0178, 0x0178, 0x00FF},
        {0x00DF, 0x00DF, 0x00DF}, {0x0131, 0x0130, 0x0131}, {0x0130, 0x0130, 0x0131}, {0x03C2, 0x03A3, 0x03C2},
        {0x24B6, 0x24B6, 0x24D0}, {0x24D0, 0x24B6, 0x24D0}, {0x249C, 0x249C, 0x249C}, {0x0180, 0x0180, 0x0180},
        {0x019B, 0x019B, 0x019B}, {0x01A6, 0x01A6, 0x01A6}, {0x04C0, 0x04C0, 0x04C0}, {0x03D2, 0x03D2, 0x03C5},
        {0x03D3, 0x03D3, 0x03CD}, {0x03D4, 0x03D4, 0x03CB}, {0x03F1, 0x03F1, 0x03F1}, {0x0181, 0x0181, 0x0253},
        {0x01C5, 0x01C5, 0x01C6}, {0x01C6, 0x01C4, 0x01C6}, {0x0101, 0x0100, 0x0101}, {0x0139, 0x0139, 0x013A},
        {0x013A, 0x0139, 0x013A}, {0x0410, 0x0410, 0x0430}, {0x0451, 0x0401, 0x0451}, {0x0149, 0x0149, 0x0149},
        {0x0390, 0x0390, 0x0390}, {0x03B0, 0x03B0, 0x03B0}, {0x017F, 0x017F, 0x017F}, {0x0250, 0x0250, 0x0250},
        {0x0561, 0x0561, 0x0561}, {0xFF41, 0xFF41, 0xFF41}, {0x00B5, 0x00B5, 0x00B5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zq_toupper(c.unit), c.upper) << std::hex << c.unit;
        EXPECT_EQ(zq_tolower(c.unit), c.lower) << std::hex << c.unit;
        // The class's method has to agree with the free function.
        EXPECT_EQ(ZQ_TUnicodeChar(c.unit).ToUpper().Unit(), c.upper);
    }
}

TEST(UnicodeChar, ClassifiesOnlyTheCoveredPages)
{
    struct Case
    {
        uint16_t unit;
        // Zero means that the unit has no class. Mind the edges: 0x0000 and 0x001B count as space,
        // while 0x0085 and 0x2003 do not.
        uint8_t flags;
    } cases[] = {
        {0x0009, ZQ_CHAR_SPACE},
        {0x000A, ZQ_CHAR_SPACE},
        {0x000D, ZQ_CHAR_SPACE},
        {0x0020, ZQ_CHAR_SPACE},
        {0x00A0, ZQ_CHAR_SPACE},
        {0x0000, ZQ_CHAR_SPACE},
        // clang-format off
        {0x001B, ZQ_CHAR_SPACE}, {0x2003, 0},             {0x007F, 0},
        {0x0085, 0},             {0x0021, ZQ_CHAR_PUNCT}, {0x007E, ZQ_CHAR_PUNCT},
        {0x00B7, 0},             {0x03D7, ZQ_CHAR_PUNCT}, {0x0030, ZQ_CHAR_DIGIT},
        {0x0039, ZQ_CHAR_DIGIT}, {0x0660, 0},             {0x0041, ZQ_CHAR_UPPER},
        {0x00E9, ZQ_CHAR_LOWER}, {0x0250, 0},             {0xFF41, 0},
        // clang-format on
        {0x24B6, ZQ_CHAR_UPPER},
        {0x249C, ZQ_CHAR_LOWER},
        {0x2500, 0},
    };
    for (const Case& c : cases) {
        // The mask 0xFF lets every class bit through, so a second, unexpected class would show.
        EXPECT_EQ(zq_charclass(c.unit, 0xFF), c.flags) << std::hex << c.unit;
        // Comparing with the single flag also checks that the other four predicates say no.
        EXPECT_EQ(zq_isspace(c.unit), c.flags == ZQ_CHAR_SPACE);
        EXPECT_EQ(zq_ispunct(c.unit), c.flags == ZQ_CHAR_PUNCT);
        EXPECT_EQ(zq_isdigit(c.unit), c.flags == ZQ_CHAR_DIGIT);
        EXPECT_EQ(zq_isupper(c.unit), c.flags == ZQ_CHAR_UPPER);
        EXPECT_EQ(zq_islower(c.unit), c.flags == ZQ_CHAR_LOWER);
    }
}

TEST(UnicodeChar, EveryUnitHasAtMostOneClassAndMapsOnlyWithinItsCase)
{
    // The counter is wider than a unit on purpose: a 16-bit one would wrap to 0 and never reach
    // 0x10000.
    for (unsigned u = 0; u < 0x10000; ++u) {
        const uint8_t f = zq_charclass(uint16_t(u), 0xFF);
        // f & (f - 1) clears the lowest set bit, so it is zero for a single bit (4 & 3) but not
        // for two (6 & 5 = 4).
        ASSERT_TRUE(f == 0 || (f & (f - 1)) == 0) << std::hex << u;
        ASSERT_EQ(f & (16 | 32 | 128), 0);
        // The reverse is not required: 0x249C is lower case and still maps to itself.
        if (!(f & ZQ_CHAR_LOWER)) {
            ASSERT_EQ(zq_toupper(uint16_t(u)), u) << std::hex << u;
        }
        if (!(f & ZQ_CHAR_UPPER)) {
            ASSERT_EQ(zq_tolower(uint16_t(u)), u) << std::hex << u;
        }
    }
}

TEST(UnicodeChar, ConvertsFromAndToEightBitText)
{
    EXPECT_EQ(ZQ_TUnicodeChar('A').Unit(), 0x41);
    // Plain chars widen with their sign and are not read as Latin-1: 0x80 is -128 as a signed
    // char, which is 0xFF80 in 16 bits.
    EXPECT_EQ(ZQ_TUnicodeChar(char(0x80)).Unit(), 0xFF80);
    EXPECT_EQ(ZQ_TUnicodeChar(char(0xFF)).Unit(), 0xFFFF);
    EXPECT_EQ(ZQ_TUnicodeChar(L'\x20AC').Unit(), 0x20AC);
    // Only the first character is taken; the "x" after it is ignored.
    EXPECT_EQ(ZQ_TUnicodeChar::FromUTF8("\xC3\xA9x").Unit(), 0xE9);
    EXPECT_EQ(ZQ_TUnicodeChar::FromUTF8("\xE2\x82\xAC").Unit(), 0x20AC);
    EXPECT_EQ(ZQ_TUnicodeChar::FromUTF8("").Unit(), 0);
    // A four-byte sequence stands for a code point above 0xFFFF, which does not fit into one
    // 16-bit unit. It is refused, not cut, and so is the incomplete sequence below.
    EXPECT_THROW(ZQ_TUnicodeChar::FromUTF8("\xF0\x9F\x98\x80"), ZQ_EIllegalUTF8Character);
    EXPECT_THROW(ZQ_TUnicodeChar::FromUTF8("\xC3"), ZQ_EIllegalUTF8Character);
    // Null and empty text both give unit 0.
    EXPECT_EQ(ZQ_TUnicodeChar::FromMultiByte(nullptr).Unit(), 0);
    EXPECT_EQ(ZQ_TUnicodeChar::FromMultiByte("").Unit(), 0);
    EXPECT_EQ(ZQ_TUnicodeChar::FromMultiByte("q").Unit(), 'q');

    // The last three rows sit at the length limits: 0x7F is the last unit with one byte, 0x7FF the
    // last with two and 0x800 the first with three.
    struct Case
    {
        uint16_t unit;
        const char* utf8;
    } cases[] = {{0x00E9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"}, {0x41, "A"},
                 {0x7F, "\x7F"},       {0x7FF, "\xDF\xBF"},      {0x800, "\xE0\xA0\x80"}};
    for (const Case& c : cases)
        EXPECT_STREQ(ZQ_TUnicodeChar(c.unit).ToUTF8(), c.utf8);
    EXPECT_STREQ(zq_utf8char(0), "");
}

} // namespace
