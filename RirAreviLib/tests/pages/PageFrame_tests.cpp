// The page-writing frame: units, vector page codes, page choice, the colour
// cursor across pages, preview and save, release on failure, and the pages a
// vector-only layout collects from a raster chart.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "RirAreviLib/tests/support/PageTestSupport.h"
#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/pages/PageFrame.h"

using namespace page_frame;
using namespace page_test;

namespace {

// A layout that draws only the plain grid at the margins.
template <class W>
void writeGridPages(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    FrameSettings settings;
    settings.traceFormat = "Grid/writePage: %s";
    // The frame calls the lambda once for each page it draws and passes a context with the
    // document, the layout for that page and a colour cursor. The cursor is not reset here, so on
    // vector pages the second page goes on where the first stopped.
    writeFramedPages<W>(params, colours, pageIndex, settings, [](PageContext<W>& page) {
        drawPatchGrid(page.document, page.geometry, page.layout, page.cursor, page.geometry.left, page.geometry.top);
    });
}

// Three pages: 3 x 4, 3 x 4 and a shorter last page of 1 x 4.
ChartParams threePageChart(int32_t outputMode)
{
    ChartParams p;
    p.outputMode = outputMode;
    p.chartName = "/tmp/frame.chart.pdf";
    // The top margin and the patch width have a second decimal that truncation must drop: 5.05 mm
    // becomes 50 tenths, and 6.99 mm becomes 69 rather than 70.
    p.marginTop = 5.05;
    p.marginLeft = 3.0;
    p.patchSizeX = 6.99;
    p.patchSizeY = 6.0;
    p.gapSizeX = 1.0;
    p.gapSizeY = 0.5;
    p.pageWidth = 210;
    p.pageHeight = 297;
    // Each layout gives height, width, columns and rows. The pages take 12, 12 and 4 patches, so a
    // whole chart needs 28 colours. The last page is also lower, 9 mm, which lets a test tell the
    // first layout's size from the page's own.
    p.pages = {{25.0, 40.0, 4, 3}, {25.0, 40.0, 4, 3}, {9.0, 40.0, 4, 1}};
    return p;
}

TEST(PageFrame, LengthsTruncateTowardZero)
{
    struct Case
    {
        double mm;
        int32_t tenths;
    };
    for (const Case& c : {Case{12.34, 123}, Case{0.05, 0}, Case{-0.15, -1}, Case{6.99, 69}, Case{0, 0}})
        EXPECT_EQ(tenths(c.mm), c.tenths) << c.mm;
    // A length that does not fit the 32-bit result, or is not a number, is refused with an error
    // code, because converting such a double to an integer is undefined in C++.
    EXPECT_THROW(tenths(1e12), eColorCtrlErrors);
    EXPECT_THROW(tenths(std::numeric_limits<double>::quiet_NaN()), eColorCtrlErrors);

    const PageGeometry g = readPageGeometry(threePageChart(1));
    EXPECT_EQ(g.top, 50);
    EXPECT_EQ(g.left, 30);
    EXPECT_EQ(g.patchWidth, 69);
    EXPECT_EQ(g.patchHeight, 60);
    EXPECT_EQ(g.gapX, 10);
    EXPECT_EQ(g.gapY, 5);
    EXPECT_EQ(g.chartWidth, 400);
    EXPECT_EQ(g.chartHeight, 250);
    EXPECT_THROW(readPageGeometry(ChartParams{}), std::out_of_range);
}

TEST(PageFrame, VectorPageSizeAndCode)
{
    struct Case
    {
        int orientation;
        bool fullPage;
        bool codeOne;
        VectorPage page;
    };
    // At chart size the code is 15, or 0 in orientation 3, where codeOne changes nothing. On the
    // full page, 210 x 297 mm in tenths, orientation 3 still gives 0 unless codeOne turns it into
    // 1.
    const Case cases[] = {
        {0, false, false, {400, 250, 15}}, {3, false, false, {400, 250, 0}}, {3, true, false, {2100, 2970, 0}},
        {1, true, false, {2100, 2970, 1}}, {3, true, true, {2100, 2970, 1}}, {3, false, true, {400, 250, 0}},
    };
    for (const Case& c : cases) {
        ChartParams p = threePageChart(0);
        p.qualityMode = c.orientation;
        p.fullPage = c.fullPage;
        const VectorPage v = standardVectorPage(p, c.codeOne);
        EXPECT_EQ(v.width, c.page.width);
        EXPECT_EQ(v.height, c.page.height);
        EXPECT_EQ(v.code, c.page.code) << c.orientation << c.fullPage << c.codeOne;
    }
}

TEST(PageFrame, PagesAndLayoutsPerCall)
{
    const ChartParams tiff = threePageChart(1);
    const ChartParams pdf = threePageChart(2);
    EXPECT_EQ(pagesToDraw(tiff), 1u);
    EXPECT_EQ(pagesToDraw(pdf), 3u);
    EXPECT_EQ(pagesToDraw(threePageChart(0)), 3u);
    EXPECT_EQ(pagesToDraw(threePageChart(7)), 1u); // any other mode is raster
    // Raster pages use their own layout; a call without a chart page uses the first.
    EXPECT_EQ(layoutIndexFor(tiff, 2, 0), 2u);
    EXPECT_EQ(layoutIndexFor(tiff, -1, 0), 0u);
    EXPECT_EQ(layoutIndexFor(tiff, 3, 0), 0u);
    EXPECT_EQ(layoutIndexFor(pdf, -1, 1), 1u);
    // Row numbering continues over the pages before the requested one.
    EXPECT_EQ(rowsBeforePage(tiff, 0), 0);
    EXPECT_EQ(rowsBeforePage(tiff, 1), 3);
    EXPECT_EQ(rowsBeforePage(tiff, 2), 6);
    // An index past the last page or below zero counts no rows, so numbering starts afresh instead
    // of failing.
    EXPECT_EQ(rowsBeforePage(tiff, 3), 0);
    EXPECT_EQ(rowsBeforePage(tiff, -1), 0);
}

TEST(PageFrame, EmptyColourListWritesNothing)
{
    ScopedPageTables tables;
    // Both outputs are tried, since each opens its document through different calls; the empty
    // list has to end the call before either does.
    for (int mode : {0, 1}) {
        ChartParams p = threePageChart(mode);
        std::vector<CMYKColor> none;
        EXPECT_NO_THROW(writeGridPages<WriteCMYK>(p, none, -1));
    }
    EXPECT_TRUE(recorder().vectorCalls.empty());
    EXPECT_TRUE(recorder().opens.empty());
    EXPECT_TRUE(emptyListTraced(0, "X/writePage: %s"));
    EXPECT_FALSE(emptyListTraced(1, "X/writePage: %s"));
}

TEST(PageFrame, VectorOutputOnePagePerLayoutWithRunningColours)
{
    ScopedPageTables tables;
    ChartParams p = threePageChart(0);
    std::vector<CMYKColor> colours = indexedColours(28);
    writeGridPages<WriteCMYK>(p, colours, -1);

    const auto pages = callsOf("newPage");
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& n : pages) {
        EXPECT_DOUBLE_EQ(n.numbers[0], 40.0); // the first layout's size on every page
        EXPECT_DOUBLE_EQ(n.numbers[1], 25.0);
        EXPECT_EQ(n.numbers[2], 15);
    }
    const auto fills = callsOf("fillRect");
    ASSERT_EQ(fills.size(), 28u);
    // Each fill carries its position in the list as its colour, so a colour skipped, repeated or
    // restarted at a page break shows at once.
    for (std::size_t k = 0; k < fills.size(); ++k)
        EXPECT_EQ(indexOf(fills[k].block), int64_t(k));
    // Page 2 begins with colour 12 at the grid origin; cells are 69 x 60.
    EXPECT_EQ(boxOf(fills[12]), (Box{30, 50, 69, 60}));
    // The next cell lies 69 + 10 = 79 to the right, and colour 16 opens the second row, 60 + 5 =
    // 65 lower, because a row takes four colours.
    EXPECT_EQ(boxOf(fills[13]), (Box{30 + 79, 50, 69, 60}));
    EXPECT_EQ(boxOf(fills[16]), (Box{30, 50 + 65, 69, 60}));
    EXPECT_EQ(entries().front(), "begin");
    EXPECT_EQ(entries().back(), "save");
    EXPECT_EQ(callsOf("save").front().text, p.chartName);
    EXPECT_TRUE(callsOf("jpegPreview").empty());
}

