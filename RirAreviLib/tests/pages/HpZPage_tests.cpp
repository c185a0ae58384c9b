// The HpZ page: row marks at both ends of every row, patches up to the
// patch count, the first layout's size on every vector page and the
// "ECH 0 0 <columns> <cells>" description.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/HpZ.h"

using namespace page_test;

namespace {

// 6 mm patches, 1 mm gaps, 3 rows of 40 at (5 mm, 5 mm) on a 340 x 30 mm chart.
ChartParams hpzChart(int32_t outputMode, int32_t patchCount)
{
    ChartParams p;
    p.instrumentId = 40;
    p.outputMode = outputMode;
    p.chartName = "/tmp/hpz_0.tif";
    p.marginTop = 5;
    p.marginLeft = 5;
    p.patchSizeX = 6;
    p.patchSizeY = 6;
    p.gapSizeX = 1;
    p.gapSizeY = 1;
    p.patchCount = patchCount;
    p.extraFlag = true; // patches carry the fill flag, marks never do
    p.pages = {{30, 340, 40, 3}};
    return p;
}

std::vector<RecordedVectorCall> fills(bool patches)
{
    std::vector<RecordedVectorCall> out;
    for (const auto& c : callsOf("fillRect"))
        if ((c.numbers[5] != 0) == patches)
            out.push_back(c);
    return out;
}

TEST(HpZPage, RowMarksFromTheWorkedExample)
{
    ScopedPageTables tables;
    ChartParams p = hpzChart(0, 120);
    std::vector<CMYKColor> colours = indexedColours(120);
    HpZ<WriteCMYK>("").writePage(p, colours, -1);

    // L = 8.24 mm: LT 82, Q 20, S 43, T 10; a mark is 201 wide and stands
    // 11 above a 60-high row.
    const auto bars = fills(false);
    ASSERT_EQ(bars.size(), 3u * 4u);
    EXPECT_EQ(boxOf(bars[0]), (Box{50 + 30, 50 - 11, 15, 82}));
    EXPECT_EQ(boxOf(bars[1]), (Box{50 + 30 + 30 + 43 + 43 + 10, 39, 15, 82}));
    const int32_t endMark = 50 + 201 + 40 * 70;
    EXPECT_EQ(boxOf(bars[2]), (Box{endMark + 30, 39, 15, 82}));
    EXPECT_EQ(boxOf(bars[4]).y, 39 + 70); // next row
    const auto slants = callsOf("polygon");
    ASSERT_EQ(slants.size(), 3u * 4u);
    // (X, ym), (X + 15, ym), (X + Q + 15, yb), (X + Q, yb) with X = x0 + 60.
    const std::vector<double> first{4, 11.0, 3.9, 12.5, 3.9, 14.5, 12.0, 13.0, 12.0};
    ASSERT_EQ(slants[0].numbers.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(slants[0].numbers[i], first[i], 1e-9) << i;
    for (const auto& c : callsOf("fillRect")) {
        if (c.numbers[5] == 0) {
            EXPECT_EQ(c.block.v[3], 100.0); // marks are black
        }
    }

    const auto patches = fills(true);
    ASSERT_EQ(patches.size(), 120u);
    EXPECT_EQ(boxOf(patches[0]), (Box{50 + 201, 50, 60, 60}));
    EXPECT_EQ(boxOf(patches[41]), (Box{50 + 201 + 70, 120, 60, 60}));
}

TEST(HpZPage, MarkSizeFollowsTheRowLength)
{
    struct Case
    {
        double patch, gap;
        int32_t columns;
        int32_t height, width, above;
    };
    const Case cases[] = {
        {6.0, 1.0, 40, 82, 201, 11}, // L = 8.24 mm
        {8.0, 2.0, 25, 80, 199, 0},  // L = 8.0 mm: flush with an 80-high row
    };
    for (const Case& c : cases) {
        ScopedPageTables tables;
        ChartParams p = hpzChart(0, c.columns);
        p.patchSizeX = p.patchSizeY = c.patch;
        p.gapSizeX = p.gapSizeY = c.gap;
        p.pages = {{30, 400, c.columns, 1}};
        std::vector<CMYKColor> colours = indexedColours(static_cast<std::size_t>(c.columns));
        HpZ<WriteCMYK>("").writePage(p, colours, -1);
        const auto bars = fills(false);
        ASSERT_EQ(bars.size(), 4u);
        EXPECT_EQ(boxOf(bars[0]).h, c.height) << c.patch;
        EXPECT_EQ(boxOf(bars[0]).y, 50 - c.above) << c.patch;
        EXPECT_EQ(boxOf(fills(true)[0]).x - 50, c.width) << c.patch;
        // The end mark starts after every column and its gap.
        const int32_t pitch = static_cast<int32_t>(c.patch * 10 + c.gap * 10);
        EXPECT_EQ(boxOf(bars[2]).x, 50 + c.width + c.columns * pitch + 30) << c.patch;
    }
}

TEST(HpZPage, RowsStopAtThePatchCountButKeepTheirMarks)
{
    ScopedPageTables tables;
    ChartParams p = hpzChart(0, 100);
    std::vector<CMYKColor> colours = indexedColours(100);
    HpZ<WriteCMYK>("").writePage(p, colours, -1);
    const auto patches = fills(true);
    ASSERT_EQ(patches.size(), 100u);
    for (std::size_t k = 0; k < patches.size(); ++k)
        EXPECT_EQ(indexOf(patches[k].block), int64_t(k));
    EXPECT_EQ(boxOf(patches[99]), (Box{50 + 201 + 19 * 70, 190, 60, 60}));
    const auto bars = fills(false);
    ASSERT_EQ(bars.size(), 12u);
    EXPECT_EQ(boxOf(bars[10]).x, 50 + 201 + 40 * 70 + 30); // end mark of the short row

    // The description counts cells, not patches.
    const auto descriptions = callsOf("description");
    ASSERT_EQ(descriptions.size(), 1u);
    EXPECT_EQ(descriptions[0].text, "ECH 0 0 40 120");

    // A row past the patch count still gets both marks.
    recorder().clear();
    ChartParams few = hpzChart(0, 30);
    std::vector<CMYKColor> thirty = indexedColours(30);
    HpZ<WriteCMYK>("").writePage(few, thirty, -1);
    EXPECT_EQ(fills(true).size(), 30u);
    EXPECT_EQ(fills(false).size(), 12u);
}

TEST(HpZPage, EveryVectorPageHasTheFirstLayoutsSizeAndCodeOne)
{
    ScopedPageTables tables;
    ChartParams p = hpzChart(2, 200);
    p.pages.push_back({20, 300, 40, 2});
    std::vector<CMYKColor> colours = indexedColours(200);
    HpZ<WriteCMYK>("").writePage(p, colours, -1);
    const auto pages = callsOf("newPage");
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& n : pages) {
        EXPECT_DOUBLE_EQ(n.numbers[0], 340.0);
        EXPECT_DOUBLE_EQ(n.numbers[1], 30.0);
        EXPECT_EQ(n.numbers[2], 1);
    }
    const auto descriptions = callsOf("description");
    ASSERT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(descriptions[1].text, "ECH 0 0 40 80");
    EXPECT_EQ(callsOf("save").size(), 1u);
}

TEST(HpZPage, RasterPageWithTag270AndPatchColoursInOrder)
{
    ScopedPageTables tables;
    ChartParams p = hpzChart(1, 100);
    std::vector<CMYKColor> colours = indexedColours(100);
    HpZ<WriteCMYK>("").writePage(p, colours, 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].width, 3400);
    EXPECT_EQ(recorder().opens[0].height, 300);
    ASSERT_EQ(recorder().descriptions, (std::vector<std::string>{"ECH 0 0 40 120"}));
    ASSERT_EQ(recorder().rows.size(), 300u);
    for (int k = 0; k < 100; ++k) {
        const int x = 50 + 201 + (k % 40) * 70 + 30, y = 50 + (k / 40) * 70 + 30;
        EXPECT_EQ(indexOf(pixel(x, y, 4)), k);
    }
    // No patch after the count, black bars of the marks, no frame marks for HpZ.
    const uint8_t* empty = pixel(50 + 201 + 30 * 70 + 30, 190 + 30, 4);
    EXPECT_EQ(empty[0] | empty[1] | empty[2] | empty[3], 0);
    EXPECT_EQ(pixel(50 + 30 + 7, 39 + 40, 4)[3], 255);
    EXPECT_EQ(pixel(0, 5, 4)[3], 0);
}

