// Raster page rendering checked against a naive painter: every pixel asks
// every object, and the last object in the list that covers the pixel (with
// a span that fits the row) gives its colour. Plus the edge cases of the
// renderer and of the bounding boxes it relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/documents/TiffDocument.h"

namespace {

using Rows = std::vector<std::vector<uint8_t>>;

std::vector<uint8_t> pixel(const std::vector<uint8_t>& row, uint32_t x)
{
    return {row.begin() + x * 4, row.begin() + x * 4 + 4};
}
using Object = GraphicObject<WriteCMYK>;

// Instruments with these five ids get no frame; any other id does, 0 included. naiveRows and the
// empty page test take their idea of the frame from here, so it must agree with the renderer's
// rule.
bool bordered(int32_t id) { return !(id == 40 || id == 41 || id == 45 || id == 46 || id == 47); }

void paint(std::vector<uint8_t>& row, uint32_t x, const CMYKColor& c)
{
    row[x * 4 + 0] = c.C;
    row[x * 4 + 1] = c.M;
    row[x * 4 + 2] = c.Y;
    row[x * 4 + 3] = c.K;
}

// Builds the expected page without shortcuts: paper, then side marks, then either dashes or
// objects. Objects come last on their rows and so cover the side marks, while on the dashed rows
// of a framed page no object is asked at all.
Rows naiveRows(const std::vector<const Object*>& objects, uint32_t w, uint32_t h, int32_t id)
{
    const CMYKColor black(0, 0, 0, 255), white(0, 0, 0, 0);
    Rows rows;
    for (uint32_t y = 0; y < h; ++y) {
        std::vector<uint8_t> row(w * 4);
        for (uint32_t x = 0; x < w; ++x)
            paint(row, x, white);
        const bool marks = bordered(id);
        if (marks && y % 20 < 10)
            for (uint32_t x : {0u, 1u, w - 2, w - 1})
                paint(row, x, black);
        // Frame rows are the first two and the last two: with h = 44, y + 3 > h holds for 42 and
        // 43. Adding on the left avoids an unsigned h - 3 that could wrap.
        if (marks && (y < 2 || y + 3 > h)) {
            // A dash is drawn only if at least one more pixel follows it in the row: at w = 50 the
            // dash from 40 would fill the row exactly and is left out.
            for (uint32_t x = 0; x + 10 < w; x += 20)
                for (uint32_t k = 0; k < 10; ++k)
                    paint(row, x + k, black);
        } else {
            for (uint32_t x = 0; x < w; ++x) {
                for (const Object* o : objects) {
                    // Fresh variables for each object, since one object's answer must not reach
                    // the next. This painter asks all objects on all rows, so past has no effect
                    // here.
                    bool inside = false, past = false;
                    uint32_t run = 0;
                    o->spanAt(ChartPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)), inside, past, run);
                    // A run that passes the row end is refused as a whole, not clipped: 40 + 11 =
                    // 51 does not fit a row of 50. The 64-bit sum keeps a huge run from wrapping
                    // back into range.
                    if (inside && static_cast<uint64_t>(x) + run <= w)
                        paint(row, x, o->getColor());
                }
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Renders through the page document and the recording TIFF table.
Rows renderedRows(TiffDocument<WriteCMYK>& doc, int32_t id)
{
    // Rows left from an earlier page would be counted with this one's, so they are cleared first.
    // The document must already be open, because writeTiff throws otherwise.
    recorder().rows.clear();
    doc.writeTiff(id);
    return recorder().rows;
}

CMYKColor randomColour(std::mt19937& rng)
{
    // Cyan and magenta stay between 1 and 254 and yellow is 7, so no object can be mistaken for
    // paper, which is all 0, or for the black of the frame.
    std::uniform_int_distribution<int> c(1, 254);
    return CMYKColor(static_cast<uint8_t>(c(rng)), static_cast<uint8_t>(c(rng)), 7, 0);
}

// One random object that lies inside w x h, made twice: once for the
// document (which owns it) and once for the naive painter.
std::pair<Object*, std::unique_ptr<Object>> randomObject(std::mt19937& rng, int32_t w, int32_t h, int depth = 0)
{
    std::uniform_int_distribution<int> kind(0, depth == 0 ? 3 : 2);
    const CMYKColor colour = randomColour(rng);
    auto in = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    switch (kind(rng)) {
    case 0: {
        const int32_t x = in(0, w - 2), y = in(0, h - 2);
        // Bounded by w - x and h - y, so the rectangle may touch the page edge but not cross it:
        // at w = 40 and x = 38 the width is 1 or 2.
        const uint32_t rw = static_cast<uint32_t>(in(1, w - x)), rh = static_cast<uint32_t>(in(1, h - y));
        return {new RirAreviLib::Rect<WriteCMYK>(ChartPoint(x, y), rw, rh, colour),
                std::make_unique<RirAreviLib::Rect<WriteCMYK>>(ChartPoint(x, y), rw, rh, colour)};
    }
    case 1: {
        const uint32_t r = static_cast<uint32_t>(in(1, 9));
        // A circle's widest row reaches centre + radius, one pixel past its
        // box: kept inside the row so that no span is refused.
        const int32_t x = in(static_cast<int32_t>(r), w - 1 - static_cast<int32_t>(r)),
                      y = in(static_cast<int32_t>(r), h - static_cast<int32_t>(r));
        return {new Circle<WriteCMYK>(ChartPoint(x, y), r, colour),
                std::make_unique<Circle<WriteCMYK>>(ChartPoint(x, y), r, colour)};
    }
    case 2: {
        // Right triangles with legs along the axes and a 45-degree side: their
        // edges cross every row at a whole pixel. (On other slopes the polygon
        // rounds its crossings, and a painted span may end one pixel beyond
        // what a single-pixel query calls inside.)
        const int32_t size = in(1, std::min(w, h) / 2);
        const int32_t x = in(0, w - 1 - size), y = in(0, h - 1 - size);
        std::vector<ChartPoint> v;
        switch (in(0, 3)) {
        case 0: v = {{x, y}, {x + size, y}, {x, y + size}}; break;
        case 1: v = {{x, y}, {x + size, y}, {x + size, y + size}}; break;
        case 2: v = {{x, y + size}, {x + size, y + size}, {x + size, y}}; break;
        default: v = {{x, y}, {x, y + size}, {x + size, y + size}}; break;
        }
        return {new Polygone<WriteCMYK>(v, colour), std::make_unique<Polygone<WriteCMYK>>(v, colour)};
    }
    default: {
        auto a = std::make_unique<ComplexGraphicObject<WriteCMYK>>(colour);
        auto b = std::make_unique<ComplexGraphicObject<WriteCMYK>>(colour);
        const int children = in(1, 3);
        for (int i = 0; i < children; ++i) {
            // The two halves go to different owners: the raw child to the document's composite,
            // the released twin to the painter's. The boxes are computed once all children are in,
            // because a renderer that relies on them would miss a child outside an outdated box.
            auto [child, twin] = randomObject(rng, w, h, depth + 1);
            a->append(child);
            b->append(twin.release());
        }
        a->updateBounds();
        b->updateBounds();
        return {a.release(), std::move(b)};
    }
    }
}

} // namespace

TEST(RasterRendering, MatchesTheNaivePainterOnRandomPages)
{
    // The fixed seed repeats the same pages on each run with the same standard library. Widths run
    // from 40 to 94 and heights from 30 to 74. A page is empty when trial % 11 is 0 and framed
    // when trial % 3 is 1.
    std::mt19937 rng(20261217);
    for (int trial = 0; trial < 200; ++trial) {
        ScopedPageTables tables;
        const uint32_t w = 40 + static_cast<uint32_t>(trial % 7) * 9, h = 30 + static_cast<uint32_t>(trial % 5) * 11;
        const int32_t id = trial % 3 == 0 ? 45 : (trial % 3 == 1 ? 2 : 40);
        TiffDocument<WriteCMYK> doc(4, "page.tif", w, h, -1);
        doc.openTiff();
        std::vector<std::unique_ptr<Object>> twins;
        // Painting order as plain pointers. They stay valid while twins grows, because moving a
        // unique_ptr leaves its object where it is.
        std::vector<const Object*> order;
        const int count = trial % 11;
        for (int i = 0; i < count; ++i) {
            auto [object, twin] = randomObject(rng, static_cast<int32_t>(w), static_cast<int32_t>(h));
            doc.addObject(object);
            order.push_back(twin.get());
            twins.push_back(std::move(twin));
        }
        // The twins are needed because writing a page can remove finished objects from the
        // document's list.
        const Rows want = naiveRows(order, w, h, id);
        const Rows got = renderedRows(doc, id);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t y = 0; y < want.size(); ++y) {
            if (got[y] == want[y])
                continue;
            std::string where;
            for (std::size_t x = 0; x < w; ++x)
                if (pixel(got[y], static_cast<uint32_t>(x)) != pixel(want[y], static_cast<uint32_t>(x)))
                    where += " " + std::to_string(x);
            std::string boxes;
            for (const Object* o : order)
                boxes += " [" + std::to_string(o->x0()) + "," + std::to_string(o->y0()) + "-" + std::to_string(o->x1())
                         + "," + std::to_string(o->y1())
                         + (dynamic_cast<const Polygone<WriteCMYK>*>(o) ? " polygon" : "")
                         + (dynamic_cast<const Circle<WriteCMYK>*>(o) ? " circle" : "")
                         + (dynamic_cast<const ComplexGraphicObject<WriteCMYK>*>(o) ? " composite" : "") + "]";
            FAIL() << "trial " << trial << " instrument " << id << " row " << y << " differs at" << where << "; objects"
                   << boxes;
        }
    }
}

namespace {
const std::vector<uint8_t> kPaper{0, 0, 0, 0}, kInk{0, 0, 0, 255};
} // namespace

// Pages of rectangles only: most of their rows repeat the row above, up to
// a rectangle's first or last row, and are painted as that row was.
TEST(RasterRendering, PagesOfRectanglesMatchTheNaivePainterRowForRow)
{
    std::mt19937 rng(20261219);
    auto in = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    for (int trial = 0; trial < 150; ++trial) {
        ScopedPageTables tables;
        const uint32_t w = 30 + static_cast<uint32_t>(trial % 5) * 13, h = 40 + static_cast<uint32_t>(trial % 4) * 17;
        const int32_t id = trial % 2 == 0 ? 45 : 2;
        TiffDocument<WriteCMYK> doc(4, "page.tif", w, h, -1);
        doc.openTiff();
        std::vector<std::unique_ptr<Object>> twins;
        std::vector<const Object*> order;
        // A grid of patches, as a chart lays them out, then a few that
        // overlap them or reach the page's right edge.
        const int columns = in(1, 5), rows = in(1, 6);
        // Integer division can leave blank columns at the right: 30 pixels in 4 columns give a
        // pitch of 7, so the grid covers 28 at most.
        const int32_t pitchX = static_cast<int32_t>(w) / columns, pitchY = static_cast<int32_t>(h) / rows;
        const int extra = trial % 6;
        for (int i = 0; i < columns * rows + extra; ++i) {
            int32_t x, y;
            uint32_t rw, rh;
            if (i < columns * rows) {
                x = (i % columns) * pitchX;
                y = (i / columns) * pitchY;
                // A gap of 0 makes neighbours touch, while 1 to 3 leaves white between them, so
                // rows change at varying places.
                rw = static_cast<uint32_t>(std::max(1, pitchX - in(0, 3)));
                rh = static_cast<uint32_t>(std::max(1, pitchY - in(0, 3)));
            } else {
                x = in(0, static_cast<int32_t>(w) - 2);
                y = in(0, static_cast<int32_t>(h) - 2);
                rw = static_cast<uint32_t>(in(1, static_cast<int32_t>(w) - x));
                rh = static_cast<uint32_t>(in(1, static_cast<int32_t>(h) - y));
            }
            const CMYKColor colour = randomColour(rng);
            doc.addObject(new RirAreviLib::Rect<WriteCMYK>(ChartPoint(x, y), rw, rh, colour));
            twins.push_back(std::make_unique<RirAreviLib::Rect<WriteCMYK>>(ChartPoint(x, y), rw, rh, colour));
            order.push_back(twins.back().get());
        }
        const Rows want = naiveRows(order, w, h, id);
        const Rows got = renderedRows(doc, id);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t y = 0; y < want.size(); ++y)
            ASSERT_EQ(got[y], want[y]) << "trial " << trial << " row " << y;
    }
}

