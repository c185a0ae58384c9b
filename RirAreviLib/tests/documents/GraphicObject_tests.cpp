/*
 * Checks the shapes that raster output is built from: rectangles, circles, polygons, and the
 * digits and numbers composed of them. Each shape has an inclusive bounding box and answers, for
 * one position, whether it is inside, whether the row lies below the shape, and how far the answer
 * holds. A row is drawn by jumping along these runs, so wrong run lengths would skip or repeat
 * pixels. The last test walks random shapes that way and compares the result with asking at every
 * column.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "RirAreviLib/documents/GraphicObject.h"

namespace {
using W = WriteCMYK;
using Rect = RirAreviLib::Rect<W>;
const CMYKColor kInk(255, 0, 0, 0);

struct Answer
{
    bool inside, done;
    uint32_t run;
};
// The preset run shows whether spanAt wrote to it: a result still at 1000 means the shape left the
// run alone.
Answer ask(const GraphicObject<W>& g, int x, int y, uint32_t preset = 1000)
{
    Answer a{false, false, preset};
    g.spanAt(ChartPoint(x, y), a.inside, a.done, a.run);
    return a;
}
void expectBox(const GraphicObject<W>& g, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    EXPECT_EQ(g.x0(), x0);
    EXPECT_EQ(g.y0(), y0);
    EXPECT_EQ(g.x1(), x1);
    EXPECT_EQ(g.y1(), y1);
}
// The inside columns of one row, by asking every position.
std::pair<int, int> span(const GraphicObject<W>& g, int y, int from, int to)
{
    int lo = -1, hi = -1;
    for (int x = from; x <= to; ++x)
        if (ask(g, x, y).inside) {
            if (lo < 0)
                lo = x;
            hi = x;
        }
    return {lo, hi};
}
} // namespace

TEST(GraphicObject, RectangleSpans)
{
    Rect r(ChartPoint(10, 20), 5, 3, kInk);
    expectBox(r, 10, 20, 14, 22);
    struct Case
    {
        int x, y;
        bool inside, done;
        uint32_t run;
    };
    // The box is columns 10 to 14 and rows 20 to 22. Inside, the run counts the columns left
    // including this one: 12 to 14 is 3. To the left it is the distance plus one: 10 - 7 + 1 = 4.
    // To the right, above and below, the run is untouched, and only below is the shape reported as
    // done.
    const Case cases[] = {{12, 21, true, false, 3},
                          {7, 21, false, false, 4},
                          {15, 21, false, false, 1000},
                          {12, 23, false, true, 1000},
                          {12, 19, false, false, 1000}};
    for (const auto& c : cases) {
        const Answer a = ask(r, c.x, c.y);
        EXPECT_EQ(a.inside, c.inside) << c.x << "," << c.y;
        EXPECT_EQ(a.done, c.done) << c.x << "," << c.y;
        EXPECT_EQ(a.run, c.run) << c.x << "," << c.y;
    }
    Rect thin(ChartPoint(4, 4), 1, 1, kInk);
    EXPECT_EQ(thin.x0(), thin.x1());
    const Answer a = ask(thin, 4, 4);
    EXPECT_TRUE(a.inside);
    EXPECT_EQ(a.run, 1u);
}

TEST(GraphicObject, CircleRowsAndBoxes)
{
    Circle<W> c(ChartPoint(10, 10), 3, kInk);
    // The box ends at centre + radius - 1, so it is six columns wide for radius 3.
    expectBox(c, 7, 7, 12, 12);
    // Row 9 reaches column 13, one past x1, so the box does not bound every span.
    const std::pair<int, int> rows[] = {{7, 12}, {7, 12}, {7, 13}, {7, 12}, {7, 12}, {10, 10}};
    for (int y = 7; y <= 12; ++y)
        EXPECT_EQ(span(c, y, 0, 30), rows[y - 7]) << "row " << y;
    EXPECT_FALSE(ask(c, 10, 6).done);
    EXPECT_FALSE(ask(c, 10, 6).inside);
    EXPECT_TRUE(ask(c, 10, 13).done);

    Circle<W> big(ChartPoint(100, 100), 10, kInk);
    // The expected ends fit a chord taken one row further down, with both ends truncated. Row 90
    // uses row 91, 9 from the centre: sqrt(100 - 81) = 4.36, so 95.64 and 104.36 become 95 and
    // 104. Row 109 uses row 110, where the chord shrinks to the centre column.
    EXPECT_EQ(span(big, 90, 0, 200), std::make_pair(95, 104));
    EXPECT_EQ(span(big, 99, 0, 200), std::make_pair(90, 110));
    EXPECT_EQ(span(big, 109, 0, 200), std::make_pair(100, 100));

    // The box is unsigned, so 9 - 10 has to be clamped to 0 or it would wrap to a huge column.
    EXPECT_EQ(Circle<W>(ChartPoint(9, 50), 10, kInk).x0(), 0u);
    EXPECT_EQ(Circle<W>(ChartPoint(10, 50), 10, kInk).x0(), 0u);
}

TEST(GraphicObject, CircleNearTheLeftEdgeStartsAtColumnZero)
{
    Circle<W> c(ChartPoint(2, 20), 10, kInk);
    const Answer a = ask(c, 0, 19);
    EXPECT_TRUE(a.inside);
    EXPECT_EQ(a.run, 13u); // columns 0..12
}

TEST(GraphicObject, HorizontalBarPolygonAnswers)
{
    Polygone<W> bar({{3, 3}, {6, 1}, {21, 1}, {23, 3}, {21, 6}, {6, 6}}, kInk);
    struct Case
    {
        int x, y;
        bool inside, done;
        uint32_t run;
    };
    // clang-format off
  const Case cases[] = {{0, 3, false, false, 4},    {3, 3, true, false, 1},   {4, 3, true, false, 20},
                        {10, 1, true, false, 12},   {0, 1, false, false, 7},  {5, 5, true, false, 18},
                          // clang-format on
                          {0, 0, false, false, 1000},
                          {0, 7, false, true, 1000}};
    // At the corner (3, 3) the run is just 1, and the next column then covers the rest of the row,
    // 4 to 23. In row 5 the right edge crosses at 21.67, and the run of 18 from column 5 takes in
    // column 22.
    for (const auto& c : cases) {
        const Answer a = ask(bar, c.x, c.y);
        EXPECT_EQ(a.inside, c.inside) << c.x << "," << c.y;
        EXPECT_EQ(a.done, c.done) << c.x << "," << c.y;
        EXPECT_EQ(a.run, c.run) << c.x << "," << c.y;
    }
    // The angles between successive corners are added without sign. From (0, 3) the outline spans
    // 45 degrees and is swept out and back, giving 90 instead of 0; a point inside still gets the
    // full 360.
    EXPECT_NEAR(bar.windingAngle(ChartPoint(0, 3)), 90, 1e-6);
    EXPECT_NEAR(bar.windingAngle(ChartPoint(4, 3)), 360, 1e-6);
}

// Where a row meets the polygon only at a corner, the two crossings coincide
// and the winding angle decides: 359 degrees or more counts as inside. This
// concave outline touches row 12 only at its corner (12, 12); the three points
// left of it see angles just either side of the threshold.
TEST(GraphicObject, PolygonCornerCrossingIsDecidedAt359Degrees)
{
    Polygone<W> hook({{9, 5}, {7, 1}, {5, 2}, {1, 7}, {12, 12}, {4, 4}}, kInk);
    struct Case
    {
        int x;
        double angle;
        bool inside;
        uint32_t run;
    };
    // Each run here equals 13 - x. Outside it is the distance to column 12 plus one (12 - 8 + 1 =
    // 5), and inside it counts the columns up to and including 12 (9 to 12 is 4).
    const Case cases[] = {
        {8, 358.315, false, 5},
        {10, 359.370, true, 3},
        {9, 360.000, true, 4},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(hook.windingAngle(ChartPoint(c.x, 12)), c.angle, 1e-3) << c.x;
        const Answer a = ask(hook, c.x, 12);
        EXPECT_EQ(a.inside, c.inside) << c.x;
        EXPECT_FALSE(a.done) << c.x;
        EXPECT_EQ(a.run, c.run) << c.x;
    }
}

TEST(GraphicObject, CompositeWithoutChildrenIsDoneAndKeepsArguments)
{
    ComplexGraphicObject<W> empty(kInk);
    // The start values are the opposite of what a fresh query would hold, so the checks can tell
    // an untouched argument from one that was set.
    bool inside = true, done = false;
    uint32_t run = 77;
    empty.spanAt(ChartPoint(1, 1), inside, done, run);
    EXPECT_TRUE(done);
    EXPECT_TRUE(inside);
    EXPECT_EQ(run, 77u);
}

TEST(GraphicObject, DigitBoxes)
{
    struct Case
    {
        char ch;
        uint32_t x0, y0, x1, y1;
    };
    // The box depends on which bars a digit has. '3' and '7' have no left bars and start at column
    // 3; '1' and '4' lack the top and bottom bars and span only rows 4 to 46.
    const Case cases[] = {{'0', 0, 1, 27, 50}, {'2', 0, 1, 27, 50}, {'5', 0, 1, 27, 50}, {'6', 0, 1, 27, 50},
                          {'8', 0, 1, 27, 50}, {'9', 0, 1, 27, 50}, {'1', 0, 4, 5, 46},  {'3', 3, 1, 27, 50},
                          {'4', 0, 4, 27, 46}, {'7', 3, 1, 27, 46}};
    for (const auto& c : cases) {
        Digit<W> d(ChartPoint(0, 0), 20, c.ch, kInk);
        SCOPED_TRACE(std::string(1, c.ch));
        expectBox(d, c.x0, c.y0, c.x1, c.y1);
    }
    Digit<W> one(ChartPoint(0, 0), 20, '1', kInk);
    const Answer a = ask(one, 0, 30);
    EXPECT_TRUE(a.inside);
    EXPECT_EQ(a.run, 6u);
}

TEST(GraphicObject, NumbersPlaceDigitsByTheirWidths)
{
    Number<W> n(ChartPoint(0, 0), 20, 1234, kInk);
    ASSERT_EQ(n.children().size(), 4u);
    // The advance varies with the digit: 15 after the narrow '1', 37 after '2' and 34 after '3'.
    // The '4' starts at 86 and is 27 columns further at its right edge, which gives the 113 in the
    // overall box.
    const uint32_t xs[] = {0, 15, 52, 86};
    for (int i = 0; i < 4; ++i) {
        // The digit's pen position: its box start, less the offset of its
        // leftmost bar (3 for a digit without left bars).
        const uint32_t leftBar = (i == 2) ? 3 : 0;
        EXPECT_EQ(n.children()[static_cast<size_t>(i)]->x0() - leftBar, xs[i]) << i;
    }
    expectBox(n, 0, 1, 113, 50);
    // Zero still needs one digit, and the largest 32-bit unsigned value needs ten.
    EXPECT_EQ(Number<W>(ChartPoint(0, 0), 20, 0, kInk).children().size(), 1u);
    EXPECT_EQ(Number<W>(ChartPoint(0, 0), 20, 4294967295u, kInk).children().size(), 10u);
    EXPECT_EQ(n.getColor(), kInk);
    // The number keeps the ink it was given while its digit reports black, so the colour has to be
    // taken from the number and not from its children.
    EXPECT_EQ(static_cast<const GraphicObject<W>*>(n.children()[0])->getColor(), blackColor<W>());
}

// The span answers must agree with a per-pixel scan of each shape: walking a
// row by the reported runs visits exactly the inside pixels.
TEST(GraphicObject, SpanWalkMatchesPixelByPixelOracle)
{
    // The engine's sequence for a seed is fixed by the standard, but the distributions are not, so
    // the shapes tried can differ between standard libraries.
    std::mt19937 rng(7);
    // Shapes end at about 60 + 25 = 85, well within the 130 rows and 200 columns scanned, so rows
    // below each shape are covered too.
    std::uniform_int_distribution<int> coord(0, 60), size(1, 25);
    for (int trial = 0; trial < 60; ++trial) {
        std::unique_ptr<GraphicObject<W>> g;
        if (trial % 2 == 0)
            g = std::make_unique<Rect>(ChartPoint(coord(rng), coord(rng)), size(rng), size(rng), kInk);
        else
            g = std::make_unique<Circle<W>>(ChartPoint(coord(rng), coord(rng)), size(rng), kInk);
        for (int y = 0; y < 130; ++y) {
            std::vector<bool> walked(200, false), oracle(200, false);
            for (int x = 0; x < 200; ++x)
                oracle[static_cast<size_t>(x)] = ask(*g, x, y).inside;
            for (int x = 0; x < 200;) {
                const Answer a = ask(*g, x, y, 199);
                if (a.inside) {
                    // The second condition keeps a run that passes the last column from writing
                    // beyond the vector.
                    for (uint32_t k = 0; k < a.run && x + static_cast<int>(k) < 200; ++k)
                        walked[static_cast<size_t>(x) + k] = true;
                    // An inside answer must have a run of at least 1, or this loop would never
                    // advance.
                    x += static_cast<int>(a.run);
                } else {
                    // An outside run counts the starting column too, so moving by run - 1 lands on
                    // the first inside column: from 7 with run 4 to 10. An untouched run of 199
                    // says nothing about distance, so the walk goes on by one column.
                    x += a.run <= 1 || a.run == 199 ? 1 : static_cast<int>(a.run) - 1;
                }
            }
            ASSERT_EQ(walked, oracle) << "trial " << trial << " row " << y;
        }
    }
}
