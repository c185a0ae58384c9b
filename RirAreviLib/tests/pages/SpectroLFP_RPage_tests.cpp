// SpectroLFP_R pages: the worked page of identifier 28 (targets, bars, grid),
// the reference area in page output and in the raster, the arrows and the
// shift of identifier 31, the full page, low grids and narrow grids.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

// Draws small charts for identifiers 28 and 31 and compares the recorded calls with numbers worked
// out by hand. The helpers sort those calls: fills by colour, with the patches left out, and other
// calls by entry name, in both cases in drawing order. Boxes and pixels are in tenths of a
// millimetre, while circles, lines, arrows and text positions are in millimetres, so the circle at
// (53, 16) is centred on the pixel (530, 160).
ChartParams lfp(int32_t id, int columns, int rowCount, double chartWidth = 140.0)
{
    return chartParams({10.0, 47.0, 8.0, 8.0, 2.0, 2.0, {{48.0, chartWidth, columns, rowCount}}}, 0, id);
}
bool isBlack(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blackColor<WriteCMYK>()); }
bool isBlue(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blueColor<WriteCMYK>()); }

std::vector<page_test::Box> boxesWhere(bool (*pick)(const PageColorBlock&))
{
    std::vector<page_test::Box> out;
    // Patches have an index of 0 or more and are passed over, so a patch that happens to be black
    // or blue is not taken for a mark.
    for (const auto& r : drawnRects())
        if (r.index < 0 && pick(r.block))
            out.push_back(r.box);
    return out;
}
std::vector<std::vector<double>> numbersOf(const std::string& entry)
{
    std::vector<std::vector<double>> out;
    for (const auto& c : page_test::callsOf(entry))
        out.push_back(c.numbers);
    return out;
}
void expectNear(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want)
{
    // A failed ASSERT leaves only this helper and the test goes on. The size checks come first
    // because the loops index both lists by the size of got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << i;
        for (std::size_t j = 0; j < got[i].size(); ++j)
            EXPECT_NEAR(got[i][j], want[i][j], 1e-9) << i << "," << j;
    }
}

} // namespace

TEST(SpectroLFP_RPage, WorkedPageOfIdentifier28)
{
    ScopedPageTables tables;
    ChartParams params = lfp(28, 8, 3);
    writeCmyk(28, params, page_test::indexedColours(24), -1);

    // Three targets: blue rings of 20 and 8 (no white ring in page output).
    expectNear(numbersOf("circle"),
               {{53, 16, 2}, {53, 16, 0.8}, {81, 16, 2}, {81, 16, 0.8}, {53, 44, 2}, {53, 44, 0.8}});
    // Each target also has a cross of a 50 x 2 and a 2 x 50 bar on its centre: 505 + 25 = 530 and
    // 159 + 1 = 160. The first target sits on the grid's top left corner and the third on its
    // bottom left, at 360 + 80 = 440.
    EXPECT_EQ(boxesWhere(isBlue), (std::vector<page_test::Box>{{505, 159, 50, 2},
                                                               {529, 135, 2, 50},
                                                               {785, 159, 50, 2},
                                                               {809, 135, 2, 50},
                                                               {505, 439, 50, 2},
                                                               {529, 415, 2, 50}}));
    // The first four boxes form the top bar and the other four the side bar. Each bar is broken by
    // three gaps of 30, the top one at 470, 1160 and 1250, and the side bar ends at 480, the chart
    // height.
    EXPECT_EQ(boxesWhere(isBlack), (std::vector<page_test::Box>{{440, 100, 30, 30},
                                                                {500, 100, 660, 30},
                                                                {1190, 100, 60, 30},
                                                                {1280, 100, 85, 30},
                                                                {470, 70, 30, 30},
                                                                {470, 130, 30, 160},
                                                                {470, 320, 30, 60},
                                                                {470, 410, 30, 70}}));
    const auto patches = drawnPatches();
    ASSERT_EQ(patches.size(), 24u);
    // The grid starts 60 right of and below the margins, and patches repeat every 80 + 20 = 100:
    // patch 23 is column 7 of row 2, at 530 + 700 and 160 + 200.
    EXPECT_EQ(patches[0].box, (page_test::Box{530, 160, 80, 80}));
    EXPECT_EQ(patches[7].box, (page_test::Box{1230, 160, 80, 80}));
    EXPECT_EQ(patches[23].box, (page_test::Box{1230, 360, 80, 80}));
    // Marks first, then the grid over them.
    const auto all = drawnRects();
    EXPECT_EQ(all[all.size() - 24].index, 0);

    // The reference area: outline, label and two arrows.
    expectNear(numbersOf("line"), {{0, 30, 42, 30, 0.3, 1}, {42, 0, 42, 30, 0.3, 1}});
    const auto texts = page_test::callsOf("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Reference Area");
    expectNear({texts[0].numbers}, {{20 / 3.0, 12, 33}});
    expectNear(numbersOf("arrow"), {{8, 35, 8, 30.5, 0.3, 1.0, 0.5}, {34, 35, 34, 30.5, 0.3, 1.0, 0.5}});
    EXPECT_EQ(newPageCode(), 15);
}

