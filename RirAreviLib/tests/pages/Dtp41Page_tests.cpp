/*
 * Checks the drawing calls of the Dtp41 layout, and that Dtp45 draws the same pages, through
 * recording page tables. A test builds a chart from gap, columns and rows, hands it to writePage
 * with index-carrying colours, and reads bars, patches, arrows and row numbers back from the
 * shared recorder. Each ScopedPageTables starts a fresh recording, so results needed later are
 * copied out before the scope ends. Unlike the Dtp20 tests, these call writePage without a
 * getBorderSizeInfo call first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/PageLayoutChecks.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/Dtp45.h"

using namespace page_checks;

namespace {

// The page is sized to fit the grid: 1 mm above and 15 mm below the rows, 15 mm left and 40 mm
// right of the columns. The vertical gap is not counted, so a test that sets gapSizeY takes its
// room from the 15 mm at the bottom.
ChartParams dtp41Chart(double gapX, int columns, int rows)
{
    ChartParams p;
    p.outputMode = 0;
    p.instrumentId = 2;
    p.chartName = "/charts/dtp41.pdf";
    p.marginTop = 1;
    p.marginLeft = 15;
    p.patchSizeX = 7;
    p.patchSizeY = 13;
    p.gapSizeX = gapX;
    p.extraFlag = true;
    p.pages = {{1 + 13.0 * rows + 15, 15 + columns * (7 + gapX) + 40, columns, rows}};
    return p;
}

// The default template argument serves calls without a layout, because a default function argument
// takes no part in deduction. When a layout is passed, L is deduced from it, which is how Dtp45
// gets through the same helper.
template <class L = Dtp41<WriteCMYK>>
void write(ChartParams& p, L&& layout = L("DTP41"))
{
    auto colours = indexColours(cellsOf(p));
    layout.writePage(p, colours, -1);
}

// Left and right edges of the filled rectangles of the first row, in mm.
Spans firstRowSpans()
{
    Spans spans;
    const auto rects = recordedRects();
    for (const auto& r : rects)
        if (r.y == rects.front().y)
            spans.push_back({r.x, r.x + r.w});
    return spans;
}

} // namespace

// Half the gap is left blank and the other half becomes the bar, each cut down to a whole tenth of
// a millimetre. For 1.5 mm the half is 0.75 and 0.7 is used, so the bar runs from 15.7 to 16.4 and
// the columns repeat every 8.4 mm instead of 8.5. For 0.1 mm nothing remains. Zero-width bars are
// still recorded, so the count of five holds in each case, and one more bar closes the row.
TEST(Dtp41Page, GapIsSplitIntoASpaceAndABarBeforeEveryPatch)
{
    struct Case
    {
        double gap;
        Spans spans; // bar, patch, bar, patch, bar
    };
    const Case cases[] = {
        {2.0, {{16, 17}, {17, 24}, {25, 26}, {26, 33}, {34, 35}}},
        {1.5, {{15.7, 16.4}, {16.4, 23.4}, {24.1, 24.8}, {24.8, 31.8}, {32.5, 33.2}}},
        {0.0, {{15, 15}, {15, 22}, {22, 22}, {22, 29}, {29, 29}}},
        {0.1, {{15, 15}, {15, 22}, {22, 22}, {22, 29}, {29, 29}}},
    };
    for (const Case& c : cases) {
        ScopedPageTables tables;
        ChartParams p = dtp41Chart(c.gap, 2, 1);
        write(p);
        expectSpans(firstRowSpans(), c.spans);
        const auto rects = recordedRects();
        EXPECT_EQ(rects[0].flag, 0);
        EXPECT_TRUE(isBlack(rects[0].block));
        EXPECT_EQ(rects[1].flag, 1);
        EXPECT_EQ(rects[2].flag, 0);
    }
}

TEST(Dtp41Page, EveryRowGetsAnArrowAndItsNumberAfterThePatches)
{
    ScopedPageTables tables;
    ChartParams p = dtp41Chart(2, 1, 2);
    p.gapSizeY = 2;
    write(p);
    // The rectangles of both rows come first, as bar, patch, bar for each row. Only then does each
    // row get its arrow and number, and the preview precedes the save.
    EXPECT_EQ(recordedEntries(),
              (std::vector<std::string>{"begin", "newPage", "fillRect", "fillRect", "fillRect", "fillRect", "fillRect",
                                        "fillRect", "arrow", "text", "arrow", "text", "jpegPreview", "save"}));
    const auto arrows = recordedCalls("arrow");
    // Tail at the middle of the row pitch, tip at the middle of the patch.
    EXPECT_EQ(arrows[0].numbers, (std::vector<double>{7.0, 8.5, 0.5, 7.5, 0.6, 3.0, 1.2}));
    EXPECT_NEAR(arrows[1].numbers[1], 23.5, 1e-9);
    EXPECT_NEAR(arrows[1].numbers[3], 22.5, 1e-9);
    EXPECT_TRUE(isBlack(arrows[0].block));
    const auto texts = recordedCalls("text");
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_NEAR(texts[0].numbers[1], 8.0, 1e-9);
    // A 13 mm patch gives the 5 mm cap; the text stands half its size lower.
    EXPECT_NEAR(texts[0].numbers[0], 5 * 3.33, 1e-9);
    EXPECT_NEAR(texts[0].numbers[2], 8.5 + 2.5, 1e-9);
    EXPECT_EQ(recordedCalls("newPage").at(0).numbers[2], -17);
    EXPECT_EQ(recordedCalls("jpegPreview").at(0).text, "/charts/dtp41.jpg");
    EXPECT_EQ(recordedCalls("save").at(0).text, "/charts/dtp41.pdf");
}

TEST(Dtp41Page, RowNumberSizeFollowsThePatchHeightUpToTheCap)
{
    for (double h : {8.0, 10.0, 20.0}) {
        ScopedPageTables tables;
        ChartParams p = dtp41Chart(2, 1, 1);
        p.patchSizeY = h;
        write(p);
        // The size is half the patch height, at most 5 mm: 8 gives 4, 10 just reaches 5, and 20 is
        // held at 5. The recorded number is this size times 3.33.
        const double size = h / 2 < 5 ? h / 2 : 5;
        EXPECT_NEAR(recordedCalls("text").at(0).numbers[0], size * 3.33, 1e-9) << h;
    }
}

TEST(Dtp41Page, RowNumbersRunOnAndEveryPageHasTheFirstPagesSize)
{
    ScopedPageTables tables;
    ChartParams p = dtp41Chart(2, 3, 10);
    // This page asks for 50 x 60 mm, but the expected size is the first page's, 146 mm high and 82
    // mm wide.
    p.pages.push_back({50, 60, 3, 4});
    write(p);
    const auto pages = recordedCalls("newPage");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].numbers, pages[1].numbers);
    EXPECT_NEAR(pages[1].numbers[0], p.pages[0].chartWidth, 1e-9);
    std::vector<std::string> numbers;
    for (const auto& t : recordedCalls("text"))
        numbers.push_back(t.text);
    ASSERT_EQ(numbers.size(), 14u);
    EXPECT_EQ(numbers[10], "11");
    EXPECT_EQ(numbers[13], "14");
    EXPECT_EQ(recordedCalls("jpegPreview").size(), 2u);
    const auto patches = patchRects();
    ASSERT_EQ(patches.size(), 42u);
    // The first page holds 10 x 3 = 30 patches, so index 30 is the first patch of the second page.
    // It starts at the top margin again, while the row numbers go on with 11.
    EXPECT_EQ(patches[30].page, 1);
    EXPECT_NEAR(patches[30].y, 1.0, 1e-9);
}

// Entries, numbers and texts are compared call by call; colours are not. Both charts carry the
// same name, so the preview and save texts must match as well.
TEST(Dtp41Page, Dtp45DrawsTheSamePages)
{
    std::vector<RecordedVectorCall> dtp41;
    {
        ScopedPageTables tables;
        ChartParams p = dtp41Chart(2, 4, 3);
        write(p);
        dtp41 = recorder().vectorCalls;
    }
    ScopedPageTables tables;
    ChartParams p = dtp41Chart(2, 4, 3);
    p.instrumentId = 19;
    write(p, Dtp45<WriteCMYK>("DTP45"));
    ASSERT_EQ(recorder().vectorCalls.size(), dtp41.size());
    for (std::size_t i = 0; i < dtp41.size(); ++i) {
        EXPECT_EQ(recorder().vectorCalls[i].entry, dtp41[i].entry);
        EXPECT_EQ(recorder().vectorCalls[i].numbers, dtp41[i].numbers);
        EXPECT_EQ(recorder().vectorCalls[i].text, dtp41[i].text);
    }
}

TEST(Dtp41Page, EmptyOrShortColourListsWriteNothing)
{
    {
        ScopedPageTables tables;
        Dtp41<WriteCMYK> d("DTP41");
        ChartParams p = dtp41Chart(2, 3, 2);
        std::vector<CMYKColor> none;
        d.writePage(p, none, -1);
        EXPECT_TRUE(recorder().vectorCalls.empty());
    }
    ScopedPageTables tables;
    Dtp41<WriteCMYK> d("DTP41");
    ChartParams p = dtp41Chart(2, 3, 2);
    p.pages.push_back(p.pages[0]);
    // Six colours cover the first of two pages. The exception has to come before that page is
    // drawn, so the recorder stays empty. A chart without pages fails the same way even though
    // colours are present.
    auto firstPageOnly = indexColours(6);
    EXPECT_THROW(d.writePage(p, firstPageOnly, -1), std::out_of_range);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    p.pages.clear();
    EXPECT_THROW(d.writePage(p, firstPageOnly, -1), std::out_of_range);
}

// The failure shows up in writePage and not when the layout is constructed, and it arrives as an
// error code that has to be caught to be compared.
TEST(Dtp41Page, MissingPageLibraryIsALoadFailure)
{
    ScopedPageTables tables(ScopedPageTables::Missing);
    Dtp41<WriteCMYK> d("DTP41");
    ChartParams p = dtp41Chart(2, 3, 2);
    auto colours = indexColours(6);
    try {
        d.writePage(p, colours, -1);
        ADD_FAILURE() << "no failure";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eLoadLibraryFailed);
    }
}

TEST(Dtp41Page, RasterModePagesEndUpInOneDocument)
{
    ScopedPageTables tables;
    Dtp41<WriteCMYK> d("DTP41");
    ChartParams p = dtp41Chart(2, 3, 2);
    p.outputMode = 1;
    p.pages.push_back(p.pages[0]);
    p.pages.push_back(p.pages[0]);
    const auto all = indexColours(18);
    for (int page = 0; page < 3; ++page) {
        // Each call brings its own name, yet the document is saved under the first one. Until page
        // 2 arrives no save may be recorded.
        p.chartName = "/charts/dtp41_" + std::to_string(page) + ".tif";
        std::vector<CMYKColor> share(all.begin() + 6 * page, all.begin() + 6 * (page + 1));
        d.writePage(p, share, page);
        EXPECT_EQ(recordedCalls("save").size(), page == 2 ? 1u : 0u);
    }
    EXPECT_EQ(recordedCalls("begin").size(), 1u);
    EXPECT_EQ(recordedCalls("newPage").size(), 3u);
    EXPECT_EQ(recordedCalls("save")[0].text, "/charts/dtp41_0.tif");
    EXPECT_TRUE(recorder().opens.empty());
    const auto patches = patchRects();
    EXPECT_EQ(patches.size(), 18u);
    expectSoundPatchField(patches, p.pages[0].chartWidth, p.pages[0].chartHeight);
    std::vector<std::string> numbers;
    for (const auto& t : recordedCalls("text"))
        numbers.push_back(t.text);
    // Two rows on each of three pages give 1 to 6, so the numbering runs on across separate calls
    // and does not restart with each page.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(Dtp41Page, EveryWriterDrawsTheSameGeometry)
{
    expectEveryWriterAlike([](auto colour) {
        using W = typename WriterOf<decltype(colour)>::type;
        ScopedPageTables tables;
        Dtp41<W> d("DTP41");
        ChartParams p = dtp41Chart(2, 3, 2);
        std::vector<decltype(colour)> colours(6, colour);
        d.writePage(p, colours, -1);
        return recordedNumbers();
    });
}

// Covers gaps from none to 5 mm, including one that is cut to tenths. A bar ends exactly where its
// patch begins, at 17 mm in the 2 mm case, so overlap must not count a shared edge, nor a
// zero-width bar on the edge of a patch.
TEST(Dtp41Page, PatchFieldIsSoundForEveryShape)
{
    for (double gap : {0.0, 1.5, 2.0, 5.0}) {
        for (int pages : {1, 2}) {
            for (int columns : {1, 6, 25}) {
                for (int rows : {1, 3}) {
                    ScopedPageTables tables;
                    ChartParams p = dtp41Chart(gap, columns, rows);
                    for (int i = 1; i < pages; ++i)
                        p.pages.push_back(p.pages[0]);
                    write(p);
                    const auto patches = patchRects();
                    EXPECT_EQ(patches.size(), static_cast<std::size_t>(pages * rows * columns));
                    EXPECT_EQ(recordedCalls("newPage").size(), static_cast<std::size_t>(pages));
                    expectSoundPatchField(patches, p.pages[0].chartWidth, p.pages[0].chartHeight);
                    for (const auto& r : recordedRects()) {
                        if (isIndexed(r.block))
                            continue;
                        for (const auto& q : patches) {
                            if (q.page != r.page)
                                continue;
                            EXPECT_FALSE(overlap(r, q));
                        }
                    }
                }
            }
        }
    }
}