TEST(PageFrame, RasterPageUsesItsOwnLayout)
{
    ScopedPageTables tables;
    ChartParams p = threePageChart(1);
    p.chartName = "/tmp/frame_2.tif";
    // A raster call gets only the colours of its own page, so the cursor starts at 0 although two
    // pages come before this one.
    std::vector<CMYKColor> colours = indexedColours(4);
    writeGridPages<WriteCMYK>(p, colours, 2); // the short last page: one row

    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].name, "/tmp/frame_2.tif");
    EXPECT_EQ(recorder().opens[0].width, 400);
    // The raster takes the height of the first layout, 250, and not the 9 mm of the page drawn;
    // the page's own layout shows in the single row of patches.
    EXPECT_EQ(recorder().opens[0].height, 250);
    EXPECT_EQ(recorder().opens[0].bpp, 32);
    EXPECT_EQ(recorder().closes, 1);
    ASSERT_EQ(recorder().rows.size(), 250u);
    // The sample point is the middle of each cell: half of 69 is 34, and 80 is the top margin of
    // 50 plus half of 60.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(indexOf(pixel(30 + c * 79 + 34, 80, 4)), c);
    // Below the single row there is paper.
    const uint8_t* below = pixel(60, 50 + 60 + 10, 4);
    EXPECT_EQ(below[0] | below[1] | below[2] | below[3], 0);
}

