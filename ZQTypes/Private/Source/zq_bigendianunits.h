#pragma once
// UTF-16 units to and from their packed form, high byte first, a word at a
// time: the keys and short texts of every remote call go through these, and
// a loop over single units costs several times as much on them.
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zq_units {

// The lanes are read and written as the machine's own words.
static_assert(std::endian::native == std::endian::little);

inline uint64_t SwapLanes64(uint64_t x)
{
    return ((x & 0x00FF00FF00FF00FFull) << 8) | ((x >> 8) & 0x00FF00FF00FF00FFull);
}

inline uint32_t SwapLanes32(uint32_t x) { return ((x & 0x00FF00FFu) << 8) | ((x >> 8) & 0x00FF00FFu); }

// Swaps the two bytes of each of count 16-bit lanes from `from` to `to`
// (2 * count bytes each; they do not overlap). Both directions are this.
// Written out rather than left to the compiler: a vectorised loop's checks
// and set-up cost more than the few units of a key or a short text.
inline void SwapUnits(void* to, const void* from, uint32_t count)
{
    auto* out = static_cast<uint8_t*>(to);
    const auto* in = static_cast<const uint8_t*>(from);
#if defined(__SSE2__)
    for (; count >= 8; count -= 8, in += 16, out += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
    }
    if (count >= 4) {
#else
    for (; count >= 4;) {
#endif
        uint64_t x;
        std::memcpy(&x, in, 8);
        x = SwapLanes64(x);
        std::memcpy(out, &x, 8);
        count -= 4;
        in += 8;
        out += 8;
    }
    if (count >= 2) {
        uint32_t x;
        std::memcpy(&x, in, 4);
        x = SwapLanes32(x);
        std::memcpy(out, &x, 4);
        count -= 2;
        in += 4;
        out += 4;
    }
    if (count) {
        out[0] = in[1];
        out[1] = in[0];
    }
}

// Whether any of the count packed units at bytes is zero.
inline bool HasZeroUnit(const uint8_t* bytes, uint32_t count)
{
    // A lane is zero exactly when taking one from it borrows into its top
    // bit while that bit was clear; a borrow only runs on from a zero lane.
    for (; count >= 4; count -= 4, bytes += 8) {
        uint64_t x;
        std::memcpy(&x, bytes, 8);
        if ((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull)
            return true;
    }
    for (; count; --count, bytes += 2)
        if ((bytes[0] | bytes[1]) == 0)
            return true;
    return false;
}

// Whether the count packed units at bytes are the units given.
inline bool SameUnits(const uint8_t* bytes, const char16_t* units, uint32_t count)
{
    for (; count >= 4; count -= 4, bytes += 8, units += 4) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, bytes, 8);
        std::memcpy(&y, units, 8);
        if (SwapLanes64(x) != y)
            return false;
    }
    for (; count; --count, bytes += 2, ++units)
        if (((uint32_t(bytes[0]) << 8) | bytes[1]) != uint32_t(*units))
            return false;
    return true;
}

} // namespace zq_units
