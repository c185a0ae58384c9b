// Properties every strip and mark page layout keeps, whatever its marks: in
// page output one page per page layout, every patch inside the chart, no
// patch over another or under a mark, one patch per grid cell in the
// layout's colour order; in raster output the same patches at the same
// places, each page drawn with its own page layout, and the chart size and
// channels of the raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

namespace {

struct PagesCase
{
    const char* name;
    std::vector<PageLayout> pages;
};
// Each layout lists height, width, columns and rows. Tests below pick sets by index and rely on
// their numbers: 15 cells in the first set, 24 on the first page of the third, and 700 x 2000
// tenths everywhere, so changing a set means changing those tests too.
const PagesCase kPageSets[] = {
    {"one page", {{70.0, 200.0, 5, 3}}},
    {"one row", {{70.0, 200.0, 6, 1}}},
    {"three pages, short last", {{70.0, 200.0, 6, 4}, {70.0, 200.0, 6, 4}, {70.0, 200.0, 6, 2}}},
};

int64_t cells(const std::vector<PageLayout>& pages)
{
    int64_t n = 0;
    // The braces widen the row count to 64 bits before the multiplication. The third set gives 24
    // + 24 + 12 = 60.
    for (const auto& p : pages)
        n += int64_t{p.rows} * p.columns;
    return n;
}

// The colour order of a layout: measuring order row by row, except that
// SpectroPad fills each page's rows from the bottom up.
std::vector<int64_t> expectedOrder(int32_t id, const std::vector<PageLayout>& pages)
{
    std::vector<int64_t> order;
    int64_t base = 0;
    for (const auto& p : pages) {
        // For id 34 the last page of the third set has base 48, 6 columns and 2 rows: its upper
        // row is 48 + 6 * 1 = 54 to 59 and its lower row 48 to 53. Other layouts list 48 to 59 in
        // sequence.
        for (int r = 0; r < p.rows; ++r)
            for (int c = 0; c < p.columns; ++c)
                order.push_back(id == 34 ? base + int64_t{p.columns} * (p.rows - 1 - r) + c
                                         : base + int64_t{p.columns} * r + c);
        base += int64_t{p.rows} * p.columns;
    }
    return order;
}

bool isBlue(const PageColorBlock& b) { return sameColour<WriteCMYK>(b, blueColor<WriteCMYK>()); }

// Where the page output puts the patches of a one-page chart with `page`.
std::vector<DrawnRect> vectorPlaces(const LayoutCase& layout, const PageLayout& page)
{
    // This scope ends with the function. Callers that open tables of their own call this first, so
    // the two scopes never nest, and they keep only the returned rectangles.
    ScopedPageTables tables;
    Chart chart = layout.chart;
    chart.pages = {page};
    ChartParams params = chartParams(chart, 0, layout.id);
    // Colours are numbered from 0 for this single page, the same numbering a raster call sees when
    // it is given just its own page's colours.
    writeCmyk(layout.id, params, page_test::indexedColours(static_cast<std::size_t>(page.rows) * page.columns), -1);
    return drawnPatches();
}

} // namespace

