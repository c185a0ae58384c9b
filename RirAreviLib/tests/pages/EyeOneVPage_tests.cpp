// EyeOneV strip pages: centring of a full-page chart in the caller's record,
// the left border that places the patches, the row numbers, the separators
// and the vector page.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

// Lengths are in millimetres: top margin 5, patch height 6, vertical gap 1, then one page layout
// as height, width, columns and rows. The closing 20 is the number every test here also passes to
// writeCmyk.
ChartParams oneRow(double left, double patchX, double gapX, int columns)
{
    return chartParams({5.0, left, patchX, 6.0, gapX, 1.0, {{30.0, 200.0, columns, 1}}}, 0, 20);
}
bool isBlack(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blackColor<WriteCMYK>()); }
bool isWhite(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, whiteColor<WriteCMYK>()); }
bool isYellow(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, yellowColor<WriteCMYK>()); }

} // namespace

// The writer changes the ChartParams it is given, so the checks read params after the call. Both
// passes expect the same result: without outputWidth and outputHeight the chart size has to come
// from the page layout.
TEST(EyeOneVPage, FullPageCentresTheChartInTheCallersRecord)
{
    for (bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded chart size" : "no recorded chart size (preview)");
        ScopedPageTables tables;
        // Built anew on each pass, because the call below leaves shifted margins and a page-sized
        // layout behind.
        ChartParams params = oneRow(10.0, 6.0, 1.0, 3);
        // A 180 x 100 mm chart on a 210 x 297 mm page leaves (210 - 180) / 2 = 15 mm at each side
        // and (297 - 100) / 2 = 98.5 mm above and below. The left margin thus becomes 10 + 15 =
        // 25.
        params.pages = {{100.0, 180.0, 3, 1}};
        params.marginRight = 10.0;
        params.marginBottom = 13.0;
        params.fullPage = true;
        if (recorded) {
            params.outputWidth = 180.0;
            params.outputHeight = 100.0;
        }
        writeCmyk(20, params, page_test::indexedColours(3), -1);
        EXPECT_DOUBLE_EQ(params.marginLeft, 25.0);
        EXPECT_DOUBLE_EQ(params.marginRight, 15.0); // 25 is capped
        EXPECT_DOUBLE_EQ(params.marginTop, 5.0 + 98.5);
        EXPECT_DOUBLE_EQ(params.marginBottom, 13.0 + 98.5);
        EXPECT_DOUBLE_EQ(params.pages[0].chartWidth, 210.0);
        EXPECT_DOUBLE_EQ(params.pages[0].chartHeight, 297.0);
        EXPECT_DOUBLE_EQ(params.outputWidth, 210.0);
        EXPECT_DOUBLE_EQ(params.outputHeight, 297.0);
        expectVectorPages(1, 210.0, 297.0, -17);
        // The patches moved with the margins: L + B + 50 with B = 170.
        EXPECT_EQ(drawnPatches().front().box.x, 250 + 170 + 50);
        // Boxes are in tenths of a millimetre: the new top margin of 103.5 mm gives 1035.
        EXPECT_EQ(drawnPatches().front().box.y, 1035);

        // A second call finds the chart centred already.
        const ChartParams centred = params;
        // The layout now has the page's own size, so the offsets are zero and the margins must not
        // grow again.
        writeCmyk(20, params, page_test::indexedColours(3), -1);
        EXPECT_DOUBLE_EQ(params.marginLeft, centred.marginLeft);
        EXPECT_DOUBLE_EQ(params.marginTop, centred.marginTop);
        EXPECT_DOUBLE_EQ(params.marginRight, 15.0);
    }
}