TEST(RasterRendering, RectangleReachingTheRowEndIsPaintedOnlyWhenItFits)
{
    const CMYKColor cyan(255, 0, 0, 0);
    const std::vector<uint8_t> kCyan{255, 0, 0, 0};
    // Start plus width decides: 40 + 10 = 50 still fits the 50-pixel row, while one pixel more
    // loses the whole rectangle, not just the pixel beyond the edge.
    const struct
    {
        int32_t x;
        uint32_t width;
        bool painted;
    } cases[] = {{40, 10, true}, {40, 11, false}, {49, 1, true}, {49, 2, false}, {0, 50, true}, {0, 51, false}};
    for (const auto& c : cases) {
        ScopedPageTables tables;
        TiffDocument<WriteCMYK> doc(4, "p.tif", 50, 20, -1);
        doc.openTiff();
        doc.addRect(ChartPoint(c.x, 5), c.width, 4, cyan);
        const Rows rows = renderedRows(doc, 45);
        ASSERT_EQ(rows.size(), 20u);
        for (uint32_t x = static_cast<uint32_t>(c.x); x < 50; ++x)
            EXPECT_EQ(pixel(rows[6], x), c.painted ? kCyan : kPaper)
                << "x1 " << c.x + static_cast<int32_t>(c.width) - 1;
    }
}

