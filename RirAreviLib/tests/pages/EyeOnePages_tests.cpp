// EyeOne page writers through the recording page tables: the worked
// example's rectangles and numbers, page handling, and geometry invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/EyeOne.h"
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"

namespace {
// Patch colours that no fixed colour shares: C 0, M and Y counting.
CMYKColor patchColour(int i)
{
    // Distinct for i below 51200, where Y would wrap. M runs from 1 to 200 before Y steps up: 199
    // gives M 200, Y 0 and 200 gives M 1, Y 1. M is never 0, so a patch cannot be mistaken for
    // paper.
    return CMYKColor(0, static_cast<uint8_t>(1 + i % 200), static_cast<uint8_t>(i / 200), 0);
}

std::vector<CMYKColor> patchColours(int n)
{
    std::vector<CMYKColor> c;
    for (int i = 0; i < n; ++i)
        c.push_back(patchColour(i));
    return c;
}

// Compares all eight values, so a difference in a later channel is noticed too.
bool sameBlock(const PageColorBlock& a, const PageColorBlock& b) { return std::equal(a.v, a.v + 8, b.v); }

// The worked example: margins 25 / 8 mm, patch 10 x 8 mm, gaps 2 mm, one
// layout 210 x 40 mm with 10 columns and 2 rows.
ChartParams example(int32_t outputMode)
{
    ChartParams p;
    p.chartName = "/charts/chart_0.tif";
    p.instrumentId = 22;
    p.outputMode = outputMode;
    p.marginLeft = 25;
    p.marginTop = 8;
    p.patchSizeX = 10;
    p.patchSizeY = 8;
    p.gapSizeX = 2;
    p.gapSizeY = 2;
    p.extraFlag = true;
    // The entry lists height before width, hence 40 before 210.
    p.pages = {{40, 210, 10, 2}};
    return p;
}

// Positions are kept as whole tenths of a millimetre so that they can be compared exactly, without
// a tolerance.
struct Rect
{
    int32_t x, y, w, h; // 0.1 mm
    int flag;
    PageColorBlock block;
};

int32_t units(double mm) { return static_cast<int32_t>(mm * 10 + (mm < 0 ? -0.5 : 0.5)); }

// The filled rectangles of the vector calls, page by page.
std::vector<std::vector<Rect>> recordedPages()
{
    // A newPage call opens a group and later fillRect calls go into it; a rectangle recorded
    // before the first newPage is dropped. Number 5 of a fillRect call is kept as the flag.
    std::vector<std::vector<Rect>> pages;
    for (const auto& c : recorder().vectorCalls) {
        if (c.entry == "newPage")
            pages.emplace_back();
        if (c.entry == "fillRect" && !pages.empty())
            pages.back().push_back({units(c.numbers[0]), units(c.numbers[1]), units(c.numbers[2]), units(c.numbers[3]),
                                    static_cast<int>(c.numbers[5]), c.block});
    }
    return pages;
}

std::vector<std::string> numberTexts()
{
    // Texts stay in the order they were recorded, so a comparison with this list also checks the
    // numbering order.
    std::vector<std::string> t;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "text")
            t.push_back(c.text);
    return t;
}

// A document can be begun and drawn on and still be abandoned, so only a save call counts.
bool saved()
{
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "save")
            return true;
    return false;
}

// Channel bytes of one pixel of the recorded raster rows.
std::vector<uint8_t> pixel(int x, int y, int channels)
{
    // Channel bytes of a pixel lie next to each other, so pixel x starts at byte x * channels: x
    // 420 with four channels is bytes 1680 to 1683. at throws for a row that was never recorded; x
    // has to lie within the row.
    const auto& row = recorder().rows.at(static_cast<std::size_t>(y));
    return std::vector<uint8_t>(row.begin() + x * channels, row.begin() + (x + 1) * channels);
}

// The order has to match the channel order of a raster row, since the result is compared with
// pixel.
std::vector<uint8_t> bytes(const CMYKColor& c) { return {c.C, c.M, c.Y, c.K}; }
} // namespace

