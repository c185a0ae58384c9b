// UTF-8 counting, decoding and encoding of 16-bit units.
#include "ZQTypes/Private/Source/zq_utf8.h"

namespace zq_utf8 {

unsigned SequenceLength(const unsigned char* p, const unsigned char* end)
{
    if (p >= end)
        return 0;
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return 1;
    // The length test comes first, so p[1] is not read past end. A sequence cut off by end gives
    // 0: E2 82 without its third byte is invalid.
    if ((b0 & 0xE0) == 0xC0)
        return (end - p >= 2 && (p[1] & 0xC0) == 0x80) ? 2 : 0;
    if ((b0 & 0xF0) == 0xE0)
        return (end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) ? 3 : 0;
    // Reached by stray continuation bytes (80 to BF) and by leads from F0 up.
    return 0;
}

namespace {

// The end of a text whose length is not known: far enough for any
// sequence, since a zero byte always stops the scan first.
const unsigned char* EndOf(const char* text, uint32_t limit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // A given limit is not searched for a zero byte here; Count stops at one itself.
    if (limit != kNoLimit)
        return p + limit;
    const unsigned char* q = p;
    while (*q)
        ++q;
    return q;
}

} // namespace

int64_t Count(const char* text, uint32_t limit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = EndOf(text, limit);
    int64_t count = 0;
    while (p < end && *p) {
        const unsigned n = SequenceLength(p, end);
        // A limit that falls inside a sequence also ends here: C3 A9 with limit 1 gives -1, not 0.
        if (n == 0)
            return -1;
        p += n;
        ++count;
    }
    return count;
}

uint32_t CountStrict(const char* text, uint32_t length, uint32_t& consumed)
{
    const auto* start = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* p = start;
    const unsigned char* end = start + length;
    uint32_t count = 0;
    // Unlike Count, a zero byte is counted as a unit, and a bad sequence ends the count without an
    // error: 41 C3 gives 1 with consumed 1.
    while (p < end) {
        const unsigned n = SequenceLength(p, end);
        if (n == 0)
            break;
        p += n;
        ++count;
    }
    consumed = static_cast<uint32_t>(p - start);
    return count;
}

// Checks nothing: count must come from counting these same bytes, and out must hold count units.
// No terminator is added.
void Decode(const char* text, uint32_t count, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char b0 = p[0];
        if (b0 < 0x80) {
            out[i] = b0;
            p += 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            out[i] = static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            // E2 82 AC gives 2000 | 0080 | 002C, that is 20AC.
            out[i] = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        }
    }
}

// Needs room for three bytes in out. A surrogate is encoded alone: D83D becomes ED A0 BD.
unsigned Encode(uint16_t unit, char* out)
{
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (unit >> 12));
    out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    return 3;
}

} // namespace zq_utf8