TEST(RasterRendering, EmptyPageIsWhiteWithTheFrameWhereItApplies)
{
    for (int32_t id : {2, 45, 40, 41, 46, 47, 0}) {
        ScopedPageTables tables;
        const uint32_t w = 45, h = 44;
        TiffDocument<WriteCMYK> doc(4, "p.tif", w, h, -1);
        doc.openTiff();
        const Rows rows = renderedRows(doc, id);
        ASSERT_EQ(rows.size(), h);
        EXPECT_EQ(recorder().closes, 1);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                bool black = false;
                if (bordered(id)) {
                    // With w = 45 the side marks take columns 0, 1, 43 and 44 in rows 0 to 9, 20
                    // to 29 and 40 to 43. Dashes start at 0 and 20; the one at 40 would end beyond
                    // the row and is left out.
                    const bool side = (x < 2 || x + 2 >= w) && y % 20 < 10;
                    const bool dash = (y < 2 || y + 3 > h) && x % 20 < 10 && (x - x % 20) + 10 < w;
                    black = side || dash;
                }
                ASSERT_EQ(pixel(rows[y], x), black ? kInk : kPaper) << "instrument " << id << " at " << x << "," << y;
            }
        }
    }
}

TEST(RasterRendering, NothingIsDrawnOnTheDashedRowsOfAFramedPage)
{
    ScopedPageTables tables;
    const CMYKColor magenta(0, 255, 0, 0);
    TiffDocument<WriteCMYK> doc(4, "p.tif", 30, 25, -1);
    doc.openTiff();
    doc.addRect(ChartPoint(0, 0), 30, 25, magenta);
    const Rows rows = renderedRows(doc, 2);
    // At width 30 a single dash covers columns 0 to 9, so column 5 is ink and column 15 is paper
    // although the rectangle covers the whole page.
    for (uint32_t y : {0u, 1u, 23u, 24u}) {
        EXPECT_EQ(pixel(rows[y], 5), kInk) << y;
        EXPECT_EQ(pixel(rows[y], 15), kPaper) << y;
    }
    // Rows 2 and 22 are the first and last that show objects. Row 22 would carry side marks, as 22
    // % 20 = 2 is below 10.
    EXPECT_EQ(pixel(rows[2], 15), (std::vector<uint8_t>{0, 255, 0, 0}));
    EXPECT_EQ(pixel(rows[22], 0), (std::vector<uint8_t>{0, 255, 0, 0})); // objects cover the side marks
}

