// The ICColor page: colours down the columns, the two position bars, the
// vector document in every output mode with one page per layout, and the
// raster chart's pages gathered into one document.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/ICColor.h"

using namespace page_test;

namespace {

// L 20 mm, T 10 mm, 7 x 6 mm patches on a 100 x 120 mm chart.
ChartParams iccChart(int32_t outputMode, std::vector<PageLayout> pages)
{
    ChartParams p;
    p.instrumentId = 14;
    p.outputMode = outputMode;
    p.chartName = "/tmp/icc.chart.pdf";
    p.marginTop = 10;
    p.marginLeft = 20;
    p.patchSizeX = 7;
    p.patchSizeY = 6;
    p.gapSizeX = 2; // not used: patches touch
    p.gapSizeY = 2;
    // The flag reaches the patches as the sixth number of their fillRect calls, while the position
    // bars go out with 0 there. The two helpers below tell patches from bars by this alone, so the
    // flag must stay set.
    p.extraFlag = true;
    p.pages = std::move(pages);
    return p;
}

// Fillers are included, because they are drawn as white patches with the flag set.
std::vector<RecordedVectorCall> patches()
{
    std::vector<RecordedVectorCall> out;
    for (const auto& c : callsOf("fillRect"))
        if (c.numbers[5] != 0)
            out.push_back(c);
    return out;
}
// Bars are reduced to their boxes, as their place and size are what the tests compare.
std::vector<Box> bars()
{
    std::vector<Box> out;
    for (const auto& c : callsOf("fillRect"))
        if (c.numbers[5] == 0)
            out.push_back(boxOf(c));
    return out;
}

TEST(ICColorPage, SevenColoursRunDownThreeColumns)
{
    ScopedPageTables tables;
    ChartParams p = iccChart(0, {{40, 100, 3, 3}});
    std::vector<CMYKColor> colours = indexedColours(7);
    ICColor<WriteCMYK>("").writePage(p, colours, -1);
    const auto cells = patches();
    ASSERT_EQ(cells.size(), 9u);
    // Rows show 0 3 6 / 1 4 white / 2 5 white.
    const std::vector<int64_t> expected{0, 3, 6, 1, 4, -1, 2, 5, -1};
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(indexOf(cells[i].block), expected[i]) << i;
    EXPECT_EQ(cells[5].block.v[0] + cells[5].block.v[1] + cells[5].block.v[2] + cells[5].block.v[3], 0);
    // The grid starts at y 165: top margin 100, bar height 50 and 15 of paper. Cell 4 is row 1,
    // column 1, at 200 + 70 and 165 + 60. If the 2 mm gaps counted, it would stand at 290, 245.
    EXPECT_EQ(boxOf(cells[0]), (Box{200, 165, 70, 60}));
    EXPECT_EQ(boxOf(cells[4]), (Box{270, 225, 70, 60}));
    // The caller's list is the extended, rearranged one.
    ASSERT_EQ(colours.size(), 9u);
    // Because writePage reorders its argument, a list that has been written is no longer in column
    // order. Use a fresh list for another call.
    EXPECT_EQ(colours[1], indexedColour(3));
    EXPECT_EQ(colours[5], whiteColor<WriteCMYK>());
}

TEST(ICColorPage, TooFewColoursForTheGridFailWithoutSaving)
{
    ScopedPageTables tables;
    // Seven colours fill up to nine, a multiple of the three columns, but this grid has twelve
    // cells. The page is refused instead of being padded to its grid, and no file is saved.
    ChartParams p = iccChart(0, {{40, 100, 3, 4}});
    std::vector<CMYKColor> colours = indexedColours(7);
    EXPECT_THROW(ICColor<WriteCMYK>("").writePage(p, colours, -1), std::out_of_range);
    EXPECT_TRUE(callsOf("save").empty());
}

TEST(ICColorPage, AChartWithoutPageLayoutsFailsBeforeAnyDocument)
{
    for (int32_t mode : {0, 1}) {
        ScopedPageTables tables;
        ChartParams p = iccChart(mode, {});
        std::vector<CMYKColor> colours = indexedColours(7);
        EXPECT_THROW(ICColor<WriteCMYK>("").writePage(p, colours, mode == 1 ? 0 : -1), std::out_of_range) << mode;
        EXPECT_TRUE(entries().empty()) << mode;
        // The unchanged length shows that the missing layout is noticed before the list is
        // extended.
        EXPECT_EQ(colours.size(), 7u) << mode;
    }
}

TEST(ICColorPage, PositionBarsOfTheWorkedExample)
{
    ScopedPageTables tables;
    ChartParams p = iccChart(2, {{100, 90, 10, 12}});
    std::vector<CMYKColor> colours = indexedColours(120);
    ICColor<WriteCMYK>("").writePage(p, colours, -1);
    // Ten columns of 70 are 700 wide, and the bars are inset by 50 at either end: x 250, width
    // 600. Twelve rows of 60 end at 165 + 720 = 885, and the lower bar follows 15 below, at 900.
    EXPECT_EQ(bars(), (std::vector<Box>{{250, 100, 600, 50}, {250, 900, 600, 70}}));
    const auto cells = patches();
    ASSERT_EQ(cells.size(), 120u);
    EXPECT_EQ(boxOf(cells[0]).y, 165);
    // Down the columns: the cell of row j, column c holds colour c * 12 + j.
    for (int j = 0; j < 12; ++j)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(indexOf(cells[static_cast<std::size_t>(j * 10 + c)].block), c * 12 + j);
    const auto pages = callsOf("newPage");
    ASSERT_EQ(pages.size(), 1u);
    // The page call takes width before height, the reverse of their order in the layout.
    EXPECT_EQ(pages[0].numbers, (std::vector<double>{90, 100, -17}));
    // A preview per page even without the preview flag.
    const auto previews = callsOf("jpegPreview");
    ASSERT_EQ(previews.size(), 1u);
    // Only the last extension is replaced, so the dot inside the chart's name survives.
    EXPECT_EQ(previews[0].text, "/tmp/icc.chart.jpg");
    EXPECT_EQ(callsOf("save")[0].text, "/tmp/icc.chart.pdf");
}

TEST(ICColorPage, EveryLayoutIsAPageOfOneDocument)
{
    ScopedPageTables tables;
    ChartParams p = iccChart(0, {{40, 100, 3, 3}, {40, 100, 3, 3}});
    std::vector<CMYKColor> colours = indexedColours(14); // the last page holds five colours
    ICColor<WriteCMYK>("").writePage(p, colours, -1);
    EXPECT_EQ(callsOf("begin").size(), 1u);
    EXPECT_EQ(callsOf("newPage").size(), 2u);
    EXPECT_EQ(callsOf("jpegPreview").size(), 2u);
    EXPECT_EQ(callsOf("save").size(), 1u);
    const auto cells = patches();
    ASSERT_EQ(cells.size(), 18u);
    // Page two gets the five colours from 9 to 13 and is filled to nine, which keeps its columns
    // three deep. Filling just to six would make them two deep and put 11 in the second cell.
    const std::vector<int64_t> second{9, 12, -1, 10, 13, -1, 11, -1, -1};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(indexOf(cells[9 + i].block), second[i]) << i;
    EXPECT_EQ(colours.size(), 18u);
}

TEST(ICColorPage, RasterChartBecomesOneVectorDocument)
{
    ScopedPageTables tables;
    ChartParams p = iccChart(1, {{40, 100, 3, 3}, {40, 100, 3, 3}});
    // One object has to take both calls, since it keeps the first page until the last one arrives.
    ICColor<WriteCMYK> layout("");
    std::vector<CMYKColor> first = indexedColours(9);
    // Copied before the first writePage call, which rearranges the list. Taken afterwards, the
    // first four entries would be 0, 3, 6, 1.
    std::vector<CMYKColor> second(first.begin(), first.begin() + 4);
    p.chartName = "/tmp/icc_0.tif";
    layout.writePage(p, first, 0);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    p.chartName = "/tmp/icc_1.tif";
    layout.writePage(p, second, 1);
    // Even in output mode 1 no raster file is opened. The pages go to the vector document, which
    // is saved, previews included, under the name that was set for the first page.
    EXPECT_TRUE(recorder().opens.empty());
    EXPECT_EQ(callsOf("newPage").size(), 2u);
    const auto saves = callsOf("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].text, "/tmp/icc_0.tif");
    EXPECT_EQ(callsOf("jpegPreview")[1].text, "/tmp/icc_0.jpg");
    const auto cells = patches();
    ASSERT_EQ(cells.size(), 18u);
    EXPECT_EQ(indexOf(cells[1].block), 3);
    EXPECT_EQ(indexOf(cells[9].block), 0);
    EXPECT_EQ(indexOf(cells[10].block), 3); // second page: 0 3 _ / 1 _ _ / 2 _ _
    EXPECT_EQ(indexOf(cells[11].block), -1);

    // A one-page raster chart is written at once under its page's name.
    recorder().clear();
    ChartParams one = iccChart(1, {{40, 100, 3, 3}});
    one.chartName = "/tmp/one_0.tif";
    std::vector<CMYKColor> nine = indexedColours(9);
    ICColor<WriteCMYK>("").writePage(one, nine, 0);
    EXPECT_EQ(callsOf("save")[0].text, "/tmp/one_0.tif");
}

TEST(ICColorPage, EmptyListAndOtherWriters)
{
    ScopedPageTables tables;
    ChartParams p = iccChart(0, {{40, 100, 3, 3}});
    std::vector<CMYKColor> none;
    // An empty list returns quietly, before a document is begun, although the layout itself is
    // usable.
    ICColor<WriteCMYK>("").writePage(p, none, -1);
    EXPECT_TRUE(recorder().vectorCalls.empty());

    std::vector<LabColor> lab(7, LabColor(50, 1, 1));
    ICColor<WriteLAB>("").writePage(p, lab, -1);
    ASSERT_EQ(lab.size(), 9u);
    EXPECT_EQ(lab[8].L, 255); // extended with the writer's white
    std::vector<CMYKOGColor> six(7, CMYKOGColor(1, 1, 1, 1, 1, 1));
    ICColor<WriteCMYKOG>("").writePage(p, six, -1);
    // Entry 8 is the foot of the last column, so it is filler. For this writer white means O at
    // 255 and C at 0.
    EXPECT_EQ(six[8].O, 255);
    EXPECT_EQ(six[8].C, 0);
}

} // namespace
