// SpectroPad strip pages: rows numbered and filled from the bottom up, the
// black bars 1.4 gap widths wide at both ends, the numbers beside them, the
// separators between patches, and the full-page chart written back.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

ChartParams pad(int columns, int rowCount, double gapX)
{
    return chartParams({7.0, 60.0, 12.0, 6.0, gapX, 0.4, {{60.0, 250.0, columns, rowCount}}}, 0, 34);
}
bool isBlack(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blackColor<WriteCMYK>()); }
bool isWhite(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, whiteColor<WriteCMYK>()); }

} // namespace

TEST(SpectroPadPage, RowsCountAndFillFromTheBottom)
{
    {
        ScopedPageTables tables;
        ChartParams params = pad(10, 4, 1.0);
        writeCmyk(34, params, page_test::indexedColours(40), -1);
        // Each row: its number left and right, top row first.
        EXPECT_EQ(drawnNumbers(), (std::vector<int>{4, 4, 3, 3, 2, 2, 1, 1}));
        const auto patches = drawnPatches();
        ASSERT_EQ(patches.size(), 40u);
        EXPECT_EQ(patches[0].index, 30);
        EXPECT_EQ(patches[0].box.y, 70);
        EXPECT_EQ(patches[39].index, 9);
        EXPECT_EQ(patches[39].box.y, 70 + 3 * 64);
    }
    // The raster page: colour 30 at the top left, colour 0 at the bottom left.
    ScopedPageTables tables;
    ChartParams params = pad(10, 4, 1.0);
    params.outputMode = 1;
    writeCmyk(34, params, page_test::indexedColours(40), 2);
    ASSERT_EQ(recorder().rows.size(), 600u);
    EXPECT_EQ(page_test::indexOf(page_test::pixel(600 + 60, 70 + 30, 4)), 30);
    EXPECT_EQ(page_test::indexOf(page_test::pixel(600 + 60, 70 + 3 * 64 + 30, 4)), 0);
    EXPECT_EQ(page_test::indexOf(page_test::pixel(600 + 9 * 130 + 60, 70 + 3 * 64 + 30, 4)), 9);
}

TEST(SpectroPadPage, SecondVectorPageContinuesColoursAndNumbers)
{
    ScopedPageTables tables;
    ChartParams params = pad(8, 5, 1.0);
    params.pages.push_back(params.pages[0]);
    writeCmyk(34, params, page_test::indexedColours(80), -1);
    const auto numbers = drawnNumbers();
    ASSERT_EQ(numbers.size(), 20u);
    EXPECT_EQ(std::vector<int>(numbers.begin() + 10, numbers.end()),
              (std::vector<int>{10, 10, 9, 9, 8, 8, 7, 7, 6, 6}));
    const auto patches = drawnPatches();
    ASSERT_EQ(patches.size(), 80u);
    // Page 2 draws its bottom row (number 6) last, with colours 40 to 47.
    EXPECT_EQ(patches[72].index, 40);
    EXPECT_EQ(patches[79].index, 47);
}

TEST(SpectroPadPage, BarsAreOnePointFourGapsWide)
{
    struct Case
    {
        double gapX;
        int32_t barX, barW, firstPatch;
    };
    // x0 = 600: w = 14 puts the bar at 586; w = 11.2 at trunc(588.8) and the
    // patches at trunc(588 + 11.2) = 599.
    for (const Case& c : {Case{1.0, 586, 14, 600}, Case{0.8, 588, 11, 599}}) {
        SCOPED_TRACE(c.gapX);
        ScopedPageTables tables;
        ChartParams params = pad(3, 1, c.gapX);
        writeCmyk(34, params, page_test::indexedColours(3), -1);
        const auto rects = drawnRects();
        ASSERT_EQ(rects.size(), 7u); // lead bar, patch, separator, patch, separator, patch, end bar
        const int32_t gh = page_test::backToTenths(c.gapX);
        EXPECT_TRUE(isBlack(rects[0].block));
        EXPECT_EQ(rects[0].box.x, c.barX);
        EXPECT_EQ(rects[0].box.w, c.barW);
        EXPECT_EQ(rects[1].box.x, c.firstPatch);
        EXPECT_EQ(rects[2].box.x, c.firstPatch + 120);
        EXPECT_EQ(rects[2].box.w, gh);
        EXPECT_EQ(rects[5].box.x, c.firstPatch + 2 * (120 + gh));
        // The end bar follows the last patch directly; no separator after it.
        EXPECT_EQ(rects[6].box.x, c.firstPatch + 3 * 120 + 2 * gh);
        EXPECT_EQ(rects[6].box.w, c.barW);
        EXPECT_TRUE(isBlack(rects[6].block));
        // Numbers 9 mm left of the margin and 7 mm right of the end bar's left
        // edge, 1 mm below the row top; box PH / 5 = 12.
        const auto texts = drawnTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].x, 600 - 90);
        EXPECT_EQ(texts[1].x, rects[6].box.x + 70);
        EXPECT_NEAR(page_test::callsOf("text")[0].numbers[2], 8.0 + 0.6, 1e-9);
        EXPECT_NEAR(texts[0].size, 1.2 * 3.33, 1e-9);
    }
}

TEST(SpectroPadPage, SeparatorsAreBlackOnlyBetweenLightNeighbours)
{
    ScopedPageTables tables;
    ChartParams params = pad(4, 1, 1.0);
    writeCmyk(34, params,
              {CMYKColor(0, 0, 0, 0), CMYKColor(0, 0, 0, 5), CMYKColor(0, 0, 0, 250), CMYKColor(0, 0, 0, 0)}, -1);
    const auto rects = drawnRects();
    ASSERT_EQ(rects.size(), 9u);
    EXPECT_TRUE(isBlack(rects[2].block));
    EXPECT_TRUE(isWhite(rects[4].block));
    EXPECT_TRUE(isWhite(rects[6].block));
    for (std::size_t i : {0u, 2u, 4u, 6u, 8u})
        EXPECT_EQ(rects[i].flag, 0);
}

TEST(SpectroPadPage, FullPageWritesThePageSizeIntoTheChart)
{
    ScopedPageTables tables;
    ChartParams params = pad(3, 1, 1.0);
    params.fullPage = true;
    params.qualityMode = 3;
    writeCmyk(34, params, page_test::indexedColours(3), -1);
    EXPECT_DOUBLE_EQ(params.pages[0].chartWidth, 210.0);
    EXPECT_DOUBLE_EQ(params.pages[0].chartHeight, 297.0);
    EXPECT_DOUBLE_EQ(params.outputWidth, 210.0);
    EXPECT_DOUBLE_EQ(params.outputHeight, 297.0);
    expectVectorPages(1, 210.0, 297.0, 1);
    // The raster is the page too.
    recorder().clear();
    ChartParams raster = pad(3, 1, 1.0);
    raster.fullPage = true;
    raster.outputMode = 1;
    writeCmyk(34, raster, page_test::indexedColours(3), 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].width, 2100);
    EXPECT_EQ(recorder().opens[0].height, 2970);
}
