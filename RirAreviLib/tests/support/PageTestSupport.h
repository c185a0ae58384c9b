#pragma once
// Helpers for page-layout tests over the recording page tables: colours that
// carry their index, the recorded raster's pixels, and the recorded vector
// calls by entry.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorWriters.h"

namespace page_test {

// Colour i of a test list: its index in C and M (low, high byte), Y 7 so that
// no test colour equals black or white.
inline CMYKColor indexedColour(std::size_t i)
{
    return CMYKColor(static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>((i >> 8) & 0xFF), 7, 0);
}
inline std::vector<CMYKColor> indexedColours(std::size_t n)
{
    std::vector<CMYKColor> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(indexedColour(i));
    return v;
}
// The index a CMYK test colour carries; -1 for a colour that is no test colour.
inline int64_t indexOf(const uint8_t* cmyk)
{
    if (cmyk[2] != 7 || cmyk[3] != 0)
        return -1;
    return int64_t{cmyk[0]} | (int64_t{cmyk[1]} << 8);
}

// Pixel (x, y) of the recorded raster, `channels` bytes.
inline const uint8_t* pixel(int32_t x, int32_t y, int channels)
{
    return recorder().rows.at(static_cast<std::size_t>(y)).data() + static_cast<std::size_t>(x) * channels;
}

inline std::vector<RecordedVectorCall> callsOf(const std::string& entry)
{
    std::vector<RecordedVectorCall> out;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == entry)
            out.push_back(c);
    return out;
}

inline std::vector<std::string> entries()
{
    std::vector<std::string> out;
    for (const auto& c : recorder().vectorCalls)
        out.push_back(c.entry);
    return out;
}

// A filled rectangle of the vector output in tenths (rounded back from mm).
struct Box
{
    int32_t x, y, w, h;
    bool operator==(const Box&) const = default;
};
inline int32_t backToTenths(double mm) { return static_cast<int32_t>(mm * 10.0 + (mm >= 0 ? 0.5 : -0.5)); }
inline Box boxOf(const RecordedVectorCall& c)
{
    return {backToTenths(c.numbers[0]), backToTenths(c.numbers[1]), backToTenths(c.numbers[2]),
            backToTenths(c.numbers[3])};
}
// The index a recorded CMYK colour block carries (ink percentages of C, M,
// Y, K), -1 otherwise.
inline int64_t indexOf(const PageColorBlock& b)
{
    uint8_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = static_cast<uint8_t>(b.v[i] * 2.55 + 0.5);
    return indexOf(v);
}

inline bool overlaps(const Box& a, const Box& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace page_test