TEST(RasterRendering, LaterObjectWinsTheOverlapOnEveryRow)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 40, 30, -1);
    doc.openTiff();
    doc.addRect(ChartPoint(5, 5), 20, 20, CMYKColor(255, 0, 0, 0));
    doc.addRect(ChartPoint(15, 10), 20, 5, CMYKColor(0, 255, 0, 0));
    const Rows rows = renderedRows(doc, 45);
    // Column 20 lies in both rectangles, column 30 in the second alone. From row 15 on the first
    // must show again at column 20, so the end of the later object may not end the earlier one.
    for (uint32_t y = 5; y < 25; ++y) {
        const bool overlapRow = y >= 10 && y < 15;
        EXPECT_EQ(pixel(rows[y], 20),
                  overlapRow ? (std::vector<uint8_t>{0, 255, 0, 0}) : (std::vector<uint8_t>{255, 0, 0, 0}))
            << y;
        EXPECT_EQ(pixel(rows[y], 30), overlapRow ? (std::vector<uint8_t>{0, 255, 0, 0}) : kPaper) << y;
    }
}

TEST(RasterRendering, WithoutAnOpenFileNothingIsWritten)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 10, 10, -1); // never opened, as for a preview
    doc.addRect(ChartPoint(1, 1), 3, 3, CMYKColor(1, 2, 3, 4));
    try {
        // The refusal must come before anything reaches the table: neither a row nor a close is
        // recorded.
        doc.writeTiff(2);
        ADD_FAILURE() << "rendered without a file";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eCannotOpenFile);
    }
    EXPECT_TRUE(recorder().rows.empty());
    EXPECT_EQ(recorder().closes, 0);
}