TEST(PageFrame, ShortColourListFailsAndReleasesTheDocument)
{
    ScopedPageTables tables;
    ChartParams tiff = threePageChart(1);
    // The first page has 12 cells, so eleven colours run out at its last one, after the file has
    // been opened.
    std::vector<CMYKColor> colours = indexedColours(11);
    EXPECT_THROW(writeGridPages<WriteCMYK>(tiff, colours, 0), std::out_of_range);
    EXPECT_EQ(recorder().closes, 1); // the open file was closed, nothing written
    EXPECT_TRUE(recorder().rows.empty());

    ChartParams pdf = threePageChart(0);
    // One colour short of 28: two whole pages are drawn before the last cell fails, and the
    // document must still not be saved.
    std::vector<CMYKColor> most = indexedColours(27);
    EXPECT_THROW(writeGridPages<WriteCMYK>(pdf, most, -1), std::out_of_range);
    EXPECT_TRUE(callsOf("save").empty());
}

TEST(PageFrame, PreviewsInBothOutputs)
{
    ScopedPageTables tables;
    ChartParams pdf = threePageChart(0);
    pdf.previewRequested = 1;
    std::vector<CMYKColor> colours = indexedColours(28);
    writeGridPages<WriteCMYK>(pdf, colours, -1);
    const auto previews = callsOf("jpegPreview");
    // There is one preview per page, all under the same name: the last extension is replaced and
    // the earlier dot in frame.chart stays.
    ASSERT_EQ(previews.size(), 3u);
    for (const auto& c : previews)
        EXPECT_EQ(c.text, "/tmp/frame.chart.jpg");

    // Raster preview: the buffer is filled and no file is opened or saved.
    recorder().clear();
    ChartParams tiff = threePageChart(1);
    tiff.previewRequested = 1;
    // The preview buffer belongs to the caller and holds one colour for each pixel, row after row,
    // hence 400 x 250 entries.
    std::vector<CMYKColor> buffer(400 * 250, CMYKColor(1, 1, 1, 1));
    tiff.previewData = buffer.data();
    std::vector<CMYKColor> page = indexedColours(12);
    EXPECT_NO_THROW(writeGridPages<WriteCMYK>(tiff, page, -1));
    EXPECT_TRUE(recorder().opens.empty());
    EXPECT_TRUE(recorder().rows.empty());
    EXPECT_EQ(buffer[static_cast<std::size_t>(80 * 400 + 30 + 79 + 34)], indexedColour(1));
    // Row 1 starts at 50 + 65 = 115, so 150 lies inside it; with column 2 this is patch 4 + 2 = 6.
    EXPECT_EQ(buffer[static_cast<std::size_t>(150 * 400 + 30 + 2 * 79 + 34)], indexedColour(6));
}

