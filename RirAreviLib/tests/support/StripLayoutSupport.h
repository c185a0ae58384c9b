#pragma once
// Helpers for the tests of the strip and mark page layouts: the instruments
// by identifier, chart records in millimetres, and the recorded vector
// output read back as rectangles, numbers and texts in tenths.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/layout/instruments/EyeOneV.h"
#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"
#include "RirAreviLib/layout/instruments/SpectroScan.h"
#include "RirAreviLib/layout/instruments/SpyderPrint.h"

namespace strip_test {

// A filled rectangle of the vector output: where, which fill flag, and the
// test-colour index it carries (-1 for marks).
struct DrawnRect
{
    page_test::Box box;
    int flag;
    int64_t index;
    PageColorBlock block;
};

// The index a recorded colour block carries; -1 for any block that is no
// CMYK test colour (marks, and the blocks of other writers).
inline int64_t blockIndex(const PageColorBlock& b)
{
    for (int i = 0; i < 4; ++i)
        if (!(b.v[i] >= 0.0 && b.v[i] <= 100.0))
            return -1;
    return page_test::indexOf(b);
}

inline std::vector<DrawnRect> drawnRects()
{
    std::vector<DrawnRect> out;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "fillRect")
            out.push_back({page_test::boxOf(c), static_cast<int>(c.numbers[5]), blockIndex(c.block), c.block});
    return out;
}

inline std::vector<DrawnRect> drawnPatches()
{
    std::vector<DrawnRect> out;
    for (const auto& r : drawnRects())
        if (r.index >= 0)
            out.push_back(r);
    return out;
}

template <class W>
bool sameColour(const PageColorBlock& block, const typename W::Color& colour)
{
    const PageColorBlock expected = colour.toPageColorBlock();
    for (int i = 0; i < 8; ++i)
        if (std::abs(block.v[i] - expected.v[i]) > 1e-9)
            return false;
    return true;
}

// A number or text of the vector output: its text and point in tenths (the
// number's y is the point's, without the half box the page output adds).
struct DrawnText
{
    std::string text;
    int32_t x, y;
    double size;
};
inline std::vector<DrawnText> drawnTexts()
{
    std::vector<DrawnText> out;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "text")
            out.push_back(
                {c.text, page_test::backToTenths(c.numbers[1]), page_test::backToTenths(c.numbers[2]), c.numbers[0]});
    return out;
}
// The strip numbers of the vector output, in drawing order.
inline std::vector<int> drawnNumbers()
{
    std::vector<int> out;
    for (const auto& t : drawnTexts())
        if (!t.text.empty() && t.text.find_first_not_of("0123456789") == std::string::npos)
            out.push_back(std::stoi(t.text));
    return out;
}

inline int countOf(const std::string& entry)
{
    int n = 0;
    for (const auto& c : recorder().vectorCalls)
        n += c.entry == entry;
    return n;
}

// Page code of the first vector page, -1000 when none was begun.
inline int newPageCode()
{
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "newPage")
            return static_cast<int>(c.numbers[2]);
    return -1000;
}

// Every vector page begun has this size (mm) and code; `count` pages in all.
inline void expectVectorPages(std::size_t count, double width, double height, int code)
{
    const auto pages = page_test::callsOf("newPage");
    ASSERT_EQ(pages.size(), count);
    for (const auto& p : pages) {
        EXPECT_DOUBLE_EQ(p.numbers[0], width);
        EXPECT_DOUBLE_EQ(p.numbers[1], height);
        EXPECT_EQ(static_cast<int>(p.numbers[2]), code);
    }
}

// A chart record from millimetres.
struct Chart
{
    double top, left, patchX, patchY, gapX, gapY;
    std::vector<PageLayout> pages;
};
inline ChartParams chartParams(const Chart& c, int32_t outputMode, int32_t instrumentId)
{
    ChartParams p;
    p.outputMode = outputMode;
    p.instrumentId = instrumentId;
    p.chartName = "/tmp/strip-layout-test.pdf";
    p.marginTop = c.top;
    p.marginLeft = c.left;
    p.patchSizeX = c.patchX;
    p.patchSizeY = c.patchY;
    p.gapSizeX = c.gapX;
    p.gapSizeY = c.gapY;
    p.pageWidth = 210;
    p.pageHeight = 297;
    p.pages = c.pages;
    return p;
}

// A layout owned through its base's unique_ptr from the start: make_unique
// would compile a unique_ptr of its own for each layout and writer.
template <template <class> class Layout, class W>
std::unique_ptr<MeasureInstrument<W>> ownedLayout()
{
    return std::unique_ptr<MeasureInstrument<W>>(new Layout<W>("test"));
}

// The layouts under test, made for one writer.
template <class W>
std::unique_ptr<MeasureInstrument<W>> makeLayout(int32_t id)
{
    switch (id) {
    case 5: return ownedLayout<SpectroScan, W>();
    case 11: return ownedLayout<EyeOneRev1, W>();
    case 20: return ownedLayout<EyeOneV, W>();
    case 28:
    case 31: return ownedLayout<SpectroLFP_R, W>();
    case 34: return ownedLayout<SpectroPad, W>();
    case 35: return ownedLayout<KM_FDx, W>();
    case 36: return ownedLayout<SpyderPrint, W>();
    default: return nullptr;
    }
}

// Draws with a CMYK layout through the recording tables.
inline void writeCmyk(int32_t id, ChartParams& params, std::vector<CMYKColor> colours, int32_t pageIndex)
{
    makeLayout<WriteCMYK>(id)->writePage(params, colours, pageIndex);
}

struct LayoutCase
{
    const char* name;
    int32_t id;
    Chart chart; // geometry; the page list is set per test
};

// Geometry that keeps every layout's marks and patches on a 200 x 70 mm chart.
inline const LayoutCase kLayouts[] = {
    {"SpectroScan", 5, {5.0, 6.0, 8.0, 8.0, 0.5, 0.5, {}}},
    {"EyeOneRev1", 11, {10.0, 25.0, 10.0, 10.0, 2.0, 0.4, {}}},
    {"EyeOneV", 20, {5.0, 30.0, 15.0, 10.0, 2.0, 1.0, {}}},
    {"SpectroLFP_R", 28, {10.0, 47.0, 8.0, 8.0, 2.0, 2.0, {}}},
    {"SpectroLFP_R swing", 31, {10.0, 47.0, 8.0, 8.0, 2.0, 2.0, {}}},
    {"SpectroPad", 34, {7.0, 60.0, 12.0, 10.0, 1.0, 0.4, {}}},
    {"KM_FDx", 35, {12.0, 26.0, 11.0, 10.0, 1.6, 0.4, {}}},
    {"SpyderPrint", 36, {12.0, 26.0, 20.0, 12.0, 2.0, 1.0, {}}},
};

} // namespace strip_test
