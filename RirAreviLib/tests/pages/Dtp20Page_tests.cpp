/*
 * Drives the Dtp20 chart layout against recording page tables and checks the drawing calls it
 * issues, their order and their numbers in millimetres. Each test opens a ScopedPageTables, builds
 * a chart from one worked example, changes a few fields, lets the layout write it and reads the
 * calls back from the shared recorder. On the layout object getBorderSizeInfo comes before
 * writePage throughout. Patches are given colours that carry their own index, which tells them
 * from the fixed colours of bars and codes and shows which list entry landed where. Many checks
 * address rectangles by position, so the drawing order is part of what is tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/PageLayoutChecks.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/Dtp20.h"

using namespace page_checks;

namespace {

using Cmyk = std::array<int, 4>;
// In the codes a colour stands for an octal digit: white 0, yellow 1, magenta 2, red 3, cyan 4,
// blue 6, black 7. No expectation here needs a 5. Grey is the colour of the two bars beside the
// rows and carries no digit.
const Cmyk kWhite{0, 0, 0, 0}, kYellow{0, 0, 255, 0}, kMagenta{0, 255, 0, 0}, kRed{0, 255, 255, 0}, kCyan{255, 0, 0, 0},
    kBlue{224, 196, 0, 0}, kBlack{0, 0, 0, 255}, kGrey{127, 127, 127, 0};

// Compares colours as whole 0 to 255 values, so expectations can be exact integers. Only the first
// four components are read, which is enough for the CMYK writer but leaves out the orange
// component of a CMYKO block.
Cmyk cmykOf(const DrawnRect& r)
{
    return {byteOf(r.block.v[0]), byteOf(r.block.v[1]), byteOf(r.block.v[2]), byteOf(r.block.v[3])};
}

// The worked example: 10 mm top, 33 mm left, 10 x 12 mm patches, no gaps,
// one page of 3 columns and 2 rows, 200 mm wide, six patches.
ChartParams dtp20Chart()
{
    ChartParams p;
    p.outputMode = 0;
    p.instrumentId = 16;
    p.chartName = "/charts/dtp20.pdf";
    p.marginTop = 10;
    p.marginLeft = 33;
    p.marginBottom = 15;
    p.marginRight = 33;
    p.patchSizeX = 10;
    p.patchSizeY = 12;
    p.patchCount = 6;
    p.extraFlag = true;
    // The page fields run height, width, columns, rows, so this page is 100 mm high and 200 mm
    // wide. The recorded newPage numbers come the other way round, width first.
    p.pages = {{100, 200, 3, 2}};
    return p;
}

// Writes the whole chart in one call, which is what page index -1 asks for, with one indexed
// colour per cell on all pages. The chart is taken by reference because the layout may write sizes
// back into it, as the full page test checks.
void write(Dtp20<WriteCMYK>& d, ChartParams& p)
{
    d.getBorderSizeInfo(p);
    auto colours = indexColours(cellsOf(p));
    d.writePage(p, colours, -1);
}

void expectRect(const DrawnRect& r, double x, double y, double w, double h, const Cmyk& colour)
{
    page_checks::expectRect(r, x, y, w, h);
    EXPECT_EQ(cmykOf(r), colour) << "at " << r.x << ", " << r.y;
}

} // namespace

// Across the page, the left bar covers 33 to 34, a 9 mm lead follows, the two row code cells start
// at 43 and 53, one patch width stays blank, and patches run from 73 to 103. A 7 mm tail then puts
// the right bar at 110. Down the page, the code row takes one patch height from 10, so patches
// start at 22.
TEST(Dtp20Page, WorkedExampleDrawsCodesBarsPatchesAndRowNumbers)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    write(d, p);
    EXPECT_EQ(d.stripLead, 9.0);
    EXPECT_EQ(d.stripTail, 7.0);

    const auto pages = recordedCalls("newPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].numbers, (std::vector<double>{200, 100, -17}));
    const auto r = recordedRects();
    // Eleven cells in the code row, then two bars, then two code cells and three patches for each
    // of the two rows: 23 rectangles. The indexes below rely on this order.
    ASSERT_EQ(r.size(), 11u + 2u + 2u * 5u);
    // After the cyan start mark, white and red read as octal 03, the three columns. White, white,
    // white, blue read as 0006, the six patches. The last two cells carry patch width (cyan for 10
    // mm) and gap (white for none).
    const Cmyk codeRow[9] = {kCyan, kWhite, kRed, kWhite, kWhite, kWhite, kBlue, kCyan, kWhite};
    for (int k = 0; k < 9; ++k) {
        expectRect(r[k], 73 + 6 * k, 10, 6, 12, codeRow[k]);
        EXPECT_EQ(r[k].flag, 0);
    }
    // The closing pair sits on the same 6 mm grid as the other cells: 73 + 19 x 6 = 187 and 73 +
    // 20 x 6 = 193. It ends at 199 on this 200 mm page.
    expectRect(r[9], 187, 10, 6, 12, kYellow);
    expectRect(r[10], 193, 10, 6, 12, kMagenta);
    expectRect(r[11], 33, 22, 1, 24, kGrey);
    expectRect(r[12], 110, 22, 3, 24, kGrey);
    EXPECT_EQ(r[12].flag, 0);
    // Row 1 is coded low digit first: yellow for 1, then white for 0.
    expectRect(r[13], 43, 22, 10, 12, kYellow);
    expectRect(r[14], 53, 22, 10, 12, kWhite);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(r[15 + c].x, 73 + 10 * c, 1e-9);
        EXPECT_NEAR(r[15 + c].y, 22, 1e-9);
        EXPECT_EQ(indexOf(r[15 + c].block), c);
        EXPECT_EQ(r[15 + c].flag, 1);
    }
    expectRect(r[18], 43, 34, 10, 12, kMagenta);
    expectRect(r[19], 53, 34, 10, 12, kWhite);
    EXPECT_EQ(indexOf(r[22].block), 5);

    const auto texts = recordedCalls("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "1");
    // The number starts 20 mm left of the margin, 33 - 20 = 13. Vertically it is placed from the
    // middle of the row, 22 + 6 = 28, plus 2.5 mm.
    EXPECT_NEAR(texts[0].numbers[1], 13.0, 1e-9);
    EXPECT_NEAR(texts[0].numbers[2], 28.0 + 2.5, 1e-9);
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_NEAR(texts[1].numbers[2], 40.0 + 2.5, 1e-9);
    EXPECT_TRUE(isBlack(texts[1].block));

    EXPECT_EQ(recordedCalls("jpegPreview").at(0).text, "/charts/dtp20.jpg");
    EXPECT_EQ(recordedEntries().back(), "save");
    EXPECT_EQ(recordedCalls("save").at(0).text, "/charts/dtp20.pdf");
}

// The second page asks for 90 x 150 mm but gets the first page's size. Its rows still start at 22,
// so the height of the code row stays reserved although nothing is drawn there. Row numbers and
// patch indexes carry on from the first page: row 3 and patch 6.
TEST(Dtp20Page, SecondPageContinuesRowNumbersWithoutACodeRow)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    p.pages.push_back({90, 150, 3, 1});
    p.patchCount = 9;
    write(d, p);
    EXPECT_EQ(recordedCalls("newPage").size(), 2u);
    EXPECT_EQ(recordedCalls("newPage")[1].numbers, (std::vector<double>{200, 100, -17}));
    std::vector<DrawnRect> second;
    for (const auto& r : recordedRects())
        if (r.page == 1)
            second.push_back(r);
    ASSERT_EQ(second.size(), 2u + 5u);
    expectRect(second[0], 33, 22, 1, 12, kGrey);
    expectRect(second[1], 110, 22, 3, 12, kGrey);
    expectRect(second[2], 43, 22, 10, 12, kRed);
    expectRect(second[3], 53, 22, 10, 12, kWhite);
    EXPECT_EQ(indexOf(second[4].block), 6);
    EXPECT_EQ(recordedCalls("text").back().text, "3");
    EXPECT_EQ(recordedCalls("jpegPreview").size(), 2u);
}

TEST(Dtp20Page, RowNumbersAreCodedAsTwoOctalDigits)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    p.pages = {{200, 200, 1, 9}};
    p.patchCount = 9;
    write(d, p);
    // Picks out the row code cells alone. The height test drops the code row at 10, the width test
    // drops the 1 mm and 3 mm bars, and the index test drops the patches, which are also 10 mm
    // wide. Row n then has its low digit at 2(n - 1) and its high digit right after it, so row 8
    // is at 14 and 15.
    std::vector<DrawnRect> codes;
    for (const auto& r : recordedRects())
        if (r.y > 20 && r.w == 10 && !isIndexed(r.block))
            codes.push_back(r);
    ASSERT_EQ(codes.size(), 18u);
    // Row 8 (octal 10): white, then yellow; row 9 (octal 11): both yellow.
    EXPECT_EQ(cmykOf(codes[14]), kWhite);
    EXPECT_EQ(cmykOf(codes[15]), kYellow);
    EXPECT_EQ(cmykOf(codes[16]), kYellow);
    EXPECT_EQ(cmykOf(codes[17]), kYellow);
    // Row 7 (octal 7): black, then white.
    EXPECT_EQ(cmykOf(codes[12]), kBlack);
    EXPECT_EQ(cmykOf(codes[13]), kWhite);
}

// Cells 7 and 8 of the code row hold patch width and gap. The gap digit counts half millimetres:
// 0.5 gives 1 (yellow), 2.0 gives 4 (cyan), 3.5 gives 7 (black). Widths have a digit each, and 11
// mm, which has none of its own, shares white with 6.5 mm.
TEST(Dtp20Page, PatchWidthAndGapHaveTheirCodes)
{
    struct Case
    {
        double width, gap;
        Cmyk widthCode, gapCode;
    };
    for (const Case c :
         {Case{6.5, 0, kWhite, kWhite}, Case{7.0, 0.5, kYellow, kYellow}, Case{10.0, 2.0, kCyan, kCyan},
          Case{12.5, 3.5, kBlue, kBlack}, Case{13.0, 1.0, kBlack, kMagenta}, Case{11.0, 0, kWhite, kWhite}}) {
        ScopedPageTables tables;
        Dtp20<WriteCMYK> d("DTP20");
        ChartParams p = dtp20Chart();
        p.patchSizeX = c.width;
        p.gapSizeX = c.gap;
        p.pages[0].chartWidth = 300;
        write(d, p);
        const auto r = recordedRects();
        EXPECT_EQ(cmykOf(r[7]), c.widthCode) << c.width;
        EXPECT_EQ(cmykOf(r[8]), c.gapCode) << c.gap;
    }
}

TEST(Dtp20Page, AGapSeparatesTheRightBarButNotThePatches)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    p.gapSizeX = 2.0;
    p.pages[0].chartWidth = 250;
    write(d, p);
    const auto patches = patchRects();
    ASSERT_EQ(patches.size(), 6u);
    // xr = 33 + 1 + 11 mm; patches from xr + 3 patch widths, touching.
    EXPECT_NEAR(patches[0].x, 75, 1e-9);
    EXPECT_NEAR(patches[1].x, 85, 1e-9);
    EXPECT_NEAR(patches[2].x, 95, 1e-9);
    // Right bar: 3 x 2 mm and the 9 mm trail gap after the last column's end at 105 mm.
    const auto rects = recordedRects();
    expectRect(rects[12], 120, 22, 3, 24, kGrey);
}

// One millimetre less than the worked example is enough to lose the closing yellow and magenta
// pair. The nine cells before it stay, and the left bar moves up from index 11 to 9.
TEST(Dtp20Page, NarrowPageEndsTheCodeRowAfterTheGapCode)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    p.pages[0].chartWidth = 199;
    write(d, p);
    const auto r = recordedRects();
    ASSERT_EQ(r.size(), 9u + 2u + 10u);
    expectRect(r[9], 33, 22, 1, 24, kGrey);
}

TEST(Dtp20Page, NarrowLeftMarginPutsRowNumbersAtTheEdge)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    // The number sits 20 mm left of the margin, so a 20 mm margin brings it to exactly 0.
    p.marginLeft = 20;
    write(d, p);
    for (const auto& t : recordedCalls("text"))
        EXPECT_EQ(t.numbers[1], 0);
}

// The page size replaces the chart size both in the newPage call and in the caller's own
// parameters, in the page entry as well as in the output size. A caller that reads its chart after
// writing sees 210 x 297, not the 200 x 100 it passed in.
TEST(Dtp20Page, FullPageChartTakesThePageSizeAndTellsTheCaller)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    p.fullPage = true;
    p.pageWidth = 210;
    p.pageHeight = 297;
    write(d, p);
    EXPECT_EQ(recordedCalls("newPage").at(0).numbers, (std::vector<double>{210, 297, -17}));
    EXPECT_EQ(p.pages[0].chartWidth, 210);
    EXPECT_EQ(p.pages[0].chartHeight, 297);
    EXPECT_EQ(p.outputWidth, 210);
    EXPECT_EQ(p.outputHeight, 297);
}

// Pairs of cases stand on either side of each limit: 64 rows and 63 columns on a page, 4095
// patches (octal 7777, four digits), and a gap below 4 mm, where the half millimetre count would
// reach 8 and no longer fit one digit. Negative counts and gaps are refused too.
TEST(Dtp20Page, ValuesTheCodesCannotCarryAreRefusedBeforeAnyOutput)
{
    struct Case
    {
        const char* what;
        int rows, columns, patchCount;
        double gap;
        bool refused;
    };
    const Case cases[] = {
        // clang-format off
      {"64 rows", 64, 1, 64, 0, false},       {"65 rows", 65, 1, 65, 0, true},
      {"63 columns", 1, 63, 63, 0, false},    {"64 columns", 1, 64, 64, 0, true},
        // clang-format on
        {"4095 patches", 1, 3, 4095, 0, false},
        {"4096 patches", 1, 3, 4096, 0, true},
        // clang-format off
      {"negative count", 1, 3, -1, 0, true},  {"gap 3.9 mm", 1, 3, 3, 3.9, false},
      {"gap 4 mm", 1, 3, 3, 4.0, true},       {"negative gap", 1, 3, 3, -0.5, true},
        // clang-format on
    };
    for (const Case& c : cases) {
        ScopedPageTables tables;
        Dtp20<WriteCMYK> d("DTP20");
        ChartParams p = dtp20Chart();
        p.pages = {{900, 900, c.columns, c.rows}};
        // The count is set apart from the grid, so 4095 can be tried on a page of three cells. The
        // colour list follows the grid, not this field.
        p.patchCount = c.patchCount;
        p.gapSizeX = c.gap;
        if (!c.refused) {
            EXPECT_NO_THROW(write(d, p)) << c.what;
            EXPECT_EQ(recordedCalls("save").size(), 1u) << c.what;
            continue;
        }
        // The layout throws a plain error code. Catching it by hand lets the test check its value,
        // where EXPECT_THROW would check only the type.
        try {
            write(d, p);
            ADD_FAILURE() << c.what << " was not refused";
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, eInvalidPageSize) << c.what;
        }
        EXPECT_TRUE(recorder().vectorCalls.empty()) << c.what;
    }
}

// Row numbers run on past 63 across pages; their codes carry the number's
// two low octal digits.
TEST(Dtp20Page, RowCodesAcrossPagesCarryTheLowOctalDigits)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    // Each page has 40 rows and stays within the 64 row limit, while the run reaches 120. This
    // shows that the limit applies to a page and not to the whole chart.
    p.pages = {{900, 900, 1, 40}, {900, 900, 1, 40}, {900, 900, 1, 40}};
    p.patchCount = 120;
    ASSERT_NO_THROW(write(d, p));
    EXPECT_EQ(recordedCalls("newPage").size(), 3u);
    EXPECT_EQ(recordedCalls("save").size(), 1u);
    EXPECT_EQ(patchRects().size(), 120u);
    std::vector<DrawnRect> codes;
    for (const auto& r : recordedRects())
        if (r.y > 20 && r.w == 10 && !isIndexed(r.block))
            codes.push_back(r);
    ASSERT_EQ(codes.size(), 240u);
    // Low digit first, then high digit, for row numbers from 1.
    const struct
    {
        int row;
        Cmyk low, high;
    } rows[] = {
        {63, kBlack, kBlack},                       // octal 77
        {64, kWhite, kWhite},                       // 64 = octal 100: 00
        {65, kYellow, kWhite}, {100, kCyan, kCyan}, // octal 144: 44
        {120, kWhite, kBlack},                      // octal 170: 70
    };
    for (const auto& r : rows) {
        EXPECT_EQ(cmykOf(codes[std::size_t(2 * (r.row - 1))]), r.low) << "row " << r.row;
        EXPECT_EQ(cmykOf(codes[std::size_t(2 * (r.row - 1) + 1)]), r.high) << "row " << r.row;
    }
}

// With output mode 1 the caller hands over one page per call and gives each a name of its own.
// Nothing is recorded until the last page arrives, then both pages go into a single document that
// is begun and saved under the first call's name.
TEST(Dtp20Page, RasterModePagesEndUpInOneDocument)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    p.outputMode = 1;
    p.pages.push_back({100, 200, 3, 2});
    p.patchCount = 12;
    d.getBorderSizeInfo(p);
    const auto all = indexColours(12);
    std::vector<CMYKColor> first(all.begin(), all.begin() + 6), second(all.begin() + 6, all.end());
    p.chartName = "/charts/dtp20_0.tif";
    d.writePage(p, first, 0);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    EXPECT_TRUE(recorder().opens.empty());
    p.chartName = "/charts/dtp20_1.tif";
    d.writePage(p, second, 1);
    EXPECT_EQ(recordedCalls("begin").size(), 1u);
    EXPECT_EQ(recorder().begunWith.chartName, "/charts/dtp20_0.tif");
    EXPECT_EQ(recordedCalls("newPage").size(), 2u);
    ASSERT_EQ(recordedCalls("save").size(), 1u);
    EXPECT_EQ(recordedCalls("save")[0].text, "/charts/dtp20_0.tif");
    EXPECT_TRUE(recorder().opens.empty());
    expectSoundPatchField(patchRects(), 200, 100);
    EXPECT_EQ(patchRects().size(), 12u);
}

// An empty colour list is a quiet no-op, while starting at page 1 throws. The failed call must
// leave nothing behind in the object, since the same layout then writes pages 0 and 1 normally.
TEST(Dtp20Page, EmptyListAndOutOfOrderPagesWriteNothing)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    d.getBorderSizeInfo(p);
    std::vector<CMYKColor> none;
    d.writePage(p, none, -1);
    EXPECT_TRUE(recorder().vectorCalls.empty());

    p.outputMode = 1;
    p.pages.push_back({100, 200, 3, 2});
    auto colours = indexColours(6);
    EXPECT_THROW(d.writePage(p, colours, 1), std::out_of_range);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    // A fresh start at page 0 works again.
    d.writePage(p, colours, 0);
    d.writePage(p, colours, 1);
    EXPECT_EQ(recordedCalls("save").size(), 1u);
}

TEST(Dtp20Page, ShortColourListFailsBeforeTheDocument)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYK> d("DTP20");
    ChartParams p = dtp20Chart();
    d.getBorderSizeInfo(p);
    // Five colours for six cells. The length has to be checked before the document is begun, or a
    // half drawn page would be on record when the exception leaves.
    auto colours = indexColours(5);
    EXPECT_THROW(d.writePage(p, colours, -1), std::out_of_range);
    EXPECT_TRUE(recorder().vectorCalls.empty());
}

TEST(Dtp20Page, EveryWriterDrawsTheSameGeometry)
{
    // The helper calls this lambda with a colour of each writer's type, and the type selects the
    // writer. Only the recorded numbers are returned, so the comparison covers geometry and not
    // colour.
    expectEveryWriterAlike([](auto colour) {
        using W = typename WriterOf<decltype(colour)>::type;
        ScopedPageTables tables;
        Dtp20<W> d("DTP20");
        ChartParams p = dtp20Chart();
        d.getBorderSizeInfo(p);
        std::vector<decltype(colour)> colours(6, colour);
        d.writePage(p, colours, -1);
        EXPECT_EQ(recordedRects().size(), 23u);
        return recordedNumbers();
    });
}

TEST(Dtp20Page, FixedColoursGoThroughTheWritersConversion)
{
    ScopedPageTables tables;
    Dtp20<WriteCMYKO> d("DTP20");
    ChartParams p = dtp20Chart();
    d.getBorderSizeInfo(p);
    std::vector<CMYKOColor> colours(6, CMYKOColor(1, 2, 3, 4, 5));
    d.writePage(p, colours, -1);
    const auto r = recordedRects();
    // The start mark is cyan with no orange ink.
    EXPECT_EQ(r[0].block.v[0], CMYKOColor(255, 0, 0, 0, 255).toPageColorBlock().v[0]);
    EXPECT_EQ(r[0].block.v[4], CMYKOColor(255, 0, 0, 0, 255).toPageColorBlock().v[4]);
    EXPECT_EQ(r[11].block.v[0], CMYKOColor(127, 127, 127, 0, 255).toPageColorBlock().v[0]);
}

TEST(Dtp20Page, PatchFieldIsSoundForEveryShape)
{
    for (int pages : {1, 3}) {
        for (int rows : {1, 4}) {
            for (int columns : {1, 5, 15}) {
                ScopedPageTables tables;
                Dtp20<WriteCMYK> d("DTP20");
                ChartParams p = dtp20Chart();
                p.pages.clear();
                // Summed from left to right: margin, left bar, lead, two code cells with the blank
                // one, patches, tail, right bar, margin. The height counts one row more than the
                // patches need, for the code row.
                const double width = 33 + 1 + 9 + 3 * 10 + columns * 10 + 7 + 3 + 33;
                const double height = 10 + 12 * (rows + 1) + 15;
                for (int i = 0; i < pages; ++i)
                    p.pages.push_back({height, width, columns, rows});
                p.patchCount = pages * rows * columns;
                write(d, p);
                const auto patches = patchRects();
                EXPECT_EQ(patches.size(), static_cast<std::size_t>(pages * rows * columns));
                EXPECT_EQ(recordedCalls("newPage").size(), static_cast<std::size_t>(pages));
                expectSoundPatchField(patches, width, height);
                for (const auto& r : recordedRects()) {
                    if (isIndexed(r.block))
                        continue;
                    // Coordinates start again on each page, so only rectangles of the same page
                    // can collide.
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
