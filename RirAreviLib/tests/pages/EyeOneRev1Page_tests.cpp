// EyeOneRev1 strip pages: where the three strip variants put the number, the
// lead-in patch, the marks between the patches and the end patch; the
// separator colours of low-resolution strips; numbering over pages; the
// full-page vector page.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

ChartParams oneStrip(double left, double patchX, double gapX, double chartWidth, int columns)
{
    return chartParams({10.0, left, patchX, 10.0, gapX, 0.4, {{40.0, chartWidth, columns, 1}}}, 0, 11);
}

bool isBlack(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blackColor<WriteCMYK>()); }
bool isYellow(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, yellowColor<WriteCMYK>()); }
bool isWhite(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, whiteColor<WriteCMYK>()); }

} // namespace

TEST(EyeOneRev1Page, StripVariantsPlaceNumberLeadInMarksAndEndPatch)
{
    struct Case
    {
        const char* name;
        double left, patchX, gapX, chartWidth;
        bool lowRes;
        int orientation;
        int32_t numberX, leadIn, firstMarkX, firstMarkW, firstPatch, endPatch;
    };
    const Case cases[] = {
        // s = 200: (2000 - 1200) / 2 exceeds 200.
        {"default, wide chart", 25.0, 10.0, 2.0, 200.0, false, 0, 50, 250, 350, 10, 370, 1570},
        // (1500 - 1200) / 2 = 150: s = 150.
        {"default, narrower chart", 25.0, 10.0, 2.0, 150.0, false, 0, 100, 250, 350, 10, 370, 1570},
        // v = 1000 - 150 lies beyond 500: the number goes to 10.
        {"default, far margin", 100.0, 10.0, 2.0, 150.0, false, 0, 10, 160, 260, 10, 280, 1480},
        // Low resolution: the first mark is the separator after patch 0.
        {"low resolution", 25.0, 10.0, 2.0, 200.0, true, 0, 30, 330, 550, 20, 450, 1650},
        {"low resolution, patch below 10 mm", 25.0, 8.0, 2.0, 200.0, true, 0, 50, 350, 530, 20, 450, 1450},
        {"low resolution wins over orientation 3", 25.0, 10.0, 2.0, 200.0, true, 3, 30, 330, 550, 20, 450, 1650},
        // v = 80 + 100 - 20 - 100 - 90 = -30 is out of range.
        {"orientation 3, negative v", 8.0, 10.0, 2.0, 200.0, false, 3, 15, 105, 205, 10, 225, 1425},
        // v = 120 + 100 - 20 - 100 - 90 = 10 lies in range.
        {"orientation 3, v in range", 12.0, 10.0, 2.0, 200.0, false, 3, 10, 100, 200, 10, 220, 1420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPageTables tables;
        ChartParams params = oneStrip(c.left, c.patchX, c.gapX, c.chartWidth, 10);
        params.lowRes = c.lowRes;
        params.qualityMode = c.orientation;
        writeCmyk(11, params, page_test::indexedColours(10), -1);

        const std::vector<int> numbers = drawnNumbers();
        ASSERT_EQ(numbers, std::vector<int>{1});
        EXPECT_EQ(drawnTexts()[0].x, c.numberX);
        const std::vector<DrawnRect> rects = drawnRects();
        ASSERT_GE(rects.size(), 3u);
        EXPECT_EQ(rects[0].box.x, c.leadIn);
        EXPECT_TRUE(isBlack(rects[0].block));
        EXPECT_EQ(rects[1].box.x, c.lowRes ? c.firstPatch : c.firstMarkX);
        const DrawnRect& mark = c.lowRes ? rects[2] : rects[1];
        EXPECT_EQ(mark.box.x, c.firstMarkX);
        EXPECT_EQ(mark.box.w, c.firstMarkW);
        EXPECT_EQ(mark.flag, 0);
        EXPECT_EQ(drawnPatches().front().box.x, c.firstPatch);
        EXPECT_TRUE(isYellow(rects.back().block));
        EXPECT_EQ(rects.back().box.x, c.endPatch);
        // Lead-in, ten patches, end patch, and one mark per patch (plus the one
        // after the lead-in in the bar variants).
        EXPECT_EQ(rects.size(), c.lowRes ? 22u : 23u);
        EXPECT_EQ(newPageCode(), c.orientation == 3 ? 0 : 15);
    }
}

TEST(EyeOneRev1Page, BarVariantsBlackenTheLeftHalfOfEveryGap)
{
    ScopedPageTables tables;
    ChartParams params = oneStrip(25.0, 10.0, 2.0, 200.0, 4);
    writeCmyk(11, params, page_test::indexedColours(4), -1);
    std::vector<page_test::Box> bars;
    for (const auto& r : drawnRects())
        if (r.index < 0 && isBlack(r.block) && r.box.w == 10)
            bars.push_back(r.box);
    ASSERT_EQ(bars.size(), 5u);
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(bars[static_cast<std::size_t>(n)].x, 250 + n * 120 + 100);
}

TEST(EyeOneRev1Page, LowResolutionSeparatorsFollowTheNeighbours)
{
    struct Case
    {
        const char* name;
        CMYKColor last;
        bool blackAfterLast;
    };
    // The last patch is paired with the writer's yellow: paper white passes the
    // yellow-only test with it, a dark patch lies far from paper.
    const Case cases[] = {{"paper white last", CMYKColor(0, 0, 0, 0), true},
                          {"yellow last", CMYKColor(0, 0, 200, 0), true},
                          {"dark last", CMYKColor(0, 0, 0, 230), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPageTables tables;
        ChartParams params = oneStrip(25.0, 10.0, 2.0, 200.0, 3);
        params.lowRes = true;
        std::vector<CMYKColor> colours = {CMYKColor(0, 0, 0, 0), CMYKColor(0, 0, 0, 0), c.last};
        writeCmyk(11, params, colours, -1);
        const std::vector<DrawnRect> rects = drawnRects();
        ASSERT_EQ(rects.size(), 8u);
        // Two paper patches are parted by black; paper next to a dark patch by white.
        EXPECT_TRUE(isBlack(rects[2].block));
        EXPECT_EQ(rects[2].box.x, 330 + 120 + 100);
        if (c.blackAfterLast) {
            EXPECT_TRUE(isBlack(rects[4].block));
            EXPECT_TRUE(isBlack(rects[6].block));
        } else {
            EXPECT_TRUE(isWhite(rects[4].block));
            EXPECT_TRUE(isWhite(rects[6].block));
        }
    }
}

TEST(EyeOneRev1Page, LowResolutionNeedsTheRightHandNeighbour)
{
    ScopedPageTables tables;
    ChartParams params = oneStrip(25.0, 10.0, 2.0, 200.0, 3);
    params.pages = {{40.0, 200.0, 3, 2}};
    params.lowRes = true;
    EXPECT_THROW(writeCmyk(11, params, page_test::indexedColours(5), -1), std::out_of_range);
    EXPECT_EQ(countOf("save"), 0);
}

TEST(EyeOneRev1Page, VectorPagesNumberStripsOnAndContinueTheColours)
{
    ScopedPageTables tables;
    ChartParams params = oneStrip(25.0, 10.0, 2.0, 200.0, 5);
    params.pages = {{60.0, 200.0, 5, 4}, {60.0, 200.0, 5, 4}};
    writeCmyk(11, params, page_test::indexedColours(40), -1);
    EXPECT_EQ(drawnNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const auto patches = drawnPatches();
    ASSERT_EQ(patches.size(), 40u);
    EXPECT_EQ(patches[20].index, 20);
    EXPECT_EQ(patches[20].box.y, patches[0].box.y);
}

TEST(EyeOneRev1Page, FullPageTakesThePageSizeWithCodeOne)
{
    for (int orientation : {0, 3}) {
        ScopedPageTables tables;
        ChartParams params = oneStrip(25.0, 10.0, 2.0, 200.0, 5);
        params.fullPage = true;
        params.qualityMode = orientation;
        writeCmyk(11, params, page_test::indexedColours(5), -1);
        expectVectorPages(1, 210.0, 297.0, 1);
    }
    // The raster keeps the chart size.
    ScopedPageTables tables;
    ChartParams params = oneStrip(25.0, 10.0, 2.0, 200.0, 5);
    params.fullPage = true;
    params.outputMode = 1;
    writeCmyk(11, params, page_test::indexedColours(5), 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].width, 2000);
    EXPECT_EQ(recorder().opens[0].height, 400);
}