TEST(StripLayouts, VectorPagesKeepPatchesInsideApartAndInOrder)
{
    for (const LayoutCase& layout : kLayouts) {
        for (const PagesCase& set : kPageSets) {
            SCOPED_TRACE(std::string(layout.name) + ", " + set.name);
            ScopedPageTables tables;
            Chart chart = layout.chart;
            chart.pages = set.pages;
            ChartParams params = chartParams(chart, 0, layout.id);
            const int64_t n = cells(set.pages);
            writeCmyk(layout.id, params, page_test::indexedColours(static_cast<std::size_t>(n)), -1);

            EXPECT_EQ(countOf("newPage"), static_cast<int>(set.pages.size()));
            // All pages go into one document, so there is a single save however many pages are
            // drawn.
            EXPECT_EQ(countOf("save"), 1);
            const std::vector<DrawnRect> patches = drawnPatches();
            // Fatal on a mismatch, because the overlap loops below index patches by the cell
            // counts of the pages, which add up to n.
            ASSERT_EQ(static_cast<int64_t>(patches.size()), n);
            std::vector<int64_t> order;
            for (const auto& p : patches)
                order.push_back(p.index);
            EXPECT_EQ(order, expectedOrder(layout.id, set.pages));

            // The pages of a set share one size, so the first page gives the limits for the
            // patches of every page.
            const int32_t w0 = page_test::backToTenths(set.pages.front().chartWidth);
            const int32_t h0 = page_test::backToTenths(set.pages.front().chartHeight);
            for (const auto& p : patches) {
                EXPECT_GE(p.box.x, 0);
                EXPECT_GE(p.box.y, 0);
                // The right and lower edges are exclusive, so a patch may end exactly on the
                // chart's edge.
                EXPECT_LE(p.box.x + p.box.w, w0) << "patch " << p.index;
                EXPECT_LE(p.box.y + p.box.h, h0) << "patch " << p.index;
                EXPECT_EQ(p.box.w, page_test::backToTenths(chart.patchX));
                EXPECT_EQ(p.box.h, page_test::backToTenths(chart.patchY));
            }
            // Patches of one page never overlap each other or a mark; the
            // targets' blue crosses are the one mark drawn under the patches.
            std::size_t first = 0;
            // Each page starts again at its own margins, so patches of different pages may share
            // coordinates and only those of one page are compared. For the third set, first takes
            // the values 0, 24 and 48.
            for (const auto& page : set.pages) {
                const std::size_t count = static_cast<std::size_t>(page.rows) * page.columns;
                for (std::size_t i = first; i < first + count; ++i)
                    for (std::size_t j = i + 1; j < first + count; ++j)
                        EXPECT_FALSE(page_test::overlaps(patches[i].box, patches[j].box))
                            << patches[i].index << " " << patches[j].index;
                first += count;
            }
            // Rectangles by page: a page begins with its newPage call.
            std::vector<std::vector<DrawnRect>> byPage;
            // The flat list of patches does not tell the pages apart, so the recorded calls are
            // read again in order and split at each newPage.
            for (const auto& c : recorder().vectorCalls) {
                if (c.entry == "newPage")
                    byPage.emplace_back();
                // The check for an empty list keeps back() from being called before any page has
                // begun, which would be undefined behaviour.
                if (c.entry == "fillRect" && !byPage.empty())
                    byPage.back().push_back({page_test::boxOf(c), 0, blockIndex(c.block), c.block});
            }
            // Without this check a run that recorded no page would leave byPage empty and the
            // loops below would pass without comparing anything.
            ASSERT_EQ(byPage.size(), set.pages.size());
            for (const auto& rects : byPage)
                for (const auto& mark : rects) {
                    // Patches were compared with each other above, so only marks go on from here,
                    // and the blue ones are let through because patches are drawn over them.
                    if (mark.index >= 0 || isBlue(mark.block))
                        continue;
                    for (const auto& patch : rects)
                        if (patch.index >= 0 && page_test::overlaps(mark.box, patch.box))
                            ADD_FAILURE()
                                << "mark at " << mark.box.x << "," << mark.box.y << " covers patch " << patch.index;
                }
        }
    }
}

// Raster pages: each call draws the page it names with that page's layout
// and colours, the patches where the page output puts them.
TEST(StripLayouts, RasterPagesDrawTheirOwnLayoutAtThePageOutputPlaces)
{
    // The short last page is what tells the layouts apart. For id 34 its top-left colour is 6 * (2
    // - 1) = 6, while a page of four rows would start with 18.
    const PagesCase& set = kPageSets[2];
    for (const LayoutCase& layout : kLayouts) {
        for (std::size_t pageIndex = 0; pageIndex < set.pages.size(); ++pageIndex) {
            SCOPED_TRACE(std::string(layout.name) + ", page " + std::to_string(pageIndex));
            const PageLayout& own = set.pages[pageIndex];
            const std::size_t n = static_cast<std::size_t>(own.rows) * own.columns;
            Chart chart = layout.chart;

            // Patch places in page output serve as the reference, so no raster coordinates are
            // written down here for the different layouts.
            const std::vector<DrawnRect> places = vectorPlaces(layout, own);
            ASSERT_EQ(places.size(), n);

            ScopedPageTables tables;
            chart.pages = set.pages;
            ChartParams params = chartParams(chart, 1, layout.id);
            params.chartName = "/tmp/strip-layout-test_" + std::to_string(pageIndex) + ".tif";
            // The list holds just the colours of the named page. Drawing page 2 with a four-row
            // layout would need 24 colours where 12 are given, and a short list throws.
            ASSERT_NO_THROW(
                writeCmyk(layout.id, params, page_test::indexedColours(n), static_cast<int32_t>(pageIndex)));
            ASSERT_EQ(recorder().opens.size(), 1u);
            EXPECT_EQ(recorder().opens[0].name, params.chartName);
            // The raster has ten pixels per millimetre, so 200 x 70 mm becomes 2000 x 700, and
            // four channels of 8 bits make 32 bits per pixel. Tenths from the page output can
            // therefore be used directly as pixel positions.
            EXPECT_EQ(recorder().opens[0].width, 2000);
            EXPECT_EQ(recorder().opens[0].height, 700);
            EXPECT_EQ(recorder().opens[0].bpp, 32);
            ASSERT_EQ(recorder().rows.size(), 700u);
            EXPECT_EQ(recorder().closes, 1);
            for (const DrawnRect& place : places) {
                const page_test::Box& b = place.box;
                // The centre of each patch is sampled, away from its edges and from neighbouring
                // marks.
                EXPECT_EQ(page_test::indexOf(page_test::pixel(b.x + b.w / 2, b.y + b.h / 2, 4)), place.index);
            }
        }
    }
}

