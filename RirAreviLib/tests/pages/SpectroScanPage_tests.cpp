// SpectroScan pages: the corner marks of a grid of several rows, the brackets
// of a single row, the letters of the page output, and the page size and code.
#include <gtest/gtest.h>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

// The page is 60 mm high and 80 mm wide, with margins of 20 mm at the top and 15 mm at the left.
// Patches of 6 mm and gaps of 1 mm give a pitch of 70 in the tenths of a millimetre that the tests
// compare.
ChartParams scan(int columns, int rowCount)
{
    return chartParams({20.0, 15.0, 6.0, 6.0, 1.0, 1.0, {{60.0, 80.0, columns, rowCount}}}, 0, 5);
}

struct Mark
{
    int32_t x, y, w, h;
};
// Keeps the rectangles whose colour has no patch index, in drawing order, so the expected lists
// fix the order of the bars as well as their places.
std::vector<Mark> marks()
{
    std::vector<Mark> out;
    for (const auto& r : drawnRects())
        if (r.index < 0) {
            EXPECT_TRUE(sameColour<WriteCMYK>(r.block, blackColor<WriteCMYK>()));
            // Marks keep flag 0 even where extraFlag gives the patches flag 1.
            EXPECT_EQ(r.flag, 0);
            out.push_back({r.box.x, r.box.y, r.box.w, r.box.h});
        }
    return out;
}
std::vector<std::tuple<std::string, int32_t, int32_t>> letters()
{
    std::vector<std::tuple<std::string, int32_t, int32_t>> out;
    for (const auto& t : drawnTexts()) {
        // The size is checked here because the returned tuples carry only the text and its place.
        EXPECT_NEAR(t.size, 10.0, 1e-9);
        out.emplace_back(t.text, t.x, t.y);
    }
    return out;
}
// The vector comparison and gtest's printing find these two operators by argument-dependent
// lookup, so they must stay in the namespace of Mark.
bool operator==(const Mark& a, const Mark& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
std::ostream& operator<<(std::ostream& o, const Mark& m)
{
    return o << "(" << m.x << "," << m.y << "," << m.w << "," << m.h << ")";
}

} // namespace

// T 200, L 150, PW = PH = 60, GH = GV = 10, R 3, C 4: XR = 420, XL = 360,
// YL = 340 and YB = 200 + 3 x 70 - 10 = 400, the first y below the grid,
// which puts the bottom-right bar 0.4 mm below the grid.
TEST(SpectroScanPage, CornerMarksOfSeveralRows)
{
    ScopedPageTables tables;
    ChartParams params = scan(4, 3);
    params.extraFlag = true;
    writeCmyk(5, params, page_test::indexedColours(12), -1);
    using L = std::tuple<std::string, int32_t, int32_t>;
    EXPECT_EQ(letters(), (std::vector<L>{{"A", 105, 230}, {"B", 440, 230}, {"C", 440, 390}}));
    // The top-left bars start 14 outside L and T and are 8 thick, which leaves 6 to the patches
    // (136 + 8 = 144, L = 150). At the right and below only 4 is left: XR + 4 = 424, YB + 4 = 404.
    EXPECT_EQ(marks(), (std::vector<Mark>{{136, 186, 68, 8},
                                          {136, 186, 8, 68},
                                          {360, 186, 64, 8},
                                          {424, 186, 8, 68},
                                          {360, 404, 64, 8},
                                          {424, 344, 8, 68}}));
    const auto patches = drawnPatches();
    ASSERT_EQ(patches.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(patches[i].box.x, 150 + static_cast<int32_t>(i % 4) * 70);
        EXPECT_EQ(patches[i].box.y, 200 + static_cast<int32_t>(i / 4) * 70);
        EXPECT_EQ(patches[i].flag, 1);
    }
    // Marks and letters come before the patches.
    const auto entries = page_test::entries();
    // Taking three entries needs a longer list, which the 12 patches asserted above ensure.
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 3),
              (std::vector<std::string>{"begin", "newPage", "text"}));
}

