/*
 * Draws Canon charts through recording page tables and checks the exact rectangles, pixels and
 * description text that come out. canonChart supplies the parameters, and each test sets up a
 * ScopedPageTables before calling writePage and then reads back the recorded calls. Output modes 0
 * and 2 give vector calls in millimetres and are called with page index -1; mode 1 gives pixel
 * rows at ten per millimetre and takes the index of the page. indexColours gives each patch a
 * colour that indexOf turns back into its number, so order can be checked as well as position.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/PageLayoutChecks.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/Canon.h"

using namespace page_checks;

namespace {

// The arguments are rows then columns, but a page entry is height, width, columns, rows. The patch
// count is separate from the grid so that a chart can end in the middle of a row.
ChartParams canonChart(int outputMode, int rows, int columns, int patchCount, double width = 150)
{
    ChartParams p;
    p.outputMode = outputMode;
    p.instrumentId = 46;
    p.chartName = "/charts/canon_0.tif";
    p.marginTop = 107;
    p.marginLeft = 0;
    p.marginBottom = 36;
    p.patchSizeX = 7.2;
    p.patchSizeY = 11.0;
    p.patchCount = patchCount;
    p.extraFlag = true;
    p.pages = {{150, width, columns, rows}};
    return p;
}

} // namespace

TEST(CanonPage, WorkedExampleDrawsExactRectanglesAndDescription)
{
    ScopedPageTables tables;
    Canon<WriteCMYK> canon("Canon");
    ChartParams p = canonChart(0, 2, 10, 20);
    auto colours = indexColours(20);
    canon.writePage(p, colours, -1);

    const auto pages = recordedCalls("newPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].numbers, (std::vector<double>{150, 150, 1}));
    const auto rects = recordedRects();
    // Row 0: leading mark, ten patches, trailing mark; row 1 the same 11 mm lower.
    ASSERT_GE(rects.size(), 24u);
    // The leading mark begins 3.6 mm left of the patches and 3.8 mm below the top of the row.
    expectRect(rects[0], 27.0, 110.8, 3.5983333, 3.3443333);
    EXPECT_TRUE(isBlack(rects[0].block));
    EXPECT_EQ(rects[0].flag, 1);
    for (int k = 0; k < 10; ++k) {
        // Rows are 11 mm apart but patches slightly shorter, which leaves a thin gap between rows.
        // Ten patches of 7.2 mm end at 102.6, where the trailing mark starts.
        expectRect(rects[1 + k], 30.6 + 7.2 * k, 107.0, 7.2, 10.9643333);
        EXPECT_EQ(indexOf(rects[1 + k].block), k);
        EXPECT_EQ(rects[1 + k].flag, 1);
    }
    expectRect(rects[11], 102.6, 110.8, 3.6, 3.4);
    EXPECT_EQ(rects[11].flag, 0);
    // Each row records 12 rectangles, so the second row starts at index 12 and the pattern at
    // index 24.
    expectRect(rects[12], 27.0, 121.8, 3.5983333, 3.3443333);
    expectRect(rects[13], 30.6, 118.0, 7.2, 10.9643333);
    EXPECT_EQ(indexOf(rects[13].block), 10);
    expectRect(rects[23], 102.6, 121.8, 3.6, 3.4);

    // The bottom pattern: left block, bar columns from x = 30.6, right block at 131.4.
    expectRect(rects[24], 27.0, 129.0, 3.6195, 15.5363333);
    // Bar lengths are counted in 1/300 inch, so 92 of them are about 7.79 mm. Column 0 starts with
    // a white run of that length, which is not drawn, and the black bar follows. Bars are 0.05 mm
    // short in both directions.
    const double run92 = 92 * 254.0 / 300.0 / 10;
    expectRect(rects[25], 30.6, 129.0 + run92, 7.15, run92 - 0.05);
    const double run20 = 20 * 254.0 / 300.0 / 10, run42 = 42 * 254.0 / 300.0 / 10;
    expectRect(rects[26], 37.8, 129.0 + run20, 7.15, run42 - 0.05);
    const DrawnRect& right = rects.back();
    // Fourteen columns of 7.2 mm from 30.6 end at 131.4, where the right block starts.
    expectRect(right, 131.4, 129.0, 3.6406667, 15.5786667);
    for (std::size_t i = 24; i < rects.size(); ++i)
        EXPECT_TRUE(isBlack(rects[i].block)) << i;
    // 2 blocks and 36 black runs in the 14 columns.
    EXPECT_EQ(rects.size(), 24u + 2u + 36u);

    const auto lines = recordedCalls("description");
    ASSERT_EQ(lines.size(), 1u);
    // Positions and sizes are in 1/600 inch. The left edge of 27.0 mm gives 638, the top of 107 mm
    // 2528, a patch 170 by 260, and the pattern at 129 mm 3047. The 20, 10 and 2 are cells,
    // columns and rows.
    EXPECT_EQ(lines[0].text, "ECH 638 2528 20 10 2 170 260 1 638 3047");
    // Saving has to come last, or the description would miss the saved document.
    EXPECT_EQ(recordedEntries().back(), "save");
    EXPECT_EQ(recordedCalls("save")[0].text, "/charts/canon_0.tif");
}

TEST(CanonPage, RasterPageCutsRealSizesToPixelsAndTagsTheDescription)
{
    ScopedPageTables tables;
    Canon<WriteCMYK> canon("Canon");
    ChartParams p = canonChart(1, 2, 10, 20);
    auto colours = indexColours(20);
    canon.writePage(p, colours, 0);

    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].name, "/charts/canon_0.tif");
    EXPECT_EQ(recorder().opens[0].width, 1500);
    // Four channels of 8 bits each.
    EXPECT_EQ(recorder().opens[0].bpp, 32);
    ASSERT_EQ(recorder().rows.size(), 1500u);
    EXPECT_EQ(recorder().descriptions, (std::vector<std::string>{"ECH 638 2528 20 10 2 170 260 1 638 3047"}));
    // Leading mark 35 x 33 pixels from (270, 1108).
    EXPECT_EQ(pixel(270, 1108, 4), kBlackPixel);
    EXPECT_EQ(pixel(304, 1140, 4), kBlackPixel);
    EXPECT_EQ(pixel(305, 1108, 4), kWhitePixel);
    EXPECT_EQ(pixel(270, 1141, 4), kWhitePixel);
    // Patches 72 x 109 pixels: one white line between the rows.
    EXPECT_EQ(pixel(306, 1070, 4), bytes(indexColour(0)));
    EXPECT_EQ(pixel(377, 1178, 4), bytes(indexColour(0)));
    EXPECT_EQ(pixel(378, 1070, 4), bytes(indexColour(1)));
    EXPECT_EQ(pixel(306, 1179, 4), kWhitePixel);
    EXPECT_EQ(pixel(306, 1180, 4), bytes(indexColour(10)));
    // Trailing mark 36 x 34 pixels at (1026, 1108).
    EXPECT_EQ(pixel(1026, 1108, 4), kBlackPixel);
    EXPECT_EQ(pixel(1061, 1141, 4), kBlackPixel);
    EXPECT_EQ(pixel(1062, 1108, 4), kWhitePixel);
    // Pattern: left block 36 x 155 at (270, 1290), right block at 1314.
    EXPECT_EQ(pixel(270, 1290, 4), kBlackPixel);
    EXPECT_EQ(pixel(305, 1444, 4), kBlackPixel);
    EXPECT_EQ(pixel(1314, 1290, 4), kBlackPixel);
    // Column 0 starts white for 92/300 inch (77.9 units).
    EXPECT_EQ(pixel(306, 1290, 4), kWhitePixel);
    EXPECT_EQ(pixel(306, 1368, 4), kBlackPixel);
    // No border marks on this instrument's pages.
    EXPECT_EQ(pixel(0, 0, 4), kWhitePixel);
    EXPECT_EQ(pixel(0, 100, 4), kWhitePixel);
}

TEST(CanonPage, PatchCountEndsTheRowsButNotTheirMarks)
{
    ScopedPageTables tables;
    Canon<WriteCMYK> canon("Canon");
    ChartParams p = canonChart(0, 2, 10, 15);
    auto colours = indexColours(15);
    canon.writePage(p, colours, -1);
    const auto patches = patchRects();
    ASSERT_EQ(patches.size(), 15u);
    // Row 0 takes ten of the 15 patches, so the last one is the fifth of row 1.
    EXPECT_NEAR(patches.back().x, 30.6 + 7.2 * 4, 1e-6);
    EXPECT_NEAR(patches.back().y, 118.0, 1e-6);
    int marks = 0;
    for (const auto& r : recordedRects())
        if (r.y < 125 && isBlack(r.block))
            ++marks;
    EXPECT_EQ(marks, 4);
    // The description still says 20 because it counts the cells of the grid, not the patches
    // drawn.
    EXPECT_EQ(recordedCalls("description")[0].text, "ECH 638 2528 20 10 2 170 260 1 638 3047");
}

TEST(CanonPage, PatternIsCentredUnderWideRowsAndRaisedUnderNarrowOnes)
{
    struct Case
    {
        int columns;
        int patternX;
    };
    // Positions are in tenths of a millimetre. Going from 20 to 30 columns widens the rows by 720
    // and moves the pattern by half of that, from 503 to 863. With 10 columns or one it stays at
    // 270, the left edge of the leading mark.
    for (const Case c : {Case{30, 863}, Case{10, 270}, Case{1, 270}, Case{20, 503}}) {
        ScopedPageTables tables;
        Canon<WriteCMYK> canon("Canon");
        ChartParams p = canonChart(0, 1, c.columns, c.columns, 300);
        auto colours = indexColours(c.columns);
        canon.writePage(p, colours, -1);
        const auto rects = recordedRects();
        // The single row comes first with its leading mark, its patches and its trailing mark, so
        // the left block has index columns + 2.
        const DrawnRect& leftBlock = rects[static_cast<std::size_t>(c.columns) + 2];
        EXPECT_NEAR(leftBlock.x, c.patternX / 10.0, 1e-9) << c.columns;
        // The right block lies one 36 unit block and 14 columns of 72 units further on: 36 + 1008
        // = 1044.
        EXPECT_NEAR(rects.back().x, (c.patternX + 1044) / 10.0, 1e-9) << c.columns;
        const std::string line = recordedCalls("description")[0].text;
        // The same conversion to 1/600 inch as in the description, rounded half up: 863 becomes
        // 2039.
        const std::string px = std::to_string(static_cast<long>(c.patternX * 600.0 / 254.0 + 0.5));
        EXPECT_NE(line.find(" 1 " + px + " "), std::string::npos) << line;
    }
}

TEST(CanonPage, LabChartPutsThePatternDirectlyUnderTheRowsAndKeepsTheOrigin)
{
    ScopedPageTables tables;
    Canon<WriteLAB> canon("Canon");
    ChartParams p = canonChart(0, 2, 10, 20);
    p.colorMode = 3;
    p.marginTop = 0;
    p.marginBottom = 22;
    std::vector<LabColor> colours(20, LabColor(128, 10, -10));
    canon.writePage(p, colours, -1);
    // With the rows starting at 0, two of them end at 22 mm, which is 520 in 1/600 inch.
    EXPECT_EQ(recordedCalls("description")[0].text, "ECH 638 0 20 10 2 170 260 1 638 520");
    const auto rects = recordedRects();
    EXPECT_NEAR(rects[24].y, 22.0, 1e-9);
    EXPECT_EQ(canon.patchAreaTop, 0.0);
    // The object keeps the value for the next chart.
    ScopedPageTables again;
    // This chart asks for a top margin of 107, yet its description must still begin at 0, because
    // patchAreaTop stays in the object from the chart before.
    ChartParams q = canonChart(0, 1, 10, 10);
    q.colorMode = 3;
    std::vector<LabColor> more(10, LabColor(128, 10, -10));
    canon.writePage(q, more, -1);
    EXPECT_EQ(recordedCalls("description")[0].text.substr(0, 10), "ECH 638 0 ");
}

TEST(CanonPage, VectorChartDrawsEveryLayoutOnItsOwnPage)
{
    ScopedPageTables tables;
    Canon<WriteCMYK> canon("Canon");
    ChartParams p = canonChart(2, 2, 10, 35);
    // The second layout is smaller, but both pages must be created at 150 by 150, the size of the
    // first layout.
    p.pages.push_back({140, 120, 10, 2});
    p.previewRequested = 1;
    // There are more colours than the patch count of 35, so the count and not the list has to end
    // the chart.
    auto colours = indexColours(40);
    canon.writePage(p, colours, -1);
    EXPECT_EQ(recordedCalls("newPage").size(), 2u);
    for (const auto& np : recordedCalls("newPage"))
        EXPECT_EQ(np.numbers, (std::vector<double>{150, 150, 1}));
    const auto lines = recordedCalls("description");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, lines[1].text);
    // Previews are made for each page, but the document is saved once after the last.
    EXPECT_EQ(recordedCalls("jpegPreview").size(), 2u);
    EXPECT_EQ(recordedCalls("save").size(), 1u);
    // The patch count ends the chart on the second page, after 15 patches.
    const auto patches = patchRects();
    ASSERT_EQ(patches.size(), 35u);
    EXPECT_EQ(patches[20].page, 1);
    EXPECT_EQ(indexOf(patches[20].block), 20);
    // The first page takes patches 0 to 19; patch 20 starts again at the top margin of page 1,
    // counted from 0.
    EXPECT_NEAR(patches[20].y, 107.0, 1e-9);
    expectSoundPatchField(patches, 150, 150);
}

TEST(CanonPage, RasterPagesOfALongerChartUseTheirOwnLayout)
{
    ScopedPageTables tables;
    Canon<WriteCMYK> canon("Canon");
    ChartParams p = canonChart(1, 3, 10, 40);
    p.pages.push_back({150, 150, 10, 1});
    p.chartName = "/charts/canon_1.tif";
    // A raster call gets only the colours of its own page, so the list starts again at 0 although
    // 30 patches come before it in the chart.
    std::vector<CMYKColor> lastPage = indexColours(10);
    canon.writePage(p, lastPage, 1);
    // Page 1 has one row, so the count is 10 and the pattern starts at 118 mm, which is 2787. The
    // layout of page 0 would give three rows.
    EXPECT_EQ(recorder().descriptions, (std::vector<std::string>{"ECH 638 2528 10 10 1 170 260 1 638 2787"}));
    EXPECT_EQ(pixel(306, 1070, 4), bytes(indexColour(0)));
    // A second row would put a patch here. Instead the pattern begins, and its column 0 opens with
    // white.
    EXPECT_EQ(pixel(306, 1180, 4), kWhitePixel);
}

TEST(CanonPage, NothingToDrawOrTooLittleLeavesNoDocument)
{
    {
        ScopedPageTables tables;
        Canon<WriteCMYK> canon("Canon");
        ChartParams p = canonChart(1, 2, 10, 20);
        std::vector<CMYKColor> none;
        // An empty list is no error: the call returns without opening anything.
        canon.writePage(p, none, 0);
        EXPECT_TRUE(recorder().opens.empty());
        EXPECT_TRUE(recorder().vectorCalls.empty());
    }
    {
        ScopedPageTables tables;
        Canon<WriteCMYK> canon("Canon");
        ChartParams p = canonChart(1, 2, 10, 20);
        p.pages.clear();
        auto colours = indexColours(20);
        EXPECT_THROW(canon.writePage(p, colours, 0), std::out_of_range);
        EXPECT_TRUE(recorder().opens.empty());
    }
    for (int mode : {0, 1}) {
        ScopedPageTables tables;
        Canon<WriteCMYK> canon("Canon");
        ChartParams p = canonChart(mode, 2, 10, 20);
        // One colour less than the 20 patches needed. The shortage must be noticed before the
        // document is opened, or a partly drawn file would remain.
        auto colours = indexColours(19);
        EXPECT_THROW(canon.writePage(p, colours, mode == 1 ? 0 : -1), std::out_of_range);
        EXPECT_TRUE(recorder().opens.empty());
        EXPECT_TRUE(recorder().vectorCalls.empty());
    }
}

TEST(CanonPage, MissingLibrariesAreReportedAsLoadFailures)
{
    for (int mode : {0, 1}) {
        // Here the page tables cannot be loaded, and both output modes must report it with the
        // same error code.
        ScopedPageTables tables(ScopedPageTables::Missing);
        Canon<WriteCMYK> canon("Canon");
        ChartParams p = canonChart(mode, 2, 10, 20);
        auto colours = indexColours(20);
        try {
            canon.writePage(p, colours, mode == 1 ? 0 : -1);
            ADD_FAILURE() << "no failure in mode " << mode;
        } catch (eColorCtrlErrors code) {
            EXPECT_EQ(code, eLoadLibraryFailed);
        }
    }
}

namespace {
// Writes the chart twice: a raster page to learn the bits per pixel, returned through the
// reference, then a vector page for the rectangles. The raster tables are confined to their own
// block so that they are gone before the vector ones are set up.
template <class W>
std::vector<std::vector<double>> canonGeometry(std::vector<typename W::Color> colours, int& bitsPerPixel)
{
    {
        ScopedPageTables raster;
        Canon<W> canon("Canon");
        ChartParams p = canonChart(1, 2, 10, 20);
        canon.writePage(p, colours, 0);
        // at() throws if no image was opened, so a failed raster page cannot pass unnoticed.
        bitsPerPixel = recorder().opens.at(0).bpp;
    }
    ScopedPageTables tables;
    Canon<W> canon("Canon");
    ChartParams p = canonChart(0, 2, 10, 20);
    canon.writePage(p, colours, -1);
    std::vector<std::vector<double>> g;
    for (const auto& r : recordedRects())
        g.push_back({r.x, r.y, r.w, r.h, double(r.flag)});
    // Added as a last entry so that the comparison between writers covers the number of
    // descriptions too.
    g.push_back({double(recordedCalls("description").size())});
    EXPECT_EQ(recordedCalls("description").at(0).text, "ECH 638 2528 20 10 2 170 260 1 638 3047");
    return g;
}
} // namespace

TEST(CanonPage, EveryWriterDrawsTheSameGeometryWithItsOwnChannelCount)
{
    int bpp = 0;
    // The CMYK result is the standard for the others. Each call overwrites bpp, so it is checked
    // before the next one: 8 bits for each channel, from 24 for RGB to 56 for CMYKRGB.
    const auto reference = canonGeometry<WriteCMYK>(std::vector<CMYKColor>(20, CMYKColor(1, 2, 3, 4)), bpp);
    EXPECT_EQ(bpp, 32);
    EXPECT_EQ(canonGeometry<WriteCMYKO>(std::vector<CMYKOColor>(20, CMYKOColor(1, 2, 3, 4, 5)), bpp), reference);
    EXPECT_EQ(bpp, 40);
    EXPECT_EQ(canonGeometry<WriteCMYKOG>(std::vector<CMYKOGColor>(20, CMYKOGColor(1, 2, 3, 4, 5, 6)), bpp), reference);
    EXPECT_EQ(bpp, 48);
    EXPECT_EQ(canonGeometry<WriteCMYKRGB>(std::vector<CMYKRGBColor>(20, CMYKRGBColor(1, 2, 3, 4, 5, 6, 7)), bpp),
              reference);
    EXPECT_EQ(bpp, 56);
    EXPECT_EQ(canonGeometry<WriteRGB>(std::vector<RGBColor>(20, RGBColor(1, 2, 3)), bpp), reference);
    EXPECT_EQ(bpp, 24);
    SpotColor spot(1, 2, 3, 4);
    // Count and channel list are set together; six channels then give 48 bits, where the four base
    // inks alone would give 32.
    spot.count = 6;
    spot.channels = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(canonGeometry<WriteSpotColor>(std::vector<SpotColor>(20, spot), bpp), reference);
    EXPECT_EQ(bpp, 48);
}

TEST(CanonPage, PatchFieldIsSoundForEveryShape)
{
    for (int rows : {1, 2, 5}) {
        for (int columns : {1, 7, 30}) {
            for (int missing : {0, 3}) {
                const int cells = rows * columns;
                // A single cell less three would be negative, so such a shape falls back to a full
                // page.
                const int count = cells - missing > 0 ? cells - missing : cells;
                ScopedPageTables tables;
                Canon<WriteCMYK> canon("Canon");
                ChartParams p = canonChart(0, rows, columns, count, 300);
                // Top margin, rows and bottom margin together, so that even five rows fit. It must
                // be set before the page is copied on the next line.
                p.pages[0].chartHeight = 107 + 11.0 * rows + 36;
                p.pages.push_back(p.pages[0]);
                // The first page is always full and only the second falls short, so with 2 rows of
                // 7 and 3 missing the chart has 14 + 11 = 25 patches.
                p.patchCount = cells + count;
                auto colours = indexColours(cells + count);
                canon.writePage(p, colours, -1);
                const auto patches = patchRects();
                EXPECT_EQ(patches.size(), static_cast<std::size_t>(cells + count)) << rows << "x" << columns;
                EXPECT_EQ(recordedCalls("newPage").size(), 2u);
                expectSoundPatchField(patches, 300, p.pages[0].chartHeight);
            }
        }
    }
}
