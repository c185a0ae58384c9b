// Doubles to and from item texts, exact in both directions.
#include "Imported/RecordBaseShared/ItemValues.h"

#include <charconv>
#include <cmath>
#include <cstring>

int str_itemstr_from_double(const double* values, int count, char* text)
{
    if (!values || !text || count < 0)
        return -1;
    char* at = text;
    for (int i = 0; i < count; ++i) {
        // Infinity and NaN are refused here, after earlier values may already be written, so text
        // is unfinished whenever -1 is returned.
        if (!std::isfinite(values[i]))
            return -1;
        if (i > 0)
            *at++ = ' ';
        // 24 characters hold any double in its shortest round-trip form.
        const auto result = std::to_chars(at, at + 24, values[i]);
        if (result.ec != std::errc())
            return -1;
        at = result.ptr;
    }
    *at = 0;
    return 0;
}

int str_double_from_itemstr(const char* text, int count, double* values)
{
    if (!text || !values || count < 0)
        return -1;
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < count; ++i) {
        while (at < end && *at == ' ')
            ++at;
        const auto result = std::from_chars(at, end, values[i]);
        // from_chars accepts texts such as "inf" and "nan", so the result needs its own finite
        // check.
        if (result.ec != std::errc() || !std::isfinite(values[i]))
            return -1;
        at = result.ptr;
    }
    // Trailing blanks are allowed, anything else is not: "1 2 3" read with count 2 stops at the 3
    // and gives -1.
    while (at < end && *at == ' ')
        ++at;
    return at == end ? 0 : -1;
}