// EyeOne itself takes an empty and a full colour list without throwing and without reaching the
// page tables, in both output modes. The tests that expect drawing use EyeOnePro2.
TEST(EyeOnePage, BaseLayoutDrawsNothing)
{
    for (int mode : {0, 1}) {
        ScopedPageTables tables;
        EyeOne<WriteCMYK> eyeOne("EyeOne");
        ChartParams p = example(mode);
        std::vector<CMYKColor> none, some = patchColours(20);
        EXPECT_NO_THROW(eyeOne.writePage(p, none, 0));
        EXPECT_NO_THROW(eyeOne.writePage(p, some, 0));
        EXPECT_TRUE(recorder().opens.empty());
        EXPECT_TRUE(recorder().vectorCalls.empty());
    }
}

// The record still describes 20 patches, but an empty list returns quietly. A list that is merely
// too short throws instead, as RunningOutOfColoursSavesNothing shows.
TEST(EyeOnePro2Page, EmptyColourListMakesNoDocument)
{
    for (int mode : {0, 1, 2}) {
        ScopedPageTables tables;
        EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
        ChartParams p = example(mode);
        std::vector<CMYKColor> none;
        EXPECT_NO_THROW(pro2.writePage(p, none, 0));
        EXPECT_TRUE(recorder().opens.empty());
        EXPECT_TRUE(recorder().vectorCalls.empty());
    }
}