TEST(SpectroLFP_RPage, RasterTargetsAndReferenceArea)
{
    ScopedPageTables tables;
    ChartParams params = lfp(28, 8, 3);
    params.outputMode = 1;
    writeCmyk(28, params, page_test::indexedColours(24), 0);
    ASSERT_EQ(recorder().rows.size(), 480u);
    auto cmyk = [](int x, int y) {
        const uint8_t* p = page_test::pixel(x, y, 4);
        return CMYKColor(p[0], p[1], p[2], p[3]);
    };
    // The points are told apart by their distance from the centre (530, 160): 13 across and 13 up
    // is about 18, inside the radius of 20; 12 and 10 is about 16, in the white ring; 4 and 4 is
    // about 6, inside the radius of 8.
    EXPECT_EQ(cmyk(517, 147), CMYKColor(255, 255, 0, 0));            // outer ring
    EXPECT_EQ(cmyk(518, 150), CMYKColor(0, 0, 0, 0));                // white ring
    EXPECT_EQ(cmyk(526, 156), CMYKColor(255, 255, 0, 0));            // inner disc
    EXPECT_EQ(page_test::indexOf(page_test::pixel(531, 161, 4)), 0); // the grid paints over the target
    // The raster line form: a 3 x 2 bar at the start of an outline line (the
    // other one starts on the raster's top rows, which carry the edge marks);
    // no label, no arrows.
    EXPECT_EQ(cmyk(2, 301), CMYKColor(0, 0, 0, 255));
    // The bar covers x 0 to 2 and y 300 to 301, so this point is just below it, and the next one,
    // at x = 200, shows that the line is not drawn across.
    EXPECT_EQ(cmyk(2, 302), CMYKColor(0, 0, 0, 0));
    EXPECT_EQ(cmyk(200, 300), CMYKColor(0, 0, 0, 0));
    EXPECT_EQ(cmyk(125, 335), CMYKColor(0, 0, 0, 0));
    EXPECT_TRUE(recorder().vectorCalls.empty());
}

