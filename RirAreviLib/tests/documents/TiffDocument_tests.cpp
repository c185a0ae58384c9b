/*
 * Checks TIFF pages from opening to closing by reading back what a recorder, installed in each
 * test through ScopedPageTables, was told: opens, rows, closes and descriptions. Objects are added
 * before or after openTiff; writeTiff then paints row by row, drops finished objects from the list
 * and closes the file. Smaller tests pin down geometry, refusals and the removal of files. The
 * larger ones build random objects twice, because the page uses up its own list, and compare its
 * rows with those of a slow reference loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/documents/TiffDocument.h"

namespace {
const CMYKColor kCyan(255, 0, 0, 0);
const CMYKColor kMagenta(0, 255, 0, 0);

std::vector<uint8_t> px(const std::vector<uint8_t>& row, int x, int ch = 4)
{
    return {row.begin() + x * ch, row.begin() + x * ch + ch};
}
const std::vector<uint8_t> kWhite{0, 0, 0, 0}, kBlack{0, 0, 0, 255}, kC{255, 0, 0, 0}, kM{0, 255, 0, 0};
} // namespace

TEST(TiffDocument, OpenPassesGeometryAndPhotometric)
{
    ScopedPageTables tables;
    struct Case
    {
        int channels, hint, bpp, photometric;
    };
    // Bits per pixel are channels * 8, so 3 gives 24 and 8 gives 64. The photometric hint 8 gets
    // through with three channels; with four it is replaced by -1.
    const Case cases[] = {{3, 8, 24, 8}, {3, -1, 24, -1}, {4, 8, 32, -1}, {1, -1, 8, -1}, {8, -1, 64, -1}};
    for (const auto& c : cases) {
        recorder().clear();
        TiffDocument<WriteLAB> doc(c.channels, "page.tif", 300, 200, c.hint);
        doc.openTiff();
        ASSERT_EQ(recorder().opens.size(), 1u);
        const auto& o = recorder().opens[0];
        EXPECT_EQ(o.name, "page.tif");
        EXPECT_EQ(o.width, 300);
        EXPECT_EQ(o.height, 200);
        // 254 dots per inch are 10 per millimetre, so one pixel is a tenth of a millimetre wide
        // and high.
        EXPECT_EQ(o.xres, 254.0f);
        EXPECT_EQ(o.yres, 254.0f);
        EXPECT_EQ(o.bpp, c.bpp);
        EXPECT_EQ(o.compression, 5);
        EXPECT_EQ(o.photometric, c.photometric);
    }
}

TEST(TiffDocument, OpenFailures)
{
    {
        // The block ends these tables before the Missing ones are installed further down. Channel
        // counts 2 and 9 fail with a runtime_error, a refused opening with eInitTiffHeaderFailed
        // and an absent library with eLoadLibraryFailed, so callers have to expect two kinds of
        // exception.
        ScopedPageTables tables;
        TiffDocument<WriteSpotColor> two(2, "p.tif", 10, 10, -1);
        EXPECT_THROW(two.openTiff(), std::runtime_error);
        TiffDocument<WriteSpotColor> nine(9, "p.tif", 10, 10, -1);
        EXPECT_THROW(nine.openTiff(), std::runtime_error);
        recorder().failOpen = true;
        TiffDocument<WriteCMYK> refused(4, "p.tif", 10, 10, -1);
        try {
            refused.openTiff();
            FAIL();
        } catch (eColorCtrlErrors e) {
            EXPECT_EQ(e, eInitTiffHeaderFailed);
        }
    }
    ScopedPageTables missing(ScopedPageTables::Missing);
    TiffDocument<WriteCMYK> doc(4, "p.tif", 10, 10, -1);
    try {
        doc.openTiff();
        FAIL();
    } catch (eColorCtrlErrors e) {
        EXPECT_EQ(e, eLoadLibraryFailed);
    }
    // Without a library the description and the preview still work.
    EXPECT_EQ(doc.setTiffTag(270, "text"), -1);
    doc.addRect(ChartPoint(2, 2), 2, 2, kCyan);
    // The caller provides width * height colours, here 10 * 10. Pixel (3, 3) is entry 3 * 10 + 3
    // and lies in the rectangle, which covers 2 to 3 both ways.
    std::vector<CMYKColor> preview(100);
    doc.renderPreview(preview.data());
    EXPECT_EQ(preview[3 * 10 + 3], kCyan);
}

// A page whose opening was refused has no file: writing it fails before any
// colour becomes pixel bytes, whatever channel count it was given (a pixel
// holds at most eight), and its objects stay listed.
TEST(TiffDocument, UnopenedPageOfAnyChannelCountIsRefusedBeforePainting)
{
    ScopedPageTables tables;
    for (int32_t channels : {-1, 0, 2, 9, 64}) {
        SCOPED_TRACE(channels);
        TiffDocument<WriteSpotColor> doc(channels, "p.tif", 10, 10, -1);
        EXPECT_THROW(doc.openTiff(), std::runtime_error);
        doc.addRect(ChartPoint(2, 2), 4, 4, SpotColor(255, 0, 0, 0));
        try {
            doc.writeTiff(0);
            FAIL();
        } catch (eColorCtrlErrors e) {
            EXPECT_EQ(e, eCannotOpenFile);
        }
        EXPECT_EQ(doc.graphics().size(), 1u);
        EXPECT_TRUE(recorder().rows.empty());
    }
}

TEST(TiffDocument, RowsCarryEdgeMarksThenObjects)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 60, 40, -1);
    doc.openTiff();
    doc.addRect(ChartPoint(0, 0), 60, 40, kCyan); // covers everything
    doc.addRect(ChartPoint(10, 15), 5, 3, kMagenta);
    doc.setTiffTag(270, "chart page");
    // Instrument 11 is framed. At width 60 the dashes start at 0, 20 and 40, so column 45 is black
    // and column 50 is white.
    doc.writeTiff(11);
    const auto& rows = recorder().rows;
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(recorder().closes, 1);
    EXPECT_EQ(recorder().descriptions, std::vector<std::string>{"chart page"});
    // Rows 0, 1, 38, 39: dashes only, no objects.
    for (int y : {0, 1, 38, 39}) {
        EXPECT_EQ(px(rows[y], 0), kBlack);
        EXPECT_EQ(px(rows[y], 9), kBlack);
        EXPECT_EQ(px(rows[y], 10), kWhite) << y;
        EXPECT_EQ(px(rows[y], 20), kBlack);
        EXPECT_EQ(px(rows[y], 45), kBlack);
        EXPECT_EQ(px(rows[y], 50), kWhite);
    }
    // Objects cover the side marks in the other rows; the later object wins.
    EXPECT_EQ(px(rows[5], 0), kC);
    EXPECT_EQ(px(rows[16], 12), kM);
    EXPECT_EQ(px(rows[16], 15), kC);
    EXPECT_EQ(px(rows[18], 12), kC);
    EXPECT_FALSE(doc.isOpen());
    // The small rectangle finished above a drawn row and left the list.
    EXPECT_EQ(doc.graphics().size(), 1u);
    // Writing closed the file, so a second write is refused just like one without openTiff. The
    // large rectangle is still listed because it reaches row 39, and the last two rows ask no
    // objects.
    try {
        doc.writeTiff(11);
        FAIL();
    } catch (eColorCtrlErrors e) {
        EXPECT_EQ(e, eCannotOpenFile);
    }
}

// A row or the close that does not reach the disk fails the page with
// "Cannot open file", and the half-written file is removed.
TEST(TiffDocument, FailedWriteOrCloseFailsThePageAndRemovesTheFile)
{
    const std::string name =
        (std::filesystem::path(testing::TempDir()) / ("tiffdoc-" + std::to_string(::getpid()) + ".tif")).string();
    struct Case
    {
        int failRow;
        bool failClose;
        const char* what;
    };
    const Case cases[] = {
        {0, false, "first row"}, {17, false, "a middle row"}, {39, false, "last row"}, {-1, true, "close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedPageTables tables;
        // Makes the recorder create a real file on opening, so that its removal can be observed.
        // In the cases above a failing row of -1 means that no row fails.
        recorder().touchOpenedFiles = true;
        recorder().failWriteAtRow = c.failRow;
        recorder().failClose = c.failClose;
        {
            TiffDocument<WriteCMYK> doc(4, name, 60, 40, -1);
            doc.openTiff();
            ASSERT_TRUE(std::filesystem::exists(name));
            doc.addRect(ChartPoint(0, 0), 60, 40, kCyan);
            try {
                doc.writeTiff(11);
                ADD_FAILURE() << "the page was reported written";
            } catch (eColorCtrlErrors code) {
                EXPECT_EQ(code, eCannotOpenFile);
            }
            EXPECT_FALSE(doc.isOpen());
        }
        // The document is already destroyed here, so its destructor must not have closed the file
        // a second time, not even after a close that failed.
        EXPECT_EQ(recorder().closes, 1);
        EXPECT_FALSE(std::filesystem::exists(name));
    }
}

// A document dropped before its page was written leaves no file behind.
TEST(TiffDocument, UnwrittenPageLeavesNoFile)
{
    const std::string name =
        (std::filesystem::path(testing::TempDir()) / ("tiffdoc-unwritten-" + std::to_string(::getpid()) + ".tif"))
            .string();
    ScopedPageTables tables;
    recorder().touchOpenedFiles = true;
    {
        TiffDocument<WriteCMYK> doc(4, name, 60, 40, -1);
        doc.openTiff();
        ASSERT_TRUE(std::filesystem::exists(name));
    }
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(TiffDocument, InstrumentsWithoutEdgeMarks)
{
    for (int id : {40, 41, 45, 46, 47, 11}) {
        ScopedPageTables tables;
        TiffDocument<WriteCMYK> doc(4, "p.tif", 30, 30, -1);
        doc.openTiff();
        // The bar covers columns 5 to 7 on all 30 rows. On row 0 the frame's dash replaces it. Row
        // 5 is in the marked half of the 20-row rhythm and row 15 in the blank half, so column 0
        // differs between them on a framed page.
        doc.addRect(ChartPoint(5, 0), 3, 30, kCyan);
        doc.writeTiff(id);
        const auto& rows = recorder().rows;
        const bool marks = id == 11;
        EXPECT_EQ(px(rows[0], 6), marks ? kBlack : kC) << id;
        EXPECT_EQ(px(rows[5], 0), marks ? kBlack : kWhite) << id;
        EXPECT_EQ(px(rows[15], 0), kWhite) << id;
        EXPECT_EQ(px(rows[5], 29), marks ? kBlack : kWhite) << id;
    }
}

TEST(TiffDocument, SpanReachingPastTheRowPaintsNothingFromItsStart)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 50, 30, -1);
    doc.openTiff();
    // 40 + 20 = 60 passes the width of 50, and the span is dropped whole rather than cut to the
    // ten columns that would fit.
    doc.addRect(ChartPoint(40, 10), 20, 5, kCyan);
    doc.writeTiff(45);
    for (int x = 40; x < 50; ++x)
        EXPECT_EQ(px(recorder().rows[12], x), kWhite) << x;
}

TEST(TiffDocument, FillSpanChecksTheEndIn64Bits)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 8, 1, -1);
    std::vector<uint8_t> row(32, 7);
    doc.fillSpan(row.data(), 0, 9, kCyan);
    EXPECT_EQ(row[0], 7);
    doc.fillSpan(row.data(), 0xFFFFFFF0u, 0x20, kCyan); // would wrap in 32 bits
    EXPECT_EQ(row[0], 7);
    // A negative length paints nothing either; byte 12 is the first of pixel 3, where the span
    // would start.
    doc.fillSpan(row.data(), 3, -1, kCyan);
    EXPECT_EQ(row[12], 7);
    doc.fillSpan(row.data(), 0, 8, kCyan);
    EXPECT_EQ(px(row, 7), kC);
}

TEST(TiffDocument, ZeroSizeShapesAreNotAdded)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 8, 8, -1);
    doc.addRect(ChartPoint(1, 1), 0, 5, kCyan);
    doc.addRect(ChartPoint(1, 1), 5, 0, kCyan);
    doc.addCircle(ChartPoint(1, 1), 0, kCyan);
    doc.addPolygon({}, kCyan);
    doc.addDiamond(ChartPoint(1, 1), 0, 4, kCyan);
    // These arrows have a non-zero size, yet with angles 270 and 45 at (50, 50) nothing is listed.
    // The geometry test below has one that is added, with angle 90 at (500, 500).
    doc.addArrow(ChartPoint(50, 50), 30, 150, 270, kCyan);
    doc.addArrow(ChartPoint(50, 50), 30, 150, 45, kCyan);
    EXPECT_TRUE(doc.graphics().empty());
    // An empty page still writes its rows.
    doc.openTiff();
    doc.writeTiff(11);
    EXPECT_EQ(recorder().rows.size(), 8u);
}

TEST(TiffDocument, AddOperationsGeometry)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 1000, 1000, -1);
    doc.addDiamond(ChartPoint(100, 100), 40, 20, kCyan);
    auto* diamond = dynamic_cast<Polygone<WriteCMYK>*>(doc.graphics().back());
    ASSERT_NE(diamond, nullptr);
    // The given point is the left corner. Width 40 puts the right one at 100 + 40 - 1 = 139 and
    // the other two at 100 + 20 - 1 = 119. Half of height 20 gives 100 - 10 - 1 = 89 above and 100
    // + 10 - 1 = 109 below, so the upper corner is two rows farther from the start than the lower.
    EXPECT_EQ(diamond->vertices(), (std::vector<ChartPoint>{{100, 100}, {119, 89}, {139, 100}, {119, 109}}));

    doc.addArrow(ChartPoint(500, 500), 30, 150, 90, kCyan);
    auto* arrow = dynamic_cast<ComplexGraphicObject<WriteCMYK>*>(doc.graphics().back());
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->children().size(), 2u);
    // The shaft is listed before the head. It is 30 / 2 = 15 wide and starts at 500 - 7 = 493,
    // while the head has its tip at the given point and spans 15 to either side at its base on row
    // 550, where the shaft begins.
    auto* shaft = dynamic_cast<RirAreviLib::Rect<WriteCMYK>*>(arrow->children()[0]);
    auto* head = dynamic_cast<Polygone<WriteCMYK>*>(arrow->children()[1]);
    ASSERT_TRUE(shaft && head);
    EXPECT_EQ(shaft->x0(), 493u);
    EXPECT_EQ(shaft->y0(), 550u);
    EXPECT_EQ(shaft->width(), 15u);
    EXPECT_EQ(shaft->height(), 112u);
    EXPECT_EQ(head->vertices(), (std::vector<ChartPoint>{{500, 500}, {515, 550}, {485, 550}}));

    struct NumberCase
    {
        uint32_t box, digit, dy;
    };
    // These values follow a digit size of a quarter of the box, rounded down and capped at 20: 83
    // and 84 both give 20, though 84 / 4 is 21. The pen drops by (box - 2 * digit) / 2 - 6, so a
    // box of 60 gives (60 - 30) / 2 - 6 = 9.
    const NumberCase numbers[] = {{40, 10, 4}, {60, 15, 9}, {83, 20, 15}, {84, 20, 16}, {200, 20, 74}};
    for (const auto& c : numbers) {
        doc.addNumber(ChartPoint(0, 100), c.box, 8, kCyan);
        auto* n = dynamic_cast<Number<WriteCMYK>*>(doc.graphics().back());
        ASSERT_NE(n, nullptr);
        // The digit 8's box starts one row below the pen; its height is 2L+Q.
        const uint32_t L = c.digit + 2, Q = 2 * c.digit / 8;
        EXPECT_EQ(n->y0(), 100 + c.dy + 1) << c.box;
        EXPECT_EQ(n->y1() - n->y0(), 2 * L + Q) << c.box;
    }
}

TEST(TiffDocument, PreviewMarksAndObjects)
{
    ScopedPageTables tables;
    TiffDocument<WriteCMYK> doc(4, "p.tif", 40, 30, -1);
    // Unlike the written page, the preview paints objects on the dash rows too and lays the marks
    // on top, so the gap at (10, 0) is cyan. It needs no open file and leaves both objects in the
    // list.
    doc.addRect(ChartPoint(0, 0), 40, 30, kCyan);
    doc.addRect(ChartPoint(10, 10), 4, 4, kMagenta);
    std::vector<CMYKColor> b(40 * 30);
    doc.renderPreview(b.data());
    auto at = [&](int x, int y) { return b[static_cast<size_t>(y * 40 + x)]; };
    const CMYKColor black = blackColor<WriteCMYK>();
    EXPECT_EQ(at(0, 0), black); // dash over the object
    EXPECT_EQ(at(10, 0), kCyan);
    EXPECT_EQ(at(0, 27), black); // three bottom rows carry dashes
    EXPECT_EQ(at(37, 5), black); // columns w-3 and w-2
    EXPECT_EQ(at(38, 5), black);
    EXPECT_EQ(at(39, 5), kCyan);
    EXPECT_EQ(at(1, 15), kCyan);
    EXPECT_EQ(at(12, 12), kMagenta);
    EXPECT_EQ(doc.graphics().size(), 2u);
}

namespace {
// The plain page loop, asking every listed object at every
// position; the document's rows must equal it byte for byte.
std::vector<std::vector<uint8_t>> referenceRows(std::vector<std::unique_ptr<GraphicObject<WriteCMYK>>> list, uint32_t w,
                                                uint32_t h, int32_t id, std::size_t* unfinished = nullptr)
{
    // list is taken by value because finished objects are erased from it. It must not be empty, as
    // the box below starts from list[0].
    std::vector<std::vector<uint8_t>> rows;
    TiffDocument<WriteCMYK> painter(4, "", w, h, -1); // only its fillSpan is used
    // The union of all boxes bounds the rows and columns visited below. It is computed once and
    // does not shrink when objects are erased.
    uint32_t minX = list[0]->x0(), maxX = list[0]->x1(), minY = list[0]->y0(), maxY = list[0]->y1();
    for (const auto& g : list) {
        minX = std::min(minX, g->x0());
        maxX = std::max(maxX, g->x1());
        minY = std::min(minY, g->y0());
        maxY = std::max(maxY, g->y1());
    }
    const bool marks = !(id == 40 || id == 41 || id == 45 || id == 46 || id == 47);
    const CMYKColor black = blackColor<WriteCMYK>();
    // A signed 64-bit y lets the test against h - 3 hold on pages of fewer than three rows, where
    // an unsigned difference would wrap.
    for (int64_t y = 0; y < h; ++y) {
        std::vector<uint8_t> row(w * 4, 0);
        bool objects = true;
        if (marks) {
            if (y % 20 < 10) {
                painter.fillSpan(row.data(), 0, 2, black);
                painter.fillSpan(row.data(), w - 2, 2, black);
            }
            if (y < 2 || y > int64_t(h) - 3) {
                for (int64_t x = 0; x < int64_t(w) - 10; x += 20)
                    painter.fillSpan(row.data(), uint32_t(x), 10, black);
                // No object is asked on the dash rows, so none can be found finished there; one
                // that ends just before the last two rows therefore stays listed.
                objects = false;
            }
        }
        if (objects && y >= minY && y <= maxY) {
            // x needs 64 bits: a step added near the top of the 32-bit range must not wrap to a
            // column already painted.
            for (uint64_t x = minX; x <= maxX;) {
                uint32_t len = maxX;
                // Declared outside the object loop, inside keeps the answer of the last spanAt
                // call, and the step at the end depends on it.
                bool inside = false;
                for (size_t i = 0; i < list.size();) {
                    uint32_t run = maxX;
                    bool done = false;
                    list[i]->spanAt(ChartPoint(int32_t(x), int32_t(y)), inside, done, run);
                    if (done) {
                        list.erase(list.begin() + long(i));
                        continue;
                    }
                    if (inside) {
                        // A covering object replaces len by its own run, while one that does not
                        // cover x can just shorten it. The list order therefore affects how far
                        // the loop steps as well as which colour wins.
                        painter.fillSpan(row.data(), uint32_t(x), run, list[i]->getColor());
                        len = run;
                    } else {
                        len = std::min(len, run);
                    }
                    ++i;
                }
                // If the last answer was inside, the step is len itself; otherwise it stops one
                // column short, so a len of 50 at x = 0 leads to 49. The minimum of 1 guarantees
                // progress when len is 0.
                x += inside ? (len == 0 ? 1 : len) : (len <= 1 ? 1 : len - 1);
            }
        }
        rows.push_back(row);
    }
    if (unfinished)
        *unfinished = list.size();
    return rows;
}
} // namespace

TEST(TiffDocument, PageLoopMatchesTheReferenceLoopOnRandomPages)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pos(0, 230), size(1, 60), colour(0, 255), kind(0, 4);
    for (int trial = 0; trial < 25; ++trial) {
        ScopedPageTables tables;
        const uint32_t w = 240, h = 200;
        TiffDocument<WriteCMYK> doc(4, "p.tif", w, h, -1);
        doc.openTiff();
        std::vector<std::unique_ptr<GraphicObject<WriteCMYK>>> ref;
        const int count = 1 + trial * 3;
        for (int i = 0; i < count; ++i) {
            const ChartPoint p(pos(rng), pos(rng) % 190);
            const uint32_t a = uint32_t(size(rng)), b = uint32_t(size(rng));
            const CMYKColor c(uint8_t(colour(rng)), uint8_t(colour(rng)), 0, 0);
            switch (kind(rng)) {
            case 0:
                doc.addRect(p, a, b, c);
                ref.push_back(std::make_unique<RirAreviLib::Rect<WriteCMYK>>(p, a, b, c));
                break;
            case 1:
                // a / 2 + 1 is at least 1, because addCircle leaves out a circle of radius 0 and
                // the two lists would then differ.
                doc.addCircle(p, a / 2 + 1, c);
                ref.push_back(std::make_unique<Circle<WriteCMYK>>(p, a / 2 + 1, c));
                break;
            case 2: {
                const std::vector<ChartPoint> v{p, {p.x + int(a), p.y + 3}, {p.x + 5, p.y + int(b)}};
                doc.addPolygon(v, c);
                ref.push_back(std::make_unique<Polygone<WriteCMYK>>(v, c));
                break;
            }
            case 3:
                doc.addNumber(p, 40, a * 37, c);
                // The reference spells out what addNumber derives from a box of 40: digit size 10
                // and a pen 4 rows lower, from (40 - 20) / 2 - 6.
                ref.push_back(std::make_unique<Number<WriteCMYK>>(
                    ChartPoint(p.x, int32_t(uint32_t(p.y) + (40 - 20) / 2 - 6)), 10, a * 37, c));
                break;
            default:
                doc.addDiamond(p, a + 2, b + 2, c);
                ref.push_back(std::make_unique<Polygone<WriteCMYK>>(
                    std::vector<ChartPoint>{p,
                                            {p.x + int(a + 2) / 2 - 1, p.y - int(b + 2) / 2 - 1},
                                            {p.x + int(a + 2) - 1, p.y},
                                            {p.x + int(a + 2) / 2 - 1, p.y + int(b + 2) / 2 - 1}},
                    c));
            }
        }
        // Odd trials run without a frame, even ones with it.
        const int32_t id = trial % 2 ? 45 : 11;
        doc.writeTiff(id);
        const auto want = referenceRows(std::move(ref), w, h, id);
        ASSERT_EQ(recorder().rows.size(), want.size());
        for (size_t y = 0; y < want.size(); ++y)
            ASSERT_EQ(recorder().rows[y], want[y]) << "trial " << trial << " row " << y;
    }
}

namespace {
// One object of a harsh random page, described so that the document's copy
// and the reference's copy can be built alike: shapes cut by the page edges
// or wrapped by negative origins, circles without radius, polygons with
// horizontal steps, composites whose box was never computed or that are
// empty, and bars from column 0 across the page.
struct ShapeRecipe
{
    // Selects what make() builds: 0 rectangle, 1 circle, 2 polygon, 3 number, anything else a
    // composite.
    int kind = 0;
    ChartPoint at;
    // a is a width, a radius or a digit size depending on kind; make() reads b for rectangles
    // alone.
    uint32_t a = 0, b = 0;
    uint32_t value = 0;
    std::vector<ChartPoint> corners;
    std::vector<ShapeRecipe> children;
    bool boxed = true;
    CMYKColor colour;

    // Builds a fresh object on each call and hands it to the caller, so two calls give equal
    // copies, one for the document to use up and one for the reference loop.
    std::unique_ptr<GraphicObject<WriteCMYK>> make() const
    {
        switch (kind) {
        case 0: return std::make_unique<RirAreviLib::Rect<WriteCMYK>>(at, a, b, colour);
        case 1: return std::make_unique<Circle<WriteCMYK>>(at, a, colour);
        case 2: return std::make_unique<Polygone<WriteCMYK>>(corners, colour);
        case 3: return std::make_unique<Number<WriteCMYK>>(at, a, value, colour);
        default: {
            auto composite = std::make_unique<ComplexGraphicObject<WriteCMYK>>(colour);
            for (const auto& child : children)
                composite->append(child.make().release());
            if (boxed)
                composite->updateBounds();
            return composite;
        }
        }
    }
};

ShapeRecipe randomRecipe(std::mt19937& rng, int32_t w, int32_t h, bool nested = false)
{
    auto in = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    ShapeRecipe r;
    r.colour = CMYKColor(uint8_t(in(0, 255)), uint8_t(in(0, 255)), uint8_t(in(0, 255)), 0);
    r.kind = in(0, nested ? 2 : 5);
    r.at = ChartPoint(in(-30, w + 5), in(-30, h + 5));
    r.a = uint32_t(in(1, 90));
    r.b = uint32_t(in(1, 90));
    switch (r.kind) {
    case 1: r.a = uint32_t(in(0, 14)); break;
    case 2: {
        const int n = in(1, 7);
        ChartPoint p = r.at;
        for (int i = 0; i < n; ++i) {
            r.corners.push_back(p);
            // Steps along one axis at a time make horizontal edges.
            if (in(0, 1))
                p.x += in(-25, 25);
            else
                p.y += in(-25, 25);
        }
        break;
    }
    case 3:
        r.a = uint32_t(in(4, 20));
        r.value = uint32_t(in(0, 99999));
        break;
    case 4:
        for (int i = in(0, 3); i > 0; --i)
            r.children.push_back(randomRecipe(rng, w, h, true));
        r.boxed = in(0, 3) != 0;
        break;
    case 5:
        // Kind 5 is turned into a rectangle here, since make() would take it for a composite. The
        // width runs from w - 3 to w + 3: up to w the bar fits the row, beyond that its spans are
        // refused. With y = h it lies just below the page.
        r.kind = 0;
        r.at = ChartPoint(0, in(0, h));
        r.a = uint32_t(w + in(-3, 3));
        break;
    default: break;
    }
    return r;
}
} // namespace

TEST(TiffDocument, PageLoopMatchesTheReferenceLoopOnHarshPages)
{
    std::mt19937 rng(39);
    for (int trial = 0; trial < 40; ++trial) {
        ScopedPageTables tables;
        const uint32_t w = 120 + uint32_t(trial % 4) * 40, h = 90 + uint32_t(trial % 3) * 30;
        TiffDocument<WriteCMYK> doc(4, "p.tif", w, h, -1);
        doc.openTiff();
        std::vector<std::unique_ptr<GraphicObject<WriteCMYK>>> ref;
        for (int i = 0, count = 1 + trial * 4; i < count; ++i) {
            const ShapeRecipe r = randomRecipe(rng, int32_t(w), int32_t(h));
            // Objects go in through addObject because addCircle would leave out a radius of 0,
            // which these recipes include. The last trial lists 1 + 39 * 4 = 157 objects.
            doc.addObject(r.make().release());
            ref.push_back(r.make());
        }
        const int32_t id = trial % 2 ? 45 : 11;
        doc.writeTiff(id);
        std::size_t unfinished = 0;
        const auto want = referenceRows(std::move(ref), w, h, id, &unfinished);
        ASSERT_EQ(recorder().rows.size(), want.size());
        for (size_t y = 0; y < want.size(); ++y)
            ASSERT_EQ(recorder().rows[y], want[y]) << "trial " << trial << " row " << y;
        // Objects the page finished are gone from the list, the others stay.
        EXPECT_EQ(doc.graphics().size(), unfinished) << "trial " << trial;
    }
}

// A bar over the whole object width, then a one-pixel bar on the last column
// listed after it: the row steps from the first column to the last, and the
// later bar wins there, whether or not another object is still to begin.
TEST(TiffDocument, OnePixelBarOnTheLastColumnWinsOverTheLongBar)
{
    const CMYKColor kYellow(0, 0, 255, 0);
    for (const bool laterObject : {false, true}) {
        ScopedPageTables tables;
        TiffDocument<WriteCMYK> doc(4, "p.tif", 60, 40, -1);
        doc.openTiff();
        std::vector<std::unique_ptr<GraphicObject<WriteCMYK>>> ref;
        const auto rect = [&](ChartPoint at, uint32_t w, uint32_t h, const CMYKColor& c) {
            doc.addRect(at, w, h, c);
            ref.push_back(std::make_unique<RirAreviLib::Rect<WriteCMYK>>(at, w, h, c));
        };
        rect(ChartPoint(0, 5), 50, 20, kCyan);
        rect(ChartPoint(49, 5), 1, 20, kMagenta);
        // This rectangle starts at row 30, so while the bars on rows 5 to 24 are painted the list
        // still holds an object that is yet to begin.
        if (laterObject)
            rect(ChartPoint(10, 30), 5, 5, kYellow);
        doc.writeTiff(45);
        const auto want = referenceRows(std::move(ref), 60, 40, 45);
        ASSERT_EQ(recorder().rows, want) << laterObject;
        EXPECT_EQ(px(recorder().rows[10], 49), kM) << laterObject;
        EXPECT_EQ(px(recorder().rows[10], 48), kC) << laterObject;
    }
}