TEST(EyeOnePro2Page, WorkedExampleInVectorOutput)
{
    ScopedPageTables tables;
    EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
    ChartParams p = example(0);
    auto colours = patchColours(20);
    pro2.writePage(p, colours, -1);

    const PageColorBlock black = blackColor<WriteCMYK>().toPageColorBlock();
    const PageColorBlock yellow = yellowColor<WriteCMYK>().toPageColorBlock();
    std::vector<Rect> expected;
    // Strips start at 80 + 100 * s: the top margin, then a patch height of 80 plus a gap of 20 per
    // strip. One strip has 23 rectangles: black border, ten pairs of separator and patch, a
    // closing separator and the yellow border.
    for (int s = 0; s < 2; ++s) {
        const int32_t y = 80 + 100 * s;
        expected.push_back({250, y, 100, 80, 1, black});
        for (int j = 0; j < 10; ++j) {
            // The 2 mm gap is split into 1 mm of paper and a 1 mm separator that touches the next
            // patch. The border ends at 350, so the first separator is at 360 and the first patch
            // at 370; every column moves on by 120.
            expected.push_back({360 + 120 * j, y, 10, 80, 0, black});
            expected.push_back({370 + 120 * j, y, 100, 80, 1, patchColour(10 * s + j).toPageColorBlock()});
        }
        // The last patch ends at 1550, so the closing separator follows at 1560 after the same 1
        // mm of paper.
        expected.push_back({1560, y, 10, 80, 0, black});
        expected.push_back({1570, y, 100, 80, 1, yellow});
    }
    const auto pages = recordedPages();
    ASSERT_EQ(pages.size(), 1u);
    // The loop below indexes both lists by i, so a different count has to stop the test here.
    ASSERT_EQ(pages[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Rect& a = pages[0][i];
        const Rect& e = expected[i];
        EXPECT_EQ(std::vector<int32_t>({a.x, a.y, a.w, a.h, a.flag}),
                  std::vector<int32_t>({e.x, e.y, e.w, e.h, e.flag}))
            << i;
        EXPECT_TRUE(sameBlock(a.block, e.block)) << i;
    }
    // Numbers 1 and 2 at (50, 130) and (50, 230) with a 4 mm box.
    std::vector<std::vector<double>> numbers;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "text")
            numbers.push_back({c.numbers[1], c.numbers[2]});
    EXPECT_EQ(numberTexts(), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_DOUBLE_EQ(numbers[0][0], 5.0);
    // The recorded y is the middle of the number's box: its top at 13 plus half of the 4 mm. The
    // second number lies one strip pitch of 10 mm lower.
    EXPECT_DOUBLE_EQ(numbers[0][1], 13.0 + 2.0);
    EXPECT_DOUBLE_EQ(numbers[1][1], 23.0 + 2.0);
    // newPage is the second recorded call. Its numbers are the width, the height and a value that
    // NewPageValueAndSize looks at more closely.
    const auto& first = recorder().vectorCalls.at(1);
    EXPECT_EQ(first.entry, "newPage");
    EXPECT_EQ(first.numbers, (std::vector<double>{210, 40, 15}));
    EXPECT_TRUE(saved());
    EXPECT_EQ(recorder().vectorCalls.back().text, p.chartName);
}

TEST(EyeOnePro2Page, LowResolutionSeparatorsTakeTheLabelColourOfTheirNeighbours)
{
    ScopedPageTables tables;
    EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
    ChartParams p = example(0);
    p.lowRes = true;
    p.pages[0].rows = 1;
    // Paper, paper, full cyan, paper: separators black, white, white, then
    // the last against yellow.
    std::vector<CMYKColor> colours{{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 0}};
    p.pages[0].columns = 4;
    pro2.writePage(p, colours, -1);
    const auto pages = recordedPages();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Rect> separators;
    // In this form a separator is as wide as the whole 2 mm gap, so a width of 20 tells it from
    // the patches, which are 100 wide.
    for (const Rect& r : pages[0])
        if (r.w == 20)
            separators.push_back(r);
    ASSERT_EQ(separators.size(), 4u);
    // Separator i stands to the right of patch i, starting at 500 + 120 * i, and takes its colour
    // from the patches on both sides.
    const auto expect = [&](std::size_t i, const CMYKColor& a, const CMYKColor& b) {
        EXPECT_TRUE(sameBlock(separators[i].block, pro2.separatorColorA(a, b).toPageColorBlock())) << i;
        EXPECT_EQ(separators[i].flag, 0);
        EXPECT_EQ(separators[i].x, 500 + 120 * static_cast<int32_t>(i));
    };
    expect(0, colours[0], colours[1]);
    expect(1, colours[1], colours[2]);
    expect(2, colours[2], colours[3]);
    // The last patch has no patch to its right, so the yellow border serves as its neighbour.
    expect(3, colours[3], yellowColor<WriteCMYK>());
    // The lambda takes its expected colours from separatorColorA itself. These two checks against
    // fixed colours tie the rule down: equal neighbours give black, paper beside full cyan gives
    // white.
    EXPECT_TRUE(sameBlock(separators[0].block, blackColor<WriteCMYK>().toPageColorBlock()));
    EXPECT_TRUE(sameBlock(separators[1].block, whiteColor<WriteCMYK>().toPageColorBlock()));
}

TEST(EyeOnePro2Page, NewPageValueAndSize)
{
    // fullPage decides first: it switches to the 297 x 420 sheet and the value 1, whatever the
    // orientation. Without it the page keeps 210 x 40, and the value is 15 for orientation 0 and 0
    // for orientation 3.
    const struct
    {
        int32_t orientation;
        bool fullPage;
        std::vector<double> expected;
    } cases[] = {
        {0, false, {210, 40, 15}}, {3, false, {210, 40, 0}}, {3, true, {297, 420, 1}}, {0, true, {297, 420, 1}}};
    for (const auto& c : cases) {
        ScopedPageTables tables;
        EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
        ChartParams p = example(2);
        p.qualityMode = c.orientation;
        p.fullPage = c.fullPage;
        p.pageWidth = 297;
        p.pageHeight = 420;
        // A second page, with 40 colours for both, shows that later pages are opened with the same
        // numbers as the first.
        p.pages.push_back(p.pages[0]);
        auto colours = patchColours(40);
        pro2.writePage(p, colours, -1);
        int newPages = 0;
        for (const auto& call : recorder().vectorCalls)
            if (call.entry == "newPage") {
                ++newPages;
                EXPECT_EQ(call.numbers, c.expected);
            }
        EXPECT_EQ(newPages, 2);
    }
}

// Numbering runs on across pages instead of starting again: the first page has strips 1 to 4, the
// second 5 to 8 and the last 9 and 10. The 100 colours are 10 columns times 4 + 4 + 2 rows.
TEST(EyeOnePro2Page, VectorOutputNumbersEveryStripOfEveryPage)
{
    ScopedPageTables tables;
    EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
    ChartParams p = example(0);
    p.pages = {{40, 210, 10, 4}, {40, 210, 10, 4}, {40, 210, 10, 2}};
    auto colours = patchColours(100);
    pro2.writePage(p, colours, 1); // the index does not matter here
    std::vector<std::string> expected;
    for (int n = 1; n <= 10; ++n)
        expected.push_back(std::to_string(n));
    EXPECT_EQ(numberTexts(), expected);
    EXPECT_EQ(recordedPages().size(), 3u);
}

// The vector run has colours for one of two pages, so the test asks that nothing was saved, not
// that nothing was called. The raster run has 15 colours for a page of 20 and must end without a
// single row written.
TEST(EyeOnePro2Page, RunningOutOfColoursSavesNothing)
{
    for (int mode : {0, 1}) {
        ScopedPageTables tables;
        EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
        ChartParams p = example(mode);
        p.pages.push_back(p.pages[0]);
        auto colours = patchColours(mode == 0 ? 20 : 15); // one page's worth; half a page
        EXPECT_THROW(pro2.writePage(p, colours, mode == 0 ? -1 : 0), std::out_of_range);
        EXPECT_FALSE(saved());
        EXPECT_TRUE(recorder().rows.empty());
    }
}

TEST(EyeOnePro2Page, RasterPageOfTheWorkedExample)
{
    ScopedPageTables tables;
    EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
    ChartParams p = example(1);
    auto colours = patchColours(20);
    pro2.writePage(p, colours, 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].name, p.chartName);
    // Ten pixels per millimetre turn 210 x 40 into 2100 x 400, and four channels of 8 bits make 32
    // bits per pixel.
    EXPECT_EQ(recorder().opens[0].width, 2100);
    EXPECT_EQ(recorder().opens[0].height, 400);
    EXPECT_EQ(recorder().opens[0].bpp, 32);
    ASSERT_EQ(recorder().rows.size(), 400u);
    EXPECT_EQ(recorder().closes, 1);
    for (int s = 0; s < 2; ++s) {
        // Half a patch height below the strip's top, 120 and 220, well away from the edges.
        const int yMid = 80 + 100 * s + 40;
        // Column 300 is the middle of the black border, which spans 250 to 350, and 1620 the
        // middle of the yellow one from 1570 to 1670.
        EXPECT_EQ(pixel(300, yMid, 4), bytes(blackColor<WriteCMYK>())) << s;
        EXPECT_EQ(pixel(1620, yMid, 4), bytes(yellowColor<WriteCMYK>())) << s;
        for (int j = 0; j < 10; ++j) {
            // For j = 0, column 420 is the centre of the patch, 365 lies in the separator before
            // it and 355 in the strip of paper before that.
            EXPECT_EQ(pixel(420 + 120 * j, yMid, 4), bytes(patchColour(10 * s + j))) << s << " " << j;
            EXPECT_EQ(pixel(365 + 120 * j, yMid, 4), bytes(blackColor<WriteCMYK>())) << s << " " << j;
            EXPECT_EQ(pixel(355 + 120 * j, yMid, 4), bytes(whiteColor<WriteCMYK>())) << s << " " << j;
        }
    }
    // The strip number's digits lie in its box left of the strips.
    bool digitInk = false;
    // The exact shape of a digit is not checked; one black pixel in the area is enough.
    for (int y = 100; y < 160; ++y)
        for (int x = 50; x < 90; ++x)
            digitInk = digitInk || pixel(x, y, 4) == bytes(blackColor<WriteCMYK>());
    EXPECT_TRUE(digitInk);
}