TEST(RasterRendering, BoundingBoxes)
{
    const CMYKColor c(9, 9, 9, 9);
    struct Box
    {
        uint32_t x0, y0, x1, y1;
    };
    auto box = [](const Object& o) { return std::vector<uint32_t>{o.x0(), o.y0(), o.x1(), o.y1()}; };
    // Corners are inclusive: 4 + 10 - 1 = 13 and 7 + 3 - 1 = 9. A circle also ends at centre +
    // radius - 1, so 20 + 5 - 1 = 24, whereas a polygon's box takes its extreme vertices as they
    // are.
    EXPECT_EQ(box(RirAreviLib::Rect<WriteCMYK>(ChartPoint(4, 7), 10, 3, c)), (std::vector<uint32_t>{4, 7, 13, 9}));
    EXPECT_EQ(box(Circle<WriteCMYK>(ChartPoint(20, 30), 5, c)), (std::vector<uint32_t>{15, 25, 24, 34}));
    // A radius beyond the centre coordinates starts the box at 0.
    EXPECT_EQ(box(Circle<WriteCMYK>(ChartPoint(3, 4), 10, c)), (std::vector<uint32_t>{0, 0, 12, 13}));
    EXPECT_EQ(box(Polygone<WriteCMYK>({{8, 2}, {1, 9}, {5, 5}}, c)), (std::vector<uint32_t>{1, 2, 8, 9}));

    // A composite encloses its children whatever their order.
    std::vector<int> children{0, 1, 2};
    // next_permutation reaches all six orders because the list starts sorted. The rectangle at
    // (50, 5) gives y0 = 5 and x1 = 52, the one at (2, 40) gives x0 = 2 and y1 = 43; the circle's
    // box, 15 to 24 both ways, changes nothing.
    do {
        ComplexGraphicObject<WriteCMYK> composite(c);
        for (int k : children) {
            if (k == 0)
                composite.append(new RirAreviLib::Rect<WriteCMYK>(ChartPoint(50, 5), 3, 3, c));
            if (k == 1)
                composite.append(new RirAreviLib::Rect<WriteCMYK>(ChartPoint(2, 40), 4, 4, c));
            if (k == 2)
                composite.append(new Circle<WriteCMYK>(ChartPoint(20, 20), 5, c));
        }
        composite.updateBounds();
        EXPECT_EQ(box(composite), (std::vector<uint32_t>{2, 5, 52, 43}));
    } while (std::next_permutation(children.begin(), children.end()));
}
