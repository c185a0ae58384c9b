/*
 * Checks the strip layouts Epson and EpsonILS30 through recorded vector calls and raster rows. A
 * test fills a layout with setStrips, builds a record with epsonChart, calls writePage and
 * compares what the recorder holds. Strips lie side by side: a row of colours is shared out among
 * them, and within a strip a row is a start bar, its patches and an end bar. setStrips has to run
 * before writePage, with lengths that add up to the page's columns. Vector positions are in
 * millimetres, raster positions in pixels at ten per millimetre.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/tests/support/PageLayoutChecks.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"

using namespace page_checks;

namespace {

// One row of 20 patches gives a page of 248.2 x 82. The width allows for a single strip, so tests
// with several strips set chartWidth themselves.
ChartParams epsonChart(int outputMode, int rows, int columns, double patchHeight = 15)
{
    ChartParams p;
    p.outputMode = outputMode;
    p.instrumentId = 45;
    p.chartName = "/charts/strip_0.tif";
    p.marginTop = 37;
    p.marginBottom = 30;
    p.patchSizeX = 7;
    p.patchSizeY = patchHeight;
    p.extraFlag = true;
    p.pages = {{rows * patchHeight + 37 + 30, 31.7 + 36.5 + 7.0 * columns + 40, columns, rows}};
    p.patchCount = rows * columns;
    return p;
}

// rowCount, rowPositions and rowLengths describe strips here, not rows of patches, and have to
// agree in size. A strip takes its patches plus two patch widths, then 22.5 up to the next one:
// lengths 3 and 2 put the second strip at 34.7 + 5 * 7 + 22.5 = 92.2. An empty list would still
// leave one position.
template <class L>
void setStrips(L& layout, std::vector<int32_t> lengths)
{
    layout.rowCount = static_cast<int32_t>(lengths.size());
    layout.rowPositions = {34.7};
    for (std::size_t i = 1; i < lengths.size(); ++i)
        layout.rowPositions.push_back(layout.rowPositions.back() + (lengths[i - 1] + 2) * 7.0 + 22.5);
    // Moved last, because the loop above still reads the previous strip's length.
    layout.rowLengths = std::move(lengths);
}

} // namespace

TEST(EpsonPage, WorkedExampleOnAVectorPage)
{
    ScopedPageTables tables;
    Epson<WriteCMYK> epson("Epson");
    setStrips(epson, {20});
    ChartParams p = epsonChart(0, 1, 20);
    auto colours = indexColours(20);
    epson.writePage(p, colours, -1);

    EXPECT_EQ(recordedEntries().front(), "begin");
    const auto pages = recordedCalls("newPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].numbers[0], p.pages[0].chartWidth, 1e-9);
    EXPECT_NEAR(pages[0].numbers[1], 82, 1e-9);
    EXPECT_EQ(pages[0].numbers[2], 1);
    const auto rects = recordedRects();
    ASSERT_EQ(rects.size(), 22u);
    expectRect(rects[0], 34.7, 37, 1, 15);
    EXPECT_TRUE(isBlack(rects[0].block));
    EXPECT_EQ(rects[0].flag, 0);
    for (int k = 0; k < 20; ++k) {
        expectRect(rects[1 + k], 41.7 + 7 * k, 37, 7, 15);
        EXPECT_EQ(indexOf(rects[1 + k].block), k);
        EXPECT_EQ(rects[1 + k].flag, 1);
    }
    expectRect(rects[21], 185.7, 37, 3, 15);
    EXPECT_EQ(rects[21].flag, 0);
    const auto lines = recordedCalls("description");
    ASSERT_EQ(lines.size(), 1u);
    // 20 and 1 are the columns and rows; 700 and 1500 are the patch size in hundredths of a
    // millimetre.
    EXPECT_EQ(lines[0].text, "ECH 1520 4000 20 1 700 1500 4");
    EXPECT_EQ(recordedEntries().back(), "save");
}

// The same chart in pixels: 34.7 becomes column 347, and the page height of 82 becomes 820 rows.
TEST(EpsonPage, WorkedExampleOnARasterPage)
{
    ScopedPageTables tables;
    Epson<WriteCMYK> epson("Epson");
    setStrips(epson, {20});
    ChartParams p = epsonChart(1, 1, 20);
    auto colours = indexColours(20);
    epson.writePage(p, colours, 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].name, "/charts/strip_0.tif");
    EXPECT_EQ(recorder().opens[0].height, 820);
    EXPECT_EQ(recorder().descriptions, (std::vector<std::string>{"ECH 1520 4000 20 1 700 1500 4"}));
    // The samples sit on both sides of the edges. The start bar covers columns 347 to 356 and rows
    // 370 to 519, so column 357 must already be paper.
    EXPECT_EQ(pixel(347, 370, 4), kBlackPixel);
    EXPECT_EQ(pixel(356, 519, 4), kBlackPixel);
    EXPECT_EQ(pixel(357, 370, 4), kWhitePixel);
    EXPECT_EQ(pixel(416, 370, 4), kWhitePixel);
    for (int k = 0; k < 20; ++k) {
        // Opposite corners of patch k, so position and size are both pinned down; patch 1 runs
        // from column 487 to 556.
        EXPECT_EQ(pixel(417 + 70 * k, 370, 4), bytes(indexColour(k))) << k;
        EXPECT_EQ(pixel(486 + 70 * k, 519, 4), bytes(indexColour(k))) << k;
    }
    EXPECT_EQ(pixel(417, 520, 4), kWhitePixel);
    EXPECT_EQ(pixel(1856, 370, 4), kWhitePixel);
    EXPECT_EQ(pixel(1857, 370, 4), kBlackPixel);
    EXPECT_EQ(pixel(1886, 519, 4), kBlackPixel);
    EXPECT_EQ(pixel(1887, 370, 4), kWhitePixel);
    EXPECT_EQ(pixel(0, 0, 4), kWhitePixel);
}

// ILS30 bars are 3.5 wide and stop 1.5 short of the row at top and bottom: a row of 12 has bars 9
// high starting at 38.5. There is no space beside them, so patches begin at 38.2 and the end bar
// at 38.2 + 140 = 178.2.
TEST(EpsonPage, Ils30BarsStandClearOfTheRowEdges)
{
    for (double height : {12.0, 15.0}) {
        ScopedPageTables tables;
        EpsonILS30<WriteCMYK> ils("EpsonILS30");
        setStrips(ils, {20});
        ChartParams p = epsonChart(0, 1, 20, height);
        p.instrumentId = 47;
        auto colours = indexColours(20);
        ils.writePage(p, colours, -1);
        const auto rects = recordedRects();
        ASSERT_EQ(rects.size(), 22u);
        expectRect(rects[0], 34.7, 38.5, 3.5, height - 3);
        for (int k = 0; k < 20; ++k)
            expectRect(rects[1 + k], 38.2 + 7 * k, 37, 7, height);
        expectRect(rects[21], 178.2, 38.5, 3.5, height - 3);
        EXPECT_EQ(recordedCalls("description").at(0).text,
                  height == 12.0 ? "ECH 1520 4000 20 1 700 1200 4" : "ECH 1520 4000 20 1 700 1500 4");
    }
}

// Without a top margin the patches start in pixel row 0 and the bars in row 15, ending at 104. The
// second patch row starts at 120 and its bar 15 pixels lower at 135.
TEST(EpsonPage, Ils30RasterBarsAndTopMarginZero)
{
    ScopedPageTables tables;
    EpsonILS30<WriteCMYK> ils("EpsonILS30");
    setStrips(ils, {20});
    ChartParams p = epsonChart(1, 2, 20, 12);
    p.instrumentId = 47;
    p.marginTop = 0;
    auto colours = indexColours(40);
    ils.writePage(p, colours, 0);
    // This field is 4000 when the top margin is 37; the 37 mm less make it 3700 hundredths
    // smaller, hence 300.
    EXPECT_EQ(recorder().descriptions, (std::vector<std::string>{"ECH 1520 300 20 2 700 1200 4"}));
    EXPECT_EQ(pixel(347, 14, 4), kWhitePixel);
    EXPECT_EQ(pixel(347, 15, 4), kBlackPixel);
    EXPECT_EQ(pixel(381, 104, 4), kBlackPixel);
    EXPECT_EQ(pixel(347, 105, 4), kWhitePixel);
    EXPECT_EQ(pixel(382, 0, 4), bytes(indexColour(0)));
    EXPECT_EQ(pixel(382, 120, 4), bytes(indexColour(20)));
    EXPECT_EQ(pixel(347, 135, 4), kBlackPixel);
    EXPECT_EQ(pixel(1782, 15, 4), kBlackPixel);
}

// Colours are listed by full rows but drawn strip by strip. Row 0 holds 0 to 4, of which strip 0
// takes 0 to 2 and strip 1 takes 3 and 4; row 1 is split the same way, which gives the expected
// order below.
TEST(EpsonPage, TwoStripsTakeTheirShareOfEveryRow)
{
    ScopedPageTables tables;
    Epson<WriteCMYK> epson("Epson");
    setStrips(epson, {3, 2});
    ChartParams p = epsonChart(0, 2, 5);
    p.pages[0].chartWidth = 150;
    auto colours = indexColours(10);
    epson.writePage(p, colours, -1);
    const auto rects = recordedRects();
    // Both strips have two rows, with two bars per row: 2 * (3 + 2) + 2 * (2 + 2) = 18.
    ASSERT_EQ(rects.size(), 2u * 5 + 2u * 4);
    // Strip 0, rows 0 and 1, then strip 1 at its own rounded position 92.2 mm.
    std::vector<int> order;
    for (const auto& r : rects)
        if (isIndexed(r.block))
            order.push_back(indexOf(r.block));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 5, 6, 7, 3, 4, 8, 9}));
    // Rectangles 10 to 13 are the first row of strip 1, and 14 starts its second row at 37 + 15 =
    // 52.
    expectRect(rects[10], 92.2, 37, 1, 15);
    expectRect(rects[11], 92.2 + 1 + 6, 37, 7, 15);
    expectRect(rects[13], 92.2 + 7 + 14 + 4, 37, 3, 15);
    expectRect(rects[14], 92.2, 52, 1, 15);
    EXPECT_EQ(recordedCalls("description").at(0).text, "ECH 1520 4000 5 2 700 1500 4");
    expectSoundPatchField(patchRects(), 150, p.pages[0].chartHeight);
}

TEST(EpsonPage, StripPositionsAreRoundedAndPatchSizesCut)
{
    ScopedPageTables tables;
    Epson<WriteCMYK> epson("Epson");
    setStrips(epson, {4});
    // Assigned after setStrips, which would overwrite it. 34.66 is rounded to 34.7, so the bar
    // starts at pixel 347; cutting would start it at 346.
    epson.rowPositions = {34.66};
    ChartParams p = epsonChart(1, 1, 4);
    // Cut to 7.0: the description still says 700, and patch 1 begins 70 pixels after patch 0.
    p.patchSizeX = 7.05;
    auto colours = indexColours(4);
    epson.writePage(p, colours, 0);
    EXPECT_EQ(recorder().descriptions, (std::vector<std::string>{"ECH 1520 4000 4 1 700 1500 4"}));
    EXPECT_EQ(pixel(346, 370, 4), kWhitePixel);
    EXPECT_EQ(pixel(347, 370, 4), kBlackPixel);
    EXPECT_EQ(pixel(417 + 70, 370, 4), bytes(indexColour(1)));
}

TEST(EpsonPage, ThePageIndexChangesNothing)
{
    std::vector<std::vector<uint8_t>> first;
    std::vector<std::string> firstLines;
    for (int index : {-1, 0}) {
        ScopedPageTables tables;
        Epson<WriteCMYK> epson("Epson");
        setStrips(epson, {6});
        ChartParams p = epsonChart(1, 3, 6);
        auto colours = indexColours(18);
        epson.writePage(p, colours, index);
        // The first pass copies its results out of the recorder, because the second pass sets up
        // new tables before the comparison.
        if (index == -1) {
            first = recorder().rows;
            firstLines = recorder().descriptions;
        } else {
            EXPECT_EQ(recorder().rows, first);
            EXPECT_EQ(recorder().descriptions, firstLines);
        }
    }
}

// An empty colour list is a quiet no-op, while a record that cannot be drawn throws. The throw has
// to come before any output call, in vector and raster mode alike.
TEST(EpsonPage, NothingToDrawOrABadRecordLeavesNoDocument)
{
    {
        ScopedPageTables tables;
        Epson<WriteCMYK> epson("Epson");
        setStrips(epson, {20});
        ChartParams p = epsonChart(1, 1, 20);
        std::vector<CMYKColor> none;
        epson.writePage(p, none, 0);
        EXPECT_TRUE(recorder().opens.empty());
    }
    struct Case
    {
        const char* what;
        int colours;
        bool dropLayouts;
        bool extraStrip;
    };
    for (const Case c : {Case{"short colour list", 19, false, false}, Case{"no page layout", 20, true, false},
                         Case{"strip without length", 20, false, true}}) {
        for (int mode : {0, 1}) {
            ScopedPageTables tables;
            Epson<WriteCMYK> epson("Epson");
            setStrips(epson, {20});
            // Claims two strips while rowLengths and rowPositions hold one entry; this has to
            // follow setStrips, which sets rowCount.
            if (c.extraStrip)
                epson.rowCount = 2;
            ChartParams p = epsonChart(mode, 1, 20);
            if (c.dropLayouts)
                p.pages.clear();
            auto colours = indexColours(c.colours);
            EXPECT_THROW(epson.writePage(p, colours, 0), std::out_of_range) << c.what;
            EXPECT_TRUE(recorder().opens.empty()) << c.what;
            EXPECT_TRUE(recorder().vectorCalls.empty()) << c.what;
        }
    }
}

namespace {
// Renders one chart twice: the raster run supplies the bits per pixel, the vector run the
// rectangles. The inner block ends the first recording before the second begins. The caller passes
// 2 * 10 = 20 colours. Colour values are left out of the result so that writers with different
// channels can be compared.
template <class W, class L>
std::vector<std::vector<double>> epsonGeometry(std::vector<typename W::Color> colours, int& bitsPerPixel)
{
    {
        ScopedPageTables raster;
        L layout("strip");
        setStrips(layout, {10});
        ChartParams p = epsonChart(1, 2, 10);
        layout.writePage(p, colours, 0);
        // ASSERT macros cannot be used in a function that returns a value; at(0) throws instead if
        // no raster was opened.
        bitsPerPixel = recorder().opens.at(0).bpp;
        EXPECT_EQ(recorder().descriptions.size(), 1u);
    }
    ScopedPageTables tables;
    L layout("strip");
    setStrips(layout, {10});
    ChartParams p = epsonChart(0, 2, 10);
    layout.writePage(p, colours, -1);
    std::vector<std::vector<double>> g;
    for (const auto& r : recordedRects())
        g.push_back({r.x, r.y, r.w, r.h, double(r.flag)});
    EXPECT_EQ(recordedCalls("description").at(0).text, "ECH 1520 4000 10 2 700 1500 4");
    return g;
}

// Each call overwrites bpp, so it is checked straight after the call that set it. The expected
// value is 8 bits per channel: 32 for CMYK, 56 for the seven channels of CMYKRGB.
template <template <class> class L>
void expectSameGeometryForEveryWriter()
{
    int bpp = 0;
    const auto reference =
        epsonGeometry<WriteCMYK, L<WriteCMYK>>(std::vector<CMYKColor>(20, CMYKColor(1, 2, 3, 4)), bpp);
    EXPECT_EQ(bpp, 32);
    // The extra parentheses keep the commas between template arguments from splitting the macro
    // argument.
    EXPECT_EQ((epsonGeometry<WriteCMYKO, L<WriteCMYKO>>(std::vector<CMYKOColor>(20, CMYKOColor(1, 2, 3, 4, 5)), bpp)),
              reference);
    EXPECT_EQ(bpp, 40);
    EXPECT_EQ(
        (epsonGeometry<WriteCMYKOG, L<WriteCMYKOG>>(std::vector<CMYKOGColor>(20, CMYKOGColor(1, 2, 3, 4, 5, 6)), bpp)),
        reference);
    EXPECT_EQ(bpp, 48);
    EXPECT_EQ((epsonGeometry<WriteCMYKRGB, L<WriteCMYKRGB>>(
                  std::vector<CMYKRGBColor>(20, CMYKRGBColor(1, 2, 3, 4, 5, 6, 7)), bpp)),
              reference);
    EXPECT_EQ(bpp, 56);
    EXPECT_EQ((epsonGeometry<WriteLAB, L<WriteLAB>>(std::vector<LabColor>(20, LabColor(100, 1, 2)), bpp)), reference);
    EXPECT_EQ(bpp, 24);
    EXPECT_EQ((epsonGeometry<WriteRGB, L<WriteRGB>>(std::vector<RGBColor>(20, RGBColor(1, 2, 3)), bpp)), reference);
    EXPECT_EQ(bpp, 24);
    SpotColor spot(1, 2, 3, 4);
    // The constructor took four values, but count and channels are what the pixel size follows:
    // five channels make 40 bits.
    spot.count = 5;
    spot.channels = {1, 2, 3, 4, 5};
    EXPECT_EQ((epsonGeometry<WriteSpotColor, L<WriteSpotColor>>(std::vector<SpotColor>(20, spot), bpp)), reference);
    EXPECT_EQ(bpp, 40);
}
} // namespace

TEST(EpsonPage, EveryWriterDrawsTheSameGeometryWithItsOwnChannelCount)
{
    expectSameGeometryForEveryWriter<Epson>();
    expectSameGeometryForEveryWriter<EpsonILS30>();
}

TEST(EpsonPage, PatchFieldIsSoundForEveryStripShape)
{
    const std::vector<std::vector<int32_t>> shapes = {{1}, {20}, {50}, {8, 50}, {25, 50, 50}};
    for (const auto& shape : shapes) {
        for (int rows : {1, 4}) {
            for (bool ils30 : {false, true}) {
                const int columns = std::accumulate(shape.begin(), shape.end(), 0);
                ScopedPageTables tables;
                ChartParams p = epsonChart(0, rows, columns, ils30 ? 12 : 15);
                // A strip needs 36.5 beyond its patches, two patch widths plus the 22.5 step.
                // Strips of 8 and 50 give 34.7 + 73 + 406 + 31.7 = 545.4.
                const double width = 34.7 + 36.5 * static_cast<double>(shape.size()) + 7.0 * columns + 31.7;
                p.pages[0].chartWidth = width;
                auto colours = indexColours(rows * columns);
                if (ils30) {
                    EpsonILS30<WriteCMYK> layout("EpsonILS30");
                    setStrips(layout, shape);
                    layout.writePage(p, colours, -1);
                } else {
                    Epson<WriteCMYK> layout("Epson");
                    setStrips(layout, shape);
                    layout.writePage(p, colours, -1);
                }
                const auto patches = patchRects();
                EXPECT_EQ(patches.size(), static_cast<std::size_t>(rows * columns));
                EXPECT_EQ(recordedCalls("newPage").size(), 1u);
                expectSoundPatchField(patches, width, p.pages[0].chartHeight);
                // Bars never cover a patch.
                for (const auto& r : recordedRects()) {
                    if (isIndexed(r.block))
                        continue;
                    for (const auto& q : patches)
                        EXPECT_FALSE(overlap(r, q));
                }
            }
        }
    }
}