TEST(EyeOnePro2Page, ShorterLastRasterPageUsesItsOwnLayout)
{
    ScopedPageTables tables;
    EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
    ChartParams p = example(1);
    // 95 patches in 10 columns: 4, 4 and 2 rows; the last call gets 20 colours.
    p.pages = {{50, 210, 10, 4}, {50, 210, 10, 4}, {50, 210, 10, 2}};
    p.pages[0].chartHeight = 50;
    auto colours = patchColours(20);
    // Index 2 selects the third layout. Its two rows need exactly the 20 colours given; a four-row
    // layout would need 40 and throw.
    EXPECT_NO_THROW(pro2.writePage(p, colours, 2));
    EXPECT_EQ(recorder().rows.size(), 500u);
    // Column 0 of the second strip, so the eleventh colour, with index 10.
    EXPECT_EQ(pixel(420, 80 + 100 + 40, 4), bytes(patchColour(10)));
    // Nothing below the page's two strips.
    EXPECT_EQ(pixel(420, 80 + 200 + 40, 4), bytes(whiteColor<WriteCMYK>()));
}

TEST(EyeOnePro2Page, ZebraFormHasNoBorderPatches)
{
    for (bool low : {false, true}) {
        ScopedPageTables tables;
        EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
        ChartParams p = example(0);
        // Without borders only patches carry flag 1, so the two strips of ten give 20 flagged
        // rectangles. Separators are 10 wide in both resolutions here, unlike the 20 of the
        // low-resolution form with borders.
        p.zebraRulerMode = 1;
        p.lowRes = low;
        auto colours = patchColours(20);
        pro2.writePage(p, colours, -1);
        const auto pages = recordedPages();
        ASSERT_EQ(pages.size(), 1u);
        int flagged = 0;
        for (const Rect& r : pages[0]) {
            flagged += r.flag;
            if (r.flag)
                EXPECT_EQ(r.w, 100);
            else
                EXPECT_EQ(r.w, 10);
        }
        EXPECT_EQ(flagged, 20) << low;
        // The first patch: standard form at 270, low resolution at 290.
        EXPECT_EQ(std::find_if(pages[0].begin(), pages[0].end(), [](const Rect& r) { return r.flag == 1; })->x,
                  low ? 290 : 270);
    }
}

