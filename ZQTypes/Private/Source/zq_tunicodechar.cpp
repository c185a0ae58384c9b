// Classification, case mapping and conversions of single units.
#include "ZQTypes/zq_tunicodechar.h"

#include "ZQTypes/Private/Source/zq_chartables.h"
#include "ZQTypes/Private/Source/zq_utf8.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"

#include <cstdlib>
#include <cwchar>

namespace {

const zq_chartables::PageTables* PageOf(uint16_t unit)
{
    const unsigned page = unit >> 8;
    for (const auto& p : zq_chartables::kPages)
        if (p.page == page)
            return &p;
    return nullptr;
}

} // namespace

uint8_t zq_charclass(uint16_t unit, uint8_t mask)
{
    const auto* p = PageOf(unit);
    return p ? static_cast<uint8_t>(p->flags[unit & 0xFF] & mask) : 0;
}

bool zq_isupper(uint16_t unit) { return zq_charclass(unit, ZQ_CHAR_UPPER) != 0; }
bool zq_islower(uint16_t unit) { return zq_charclass(unit, ZQ_CHAR_LOWER) != 0; }
bool zq_ispunct(uint16_t unit) { return zq_charclass(unit, ZQ_CHAR_PUNCT) != 0; }
bool zq_isspace(uint16_t unit) { return zq_charclass(unit, ZQ_CHAR_SPACE) != 0; }
bool zq_isdigit(uint16_t unit) { return zq_charclass(unit, ZQ_CHAR_DIGIT) != 0; }

uint16_t zq_toupper(uint16_t unit)
{
    const auto* p = PageOf(unit);
    return p ? static_cast<uint16_t>(unit + p->upper[unit & 0xFF]) : unit;
}

uint16_t zq_tolower(uint16_t unit)
{
    const auto* p = PageOf(unit);
    return p ? static_cast<uint16_t>(unit + p->lower[unit & 0xFF]) : unit;
}

const char* zq_utf8char(uint16_t unit)
{
    char* out = zq_tempbuf(4);
    out[zq_utf8::Encode(unit, out)] = '\0';
    return out;
}

ZQ_TUnicodeChar ZQ_TUnicodeChar::FromMultiByte(const char* text)
{
    if (!text || !*text)
        return ZQ_TUnicodeChar();
    wchar_t c = 0;
    std::mbstate_t state{};
    const size_t n = std::mbrtowc(&c, text, MB_CUR_MAX, &state);
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
        return ZQ_TUnicodeChar();
    return ZQ_TUnicodeChar(c);
}

ZQ_TUnicodeChar ZQ_TUnicodeChar::FromUTF8(const char* text)
{
    if (!text || !*text)
        return ZQ_TUnicodeChar();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p;
    while (*end && end - p < 3)
        ++end;
    if (zq_utf8::SequenceLength(p, end) == 0)
        zq_raise<ZQ_EIllegalUTF8Character>("ZQTypes/Private/Source/zq_tstring", 365);
    char16_t unit = 0;
    zq_utf8::Decode(text, 1, &unit);
    return ZQ_TUnicodeChar(static_cast<uint16_t>(unit));
}