TEST(StripLayouts, EveryWriterDrawsTheSameGeometryWithItsChannels)
{
    const Chart base = {12.0, 26.0, 11.0, 10.0, 1.6, 0.4, {{70.0, 200.0, 4, 2}}};
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Chart chart = layout.chart;
        chart.pages = base.pages;
        // The writer argument only carries its type, from which W and its colour type follow. The
        // result pairs the boxes of all rectangles, marks included, with the bits per pixel, which
        // stay 0 when no raster file is opened. Hence mode 0 calls use first and mode 1 calls use
        // second.
        auto shapes = [&](auto writer, int32_t outputMode, auto colour) {
            using W = decltype(writer);
            ScopedPageTables tables;
            ChartParams params = chartParams(chart, outputMode, layout.id);
            std::vector<typename W::Color> colours(8, colour);
            // The layout is called directly because the writeCmyk helper is bound to one writer.
            makeLayout<W>(layout.id)->writePage(params, colours, 0);
            std::vector<page_test::Box> boxes;
            for (const auto& r : drawnRects())
                boxes.push_back(r.box);
            const int bpp = recorder().opens.empty() ? 0 : recorder().opens[0].bpp;
            return std::make_pair(boxes, bpp);
        };
        // The CMYK boxes are the reference for the other writers. Colours are left out of the
        // comparison, since each writer has its own colour type.
        const auto cmyk = shapes(WriteCMYK{}, 0, CMYKColor(10, 20, 30, 0));
        EXPECT_EQ(shapes(WriteCMYKO{}, 0, CMYKOColor(10, 20, 30, 0, 100)).first, cmyk.first);
        EXPECT_EQ(shapes(WriteCMYKOG{}, 0, CMYKOGColor(10, 20, 30, 0, 100, 90)).first, cmyk.first);
        EXPECT_EQ(shapes(WriteCMYKRGB{}, 0, CMYKRGBColor(10, 20, 30, 0, 1, 2, 3)).first, cmyk.first);
        EXPECT_EQ(shapes(WriteLAB{}, 0, LabColor(120, 5, -5)).first, cmyk.first);
        EXPECT_EQ(shapes(WriteRGB{}, 0, RGBColor(120, 130, 140)).first, cmyk.first);
        EXPECT_EQ(shapes(WriteSpotColor{}, 0, SpotColor(10, 20, 30, 40)).first, cmyk.first);

        // Each channel takes 8 bits: five channels give 40, six 48, seven 56 and three 24.
        EXPECT_EQ(shapes(WriteCMYKO{}, 1, CMYKOColor(10, 20, 30, 0, 100)).second, 40);
        EXPECT_EQ(shapes(WriteCMYKOG{}, 1, CMYKOGColor(10, 20, 30, 0, 100, 90)).second, 48);
        EXPECT_EQ(shapes(WriteCMYKRGB{}, 1, CMYKRGBColor(10, 20, 30, 0, 1, 2, 3)).second, 56);
        EXPECT_EQ(shapes(WriteLAB{}, 1, LabColor(120, 5, -5)).second, 24);
        EXPECT_EQ(shapes(WriteRGB{}, 1, RGBColor(120, 130, 140)).second, 24);
        // A spot colour's channel count is a run-time value, so count and channels are set
        // together here: 6 * 8 = 48.
        SpotColor six(10, 20, 30, 40);
        six.count = 6;
        six.channels = {10, 20, 30, 40, 200, 210};
        EXPECT_EQ(shapes(WriteSpotColor{}, 1, six).second, 48);
    }
}

TEST(StripLayouts, EmptyColourListDrawsNothing)
{
    for (const LayoutCase& layout : kLayouts) {
        for (int32_t outputMode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(layout.name) + ", mode " + std::to_string(outputMode));
            ScopedPageTables tables;
            Chart chart = layout.chart;
            chart.pages = kPageSets[0].pages;
            ChartParams params = chartParams(chart, outputMode, layout.id);
            // Full page output can write the page size back into the parameters, as the SpectroPad
            // test shows, so with it switched on the comparisons below prove that an empty list
            // changes none of the compared values.
            params.fullPage = true;
            const ChartParams before = params;
            EXPECT_NO_THROW(writeCmyk(layout.id, params, {}, 0));
            EXPECT_TRUE(recorder().vectorCalls.empty());
            EXPECT_TRUE(recorder().opens.empty());
            EXPECT_EQ(params.pages, before.pages);
            EXPECT_EQ(params.marginLeft, before.marginLeft);
            EXPECT_EQ(params.outputWidth, before.outputWidth);
        }
    }
}