TEST(HpZPage, WritersChannelsAndFailures)
{
    ScopedPageTables tables;
    ChartParams p = hpzChart(1, 40);
    std::vector<CMYKOGColor> six(40, CMYKOGColor(1, 2, 3, 4, 5, 6));
    HpZ<WriteCMYKOG>("").writePage(p, six, 0);
    std::vector<CMYKRGBColor> seven(40, CMYKRGBColor(1, 2, 3, 4, 5, 6, 7));
    HpZ<WriteCMYKRGB>("").writePage(p, seven, 0);
    ASSERT_EQ(recorder().opens.size(), 2u);
    EXPECT_EQ(recorder().opens[0].bpp, 48);
    EXPECT_EQ(recorder().opens[1].bpp, 56);

    // A list shorter than the patches up to the count fails, and nothing is written.
    recorder().clear();
    std::vector<CMYKColor> short39 = indexedColours(39);
    EXPECT_THROW(HpZ<WriteCMYK>("").writePage(p, short39, 0), std::out_of_range);
    EXPECT_TRUE(recorder().rows.empty());
    EXPECT_EQ(recorder().closes, 1);

    std::vector<CMYKColor> none;
    recorder().clear();
    HpZ<WriteCMYK>("").writePage(p, none, 0);
    EXPECT_TRUE(recorder().opens.empty());
}

