/*
 * Drives Dtp70::writePage with small charts and checks what the recording page tables received.
 * dtp70Chart builds the chart record, write renders it with as many index colours as cellsOf
 * counts, and rowSpans picks one row's rectangles out of the recording. The recorder is the shared
 * state: a ScopedPageTables is set up before writePage runs, and the recorded calls are read while
 * it is still alive. Positions are in millimetres.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/PageLayoutChecks.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"

using namespace page_checks;

namespace {

ChartParams dtp70Chart(double gapX, int columns, int rows)
{
    ChartParams p;
    p.outputMode = 0;
    p.instrumentId = 17;
    p.chartName = "/charts/dtp70.pdf";
    p.marginTop = 32;
    p.marginLeft = 7.5;
    p.marginBottom = 30;
    p.marginRight = 7.5;
    p.patchSizeX = 8;
    p.patchSizeY = 8;
    p.gapSizeX = gapX;
    p.extraFlag = true;
    // An entry is height, width, columns, rows. The width counts columns + 2 cells because a
    // marked row has one mark cell on either side of its patches: gap 0 and 3 columns give 7.5 + 5
    // * 8 + 7.5 = 55, and 3 rows give a height of 32 + 24 + 30 = 86.
    p.pages = {{32 + 8.0 * rows + 30, 7.5 + (columns + 2) * (8 + gapX) + 7.5, columns, rows}};
    return p;
}

void write(ChartParams& p)
{
    Dtp70<WriteCMYK> d("DTP70");
    auto colours = indexColours(cellsOf(p));
    // Page index -1 goes with vector output, where a single call draws all pages of the record.
    d.writePage(p, colours, -1);
}

// Returns left and right edges in drawing order. The tolerance absorbs rounding in the computed
// row positions, and rows of later pages at the same height are left out.
Spans rowSpans(double y)
{
    Spans spans;
    for (const auto& r : recordedRects())
        if (std::abs(r.y - y) < 1e-9 && r.page == 0)
            spans.push_back({r.x, r.x + r.w});
    return spans;
}

} // namespace

// Rows 0 and 2 carry marks, row 1 does not. With gap 1 the pitch is 9, so spans start at 7.5,
// 16.5, 25.5, 34.5 and 43.5; the unmarked row keeps the middle three, so patches stay aligned down
// the page.
TEST(Dtp70Page, MarksKeepOneColumnPitchAtBothEndsOfEverySecondRow)
{
    struct Case
    {
        double gap;
        Spans marked, unmarked;
    };
    const Case cases[] = {
        {0,
         {{7.5, 15.5}, {15.5, 23.5}, {23.5, 31.5}, {31.5, 39.5}, {39.5, 47.5}},
         {{15.5, 23.5}, {23.5, 31.5}, {31.5, 39.5}}},
        {1,
         {{7.5, 15.5}, {16.5, 24.5}, {25.5, 33.5}, {34.5, 42.5}, {43.5, 51.5}},
         {{16.5, 24.5}, {25.5, 33.5}, {34.5, 42.5}}},
    };
    for (const Case& c : cases) {
        ScopedPageTables tables;
        ChartParams p = dtp70Chart(c.gap, 3, 3);
        write(p);
        expectSpans(rowSpans(32), c.marked);
        expectSpans(rowSpans(40), c.unmarked);
        expectSpans(rowSpans(48), c.marked);
        // A marked row is drawn left to right: rectangle 0 is the left mark, 1 to 3 are patches
        // and 4 is the right mark.
        const auto rects = recordedRects();
        EXPECT_TRUE(isBlack(rects[0].block));
        EXPECT_EQ(rects[0].flag, 0);
        EXPECT_EQ(rects[1].flag, 1);
        EXPECT_EQ(rects[4].flag, 0);
    }
}

TEST(Dtp70Page, ArrowsPointAtTheTopEdgeOfEveryPage)
{
    ScopedPageTables tables;
    ChartParams p = dtp70Chart(0, 3, 3);
    // This page is smaller, 50 x 60 with one row, yet newPage is expected to repeat the first
    // page's 55 x 86.
    p.pages.push_back({60, 50, 3, 1});
    write(p);
    EXPECT_EQ(recordedEntries().front(), "begin");
    const auto pages = recordedCalls("newPage");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].numbers, (std::vector<double>{p.pages[0].chartWidth, p.pages[0].chartHeight, -17}));
    const auto arrows = recordedCalls("arrow");
    ASSERT_EQ(arrows.size(), 4u);
    EXPECT_EQ(arrows[0].numbers, (std::vector<double>{13.0, 20.0, 13.0, 0.5, 1.0, 4.0, 1.5}));
    // The right arrow mirrors the left one: 55 - 13 = 42.
    EXPECT_NEAR(arrows[1].numbers[0], p.pages[0].chartWidth - 13.0, 1e-9);
    EXPECT_NEAR(arrows[1].numbers[2], p.pages[0].chartWidth - 13.0, 1e-9);
    EXPECT_TRUE(isBlack(arrows[1].block));
    // Order on a page: new page, left arrow, right arrow, rows, preview.
    const auto entries = recordedEntries();
    EXPECT_EQ(entries[1], "newPage");
    EXPECT_EQ(entries[2], "arrow");
    EXPECT_EQ(entries[3], "arrow");
    EXPECT_EQ(entries[4], "fillRect");
    EXPECT_EQ(recordedCalls("jpegPreview").size(), 2u);
    EXPECT_EQ(recordedCalls("jpegPreview")[1].text, "/charts/dtp70.jpg");
    EXPECT_EQ(entries.back(), "save");
    // The second page starts again with a marked row.
    std::vector<DrawnRect> second;
    for (const auto& r : recordedRects())
        if (r.page == 1)
            second.push_back(r);
    // Three patches and two marks. Had the row count run on from the first page, this would be row
    // 3, an unmarked row of three rectangles. Its first patch has index 9 because page one used 0
    // to 8.
    ASSERT_EQ(second.size(), 5u);
    EXPECT_TRUE(isBlack(second.front().block));
    EXPECT_TRUE(isBlack(second.back().block));
    EXPECT_EQ(indexOf(second[1].block), 9);
}

// The sheet size replaces the computed 55 x 86 and is written back as page size and output size.
// The right arrow follows the new width, 210 - 13 = 197.
TEST(Dtp70Page, FullPageChartTakesThePageSizeAndTellsTheCaller)
{
    ScopedPageTables tables;
    ChartParams p = dtp70Chart(0, 3, 3);
    p.fullPage = true;
    p.pageWidth = 210;
    p.pageHeight = 297;
    write(p);
    EXPECT_EQ(recordedCalls("newPage").at(0).numbers, (std::vector<double>{210, 297, -17}));
    EXPECT_NEAR(recordedCalls("arrow").at(1).numbers[0], 197.0, 1e-9);
    EXPECT_EQ(p.pages[0].chartWidth, 210);
    EXPECT_EQ(p.pages[0].chartHeight, 297);
    EXPECT_EQ(p.outputWidth, 210);
    EXPECT_EQ(p.outputHeight, 297);
    EXPECT_EQ(recorder().begunWith.pageWidth, 210);
}

TEST(Dtp70Page, WithoutFullPageTheRecordStaysAsItWas)
{
    ScopedPageTables tables;
    ChartParams p = dtp70Chart(0, 3, 3);
    p.pageWidth = 210;
    p.pageHeight = 297;
    const ChartParams before = p;
    write(p);
    EXPECT_EQ(p.pages, before.pages);
    EXPECT_EQ(p.outputWidth, before.outputWidth);
}

TEST(Dtp70Page, EmptyOrShortColourListsWriteNothing)
{
    ScopedPageTables tables;
    Dtp70<WriteCMYK> d("DTP70");
    ChartParams p = dtp70Chart(0, 3, 3);
    // Switched on so that a write-back would show: the empty list has to return before the record
    // is touched.
    p.fullPage = true;
    p.pageWidth = 210;
    p.pageHeight = 297;
    std::vector<CMYKColor> none;
    d.writePage(p, none, -1);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    EXPECT_NE(p.pages[0].chartWidth, 210);

    p.fullPage = false;
    // Two pages of nine cells need 18 colours. With nine the call throws before the first table
    // call, so no begun document is left behind.
    p.pages.push_back(p.pages[0]);
    auto firstPageOnly = indexColours(9);
    EXPECT_THROW(d.writePage(p, firstPageOnly, -1), std::out_of_range);
    EXPECT_TRUE(recorder().vectorCalls.empty());
}

// Here pages arrive one per call on the same writer object. The first call records nothing; the
// second begins the document, draws both pages and saves under the name given with the first.
TEST(Dtp70Page, RasterModePagesEndUpInOneDocument)
{
    ScopedPageTables tables;
    Dtp70<WriteCMYK> d("DTP70");
    ChartParams p = dtp70Chart(1, 4, 2);
    p.outputMode = 1;
    p.pages.push_back(p.pages[0]);
    const auto all = indexColours(16);
    p.chartName = "/charts/dtp70_0.tif";
    std::vector<CMYKColor> first(all.begin(), all.begin() + 8), second(all.begin() + 8, all.end());
    d.writePage(p, first, 0);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    p.chartName = "/charts/dtp70_1.tif";
    d.writePage(p, second, 1);
    EXPECT_EQ(recordedCalls("begin").size(), 1u);
    EXPECT_EQ(recordedCalls("newPage").size(), 2u);
    EXPECT_EQ(recordedCalls("save").at(0).text, "/charts/dtp70_0.tif");
    EXPECT_TRUE(recorder().opens.empty());
    expectSoundPatchField(patchRects(), p.pages[0].chartWidth, p.pages[0].chartHeight);
    EXPECT_EQ(patchRects().size(), 16u);
}

TEST(Dtp70Page, EveryWriterDrawsTheSameGeometry)
{
    // The writer type is looked up from the colour type. Only numbers are returned, so writers
    // with different channels can be compared.
    expectEveryWriterAlike([](auto colour) {
        using W = typename WriterOf<decltype(colour)>::type;
        ScopedPageTables tables;
        Dtp70<W> d("DTP70");
        ChartParams p = dtp70Chart(1, 3, 3);
        std::vector<decltype(colour)> colours(9, colour);
        d.writePage(p, colours, -1);
        return recordedNumbers();
    });
}

TEST(Dtp70Page, PatchFieldIsSoundForEveryShape)
{
    for (double gap : {0.0, 1.0, 2.0}) {
        for (int pages : {1, 3}) {
            for (int columns : {1, 10}) {
                for (int rows : {1, 2, 5}) {
                    ScopedPageTables tables;
                    ChartParams p = dtp70Chart(gap, columns, rows);
                    for (int i = 1; i < pages; ++i)
                        p.pages.push_back(p.pages[0]);
                    write(p);
                    const auto patches = patchRects();
                    EXPECT_EQ(patches.size(), static_cast<std::size_t>(pages * rows * columns));
                    EXPECT_EQ(recordedCalls("newPage").size(), static_cast<std::size_t>(pages));
                    expectSoundPatchField(patches, p.pages[0].chartWidth, p.pages[0].chartHeight);
                    int marks = 0;
                    for (const auto& r : recordedRects()) {
                        // Patches carry index colours, so any other rectangle is a mark.
                        if (isIndexed(r.block))
                            continue;
                        ++marks;
                        for (const auto& q : patches) {
                            if (q.page != r.page)
                                continue;
                            EXPECT_FALSE(overlap(r, q));
                        }
                    }
                    // Rows 0, 2, 4 and so on are marked, two marks each: 5 rows give 3 * 2 = 6
                    // marks per page, 18 on three pages.
                    EXPECT_EQ(marks, pages * 2 * ((rows + 1) / 2));
                }
            }
        }
    }
}
