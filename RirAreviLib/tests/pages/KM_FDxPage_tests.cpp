// KM_FDx strip pages: the label place in orientation 3 and in the centred
// layout, the strip body (lead-in, half-black gaps, end patch), numbering
// over vector pages and the full-page vector page.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

// Builds charts for identifier 35 with 11 x 10 mm patches and a 1.6 mm gap, writes them through
// writeCmyk and compares the recorded drawing calls with places worked out by hand. Lengths go in
// as millimetres and come back in tenths, so a patch is 110 wide and patches repeat every 126. The
// tests read one shared recorder, so a ScopedPageTables must stand before a page is written, and a
// second write in the same scope needs a clear first.
ChartParams strips(double left, int columns, int rows, double chartWidth)
{
    return chartParams({12.0, left, 11.0, 10.0, 1.6, 0.4, {{60.0, chartWidth, columns, rows}}}, 0, 35);
}
bool isBlack(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blackColor<WriteCMYK>()); }
bool isYellow(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, yellowColor<WriteCMYK>()); }

} // namespace

// Orientation 3: K = L + trunc(10 x (max(11, 11) + max(1.6, 1.6))) - 16 - 110 - 90 = L - 90.
TEST(KM_FDxPage, OrientationThreeLabelStaysNearTheLeftEdge)
{
    struct Case
    {
        double left;
        int32_t labelX;
    };
    // Results from 10 to 50 are kept, both ends included, and the cases outside that range become
    // 15. For 10.0 the sum is 100 - 90 = 10 and stays; 9.875 truncates to 98 and gives 8, 14.125
    // gives 141 - 90 = 51 and 5.0 gives -40.
    const Case cases[] = {{9.875, 15}, {10.0, 10}, {12.0, 30}, {14.0, 50}, {14.125, 15}, {5.0, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        ScopedPageTables tables;
        ChartParams params = strips(c.left, 3, 1, 100.0);
        params.qualityMode = 3;
        writeCmyk(35, params, page_test::indexedColours(3), -1);
        ASSERT_EQ(drawnTexts().size(), 1u);
        EXPECT_EQ(drawnTexts()[0].x, c.labelX);
        // The lead-in stands 90 right of the label, so when the label is put at 15 the start of
        // the strip moves with it.
        EXPECT_EQ(drawnRects().front().box.x, c.labelX + 90);
        // Box height PH / 3 = 33: page-output size 3.3 x 3.33.
        EXPECT_NEAR(drawnTexts()[0].size, 3.3 * 3.33, 1e-9);
        EXPECT_EQ(newPageCode(), 0);
    }
}

TEST(KM_FDxPage, OtherOrientationsCentreTheStripOnTheChartWidth)
{
    struct Case
    {
        double chartWidth;
        int columns;
        int32_t labelX;
    };
    // (W0 - (c + 2) x 126) / 2 - 200, at least 60.
    const Case cases[] = {{200.0, 6, 296}, {200.0, 10, 60}, {100.0, 6, 60}, {160.0, 6, 96}};
    // Six columns on 200 mm give (2000 - 8 x 126) / 2 - 200 = 296. Ten columns give 44 and the 100
    // mm chart gives -204, and both are raised to 60. The two extra steps in the sum are the
    // lead-in and the end patch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chartWidth);
        ScopedPageTables tables;
        ChartParams params = strips(26.0, c.columns, 1, c.chartWidth);
        writeCmyk(35, params, page_test::indexedColours(static_cast<std::size_t>(c.columns)), -1);
        EXPECT_EQ(drawnTexts()[0].x, c.labelX);
        EXPECT_EQ(drawnRects().front().box.x, c.labelX + 200);
        EXPECT_NEAR(drawnTexts()[0].size, 5.0 * 3.33, 1e-9); // box PH / 2 = 50
        EXPECT_EQ(newPageCode(), 15);
    }
}

TEST(KM_FDxPage, StripBodyHasBlackHalfGapsAndAYellowEnd)
{
    ScopedPageTables tables;
    ChartParams params = strips(26.0, 3, 1, 200.0);
    writeCmyk(35, params, page_test::indexedColours(3), -1);
    const auto rects = drawnRects();
    const int32_t start = 485 + 200; // label (2000 - 5 x 126) / 2 - 200
    // Steps are 126 apart: 110 of colour, 8 of black and 8 left unpainted, since the black fills
    // only half of the 16 gap. The end patch starts at 4 x 126 = 504 and has no half gap after it.
    struct Expected
    {
        int32_t x, w;
        int flag;
        int64_t index; // -1 black, -2 yellow
    };
    const Expected expected[] = {
        // clang-format off
      {start, 110, 0, -1},      {start + 110, 8, 0, -1},  // lead-in, half gap
      {start + 126, 110, 0, 0}, {start + 236, 8, 0, -1}, {start + 252, 110, 0, 1},  {start + 362, 8, 0, -1},
        // clang-format on
        {start + 378, 110, 0, 2},
        {start + 488, 8, 0, -1},
        {start + 504, 110, 0, -2}, // end patch
    };
    ASSERT_EQ(rects.size(), std::size(expected));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].box.x, expected[i].x);
        EXPECT_EQ(rects[i].box.w, expected[i].w);
        EXPECT_EQ(rects[i].box.y, 120);
        EXPECT_EQ(rects[i].box.h, 100);
        if (expected[i].index >= 0)
            EXPECT_EQ(rects[i].index, expected[i].index);
        else if (expected[i].index == -1)
            EXPECT_TRUE(isBlack(rects[i].block));
        else
            EXPECT_TRUE(isYellow(rects[i].block));
    }
    // The half gaps after patches go out without the fill flag.
    params.extraFlag = true;
    // The recorder still holds the nine rectangles of the first write; without the clear the flags
    // below would be compared with those.
    recorder().clear();
    writeCmyk(35, params, page_test::indexedColours(3), -1);
    const auto flagged = drawnRects();
    const int flags[] = {1, 1, 1, 0, 1, 0, 1, 0, 1};
    for (std::size_t i = 0; i < flagged.size(); ++i)
        EXPECT_EQ(flagged[i].flag, flags[i]) << i;
}

TEST(KM_FDxPage, VectorPagesNumberStripsThroughTheChart)
{
    ScopedPageTables tables;
    ChartParams params = strips(26.0, 2, 5, 200.0);
    params.pages.push_back(params.pages[0]);
    // Two pages of 5 strips with 2 patches need 2 x 5 x 2 = 20 colours. The second page goes on
    // with strip 6 instead of starting again at 1.
    writeCmyk(35, params, page_test::indexedColours(20), -1);
    EXPECT_EQ(drawnNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(KM_FDxPage, FullPageChangesOnlyTheVectorPage)
{
    ScopedPageTables tables;
    ChartParams params = strips(26.0, 3, 1, 200.0);
    params.fullPage = true;
    // Orientation 3 on a page of chart size gives code 0, so the code 1 expected here belongs to
    // the full page.
    params.qualityMode = 3;
    writeCmyk(35, params, page_test::indexedColours(3), -1);
    expectVectorPages(1, 210.0, 297.0, 1);
    recorder().clear();
    params.outputMode = 1;
    // Raster output keeps the chart's own 200 x 60 mm, 2000 x 600 in tenths, although fullPage is
    // still set.
    writeCmyk(35, params, page_test::indexedColours(3), 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].width, 2000);
    EXPECT_EQ(recorder().opens[0].height, 600);
}
