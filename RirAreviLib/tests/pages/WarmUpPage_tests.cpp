// The warm-up page: the centred tiling, the colour walk per block row, and
// one vector document per page in every output mode, raster pages under
// their own file names.
#include <gtest/gtest.h>

#include <vector>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/WarmUpPage.h"
#include "RirAreviLib/pages/WarmUpTiling.h"

using namespace page_test;

namespace {

// Blocks of 2 rows x 3 columns of 10 mm patches on a 200 x 100 mm chart.
ChartParams warmUpChart(int32_t outputMode)
{
    ChartParams p;
    p.instrumentId = 3;
    p.outputMode = outputMode;
    p.chartName = "/tmp/warm.pdf";
    p.patchSizeX = 10;
    p.patchSizeY = 10;
    p.pageWidth = 210;
    p.pageHeight = 297;
    // The page entry holds chart height, chart width, columns and rows in that order, so one block
    // measures 300 x 200 tenths of a millimetre.
    p.pages = {{100, 200, 3, 2}};
    return p;
}

TEST(WarmUpPage, TilingIsCentredOnThePage)
{
    // Chart sizes go in as millimetres, while the expected origin and extent come back in tenths;
    // down and across count whole blocks.
    struct Case
    {
        double chartW, chartH;
        bool fullPage;
        int32_t down, across, x0, y0, w, h;
    };
    // Each axis keeps the whole blocks that fit and halves the rest. At 205 mm, 2050 / 300 gives 6
    // blocks and (2050 - 1800) / 2 = 125; at 95 mm, 950 / 200 gives 4 and (950 - 800) / 2 = 75.
    // The full-page case ignores the chart size and tiles 2100 x 2970, which leaves 170 / 2 = 85
    // at the top. With no block at all the origin falls in the middle: 250 / 2 = 125.
    const Case cases[] = {
        {200, 100, false, 5, 6, 100, 0, 2000, 1000},
        {205, 95, false, 4, 6, 125, 75, 2050, 950},
        {200, 100, true, 14, 7, 0, 85, 2100, 2970},
        {25, 15, false, 0, 0, 125, 75, 250, 150}, // no room for one block
    };
    for (const Case& c : cases) {
        ChartParams p = warmUpChart(0);
        p.pages[0].chartWidth = c.chartW;
        p.pages[0].chartHeight = c.chartH;
        p.fullPage = c.fullPage;
        const WarmUpTiling t = warmUpTiling(p);
        EXPECT_EQ(t.repeatsDown, c.down) << c.chartW;
        EXPECT_EQ(t.repeatsAcross, c.across) << c.chartW;
        EXPECT_EQ(t.x0, c.x0) << c.chartW;
        EXPECT_EQ(t.y0, c.y0) << c.chartW;
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
    }
    ChartParams zero = warmUpChart(0);
    zero.pages[0].rows = 0;
    EXPECT_THROW(warmUpTiling(zero), eColorCtrlErrors);
    // A fresh record restores the 2 rows, so that only the patch size can cause the next throw.
    zero = warmUpChart(0);
    zero.patchSizeX = 0.05; // below a tenth
    EXPECT_THROW(warmUpTiling(zero), eColorCtrlErrors);
    // A default-constructed record must give std::out_of_range, not the error type used for a zero
    // row count.
    EXPECT_THROW(warmUpTiling(ChartParams{}), std::out_of_range);
}

TEST(WarmUpPage, EvenBlockRowsWalkBackwardsOddOnesForwards)
{
    // The arguments are block row, cell and colour count. An even row gives count - 1 - cell, so
    // cell 4 of 5 maps to 0 and cell 5 to -1, which means no patch.
    EXPECT_EQ(warmUpColourIndex(0, 0, 5), 4);
    EXPECT_EQ(warmUpColourIndex(0, 4, 5), 0);
    EXPECT_EQ(warmUpColourIndex(0, 5, 5), -1);
    EXPECT_EQ(warmUpColourIndex(1, 0, 5), 0);
    EXPECT_EQ(warmUpColourIndex(1, 4, 5), 4);
    // An odd row gives the cell itself, so here -1 cannot come from the subtraction: cell 5 of 5
    // has to be recognised as past the list.
    EXPECT_EQ(warmUpColourIndex(3, 5, 5), -1);
    EXPECT_EQ(warmUpColourIndex(2, 1, 5), 3);
}

TEST(WarmUpPage, DrawsEveryBlockOfOnePage)
{
    ScopedPageTables tables;
    ChartParams p = warmUpChart(0);
    std::vector<CMYKColor> colours = indexedColours(5);
    WarmUpPage<WriteCMYK>("").writePage(p, colours, -1);
    EXPECT_EQ(entries().front(), "begin");
    const auto pages = callsOf("newPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].numbers, (std::vector<double>{200, 100, 0}));
    const auto fills = callsOf("fillRect");
    // 5 blocks down x 6 across x 5 coloured cells make 150 fills. The assertion ends the test on a
    // wrong count, which keeps the indexing below in range.
    ASSERT_EQ(fills.size(), 5u * 6u * 5u);
    // Block (0, 0) at (100, 0): cells 0..4 take colours 4..0, cell 5 stays empty.
    EXPECT_EQ(boxOf(fills[0]), (Box{100, 0, 100, 100}));
    EXPECT_EQ(indexOf(fills[0].block), 4);
    // Cell 4 of a 3-column block is in column 4 % 3 = 1 and row 4 / 3 = 1, hence 100 tenths right
    // of and below the block's corner.
    EXPECT_EQ(boxOf(fills[4]), (Box{200, 100, 100, 100}));
    EXPECT_EQ(indexOf(fills[4].block), 0);
    // Block (1, 0) starts at y 200 with colour 0.
    EXPECT_EQ(boxOf(fills[30]), (Box{100, 200, 100, 100}));
    // The 6 blocks of the first block row drew 5 patches each, so fill 30 opens the second row:
    // blocks run across before down.
    EXPECT_EQ(indexOf(fills[30].block), 0);
    for (const auto& f : fills) {
        const Box b = boxOf(f);
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.x + b.w, 2000);
        EXPECT_LE(b.y + b.h, 1000);
    }
    const auto saves = callsOf("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].text, "/tmp/warm.pdf");
    EXPECT_EQ(entries().back(), "save");
}

TEST(WarmUpPage, EachRasterPageIsItsOwnVectorDocumentUnderItsFileName)
{
    ScopedPageTables tables;
    ChartParams p = warmUpChart(1);
    // Both pages share one geometry, so their fill counts differ only through the colour lists: 30
    // blocks x 6 and 30 x 2.
    p.pages.push_back(p.pages[0]);
    WarmUpPage<WriteCMYK> layout("");
    std::vector<CMYKColor> first = indexedColours(6), second = indexedColours(2);
    const struct
    {
        const char* file;
        std::vector<CMYKColor>* colours;
        int32_t page;
        std::size_t fills;
    } pages[] = {
        {"/tmp/warm_0.tif", &first, 0, 30u * 6u},
        {"/tmp/warm_1.tif", &second, 1, 30u * 2u},
    };
    for (const auto& page : pages) {
        // Clearing makes the counts below apply to this page alone, although the layout object is
        // reused.
        recorder().clear();
        p.chartName = page.file;
        layout.writePage(p, *page.colours, page.page);
        EXPECT_TRUE(recorder().opens.empty()) << page.file; // no raster file
        EXPECT_EQ(callsOf("begin").size(), 1u) << page.file;
        EXPECT_EQ(callsOf("newPage").size(), 1u) << page.file;
        EXPECT_EQ(callsOf("fillRect").size(), page.fills) << page.file;
        const auto saves = callsOf("save");
        ASSERT_EQ(saves.size(), 1u) << page.file;
        EXPECT_EQ(saves[0].text, page.file);
        EXPECT_EQ(entries().back(), "save") << page.file;
    }
}

TEST(WarmUpPage, NothingForAnEmptyListAndFailuresLeaveNoDocument)
{
    ScopedPageTables tables;
    ChartParams p = warmUpChart(0);
    std::vector<CMYKColor> none;
    WarmUpPage<WriteCMYK>("").writePage(p, none, -1);
    // Not even "begin" may be recorded, so an empty list has to be turned away before the document
    // starts.
    EXPECT_TRUE(recorder().vectorCalls.empty());

    // A block larger than the chart: the page is saved without patches.
    ChartParams big = warmUpChart(0);
    // 20 rows of 100 tenths make a block 2000 high on a chart 1000 high, so no repeat fits down
    // the page.
    big.pages[0].rows = 20;
    std::vector<CMYKColor> colours = indexedColours(3);
    WarmUpPage<WriteCMYK>("").writePage(big, colours, -1);
    EXPECT_TRUE(callsOf("fillRect").empty());
    EXPECT_EQ(callsOf("save").size(), 1u);

    recorder().clear();
    ChartParams zero = warmUpChart(0);
    zero.pages[0].columns = 0;
    EXPECT_THROW(WarmUpPage<WriteCMYK>("").writePage(zero, colours, -1), eColorCtrlErrors);
    // The error must come before "begin", or a started document would be left behind.
    EXPECT_TRUE(recorder().vectorCalls.empty());

    // This inner scope empties the recorder and installs an override without tables. It has to
    // stay last in the test, because its end removes the override altogether and does not bring
    // the outer recording tables back.
    ScopedPageTables missing(ScopedPageTables::Missing);
    try {
        WarmUpPage<WriteCMYK>("").writePage(p, colours, -1);
        FAIL() << "no page-output library";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eLoadLibraryFailed);
    }
}

} // namespace