// One colour short of the grid: the call fails and saves nothing, in either
// output.
TEST(StripLayouts, ShortColourListFailsWithoutSaving)
{
    for (const LayoutCase& layout : kLayouts) {
        for (int32_t outputMode : {0, 1}) {
            SCOPED_TRACE(std::string(layout.name) + ", mode " + std::to_string(outputMode));
            ScopedPageTables tables;
            Chart chart = layout.chart;
            chart.pages = kPageSets[2].pages;
            ChartParams params = chartParams(chart, outputMode, layout.id);
            // Raster output draws one page and needs its 6 x 4 = 24 colours. Page output draws all
            // three and needs 60, so 59 fail there even though page index 0 is passed.
            const int64_t need = outputMode == 1 ? 24 : cells(chart.pages);
            EXPECT_THROW(writeCmyk(layout.id, params, page_test::indexedColours(static_cast<std::size_t>(need - 1)), 0),
                         std::out_of_range);
            EXPECT_EQ(countOf("save"), 0);
            // In raster mode the missing colour has to be noticed before the first row is written.
            EXPECT_TRUE(recorder().rows.empty());
        }
    }
}

// A colour list longer than the grid leaves the surplus undrawn.
TEST(StripLayouts, SurplusColoursStayUndrawn)
{
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        ScopedPageTables tables;
        Chart chart = layout.chart;
        chart.pages = kPageSets[0].pages;
        ChartParams params = chartParams(chart, 0, layout.id);
        writeCmyk(layout.id, params, page_test::indexedColours(40), -1);
        // Starting at -1 makes the check on the highest index fail if nothing is drawn, as 0 is a
        // valid index.
        int64_t highest = -1;
        for (const auto& p : drawnPatches())
            highest = std::max(highest, p.index);
        // The grid has 5 x 3 = 15 cells, so indices 0 to 14 are used and 15 to 39 must not appear.
        EXPECT_EQ(highest, 14);
        EXPECT_EQ(drawnPatches().size(), 15u);
    }
}

TEST(StripLayouts, PreviewWritesOneJpegPerVectorPageAndFillsTheRasterBuffer)
{
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        {
            ScopedPageTables tables;
            Chart chart = layout.chart;
            chart.pages = kPageSets[2].pages;
            ChartParams params = chartParams(chart, 0, layout.id);
            params.previewRequested = 1;
            writeCmyk(layout.id, params, page_test::indexedColours(60), -1);
            // One preview for each of the three pages, all under the same name, which is the chart
            // name with a .jpg ending.
            EXPECT_EQ(countOf("jpegPreview"), 3);
            for (const auto& c : page_test::callsOf("jpegPreview"))
                EXPECT_EQ(c.text, "/tmp/strip-layout-test.jpg");
        }
        Chart chart = layout.chart;
        chart.pages = kPageSets[0].pages;
        const std::vector<DrawnRect> places = vectorPlaces(layout, chart.pages[0]);
        ScopedPageTables tables;
        ChartParams params = chartParams(chart, 1, layout.id);
        params.previewRequested = 1;
        // The buffer must hold the whole page, 2000 x 700 pixels, and outlive the call, since the
        // parameters hold only a pointer to it. It is filled with a colour that is not paper, so a
        // pixel left unwritten shows up below.
        std::vector<CMYKColor> buffer(2000 * 700, CMYKColor(1, 2, 3, 4));
        params.previewData = buffer.data();
        writeCmyk(layout.id, params, page_test::indexedColours(15), 0);
        // With a preview buffer the pixels go to memory and no raster file is opened.
        EXPECT_TRUE(recorder().opens.empty());
        ASSERT_EQ(places.size(), 15u);
        for (const DrawnRect& place : places) {
            const auto& b = place.box;
            // The buffer is stored row by row from the top, so the pixel at x, y has the index y *
            // 2000 + x.
            const CMYKColor& c =
                buffer[static_cast<std::size_t>(b.y + b.h / 2) * 2000 + static_cast<std::size_t>(b.x + b.w / 2)];
            EXPECT_EQ(c, page_test::indexedColour(static_cast<std::size_t>(place.index)));
        }
        // Paper where nothing is drawn: the whole buffer was filled.
        EXPECT_EQ(buffer[650 * 2000 + 1900], CMYKColor(0, 0, 0, 0));
    }
}