TEST(HpZPage, APageIndexBeyondThePageLayoutsFails)
{
    // One page layout: page 1 is not the chart's, in either output; page 0 is.
    for (int mode : {1, 0}) {
        ScopedPageTables tables;
        ChartParams p = hpzChart(mode, 40);
        std::vector<CMYKColor> colours = indexedColours(40);
        EXPECT_THROW(HpZ<WriteCMYK>("").writePage(p, colours, 1), std::out_of_range) << mode;
        EXPECT_TRUE(recorder().opens.empty()) << mode;
        EXPECT_TRUE(entries().empty()) << mode;
        EXPECT_NO_THROW(HpZ<WriteCMYK>("").writePage(p, colours, 0)) << mode;
    }
}

TEST(HpZPage, PatchesStayInsideTheChartAndApart)
{
    ScopedPageTables tables;
    for (int32_t count : {1, 39, 40, 41, 119, 120}) {
        recorder().clear();
        ChartParams p = hpzChart(0, count);
        std::vector<CMYKColor> colours = indexedColours(static_cast<std::size_t>(count));
        HpZ<WriteCMYK>("").writePage(p, colours, -1);
        const auto patches = fills(true);
        ASSERT_EQ(patches.size(), static_cast<std::size_t>(count));
        std::vector<Box> boxes;
        for (const auto& c : patches)
            boxes.push_back(boxOf(c));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].x, 0);
            EXPECT_GE(boxes[i].y, 0);
            EXPECT_LE(boxes[i].x + boxes[i].w, 3400);
            EXPECT_LE(boxes[i].y + boxes[i].h, 300);
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlaps(boxes[i], boxes[j]));
        }
    }
}

} // namespace
