// The HpZ row marker: geometry in 0.1 mm against the published example, and
// the same shapes through a real page document.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/HpZ.h"

namespace {

// One recorded drawing call. The colour is reduced to a yes or no against the writer's black when
// the call arrives, so the tests compare positions without carrying colour values.
struct Shape
{
    bool polygon;
    std::vector<ChartPoint> points; // rectangles: origin, then (width, height)
    bool black;
};

// Takes the document's place in drawRowMarker, which needs no more of its document than these two
// calls. The calls stay in drawing order, and the tests index them by that order.
struct FakeDocument
{
    std::vector<Shape> shapes;
    void fillRectNoFlag(const ChartPoint& o, uint32_t w, uint32_t h, const CMYKColor& c)
    {
        shapes.push_back({false, {o, ChartPoint(int32_t(w), int32_t(h))}, c == blackColor<WriteCMYK>()});
    }
    void drawPolygon(const std::vector<ChartPoint>& p, const CMYKColor& c)
    {
        shapes.push_back({true, p, c == blackColor<WriteCMYK>()});
    }
};

// Patches are 15 mm square and touch along a row, with 2 mm between rows, so the row pitch is 150
// + 20 = 170 tenths.
ChartParams chart20x15()
{
    ChartParams p;
    p.pages = {{0, 0, 20, 3}};
    p.patchSizeX = 15;
    p.patchSizeY = 15;
    p.gapSizeX = 0;
    p.gapSizeY = 2;
    p.marginTop = 0.4;
    return p;
}

TEST(HpZRowMarker, GeometryOfTheExampleRow)
{
    HpZ<WriteCMYK> hpz("");
    FakeDocument doc;
    const ChartParams p = chart20x15();
    int32_t cursor = 100;
    hpz.drawRowMarker(doc, p, 0, cursor, 0);
    // H = 8.4 mm: h 84, s 21, t 43, tail 10, bar 15, band 30.
    const int32_t y = 4 + (150 - 84) / 2;
    // From the cursor at 100 a band of 30 leads to the first bar at 130. One bar width of paper
    // after it puts the first slanted bar at 160, the second follows t = 43 later at 203, and the
    // closing bar stands at 203 + 43 + 10 = 256. The slanted bars end at y + 83, the last of the
    // 84 lines, shifted right by s = 21.
    ASSERT_EQ(doc.shapes.size(), 4u);
    EXPECT_FALSE(doc.shapes[0].polygon);
    EXPECT_EQ(doc.shapes[0].points, (std::vector<ChartPoint>{{130, y}, {15, 84}}));
    EXPECT_EQ(doc.shapes[1].points, (std::vector<ChartPoint>{{160, y}, {175, y}, {196, y + 83}, {181, y + 83}}));
    EXPECT_EQ(doc.shapes[2].points, (std::vector<ChartPoint>{{203, y}, {218, y}, {239, y + 83}, {224, y + 83}}));
    EXPECT_EQ(doc.shapes[3].points, (std::vector<ChartPoint>{{256, y}, {15, 84}}));
    for (const auto& s : doc.shapes)
        EXPECT_TRUE(s.black);
    EXPECT_EQ(cursor, 256 + 15 + 30);

    // Later rows move down by patch height plus row gap.
    FakeDocument next;
    int32_t cursor2 = 0;
    hpz.drawRowMarker(next, p, 0, cursor2, 2);
    EXPECT_EQ(next.shapes[0].points[0].y, y + 2 * 170);
    // The advance is 201 tenths whatever the starting cursor or the row.
    EXPECT_EQ(cursor2, cursor - 100);
}

TEST(HpZRowMarker, TallMarkerStartsAboveTheRowAndBadInputFailsFirst)
{
    HpZ<WriteCMYK> hpz("");
    ChartParams p = chart20x15();
    p.patchSizeY = 5;
    p.marginTop = 10;
    FakeDocument doc;
    int32_t cursor = 0;
    hpz.drawRowMarker(doc, p, 0, cursor, 0);
    // The marker keeps its height of 84 on a patch of only 50, so the centring offset turns
    // negative: 100 - 17 = 83, above the row's top at 100.
    EXPECT_EQ(doc.shapes[0].points[0].y, 100 + (50 - 84) / 2);

    // Both failing calls share this document, so the final check that it is empty shows that the
    // page lookup and the size check come before the first shape.
    FakeDocument none;
    EXPECT_THROW(hpz.drawRowMarker(none, p, 1, cursor, 0), std::out_of_range);
    p.pages[0].columns = 1000000000; // a marker beyond any page
    EXPECT_THROW(hpz.drawRowMarker(none, p, 0, cursor, 0), eColorCtrlErrors);
    EXPECT_TRUE(none.shapes.empty());
}

TEST(HpZRowMarker, DrawsThroughThePageDocument)
{
    ScopedPageTables tables;
    ChartParams p = chart20x15();
    p.outputMode = 0;
    p.chartName = "/tmp/hpz.pdf";
    HpZ<WriteCMYK> hpz("");
    ChartDocument<WriteCMYK> doc(p, 4, 2100, 2970);
    int32_t cursor = 0;
    hpz.drawRowMarker(doc, p, 0, cursor, 0);
    std::vector<std::string> entries;
    for (const auto& c : recorder().vectorCalls)
        entries.push_back(c.entry);
    EXPECT_EQ(entries, (std::vector<std::string>{"begin", "fillRect", "polygon", "polygon", "fillRect"}));
    // Entry 0 is "begin", so entry 1 is the first bar. The page document passes millimetres on: 30
    // tenths arrive as 3.0 and the height 84 as 8.4.
    EXPECT_NEAR(recorder().vectorCalls[1].numbers[0], 3.0, 1e-12);
    EXPECT_NEAR(recorder().vectorCalls[1].numbers[3], 8.4, 1e-12);
    EXPECT_EQ(cursor, 201);
}

} // namespace
