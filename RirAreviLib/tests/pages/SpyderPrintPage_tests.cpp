// SpyderPrint strip pages: the row number's place in orientation 3 and in the
// centred layout, the start bar, the contrast bars between patches and the
// black bar that ends a row, numbering and the vector page.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

ChartParams rows(double left, double chartWidth, int columns, int rowCount)
{
    return chartParams({12.0, left, 12.0, 6.0, 2.0, 1.0, {{60.0, chartWidth, columns, rowCount}}}, 0, 36);
}
bool isBlack(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blackColor<WriteCMYK>()); }
bool isWhite(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, whiteColor<WriteCMYK>()); }

} // namespace

TEST(SpyderPrintPage, RowNumberAndStartBarPlaces)
{
    struct Case
    {
        const char* name;
        int orientation;
        double left, chartWidth;
        int columns;
        int32_t labelX, startBar;
        double boxHeight; // tenths
    };
    const Case cases[] = {
        // v = 260 - 20 - 120 - 90 = 30.
        {"orientation 3", 3, 26.0, 200.0, 10, 30, 120, 20},
        {"orientation 3, v 5", 3, 23.5, 200.0, 10, 15, 105, 20},
        {"orientation 3, v 60", 3, 29.0, 200.0, 10, 15, 105, 20},
        // (2000 - 1400) / 2 - 200 = 100.
        {"centred", 0, 26.0, 200.0, 10, 100, 300, 15},
        {"centred, raised to 60", 0, 26.0, 190.0, 10, 60, 260, 15},
        {"centred, chart barely wider than the row", 1, 26.0, 150.0, 10, 60, 260, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPageTables tables;
        ChartParams params = rows(c.left, c.chartWidth, c.columns, 1);
        params.qualityMode = c.orientation;
        writeCmyk(36, params, page_test::indexedColours(static_cast<std::size_t>(c.columns)), -1);
        const auto texts = drawnTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, c.labelX);
        EXPECT_NEAR(texts[0].size, c.boxHeight / 10.0 * 3.33, 1e-9);
        // Number y: centre of the row pitch in orientation 3, 2 mm below the row
        // top otherwise.
        const int32_t labelY = c.orientation == 3 ? 120 + 70 / 2 : 120 + 20;
        EXPECT_NEAR(page_test::callsOf("text")[0].numbers[2], labelY / 10.0 + c.boxHeight / 20.0, 1e-9);
        const auto rects = drawnRects();
        ASSERT_EQ(rects.size(), 1u + 2u * static_cast<std::size_t>(c.columns));
        EXPECT_EQ(rects[0].box.x, c.startBar);
        EXPECT_EQ(rects[0].box.w, 20);
        EXPECT_TRUE(isBlack(rects[0].block));
        EXPECT_EQ(rects[1].box.x, c.startBar + 20);
        EXPECT_EQ(rects[1].index, 0);
        // Patches and bars alternate without blank space; the last bar is black.
        for (std::size_t i = 1; i < rects.size(); ++i)
            EXPECT_EQ(rects[i].box.x, rects[i - 1].box.x + rects[i - 1].box.w);
        EXPECT_TRUE(isBlack(rects.back().block));
        EXPECT_EQ(newPageCode(), c.orientation == 3 ? 0 : 15);
    }
}

TEST(SpyderPrintPage, ContrastBarsBetweenNeighbours)
{
    ScopedPageTables tables;
    ChartParams params = rows(26.0, 200.0, 4, 1);
    const std::vector<CMYKColor> colours = {CMYKColor(0, 0, 0, 0), CMYKColor(0, 0, 0, 0), CMYKColor(0, 0, 0, 240),
                                            CMYKColor(0, 0, 0, 235)};
    params.extraFlag = true;
    writeCmyk(36, params, colours, -1);
    const auto rects = drawnRects();
    ASSERT_EQ(rects.size(), 9u);
    EXPECT_TRUE(isBlack(rects[2].block)); // two paper whites
    EXPECT_TRUE(isBlack(rects[4].block)); // paper next to dark: the light one is above L* 75
    EXPECT_TRUE(isWhite(rects[6].block)); // two darks
    EXPECT_TRUE(isBlack(rects[8].block)); // end of row
    for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_EQ(rects[i].flag, i % 2 == 1 ? 1 : 0) << i;
}

TEST(SpyderPrintPage, NumbersContinueOverVectorPages)
{
    ScopedPageTables tables;
    ChartParams params = rows(26.0, 200.0, 2, 3);
    params.pages.push_back({60.0, 200.0, 2, 2});
    writeCmyk(36, params, page_test::indexedColours(10), -1);
    EXPECT_EQ(drawnNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(SpyderPrintPage, FullPageTakesThePageWithCodeOneInEveryOrientation)
{
    for (int orientation : {0, 3}) {
        ScopedPageTables tables;
        ChartParams params = rows(26.0, 200.0, 2, 1);
        params.fullPage = true;
        params.qualityMode = orientation;
        writeCmyk(36, params, page_test::indexedColours(2), -1);
        expectVectorPages(1, 210.0, 297.0, 1);
        EXPECT_DOUBLE_EQ(params.pages[0].chartWidth, 200.0);
    }
}
