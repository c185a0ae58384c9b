/*
 * Drives chart documents against recording page tables instead of real output libraries and
 * compares what was recorded. Output modes 0 and 2 forward every drawing call to the vector
 * library in millimetres, while mode 1 collects shapes and writes them as rows on saving.
 * Coordinates come in as tenths of a millimetre for vector output and as pixels for raster output.
 * In each test the tables are declared before the document, so they are still installed when the
 * document is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RirAreviLib/tests/support/RecordingPageTables.h"
#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/documents/PdfDocument.h"
#include "RirAreviLib/documents/TiffDocument.h"

namespace {
const CMYKColor kCyan(255, 0, 0, 0);

// The dot in the directory name is there to catch code that looks for an extension in the whole
// path.
ChartParams params(int outputMode)
{
    ChartParams p;
    p.outputMode = outputMode;
    p.chartName = "/out.d/chart.pdf";
    p.instrumentId = 45;
    p.pages = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    return p;
}

std::vector<std::string> entries()
{
    std::vector<std::string> e;
    for (const auto& c : recorder().vectorCalls)
        e.push_back(c.entry);
    return e;
}

// The order of these calls fixes the indexes used by the tests: the vector test reads them as
// entries 1 to 12, after "begin", and the raster test as positions in its shape list.
void drawEverything(ChartDocument<WriteCMYK>& d)
{
    d.newPage(2100, 2970, -17);
    d.fillRect(ChartPoint(10, 20), 30, 40, kCyan);
    d.fillRectNoFlag(ChartPoint(10, 20), 30, 40, kCyan);
    d.fillRectPrecise(12.9, 20.5, 30.2, 40.7, kCyan);
    d.drawCircle(ChartPoint(100, 100), 20, kCyan);
    d.drawLine(ChartPoint(5, 5), ChartPoint(50, 5), 3, 1, kCyan);
    d.drawDiamond(ChartPoint(100, 100), 40, 20, kCyan);
    d.drawPolygon({{0, 0}, {10, 0}, {5, 10}}, kCyan);
    d.drawNumber(ChartPoint(100, 200), 83, 42, kCyan);
    d.drawArrow(ChartPoint(0, 0), ChartPoint(500, 500), 5, 30, 7, 150, 90, kCyan);
    d.drawText("label", 10, 20, 30, kCyan);
    d.setDescription("page one");
}
} // namespace

TEST(ChartDocument, VectorDocumentBeginsWithTheChartsColourModePageNameAndColorants)
{
    ScopedPageTables tables;
    ChartParams p = params(0);
    p.colorMode = 101;
    p.pageWidth = 250;
    p.pageHeight = 297;
    p.colorantNames = {"Cyan", "Magenta", "Yellow", "Black", "Spot 5", "Spot 6"};
    {
        // The library is started by the constructor, so creating and destroying the document is
        // enough to record the begin call.
        PdfDocument<WriteSpotColor> d(p);
    }
    const RecordedBegin& b = recorder().begunWith;
    EXPECT_EQ(b.colorMode, 101);
    EXPECT_EQ(b.pageWidth, 250);
    EXPECT_EQ(b.pageHeight, 297);
    EXPECT_EQ(b.chartName, p.chartName);
    EXPECT_EQ(b.colorantNames, p.colorantNames);
}

TEST(ChartDocument, VectorOutputForwardsEveryCallInMillimetres)
{
    for (int mode : {0, 2}) {
        // Fresh tables for each mode; the exact list of entries below would fail if calls from the
        // previous pass were still recorded.
        ScopedPageTables tables;
        ChartParams p = params(mode);
        p.extraFlag = true;
        ChartDocument<WriteCMYK> d(p, 4, 2100, 2970);
        EXPECT_FALSE(d.isRaster());
        drawEverything(d);
        d.writePreview(0);
        d.saveDocument();
        // The number has no entry of its own: it arrives as "text", between the polygon and the
        // arrow.
        EXPECT_EQ(entries(), (std::vector<std::string>{"begin", "newPage", "fillRect", "fillRect", "fillRect", "circle",
                                                       "line", "diamond", "polygon", "text", "arrow", "text",
                                                       "description", "jpegPreview", "save"}));
        const auto& c = recorder().vectorCalls;
        EXPECT_EQ(recorder().begunWith.chartName, p.chartName);
        // Page sizes are divided by 10, but the third argument passes through unscaled.
        EXPECT_EQ(c[1].numbers, (std::vector<double>{210, 297, -17}));
        // The last value is the flag: 1 for fillRect, 0 for fillRectNoFlag, with otherwise equal
        // numbers.
        EXPECT_EQ(c[2].numbers, (std::vector<double>{1, 2, 3, 4, 4, 1}));
        EXPECT_EQ(c[3].numbers, (std::vector<double>{1, 2, 3, 4, 4, 0}));
        // Fractions survive in vector output: 12.9 tenths arrive as 1.29 mm, not 1.2.
        EXPECT_NEAR(c[4].numbers[0], 1.29, 1e-12);
        EXPECT_NEAR(c[4].numbers[3], 4.07, 1e-12);
        EXPECT_EQ(c[4].numbers[5], 1);
        EXPECT_NEAR(c[2].block.v[0], 100, 1e-9);
        EXPECT_EQ(c[5].numbers, (std::vector<double>{10, 10, 2}));
        EXPECT_EQ(c[6].numbers, (std::vector<double>{0.5, 0.5, 5, 0.5, 0.3, 1}));
        EXPECT_EQ(c[7].numbers, (std::vector<double>{10, 10, 4, 2}));
        // The point count comes first, followed by the x and y pairs.
        EXPECT_EQ(c[8].numbers, (std::vector<double>{3, 0, 0, 1, 0, 0.5, 1}));
        EXPECT_EQ(c[9].text, "42");
        // The requested height of 83 tenths is 8.3 mm but is capped at 5 mm, then multiplied by
        // 3.33 to give the font size. The baseline moves down by half the capped height, from 20
        // to 22.5.
        EXPECT_NEAR(c[9].numbers[0], 5 * 3.33, 1e-9);
        EXPECT_NEAR(c[9].numbers[2], 20 + 2.5, 1e-9);
        // Only seven numbers are forwarded; the arguments 150 and 90 do not reach the vector
        // library.
        EXPECT_EQ(c[10].numbers, (std::vector<double>{0, 0, 50, 50, 0.5, 3, 0.7}));
        EXPECT_EQ(c[11].text, "label");
        EXPECT_EQ(c[11].numbers, (std::vector<double>{10, 1, 2}));
        EXPECT_EQ(c[12].text, "page one");
        EXPECT_EQ(c[13].text, "/out.d/chart.jpg");
        EXPECT_EQ(c[14].text, "/out.d/chart.pdf");
    }
}

TEST(ChartDocument, RasterOutputCollectsShapesAndSkipsText)
{
    ScopedPageTables tables;
    ChartDocument<WriteCMYK> d(params(1), 4, 600, 600);
    ASSERT_TRUE(d.isRaster());
    EXPECT_EQ(recorder().opens.size(), 1u);
    EXPECT_EQ(recorder().opens[0].name, "/out.d/chart.pdf");
    drawEverything(d);
    // rect, rect, precise rect, circle, line bar, diamond, polygon, number, arrow
    const auto& g = d.raster()->graphics();
    // Twelve calls follow or include newPage, but the page itself, the text and the description
    // add no shape.
    ASSERT_EQ(g.size(), 9u);
    // Raster positions and sizes lose their fraction: 12.9 starts at column 12, and a width of
    // 30.2 covers 30 columns, ending at 41.
    EXPECT_EQ(g[2]->x0(), 12u);
    EXPECT_EQ(g[2]->x1(), 12u + 30 - 1);
    EXPECT_EQ(g[4]->x1() - g[4]->x0() + 1, 3u);
    EXPECT_EQ(g[4]->y1() - g[4]->y0() + 1, 2u);
    EXPECT_TRUE(recorder().vectorCalls.empty());
    EXPECT_EQ(recorder().descriptions, std::vector<std::string>{"page one"});
    d.saveDocument();
    // Rows are written when the document is saved, one for each of the 600 pixel rows of the page
    // height.
    EXPECT_EQ(recorder().rows.size(), 600u);
}

TEST(ChartDocument, PolygonOfMoreThan255PointsOnlyInRaster)
{
    std::vector<ChartPoint> many;
    // 256 points is the first count above the vector limit of 255. Vector output drops such a
    // polygon without an error.
    for (int i = 0; i < 256; ++i)
        many.emplace_back(i, (i * 7) % 50);
    {
        ScopedPageTables tables;
        ChartDocument<WriteCMYK> d(params(0), 4, 100, 100);
        d.drawPolygon(many, kCyan);
        EXPECT_EQ(entries(), std::vector<std::string>{"begin"});
    }
    ScopedPageTables tables;
    ChartDocument<WriteCMYK> d(params(1), 4, 300, 100);
    d.drawPolygon(many, kCyan);
    EXPECT_EQ(d.raster()->graphics().size(), 1u);
}

TEST(ChartDocument, PreviewRequestedOpensNoFileAndFillsTheBuffer)
{
    ScopedPageTables tables;
    ChartParams p = params(1);
    p.previewRequested = 1;
    // The caller owns this memory. It needs width times height colours and must outlive the
    // document's use of it, so it is declared first.
    std::vector<CMYKColor> buffer(50 * 40);
    p.previewData = buffer.data();
    ChartDocument<WriteCMYK> d(p, 4, 50, 40);
    EXPECT_TRUE(recorder().opens.empty());
    d.fillRect(ChartPoint(5, 5), 10, 10, kCyan);
    d.setDescription("no file");
    d.writePreview(0);
    // Row 10, column 10 in row-major order, which lies inside the square covering 5 to 14 both
    // ways.
    EXPECT_EQ(buffer[10 * 50 + 10], kCyan);
    EXPECT_TRUE(recorder().descriptions.empty());
    try {
        // In preview mode no file was ever opened, so saving has to throw. FAIL() returns from the
        // test and does not throw, so the handler cannot mistake it for the expected error.
        d.saveDocument();
        FAIL();
    } catch (eColorCtrlErrors e) {
        EXPECT_EQ(e, eCannotOpenFile);
    }
}

TEST(ChartDocument, MissingVectorLibraryFailsConstruction)
{
    ScopedPageTables missing(ScopedPageTables::Missing);
    for (int mode : {0, 2}) {
        try {
            // The error has to come from the constructor, since a vector document cannot begin
            // without its library.
            ChartDocument<WriteCMYK> d(params(mode), 4, 10, 10);
            FAIL();
        } catch (eColorCtrlErrors e) {
            EXPECT_EQ(e, eLoadLibraryFailed);
        }
    }
    try {
        PdfDocument<WriteLAB> direct(params(0));
        FAIL();
    } catch (eColorCtrlErrors e) {
        EXPECT_EQ(e, eLoadLibraryFailed);
    }
}

TEST(ChartDocument, NumberFontAndJpegNames)
{
    ScopedPageTables tables;
    PdfDocument<WriteCMYK> pdf(params(0));
    pdf.drawNumber(ChartPoint(0, 0), 20, 7, kCyan);
    pdf.drawNumber(ChartPoint(0, 0), 500, 7, kCyan);
    pdf.writeJpegPreview("noext", 0, 1);
    pdf.writeJpegPreview("/a.b/c", 0, 1);
    pdf.writeJpegPreview("/a/c.tif", 0, 1);
    const auto& c = recorder().vectorCalls;
    // Index 0 is the begin call. A height of 20 is 2 mm, below the cap, giving 2 * 3.33 = 6.66 and
    // a shift of 1; the height of 500 is cut to 5 mm.
    EXPECT_NEAR(c[1].numbers[0], 6.66, 1e-9);
    EXPECT_NEAR(c[1].numbers[2], 1.0, 1e-9);
    EXPECT_NEAR(c[2].numbers[0], 16.65, 1e-9);
    EXPECT_NEAR(c[2].numbers[2], 2.5, 1e-9);
    // A name without an extension gets .jpg appended, and a dot in a directory does not count as
    // one.
    EXPECT_EQ(c[3].text, "noext.jpg");
    EXPECT_EQ(c[4].text, "/a.b/c.jpg");
    EXPECT_EQ(c[5].text, "/a/c.jpg");
}
