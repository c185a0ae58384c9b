// The Io page: the worked example's marks, letters and bars, the row-bar
// rules for one, two and three rows, page codes, and raster pages.
#include <gtest/gtest.h>

#include <vector>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/Io.h"

using namespace page_test;

namespace {

// T 50, L 70, PW 60, PH 80, GX 20, GY 10.
ChartParams ioChart(int32_t outputMode, std::vector<PageLayout> pages)
{
    ChartParams p;
    p.instrumentId = 25;
    p.outputMode = outputMode;
    p.chartName = "/tmp/io.pdf";
    p.marginTop = 5;
    p.marginLeft = 7;
    p.patchSizeX = 6;
    p.patchSizeY = 8;
    p.gapSizeX = 2;
    p.gapSizeY = 1;
    p.pageWidth = 210;
    p.pageHeight = 297;
    p.extraFlag = true; // patches and the bars after them carry the flag, the rest not
    p.pages = std::move(pages);
    return p;
}

// Calls sorted by the flag: patches and the bars behind them on one side, corner marks and row
// bars on the other, each in drawing order.
struct Drawn
{
    std::vector<Box> flagged, unflagged;
    std::vector<RecordedVectorCall> texts;
};
Drawn drawn()
{
    Drawn d;
    // The conditional picks the list itself, so a single push_back serves both.
    for (const auto& c : callsOf("fillRect"))
        (c.numbers[5] != 0 ? d.flagged : d.unflagged).push_back(boxOf(c));
    d.texts = callsOf("text");
    return d;
}

TEST(IoPage, WorkedExampleOfThreeRowsOfFour)
{
    ScopedPageTables tables;
    ChartParams p = ioChart(0, {{40, 45, 4, 3}});
    std::vector<CMYKColor> colours = indexedColours(12);
    // Patches step by 60 + 20 = 80 across and 80 + 10 = 90 down. The grid therefore ends at x 70 +
    // 240 + 60 = 370 and y 50 + 240 + 20 = 310, and the marks are placed from these edges.
    Io<WriteCMYK>("").writePage(p, colours, -1);
    const Drawn d = drawn();

    ASSERT_EQ(d.texts.size(), 3u);
    const struct
    {
        const char* t;
        double x, y;
    } letters[] = {{"A", 2.0, 6.0}, {"B", 2.0, 33.0}, {"C", 39.0, 33.0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.texts[i].text, letters[i].t);
        EXPECT_DOUBLE_EQ(d.texts[i].numbers[0], 10.0); // size 30 / 3
        EXPECT_DOUBLE_EQ(d.texts[i].numbers[1], letters[i].x);
        EXPECT_DOUBLE_EQ(d.texts[i].numbers[2], letters[i].y);
        // Black arrives as 100 in the vector call, while the raster pixels tested further down
        // show it as 255.
        EXPECT_EQ(d.texts[i].block.v[3], 100.0);
    }
    // The first six bars form three corners: top left from 55, 35 (15 outside the grid), bottom
    // left, and bottom right from 5 beyond its edges; the top right has none. Then come the end
    // bar of row 0 at x 370 and the start and end bars of row 1 at 60 and 370. The last row gets
    // no bars of its own.
    const std::vector<Box> marksAndRowBars{
        {55, 35, 90, 10},   {55, 35, 10, 90},  {55, 315, 90, 10}, {55, 235, 10, 90},  {290, 315, 85, 10},
        {375, 235, 10, 90}, {370, 50, 10, 80}, {60, 140, 10, 80}, {370, 140, 10, 80},
    };
    EXPECT_EQ(d.unflagged, marksAndRowBars);

    // Patches and the black bars after the first three of each row, row by row.
    ASSERT_EQ(d.flagged.size(), 3u * (4 + 3));
    const auto fills = callsOf("fillRect");
    std::vector<int64_t> patchOrder;
    // The bars between patches are fillRect calls too, and a negative index sorts them out.
    for (const auto& c : fills)
        if (indexOf(c.block) >= 0)
            patchOrder.push_back(indexOf(c.block));
    EXPECT_EQ(patchOrder, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The last row lies at 50 + 2 * 90 = 230. A bar 10 wide follows a patch directly and takes
    // half of the 20 gap, and the fourth patch has none behind it.
    const std::vector<Box> row2{{70, 230, 60, 80},  {130, 230, 10, 80}, {150, 230, 60, 80}, {210, 230, 10, 80},
                                {230, 230, 60, 80}, {290, 230, 10, 80}, {310, 230, 60, 80}};
    EXPECT_EQ(std::vector<Box>(d.flagged.end() - 7, d.flagged.end()), row2);
    const auto page = callsOf("newPage");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].numbers, (std::vector<double>{45, 40, 15}));
}

TEST(IoPage, RowBarsForOneAndTwoRowsAndOneColumn)
{
    ScopedPageTables tables;
    {
        ChartParams p = ioChart(0, {{40, 45, 4, 1}});
        std::vector<CMYKColor> colours = indexedColours(4);
        Io<WriteCMYK>("").writePage(p, colours, -1);
        const Drawn d = drawn();
        // A single row gets no letters and no corners, just a bar at its start (70 - 10 = 60) and
        // one at its end.
        EXPECT_TRUE(d.texts.empty());
        EXPECT_EQ(d.unflagged, (std::vector<Box>{{60, 50, 10, 80}, {370, 50, 10, 80}}));
    }
    recorder().clear();
    {
        ChartParams p = ioChart(0, {{40, 45, 4, 2}});
        std::vector<CMYKColor> colours = indexedColours(8);
        Io<WriteCMYK>("").writePage(p, colours, -1);
        const Drawn d = drawn();
        EXPECT_EQ(d.texts.size(), 3u);
        ASSERT_EQ(d.unflagged.size(), 7u); // six corner bars, the first row's end bar
        EXPECT_EQ(d.unflagged[6], (Box{370, 50, 10, 80}));
    }
    recorder().clear();
    {
        ChartParams p = ioChart(0, {{40, 45, 1, 3}});
        std::vector<CMYKColor> colours = indexedColours(3);
        Io<WriteCMYK>("").writePage(p, colours, -1);
        const Drawn d = drawn();
        EXPECT_EQ(d.flagged.size(), 3u);                         // no bar after a row's only patch
        // The third letter stands 20 to the right of the grid's edge. With one column that edge is
        // 70 + 60 = 130, which gives 15.0 instead of the 39.0 of four columns.
        EXPECT_EQ(d.texts[2].numbers[1], (70 + 60 + 20) / 10.0); // XR = L + PW
    }
}

