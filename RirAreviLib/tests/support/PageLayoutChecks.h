#pragma once
// Shared checks of the page-layout tests: the filled rectangles and other
// calls that the recording vector table saw, pixel look-up in the recorded
// raster rows, and patch colours that carry their list index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorWriters.h"

namespace page_checks {

struct DrawnRect
{
    double x, y, w, h;
    int flag;
    PageColorBlock block;
    int page; // counted from 0 by the new-page calls before it
};

inline std::vector<DrawnRect> recordedRects()
{
    std::vector<DrawnRect> out;
    int page = -1;
    for (const auto& c : recorder().vectorCalls) {
        if (c.entry == "newPage")
            ++page;
        if (c.entry == "fillRect")
            out.push_back({c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3], static_cast<int>(c.numbers[5]),
                           c.block, page});
    }
    return out;
}

inline std::vector<RecordedVectorCall> recordedCalls(const std::string& entry)
{
    std::vector<RecordedVectorCall> out;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == entry)
            out.push_back(c);
    return out;
}

inline std::vector<std::string> recordedEntries()
{
    std::vector<std::string> out;
    for (const auto& c : recorder().vectorCalls)
        out.push_back(c.entry);
    return out;
}

inline int byteOf(double percent) { return static_cast<int>(std::lround(percent * 2.55)); }

// Patch i of a test list: cyan and magenta carry the index, yellow marks it
// as a patch (no mark or bar of any layout has yellow 77).
inline CMYKColor indexColour(int i)
{
    return CMYKColor(static_cast<uint8_t>(i % 200 + 1), static_cast<uint8_t>(i / 200), 77, 0);
}
inline bool isIndexed(const PageColorBlock& b) { return byteOf(b.v[2]) == 77 && byteOf(b.v[3]) == 0; }
inline int indexOf(const PageColorBlock& b) { return byteOf(b.v[0]) - 1 + 200 * byteOf(b.v[1]); }
inline std::vector<CMYKColor> indexColours(int n)
{
    std::vector<CMYKColor> v;
    for (int i = 0; i < n; ++i)
        v.push_back(indexColour(i));
    return v;
}

inline bool isBlack(const PageColorBlock& b)
{
    return byteOf(b.v[0]) == 0 && byteOf(b.v[1]) == 0 && byteOf(b.v[2]) == 0 && byteOf(b.v[3]) == 255;
}

inline std::vector<DrawnRect> patchRects()
{
    std::vector<DrawnRect> out;
    for (const auto& r : recordedRects())
        if (isIndexed(r.block))
            out.push_back(r);
    return out;
}

// Rectangles that share interior area (touching edges do not count).
inline bool overlap(const DrawnRect& a, const DrawnRect& b)
{
    const double e = 1e-9;
    return a.x + a.w > b.x + e && b.x + b.w > a.x + e && a.y + a.h > b.y + e && b.y + b.h > a.y + e;
}

// Patches inside the page and pairwise disjoint on each page; read page by
// page, row by row, left to right, they show the list from its start.
inline void expectSoundPatchField(const std::vector<DrawnRect>& patches, double pageW, double pageH)
{
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const DrawnRect& p = patches[i];
        EXPECT_GE(p.x, -1e-9) << "patch " << i;
        EXPECT_GE(p.y, -1e-9) << "patch " << i;
        EXPECT_LE(p.x + p.w, pageW + 1e-9) << "patch " << i;
        EXPECT_LE(p.y + p.h, pageH + 1e-9) << "patch " << i;
        for (std::size_t j = i + 1; j < patches.size(); ++j)
            if (patches[j].page == p.page) {
                EXPECT_FALSE(overlap(p, patches[j])) << "patches " << i << " and " << j;
            }
    }
    std::vector<DrawnRect> reading = patches;
    std::stable_sort(reading.begin(), reading.end(), [](const DrawnRect& a, const DrawnRect& b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (std::abs(a.y - b.y) > 1e-9)
            return a.y < b.y;
        return a.x < b.x;
    });
    for (std::size_t i = 0; i < reading.size(); ++i)
        EXPECT_EQ(indexOf(reading[i].block), static_cast<int>(i)) << "place " << i << " in reading order";
}

inline void expectRect(const DrawnRect& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x, x, 1e-6) << "at " << r.x << ", " << r.y;
    EXPECT_NEAR(r.y, y, 1e-6) << "at " << r.x << ", " << r.y;
    EXPECT_NEAR(r.w, w, 1e-6) << "at " << r.x << ", " << r.y;
    EXPECT_NEAR(r.h, h, 1e-6) << "at " << r.x << ", " << r.y;
}

// Left and right edges of rectangles, in mm.
using Spans = std::vector<std::pair<double, double>>;
inline void expectSpans(const Spans& actual, const Spans& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << i;
    }
}

inline int cellsOf(const ChartParams& p)
{
    int n = 0;
    for (const auto& l : p.pages)
        n += l.rows * l.columns;
    return n;
}

// The numbers of every recorded vector call, in order.
inline std::vector<std::vector<double>> recordedNumbers()
{
    std::vector<std::vector<double>> out;
    for (const auto& c : recorder().vectorCalls)
        out.push_back(c.numbers);
    return out;
}

template <class C>
struct WriterOf;
template <>
struct WriterOf<CMYKColor>
{
    using type = WriteCMYK;
};
template <>
struct WriterOf<CMYKOColor>
{
    using type = WriteCMYKO;
};
template <>
struct WriterOf<CMYKOGColor>
{
    using type = WriteCMYKOG;
};
template <>
struct WriterOf<CMYKRGBColor>
{
    using type = WriteCMYKRGB;
};
template <>
struct WriterOf<LabColor>
{
    using type = WriteLAB;
};
template <>
struct WriterOf<RGBColor>
{
    using type = WriteRGB;
};
template <>
struct WriterOf<SpotColor>
{
    using type = WriteSpotColor;
};

// draw(colour) draws a chart in one colour of a writer and returns what it
// recorded; every writer must record the same.
template <class Draw>
void expectEveryWriterAlike(Draw&& draw)
{
    const auto reference = draw(CMYKColor(1, 2, 3, 4));
    EXPECT_FALSE(reference.empty());
    EXPECT_EQ(draw(CMYKOColor(1, 2, 3, 4, 5)), reference);
    EXPECT_EQ(draw(CMYKOGColor(1, 2, 3, 4, 5, 6)), reference);
    EXPECT_EQ(draw(CMYKRGBColor(1, 2, 3, 4, 5, 6, 7)), reference);
    EXPECT_EQ(draw(LabColor(100, 1, 2)), reference);
    EXPECT_EQ(draw(RGBColor(1, 2, 3)), reference);
    EXPECT_EQ(draw(SpotColor(1, 2, 3, 4)), reference);
}

// Channel bytes of the raster pixel at (x, y) of the recorded page rows.
inline std::vector<uint8_t> pixel(int x, int y, int channels)
{
    const auto& row = recorder().rows.at(static_cast<std::size_t>(y));
    return std::vector<uint8_t>(row.begin() + x * channels, row.begin() + (x + 1) * channels);
}
inline std::vector<uint8_t> bytes(const CMYKColor& c) { return {c.C, c.M, c.Y, c.K}; }
inline const std::vector<uint8_t> kWhitePixel{0, 0, 0, 0};
inline const std::vector<uint8_t> kBlackPixel{0, 0, 0, 255};

} // namespace page_checks
