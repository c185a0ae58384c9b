// The drawing steps the strip and mark layouts share: empty rectangles are
// not drawn, positions outside the page range are refused, and raster pages
// continue the strip numbers of the pages before them.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"
#include "RirAreviLib/pages/PageShapes.h"
#include "RirAreviLib/documents/TiffDocument.h"

using namespace strip_test;

TEST(PageShapes, RectanglesWithoutAreaAreNotDrawn)
{
    ScopedPageTables tables;
    ChartParams params = chartParams({0, 0, 1, 1, 0, 0, {{10.0, 10.0, 1, 1}}}, 0, 5);
    {
        ChartDocument<WriteCMYK> document(params, 4, 100, 100);
        const CMYKColor ink(1, 2, 3, 4);
        page_shapes::box(document, 10, 10, 0, 5, ink, page_shapes::Fill::Plain);
        page_shapes::box(document, 10, 10, 5, 0, ink, page_shapes::Fill::Plain);
        page_shapes::box(document, 10, 10, -40, 5, ink, page_shapes::Fill::Flagged);
        page_shapes::box(document, 10, 10, 5, -1, ink, page_shapes::Fill::Flagged);
        EXPECT_EQ(countOf("fillRect"), 0);
        page_shapes::box(document, 3, 10, 5, 6, ink, page_shapes::Fill::Plain);
        ASSERT_EQ(countOf("fillRect"), 1);
        EXPECT_EQ(drawnRects()[0].box, (page_test::Box{3, 10, 5, 6}));
        EXPECT_THROW(page_shapes::box(document, int64_t{1} << 40, 0, 5, 5, ink, page_shapes::Fill::Plain),
                     eColorCtrlErrors);
        EXPECT_THROW(page_shapes::box(document, 0, 0, int64_t{1} << 33, 5, ink, page_shapes::Fill::Plain),
                     eColorCtrlErrors);
    }
    // On the raster an empty shape adds no graphic: a negative width would
    // otherwise wrap round to a shape across the page.
    params.outputMode = 1;
    ChartDocument<WriteCMYK> raster(params, 4, 100, 100);
    page_shapes::box(raster, 10, 10, -40, 5, CMYKColor(1, 2, 3, 4), page_shapes::Fill::Plain);
    EXPECT_TRUE(raster.raster()->graphics().empty());
}

TEST(PageShapes, RasterPagesContinueStripNumbers)
{
    ChartParams params;
    params.pages = {{10.0, 10.0, 2, 5}, {10.0, 10.0, 2, 5}, {10.0, 10.0, 2, 3}};
    struct Case
    {
        int32_t outputMode, pageIndex, first;
    };
    const Case cases[] = {{1, -1, 1}, {1, 0, 1}, {1, 1, 6}, {1, 2, 11}, {1, 3, 1}, {1, 7, 1}, {0, 2, 1}, {2, 1, 1}};
    for (const Case& c : cases) {
        params.outputMode = c.outputMode;
        EXPECT_EQ(page_shapes::firstStripNumber(params, c.pageIndex), c.first) << c.outputMode << " " << c.pageIndex;
    }
}

// The numbering reaches the raster: the same page drawn as page 0 and as
// page 2 differs only where the number stands. SpectroPad numbers every
// raster page from 1.
TEST(PageShapes, RasterStripNumbersFollowThePageIndex)
{
    struct Case
    {
        int32_t id;
        Chart chart;
        bool numbersContinue;
    };
    const std::vector<PageLayout> pages = {{50.0, 200.0, 4, 3}, {50.0, 200.0, 4, 3}, {50.0, 200.0, 4, 3}};
    const Case cases[] = {{11, {10.0, 25.0, 10.0, 10.0, 2.0, 0.4, pages}, true},
                          {20, {5.0, 30.0, 15.0, 10.0, 2.0, 1.0, pages}, true},
                          {35, {12.0, 26.0, 11.0, 10.0, 1.6, 0.4, pages}, true},
                          {36, {12.0, 26.0, 20.0, 12.0, 2.0, 1.0, pages}, true},
                          {34, {7.0, 60.0, 12.0, 10.0, 1.0, 0.4, pages}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto raster = [&](int32_t pageIndex) {
            ScopedPageTables tables;
            ChartParams params = chartParams(c.chart, 1, c.id);
            writeCmyk(c.id, params, page_test::indexedColours(12), pageIndex);
            return recorder().rows;
        };
        const auto first = raster(0);
        const auto third = raster(2);
        ASSERT_EQ(first.size(), third.size());
        EXPECT_EQ(first != third, c.numbersContinue);
        EXPECT_EQ(raster(-1), first);
    }
}