TEST(EyeOneVPage, LeftBorderPlacesTheRows)
{
    struct Case
    {
        // Inputs are in millimetres, the expected positions below in tenths.
        double left, patchX, gapX;
        int32_t labelX, startPatch, firstPatch;
    };
    // B = max(patch width, 15) + max(gap, 2) mm: 17 mm, then 23 mm.
    const Case cases[] = {{15.0, 6.0, 1.0, 50, 300, 370}, {25.0, 20.0, 3.0, 50, 300, 530}};
    // First patch = left margin + B + 50: 150 + 170 + 50 = 370, then 250 + 230 + 50 = 530. The
    // start patch lies one patch and one gap before it: 370 - 70 and 530 - 230 both give 300.
    for (const Case& c : cases) {
        ScopedPageTables tables;
        ChartParams params = oneRow(c.left, c.patchX, c.gapX, 4);
        writeCmyk(20, params, page_test::indexedColours(4), -1);
        ASSERT_EQ(drawnTexts().size(), 1u);
        EXPECT_EQ(drawnTexts()[0].x, c.labelX);
        const auto rects = drawnRects();
        ASSERT_EQ(rects.size(), 10u); // start, 4 x (patch, separator), end
        EXPECT_TRUE(isBlack(rects[0].block));
        EXPECT_EQ(rects[0].box.x, c.startPatch);
        const int32_t pw = page_test::backToTenths(c.patchX), gh = page_test::backToTenths(c.gapX);
        for (int col = 0; col < 4; ++col) {
            const DrawnRect& patch = rects[static_cast<std::size_t>(1 + 2 * col)];
            const DrawnRect& separator = rects[static_cast<std::size_t>(2 + 2 * col)];
            EXPECT_EQ(patch.index, col);
            EXPECT_EQ(patch.box.x, c.firstPatch + col * (pw + gh));
            EXPECT_EQ(separator.box.x, patch.box.x + pw);
            EXPECT_EQ(separator.box.w, gh);
        }
        EXPECT_TRUE(isYellow(rects.back().block));
        // Index 8 is the fourth separator, so the end patch begins right where that separator
        // stops.
        EXPECT_EQ(rects.back().box.x, rects[8].box.x + gh);
        EXPECT_EQ(rects.back().box.w, pw);
        // The same code as on the full page above: fullPage does not change it.
        EXPECT_EQ(newPageCode(), -17);
    }
}

TEST(EyeOneVPage, NumberBoxIsHalfThePatchHeight)
{
    struct Case
    {
        double patchY;
        double textSize; // page-output size: min(box / 10, 5) x 3.33
    };
    // Half of 6 mm is 3 mm, below the limit; half of 16 mm is 8 mm, which the limit cuts to 5.
    for (const Case& c : {Case{6.0, 3.0 * 3.33}, Case{16.0, 5.0 * 3.33}}) {
        ScopedPageTables tables;
        ChartParams params = oneRow(15.0, 6.0, 1.0, 2);
        params.patchSizeY = c.patchY;
        // Two rows are needed, since only the second number's position depends on the row pitch.
        params.pages = {{60.0, 200.0, 2, 2}};
        writeCmyk(20, params, page_test::indexedColours(4), -1);
        const auto texts = drawnTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NEAR(texts[1].size, c.textSize, 1e-9);
        // Row 1: T + R + R / 2, R = patch height + 10.
        const int32_t pitch = page_test::backToTenths(c.patchY) + 10;
        const double s = std::min(page_test::backToTenths(c.patchY) / 2 / 10.0, 5.0);
        // For the 6 mm patch the pitch is 70, so the row centre is 50 + 70 + 35 = 155, or 15.5 mm;
        // half the 3 mm text size brings it to 17.0.
        EXPECT_NEAR(page_test::callsOf("text")[1].numbers[2], (50 + pitch + pitch / 2) / 10.0 + s / 2, 1e-9);
        EXPECT_EQ(drawnNumbers(), (std::vector<int>{1, 2}));
    }
}

TEST(EyeOneVPage, SeparatorsPartLightNeighboursWithBlackAndDarkWithWhite)
{
    ScopedPageTables tables;
    ChartParams params = oneRow(15.0, 6.0, 1.0, 3);
    params.pages = {{60.0, 200.0, 3, 2}};
    // Three colours per row: the first line fills row 0, the second row 1.
    const std::vector<CMYKColor> colours = {CMYKColor(0, 0, 0, 0), CMYKColor(0, 0, 255, 0), CMYKColor(0, 0, 0, 200),
                                            CMYKColor(0, 0, 0, 0), CMYKColor(0, 0, 0, 0),   CMYKColor(0, 0, 0, 0)};
    writeCmyk(20, params, colours, -1);
    const auto rects = drawnRects();
    // Each row draws eight rectangles: start, three patch and separator pairs, end. Separators are
    // therefore at 2, 4 and 6, and in row 1 at 10, 12 and 14.
    ASSERT_EQ(rects.size(), 16u);
    // Row 0: paper|yellow, yellow|dark, dark|end yellow.
    EXPECT_TRUE(isBlack(rects[2].block));
    EXPECT_TRUE(isWhite(rects[4].block));
    EXPECT_TRUE(isWhite(rects[6].block));
    // Row 1: paper throughout; the last separator pairs paper with yellow.
    EXPECT_TRUE(isBlack(rects[10].block));
    EXPECT_TRUE(isBlack(rects[12].block));
    EXPECT_TRUE(isBlack(rects[14].block));
}