TEST(PageFrame, SpotPagesTakeTheFirstColoursChannelsAndMissingLibraryFails)
{
    ScopedPageTables tables;
    ChartParams p = threePageChart(1);
    std::vector<SpotColor> spots(12);
    for (auto& s : spots) {
        s.count = 6;
        s.channels = {1, 2, 3, 4, 5, 6};
    }
    writeGridPages<WriteSpotColor>(p, spots, 0);
    ASSERT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].bpp, 48);

    ScopedPageTables missing(ScopedPageTables::Missing);
    std::vector<CMYKColor> colours = indexedColours(12);
    ChartParams pdf = threePageChart(0);
    // EXPECT_THROW checks only the type, and the error is an enumeration value, so the code itself
    // is compared in the catch block.
    try {
        writeGridPages<WriteCMYK>(pdf, colours, -1);
        FAIL() << "no page-output library";
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eLoadLibraryFailed);
    }
}

TEST(PageFrame, CollectsTheRasterPagesOfAChart)
{
    ChartParams p = threePageChart(1);
    CollectedPages<CMYKColor> collected;
    p.chartName = "/tmp/c_0.tif";
    // Pages must arrive in order from 0. The chart stays pending until the page with the last
    // index arrives, here 2, and the colours of each page are kept separately.
    EXPECT_EQ(collected.add(p, indexedColours(12), 0), CollectedState::Pending);
    p.chartName = "/tmp/c_1.tif";
    EXPECT_EQ(collected.add(p, indexedColours(12), 1), CollectedState::Pending);
    p.chartName = "/tmp/c_2.tif";
    EXPECT_EQ(collected.add(p, indexedColours(4), 2), CollectedState::Complete);
    EXPECT_EQ(collected.firstName(), "/tmp/c_0.tif");
    ASSERT_EQ(collected.pages().size(), 3u);
    EXPECT_EQ(collected.pages()[2].size(), 4u);

    // Out of order, or no page of the chart: the page stands alone.
    CollectedPages<CMYKColor> other;
    EXPECT_EQ(other.add(p, indexedColours(4), 2), CollectedState::Alone);
    EXPECT_EQ(other.add(p, indexedColours(4), -1), CollectedState::Alone);
    EXPECT_EQ(other.add(p, indexedColours(4), 0), CollectedState::Pending);
    EXPECT_EQ(other.add(p, indexedColours(4), 0), CollectedState::Pending); // a new chart starts over
    EXPECT_EQ(other.pages().size(), 1u);
    // Only page 0 has been collected, so page 1 is due; page 2 does not fit and is not joined to
    // the pending chart.
    EXPECT_EQ(other.add(p, indexedColours(4), 2), CollectedState::Alone);

    ChartParams one = p;
    one.pages.resize(1);
    CollectedPages<CMYKColor> single;
    EXPECT_EQ(single.add(one, indexedColours(4), 0), CollectedState::Complete);
}

} // namespace