// Geometry invariants over forms, patch and gap sizes, columns and pages:
// every rectangle lies in the chart, none overlaps another on its page,
// each page holds rows x columns patches and the colours come in list order.
TEST(EyeOnePro2Page, GeometryInvariants)
{
    struct Size
    {
        double patchX, patchY, gapX, gapY;
    };
    const Size sizes[] = {{10, 8, 2, 2}, {8, 8, 1.4, 0.4}, {15, 10, 2.5, 1}, {12.7, 9.3, 0.6, 2}};
    for (bool low : {false, true})
        for (int zebra : {0, 1})
            for (const Size& s : sizes)
                for (int columns : {1, 5, 17})
                    for (const std::vector<int>& rows : std::vector<std::vector<int>>{{1}, {3, 3, 1}, {6, 2}}) {
                        ScopedPageTables tables;
                        EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
                        ChartParams p = example(0);
                        p.lowRes = low;
                        p.zebraRulerMode = zebra;
                        p.patchSizeX = s.patchX;
                        p.patchSizeY = s.patchY;
                        p.gapSizeX = s.gapX;
                        p.gapSizeY = s.gapY;
                        p.marginRight = 15;
                        p.marginBottom = 25;
                        // Room for the borders is at least 10 mm each: patches 8 wide still count
                        // as 10, while 12.7 stays 12.7.
                        const double frame = std::max(s.patchX, 10.0);
                        const double width = p.marginLeft + 2 * frame + columns * (s.patchX + s.gapX) + p.marginRight;
                        // The first entry is the largest row count in each of the lists, so a
                        // height taken from it also holds the shorter pages.
                        const double height = p.marginTop + rows[0] * (s.patchY + s.gapY) + p.marginBottom;
                        p.pages.clear();
                        int total = 0;
                        for (int r : rows) {
                            p.pages.push_back({height, width, columns, r});
                            total += r * columns;
                        }
                        auto colours = patchColours(total);
                        pro2.writePage(p, colours, -1);
                        const auto pages = recordedPages();
                        const std::string where = std::to_string(low) + std::to_string(zebra) + " "
                                                  + std::to_string(s.patchX) + " c" + std::to_string(columns) + " pages"
                                                  + std::to_string(rows.size());
                        ASSERT_EQ(pages.size(), rows.size()) << where;
                        // Cut instead of rounded, so the limit is never set beyond the real edge
                        // of the chart.
                        const int32_t W0 = static_cast<int32_t>(width * 10), H0 = static_cast<int32_t>(height * 10);
                        // Runs on across pages and advances only when a rectangle has the colour
                        // that is due. A patch drawn out of order leaves it stuck, and the counts
                        // below then fall short.
                        int next = 0;
                        for (std::size_t pg = 0; pg < pages.size(); ++pg) {
                            int patches = 0;
                            for (std::size_t i = 0; i < pages[pg].size(); ++i) {
                                const Rect& a = pages[pg][i];
                                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= W0 && a.y + a.h <= H0)
                                    << where << " rect " << a.x << "," << a.y << " " << a.w << "x" << a.h;
                                // Starting after i tests each pair once. Rectangles that merely
                                // touch count as apart, as a separator and its patch do.
                                for (std::size_t j = i + 1; j < pages[pg].size(); ++j) {
                                    const Rect& b = pages[pg][j];
                                    const bool apart =
                                        a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                                    EXPECT_TRUE(apart) << where << " " << i << " " << j;
                                }
                                // The first condition stops matching once the list is used up. The
                                // largest case has 8 rows of 17 columns, 136 patches, so M alone
                                // still tells the colours apart.
                                if (next < total && sameBlock(a.block, patchColour(next).toPageColorBlock())) {
                                    ++next;
                                    ++patches;
                                }
                            }
                            EXPECT_EQ(patches, rows[pg] * columns) << where << " page " << pg;
                        }
                        EXPECT_EQ(next, total) << where;
                    }
}