TEST(SpectroScanPage, BracketsOfASingleRow)
{
    ScopedPageTables tables;
    ChartParams params = scan(4, 1);
    writeCmyk(5, params, page_test::indexedColours(4), -1);
    using L = std::tuple<std::string, int32_t, int32_t>;
    EXPECT_EQ(letters(), (std::vector<L>{{"A", 105, 230}, {"B", 442, 230}}));
    // The row covers y 200 to 260. Each upright runs from 186 to 274, and its arms leave 6 above
    // and below the row: 186 + 8 = 194 and 260 + 6 = 266.
    EXPECT_EQ(marks(), (std::vector<Mark>{{136, 186, 30, 8},
                                          {136, 186, 8, 88},
                                          {136, 266, 30, 8},
                                          {405, 186, 30, 8},
                                          {428, 186, 8, 88},
                                          {405, 266, 30, 8}}));
}

TEST(SpectroScanPage, OddShapes)
{
    {
        SCOPED_TRACE("no rows: the page is begun, nothing drawn");
        ScopedPageTables tables;
        ChartParams params = scan(4, 0);
        // One colour is passed although the grid has no cells, because an empty colour list is a
        // different case, in which no page is begun.
        writeCmyk(5, params, page_test::indexedColours(1), -1);
        EXPECT_EQ(countOf("newPage"), 1);
        EXPECT_TRUE(drawnRects().empty());
        EXPECT_TRUE(drawnTexts().empty());
        EXPECT_EQ(countOf("save"), 1);
    }
    {
        SCOPED_TRACE("one column: XL = L, XR = L + PW");
        ScopedPageTables tables;
        ChartParams params = scan(1, 2);
        writeCmyk(5, params, page_test::indexedColours(2), -1);
        const auto m = marks();
        ASSERT_EQ(m.size(), 6u);
        // With XL = 150 and XR = 210 the top-right bar runs from 150 to XR + 4 = 214, where the
        // upright starts.
        EXPECT_EQ(m[2], (Mark{150, 186, 64, 8}));
        EXPECT_EQ(m[3], (Mark{214, 186, 8, 68}));
    }
    {
        SCOPED_TRACE("patches 8 x 6 mm: letters at T + PW - PH / 2");
        ScopedPageTables tables;
        ChartParams params = scan(2, 2);
        params.patchSizeX = 8.0;
        writeCmyk(5, params, page_test::indexedColours(4), -1);
        // 200 + 80 - 60 / 2 = 250, against 230 for square patches, so the unequal sides show which
        // one enters the formula.
        EXPECT_EQ(std::get<2>(letters().at(0)), 250);
    }
}

TEST(SpectroScanPage, RasterHasTheMarksButNoLetters)
{
    ScopedPageTables tables;
    ChartParams params = scan(4, 3);
    params.outputMode = 1;
    writeCmyk(5, params, page_test::indexedColours(12), 5); // a page index beyond the chart: the first layout
    ASSERT_EQ(recorder().rows.size(), 600u);
    // This pixel lies in both top-left bars, and 255 in the fourth channel is full black.
    const uint8_t* mark = page_test::pixel(140, 190, 4);
    EXPECT_EQ(mark[3], 255);
    EXPECT_EQ(page_test::indexOf(page_test::pixel(150 + 30, 200 + 30, 4)), 0);
    EXPECT_EQ(page_test::indexOf(page_test::pixel(360 + 30, 340 + 30, 4)), 11);
    // Where the page output puts "A" the raster stays paper.
    const uint8_t* letter = page_test::pixel(110, 235, 4);
    EXPECT_EQ(letter[0] | letter[1] | letter[2] | letter[3], 0);
}

TEST(SpectroScanPage, PageSizeAndCode)
{
    struct Case
    {
        int orientation;
        bool fullPage;
        double width, height;
        int code;
    };
    const Case cases[] = {
        {0, false, 80.0, 60.0, 15}, {3, false, 80.0, 60.0, 0}, {0, true, 210.0, 297.0, 1}, {3, true, 210.0, 297.0, 0}};
    for (const Case& c : cases) {
        ScopedPageTables tables;
        ChartParams params = scan(4, 3);
        params.qualityMode = c.orientation;
        params.fullPage = c.fullPage;
        params.pages.push_back(params.pages[0]);
        // A layout only 20 mm high, while the expected height stays 60, that of the first layout.
        // The colours add up to 12 + 12 + 4 = 28.
        params.pages.push_back({20.0, 80.0, 4, 1});
        writeCmyk(5, params, page_test::indexedColours(28), -1);
        expectVectorPages(3, c.width, c.height, c.code);
        // The last page, a single row, has brackets and no "C".
        EXPECT_EQ(drawnTexts().size(), 3u + 3u + 2u);
    }
}
