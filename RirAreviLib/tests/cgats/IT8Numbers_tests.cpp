/*
 * Checks the functions that turn file text into numbers without ever failing hard: unreadable text
 * gives 0, and values too large are clamped or reported by a return value. Most tests run a table
 * of texts against expected values. The locale test changes a setting of the whole process and
 * puts it back at the end.
 */
#include "RirAreviLib/cgats/IT8Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>

using namespace RirAreviLib::it8;

namespace {

TEST(IT8Numbers, ReadsTheLeadingDecimalNumber)
{
    // An exponent without digits is dropped, so "2e+" reads as 2; "12,5" stops at the comma and
    // "0x1A" at the x.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        // clang-format off
      {"12.5", 12.5},  {"  -3", -3.0}, {"+4.25xyz", 4.25}, {".5", 0.5},     {"5.", 5.0},
      {"1e3", 1000.0}, {"1E-2", 0.01}, {"2e", 2.0},        {"2e+", 2.0},    {"7.5e+1Q", 75.0},
      {"\t\n 8", 8.0}, {"abc", 0.0},   {"", 0.0},          {"-", 0.0},      {".", 0.0},
      {"-.", 0.0},     {"12,5", 12.0}, {"0x1A", 0.0},      {"1e-400", 0.0}, {"00012", 12.0},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseNumber(c.text), c.value) << c.text;
}

TEST(IT8Numbers, RefusesTheCLibrarysSpecialForms)
{
    // strtod would accept these; "0x10p3" would give 128 there, here it gives 0.
    for (const char* text : {"INF", "inf", "-Infinity", "NAN", "nan(1)", "0x10p3"}) {
        const double value = parseNumber(text);
        EXPECT_TRUE(std::isfinite(value)) << text;
        EXPECT_EQ(value, 0.0) << text;
    }
}

TEST(IT8Numbers, OverflowStaysFinite)
{
    EXPECT_EQ(parseNumber("1e400"), DBL_MAX);
    // The sign survives the clamp, even with an exponent far beyond the int range.
    EXPECT_EQ(parseNumber("-9999e99999999999"), -DBL_MAX);
    EXPECT_EQ(parseNumber("0.000001e-99999"), 0.0);
}

TEST(IT8Numbers, DoesNotDependOnTheNumericLocale)
{
    // A locale with a decimal comma, where present, must not change reading.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_NUMERIC, "C");
    EXPECT_DOUBLE_EQ(parseNumber("3.75"), 3.75);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(IT8Numbers, IntegersSaturateLikeA32BitStrtol)
{
    // 2147483648 is one above INT_MAX and is clamped, not wrapped to a negative value.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {" -7x", -7},
        {"+3", 3},
        {"12.9", 12},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}

TEST(IT8Numbers, ExtractsIntegersAsAStreamDoes)
{
    int value = -1;
    EXPECT_TRUE(extractInteger("380", value));
    EXPECT_EQ(value, 380);
    EXPECT_TRUE(extractInteger(" +12AB", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(extractInteger("NM380", value));
    EXPECT_EQ(value, 0);
    // Overflow counts as a failure and stores 0, unlike parseInteger, which clamps.
    EXPECT_FALSE(extractInteger("99999999999", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(extractInteger("", value));
}

TEST(IT8Numbers, TruncatesIntoTheIntRange)
{
    EXPECT_EQ(truncateToInt(10.9), 10);
    EXPECT_EQ(truncateToInt(-10.9), -10);
    // A plain cast of a double outside the int range is undefined, hence the clamp.
    EXPECT_EQ(truncateToInt(1e30), INT_MAX);
    EXPECT_EQ(truncateToInt(-1e30), INT_MIN);
    EXPECT_EQ(truncateToInt(DBL_MAX), INT_MAX);
}

} // namespace