TEST(IoPage, VectorPagesContinueTheColoursAndFollowTheFullPageFlag)
{
    ScopedPageTables tables;
    ChartParams p = ioChart(2, {{40, 45, 4, 3}, {40, 45, 4, 3}, {40, 45, 4, 1}});
    p.fullPage = true;
    std::vector<CMYKColor> colours = indexedColours(28);
    Io<WriteCMYK>("").writePage(p, colours, -1);
    const auto pages = callsOf("newPage");
    ASSERT_EQ(pages.size(), 3u);
    // With the full-page flag the sheet of 210 by 297 replaces the chart's 45 by 40, also on the
    // short last page.
    for (const auto& n : pages)
        EXPECT_EQ(n.numbers, (std::vector<double>{210, 297, 1}));
    std::vector<int64_t> order;
    for (const auto& c : callsOf("fillRect"))
        if (indexOf(c.block) >= 0)
            order.push_back(indexOf(c.block));
    ASSERT_EQ(order.size(), 28u);
    // Indices 0 to 27 in one run show that the pages take 12, 12 and 4 colours without a repeat or
    // a skip.
    for (std::size_t k = 0; k < order.size(); ++k)
        EXPECT_EQ(order[k], int64_t(k));
    EXPECT_EQ(recorder().begunWith.pageWidth, 210);
    EXPECT_EQ(recorder().begunWith.pageHeight, 297);

    recorder().clear();
    p.qualityMode = 3;
    Io<WriteCMYK>("").writePage(p, colours, -1);
    EXPECT_EQ(callsOf("newPage")[0].numbers[2], 0);
}

TEST(IoPage, RasterPageKeepsTheChartSizeAndHasNoLetters)
{
    ScopedPageTables tables;
    ChartParams p = ioChart(1, {{40, 45, 4, 3}, {10, 45, 4, 1}});
    p.fullPage = true;
    std::vector<CMYKColor> colours = indexedColours(12);
    Io<WriteCMYK>("").writePage(p, colours, 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    // The image keeps to the chart, 45 by 40 mm at ten pixels per millimetre, despite the
    // full-page flag.
    EXPECT_EQ(recorder().opens[0].width, 450);
    EXPECT_EQ(recorder().opens[0].height, 400);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(indexOf(pixel(70 + (k % 4) * 80 + 30, 50 + (k / 4) * 90 + 40, 4)), k);
    // The first patch ends at x 130. Its bar covers 130 to 140, and the gap runs on to 150.
    EXPECT_EQ(pixel(135, 90, 4)[3], 255); // bar after the first patch
    EXPECT_EQ(pixel(145, 90, 4)[3], 0);   // paper in the rest of the gap
    EXPECT_EQ(pixel(60, 40, 4)[3], 255);  // top-left corner mark
    EXPECT_TRUE(recorder().vectorCalls.empty());

    // The short last page is drawn with its own single row.
    recorder().clear();
    std::vector<CMYKColor> last = indexedColours(4);
    Io<WriteCMYK>("").writePage(p, last, 1);
    // Page 1 has one row, so the bar at 60 to 70 must appear. The three-row page before it has no
    // such bar in its first row.
    EXPECT_EQ(pixel(65, 90, 4)[3], 255); // row-start bar of a one-row page
    EXPECT_EQ(indexOf(pixel(70 + 3 * 80 + 30, 90, 4)), 3);

    // Too few colours for the page: out of range, nothing written.
    recorder().clear();
    std::vector<CMYKColor> eleven = indexedColours(11);
    EXPECT_THROW(Io<WriteCMYK>("").writePage(p, eleven, 0), std::out_of_range);
    EXPECT_TRUE(recorder().rows.empty());
}

TEST(IoPage, MarksAreEachWritersBlack)
{
    ScopedPageTables tables;
    ChartParams p = ioChart(1, {{40, 45, 4, 3}});
    std::vector<LabColor> lab(12, LabColor(128, 10, 10));
    Io<WriteLAB>("").writePage(p, lab, 0);
    // L = 0 is black for this writer. The patches carry 128, so a mark drawn in a patch colour
    // would be noticed.
    EXPECT_EQ(pixel(60, 40, 3)[0], 0);
    std::vector<RGBColor> rgb(12, RGBColor(9, 9, 9));
    // Cleared so that the next samples come from the RGB page and not from the Lab page before it.
    recorder().clear();
    Io<WriteRGB>("").writePage(p, rgb, 0);
    const uint8_t* corner = pixel(60, 40, 3);
    EXPECT_EQ(corner[0] | corner[1] | corner[2], 0);
    const RGBColor converted = RGBColor::fromChartColor(ChartColor(0, 0, 0, 255));
    EXPECT_EQ(converted.R | converted.G | converted.B, 0);
}

} // namespace
