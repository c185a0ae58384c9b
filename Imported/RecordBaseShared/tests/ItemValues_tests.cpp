/*
 * Checks that lists of doubles survive being written as one line of text and read back bit for bit
 * in value, and that both directions refuse what they cannot represent.
 */
#include "Imported/RecordBaseShared/ItemValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

TEST(ItemValues, WritesShortestFormsSeparatedByBlanksAndReadsThemBackExactly)
{
    const double values[10] = {0.1, -128, 1e-300, 1.0 / 3.0, 100, 0, -0.0, 2.5e10, 12.34, 95.123456789012345};
    char text[2048];
    ASSERT_EQ(str_itemstr_from_double(values, 10, text), 0);
    // The first twelve characters cover two whole numbers and the start of the third, with one
    // blank between neighbours.
    EXPECT_EQ(std::string(text).substr(0, 12), "0.1 -128 1e-");
    // Under 256 bytes, so ten values still fit the 255-byte limit of one database item.
    EXPECT_LT(std::strlen(text), 256u);
    double back[10];
    ASSERT_EQ(str_double_from_itemstr(text, 10, back), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back[i], values[i]) << i;

    ASSERT_EQ(str_itemstr_from_double(values, 0, text), 0);
    EXPECT_STREQ(text, "");
}

TEST(ItemValues, RefusesWrongCountsAndNonNumbers)
{
    double out[3];
    // clang-format off
    const struct { const char* text; int count; int result; } cases[] = {
        {"1 2 3",    3,  0},
        {" 1  2 3 ", 3,  0},
        {"1 2",      3, -1},
        {"1 2 3 4",  3, -1},
        {"1 x 3",    3, -1},
        {"1 2 nan",  3, -1},
        {"1e999 2 3",3, -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(str_double_from_itemstr(c.text, c.count, out), c.result) << c.text;
    // Writing refuses infinity just as reading refuses "nan" and the overflowing "1e999".
    const double bad[1] = {std::numeric_limits<double>::infinity()};
    char text[64];
    EXPECT_EQ(str_itemstr_from_double(bad, 1, text), -1);
}
