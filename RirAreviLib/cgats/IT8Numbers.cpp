// Locale-free number reading for IT8/CGATS cells and keyword values.

#include "RirAreviLib/cgats/IT8Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace RirAreviLib::it8 {
namespace {

// Finds the extent of a number at the start of a text by ASCII rules, then converts it with
// std::from_chars or digit by digit. parseNumber and parseInteger have no failure result: text
// without a number gives 0 and too large a magnitude is clamped, while extractInteger returns
// false in both cases. truncateToInt brings a double into int range without an out-of-range cast.
// The functions share no state and may be called in any order.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Scans first and converts second, so from_chars sees only the accepted span. For "-1.5E3mm" the
// span is "1.5E3"; the sign stays outside because from_chars rejects a leading '+', and it is
// applied at the end to give -1500.
double parseNumber(std::string_view text) noexcept
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." or a lone
    // sign reads as 0.
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // The exponent joins the span only if a digit follows it: "12E+" ends after "12" and reads as
    // 12.
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            end = j;
        }
    }
    double value = 0.0;
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + end;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves value untouched here, so it is still 0 and gives no hint which end of the
    // range was passed.
    if (result.ec == std::errc::result_out_of_range) {
        // Distinguish overflow from underflow by the decimal exponent's size:
        // re-read in long double is not portable, so look at the magnitude
        // the digits imply.
        std::size_t p = mantissaStart;
        // Counted from the first nonzero digit, so padding such as "000123" counts as 3.
        long long intDigits = 0;
        bool seenNonZero = false;
        long long leadingZerosAfterPoint = 0;
        bool afterPoint = false;
        for (; p < end && text[p] != 'e' && text[p] != 'E'; ++p) {
            if (text[p] == '.') {
                afterPoint = true;
                continue;
            }
            if (!afterPoint) {
                if (seenNonZero || text[p] != '0') {
                    seenNonZero = true;
                    ++intDigits;
                }
            } else if (!seenNonZero) {
                if (text[p] == '0')
                    ++leadingZerosAfterPoint;
                else
                    seenNonZero = true;
            }
        }
        long long exponent = 0;
        if (p < end) {
            ++p;
            bool expNegative = false;
            if (text[p] == '+' || text[p] == '-') {
                expNegative = text[p] == '-';
                ++p;
            }
            for (; p < end; ++p) {
                // Digits past this cap are dropped, which keeps the exponent below 1000000000 and
                // the sum further down free of overflow.
                if (exponent < 100000000)
                    exponent = exponent * 10 + (text[p] - '0');
            }
            if (expNegative)
                exponent = -exponent;
        }
        // Position of the leading digit as a power of ten. "123.4E400" gives 3 + 400 = 403 and
        // becomes the largest double; "0.001E-400" gives -400 - 2 = -402 and becomes 0.
        const long long magnitude = intDigits > 0 ? intDigits + exponent : exponent - leadingZerosAfterPoint;
        value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int parseInteger(std::string_view text) noexcept
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // One more than the largest int, so that the magnitude of the smallest int still fits.
    // Clamping inside the loop keeps value * 10 + 9 far within 64 bits however many digits follow.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    for (; i < n && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

// Unlike parseInteger it refuses what does not fit: "3000000000" gives false and 0, not the
// largest int. The result goes through a local, so value changes from 0 only on success.
bool extractInteger(std::string_view text, int& value) noexcept
{
    value = 0;
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size() || !isDigit(text[i]))
        return false;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    // from_chars rejects a leading '+'.
    if (text[start] == '+')
        ++start;
    int parsed = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, parsed);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

int truncateToInt(double value) noexcept
{
    // Only NaN differs from itself. It would pass both range tests below and reach a cast that is
    // undefined for it.
    if (!(value == value))
        return 0;
    // Both limits are exact as doubles and are tested before the cast, so the cast only sees
    // values that fit: -1.9 becomes -1.
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace RirAreviLib::it8