TEST(EyeOnePro2Page, EveryColourWriterDrawsTheSameGeometry)
{
    // The argument only carries the writer type. Every patch gets the writer's own black, and
    // colours are left out of the result, so the lists can be equal across writers.
    const auto shapes = [](auto writer) {
        using W = decltype(writer);
        ScopedPageTables tables;
        EyeOnePro2<W> pro2("EyeOnePro2");
        ChartParams p = example(0);
        std::vector<typename W::Color> colours(20, blackColor<W>());
        pro2.writePage(p, colours, -1);
        std::vector<std::vector<int32_t>> out;
        for (const auto& page : recordedPages())
            for (const Rect& r : page)
                out.push_back({r.x, r.y, r.w, r.h, r.flag});
        return out;
    };
    const auto reference = shapes(WriteCMYK{});
    // Two strips of 23 rectangles, as in the worked example.
    EXPECT_EQ(reference.size(), 2u * 23u);
    EXPECT_EQ(shapes(WriteCMYKO{}), reference);
    EXPECT_EQ(shapes(WriteCMYKOG{}), reference);
    EXPECT_EQ(shapes(WriteCMYKRGB{}), reference);
    EXPECT_EQ(shapes(WriteLAB{}), reference);
    EXPECT_EQ(shapes(WriteRGB{}), reference);
    EXPECT_EQ(shapes(WriteSpotColor{}), reference);
}

TEST(EyeOnePro2Page, RasterChannelsFollowTheWriter)
{
    // Renders one raster page with the given writer and returns the bits per pixel it was opened
    // with, which should be 8 per channel.
    const auto bppOf = [](auto writer, auto colour) {
        using W = decltype(writer);
        ScopedPageTables tables;
        EyeOnePro2<W> pro2("EyeOnePro2");
        ChartParams p = example(1);
        std::vector<typename W::Color> colours(20, colour);
        pro2.writePage(p, colours, 0);
        return recorder().opens.at(0).bpp;
    };
    EXPECT_EQ(bppOf(WriteCMYKO{}, CMYKOColor()), 40);
    EXPECT_EQ(bppOf(WriteCMYKRGB{}, CMYKRGBColor()), 56);
    EXPECT_EQ(bppOf(WriteLAB{}, LabColor()), 24);
    SpotColor six;
    // For spot colours the channel count comes from the colour value, not from its type: six
    // channels give 48 bits.
    six.count = 6;
    six.channels = {0, 0, 0, 0, 255, 255};
    EXPECT_EQ(bppOf(WriteSpotColor{}, six), 48);
}

TEST(EyeOnePro2Page, PreviewAfterEveryVectorPage)
{
    ScopedPageTables tables;
    EyeOnePro2<WriteCMYK> pro2("EyeOnePro2");
    ChartParams p = example(0);
    // Asks for previews; a preview has to follow its own page before the next newPage call, and
    // the save comes after the last one.
    p.previewRequested = 1;
    p.pages.push_back(p.pages[0]);
    auto colours = patchColours(40);
    pro2.writePage(p, colours, -1);
    std::vector<std::string> order;
    for (const auto& c : recorder().vectorCalls)
        if (c.entry == "newPage" || c.entry == "jpegPreview" || c.entry == "save")
            order.push_back(c.entry);
    EXPECT_EQ(order, (std::vector<std::string>{"newPage", "jpegPreview", "newPage", "jpegPreview", "save"}));
}