TEST(SpectroLFP_RPage, SwingTableHasArrowsAndMovesAWidenedChartBack)
{
    {
        ScopedPageTables tables;
        ChartParams params = lfp(31, 8, 3);
        // With -1 as the original width there is no shift, and the grid stays at 470 + 60 = 530.
        params.originalChartWidth = -1;
        writeCmyk(31, params, page_test::indexedColours(24), -1);
        EXPECT_TRUE(page_test::callsOf("line").empty());
        EXPECT_TRUE(page_test::callsOf("text").empty());
        // yA = T + 100 + (3 x 100) / 2 = 350.
        expectNear(numbersOf("arrow"), {{128, 12, 138, 2, 0.6, 3.0, 1.2}, {128, 35, 138, 35, 0.6, 3.0, 1.2}});
        EXPECT_EQ(drawnPatches().front().box.x, 530);
    }
    ScopedPageTables tables;
    ChartParams params = lfp(31, 2, 3, 29.0);
    params.originalChartWidth = 25.0;
    params.pages.push_back(params.pages[0]);
    writeCmyk(31, params, page_test::indexedColours(12), -1);
    const auto patches = drawnPatches();
    ASSERT_EQ(patches.size(), 12u);
    // D = 290 - 250 = 40 on every page; the arrows stay at the chart's edge.
    EXPECT_EQ(patches[0].box.x, 570);
    EXPECT_EQ(patches[6].box.x, 570);
    // The marks move with the grid, 440 + 40 = 480. The arrow instead ends 2 mm before the chart
    // width, 29 - 2 = 27, as 140 - 2 = 138 above.
    EXPECT_EQ(boxesWhere(isBlack).front(), (page_test::Box{480, 100, 30, 30}));
    expectNear({numbersOf("arrow").front()}, {{17, 12, 27, 2, 0.6, 3.0, 1.2}});
}

TEST(SpectroLFP_RPage, FullPageHasNoDecorationAndThePageSize)
{
    for (int orientation : {0, 3}) {
        ScopedPageTables tables;
        ChartParams params = lfp(28, 8, 3);
        params.fullPage = true;
        params.qualityMode = orientation;
        writeCmyk(28, params, page_test::indexedColours(24), -1);
        EXPECT_TRUE(page_test::callsOf("line").empty());
        EXPECT_TRUE(page_test::callsOf("text").empty());
        EXPECT_TRUE(page_test::callsOf("arrow").empty());
        // Orientation 3 keeps code 0 on the full page, while in orientation 0 the code 1 replaces
        // the 15 of a page of chart size.
        expectVectorPages(1, 210.0, 297.0, orientation == 3 ? 0 : 1);
        EXPECT_EQ(drawnPatches().front().box.x, 530);
    }
}

TEST(SpectroLFP_RPage, LowAndNarrowGrids)
{
    {
        SCOPED_TRACE("a grid 100 high drops to T + 110");
        ScopedPageTables tables;
        ChartParams params = lfp(28, 8, 1);
        params.patchSizeY = 10.0;
        writeCmyk(28, params, page_test::indexedColours(8), -1);
        const auto circles = numbersOf("circle");
        ASSERT_EQ(circles.size(), 6u);
        // Rings come in pairs, so entries 0, 2 and 4 are the outer rings of the three targets. The
        // targets follow the grid down: its top edge is at 210 and its bottom edge at 210 + 100 =
        // 310.
        EXPECT_NEAR(circles[0][1], 21.0, 1e-9);
        EXPECT_NEAR(circles[4][1], 31.0, 1e-9);
        EXPECT_EQ(drawnPatches().front().box.y, 210);
    }
    {
        SCOPED_TRACE("a grid narrower than four units loses the empty top bar");
        ScopedPageTables tables;
        ChartParams params = lfp(28, 1, 3);
        writeCmyk(28, params, page_test::indexedColours(3), -1);
        const auto black = boxesWhere(isBlack);
        // With eight columns the long top bar is 660 = 780 - 4 x 30, where 780 is the grid width.
        // One column is 80 wide, which gives -40, so that bar is not drawn and seven of the eight
        // remain.
        ASSERT_EQ(black.size(), 7u);
        for (const auto& b : black) {
            EXPECT_GT(b.w, 0);
            EXPECT_GT(b.h, 0);
        }
        // The second target lies left of the first: X(60 + 80 - 500) = 110.
        const auto circles = numbersOf("circle");
        EXPECT_NEAR(circles[2][0], 11.0, 1e-9);
        EXPECT_NEAR(circles[0][0], 53.0, 1e-9);
    }
}
