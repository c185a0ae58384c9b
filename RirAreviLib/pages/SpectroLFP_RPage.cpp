// Pages of the SpectroLFP_R instruments: three blue targets at corners of
// the patch grid, black bars above and left of it, and (except on the
// swing table, id 31) the reference area in the page's top-left corner; id 31
// instead moves a widened chart back to its own width and marks the top-right
// corner with arrows. Marks are drawn first, the grid over them.
#include <algorithm>
#include <cmath>

#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

namespace {

// One target: blue rings (paper between them on the raster) and a cross.
template <class W>
void drawTarget(page_frame::PageContext<W>& page, int64_t x, int64_t y)
{
    const auto blue = blueColor<W>();
    const ChartPoint centre(page_shapes::coordinate(x), page_shapes::coordinate(y));
    // Sizes run from large to small, so on the raster the white circle leaves a rim of the first
    // blue one and the last blue circle stays visible inside it.
    page.document.drawCircle(centre, 20, blue);
    if (!page.vectorOutput)
        page.document.drawCircle(centre, 16, whiteColor<W>());
    page.document.drawCircle(centre, 8, blue);
    // Each bar of the cross is 50 long and 2 thick and starts half of that before the centre, so
    // it crosses exactly at (x, y).
    page_shapes::box(page.document, x - 25, y - 1, 50, 2, blue, page_shapes::Fill::Plain);
    page_shapes::box(page.document, x - 1, y - 25, 2, 50, blue, page_shapes::Fill::Plain);
}

// Arrows exist in page output only.
template <class W>
void arrow(page_frame::PageContext<W>& page, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t size1,
           uint32_t headWidth, uint32_t size3)
{
    if (!page.vectorOutput)
        return;
    page.document.drawArrow(ChartPoint(page_shapes::coordinate(x0), page_shapes::coordinate(y0)),
                            ChartPoint(page_shapes::coordinate(x1), page_shapes::coordinate(y1)), size1, headWidth,
                            size3, 0, 0, blackColor<W>());
}

} // namespace

// Bars and grid are all placed in steps of one bar width u from the chart margins. The frame calls
// the drawing once per page, and the cursor runs on from page to page.
template <class W>
void SpectroLFP_R<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using page_shapes::Fill;
    page_frame::FrameSettings settings;
    settings.traceFormat = "SpectroLFP_R/writePage: %s";
    // The list is tested here before the frame tests it again; returning early keeps the trace
    // line from being written twice.
    if (page_frame::emptyListTraced(colours.size(), settings.traceFormat))
        return;
    const int64_t u = 10 * int64_t{frameWidths[0]};
    // Stays 0 unless a swing chart that is not full page knows its original width; X adds it to
    // horizontal positions of targets, bars and grid.
    double shift = 0.0;

    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        const page_frame::PageGeometry& g = page.geometry;
        const int64_t pw = g.patchWidth, ph = g.patchHeight, cw = g.chartWidth, ch = g.chartHeight;
        const int64_t rows = page.layout.rows, columns = page.layout.columns;
        const int64_t gridW = columns * (pw + g.gapX) - g.gapX;
        const int64_t gridH = rows * (ph + g.gapY) - g.gapY;
        // A short grid is pushed down so that the left column has room. With u = 60 the bound is
        // 300: a grid 200 high drops 100, one 500 high only 60.
        const int64_t drop = std::max(4 * u + 60 - gridH, u);
        const auto black = blackColor<W>();
        const ChartParams& chart = page.params;

        if (!chart.fullPage) {
            if (chart.instrumentId == IdSpectroSwing) {
                // The original width is in millimetres, the chart width in tenths: 2000 against
                // 180 mm shifts everything right by 200.
                if (chart.originalChartWidth > 0)
                    shift = static_cast<double>(cw) - 10.0 * chart.originalChartWidth;
                // The first layout's row count is used, so this arrow keeps the same height on
                // every page.
                const int64_t arrowY = g.top + 100 + (int64_t{chart.pages.front().rows} * (ph + g.gapY)) / 2;
                arrow(page, cw - 120, 120, cw - 20, 20, 6, 30, 12);
                arrow(page, cw - 120, arrowY, cw - 20, arrowY, 6, 30, 12);
            } else {
                // The two lines close a 42 x 30 mm area whose other sides are the page edges.
                page.document.drawLine(ChartPoint(0, 300), ChartPoint(420, 300), 3, 1, black);
                page.document.drawLine(ChartPoint(420, 0), ChartPoint(420, 300), 3, 1, black);
                page.document.drawText("Reference Area", 120, 330, 20, black);
                arrow(page, 80, 350, 80, 305, 3, 10, 5);
                arrow(page, 340, 350, 340, 305, 3, 10, 5);
            }
        }

        // x of a mark or cell at offset a from the left margin, shifted.
        const auto X = [&](int64_t a) {
            // Summed as double because the shift may hold a fraction, and range-checked before the
            // cast, which would be undefined for a value that does not fit.
            const double v = std::trunc(static_cast<double>(a) + static_cast<double>(g.left) + shift);
            if (!(v >= INT32_MIN && v <= INT32_MAX))
                throw eInvalidPageSize;
            return static_cast<int64_t>(v);
        };
        // The grid starts two bar widths right of the margin, leaving one bar width of paper
        // beside the left column.
        const int64_t gridX = X(2 * u), gridY = g.top + u + drop;
        drawTarget(page, gridX, gridY);
        drawTarget(page, X(2 * u + gridW - 500), gridY);
        drawTarget(page, gridX, gridY + gridH);

        // Top bars are separated by gaps of u. With u = 60, left = 100, gridW = 900 and no shift
        // they start at 40, 160, 880 and 1060, and the first three end at 100, 820 and 1000.
        const int64_t x1 = X(-u), x2 = x1 + 2 * u, x3 = x2 + gridW - 3 * u, x4 = x3 + 3 * u;
        page_shapes::box(page.document, x1, g.top, u, u, black, Fill::Plain);
        page_shapes::box(page.document, x2, g.top, gridW - 4 * u, u, black, Fill::Plain);
        page_shapes::box(page.document, x3, g.top, 2 * u, u, black, Fill::Plain);
        // The last bar fills the room left in the chart but keeps a length of 70 to 85, even where
        // less than 70 remains.
        page_shapes::box(page.document, x4, g.top, std::clamp<int64_t>(cw - x4, 70, 85), u, black, Fill::Plain);

        const int64_t columnX = X(0);
        // The left column follows the same rhythm downwards. With u = 60, top = 200 and gridH =
        // 1000 its bars start at 140, 260, 1080 and 1260; the second is never shorter than 80.
        const int64_t y1 = g.top - u, y2 = g.top + u, h2 = std::max<int64_t>(gridH - 4 * u, 80);
        const int64_t y3 = y2 + h2 + u, y4 = y3 + 3 * u;
        page_shapes::box(page.document, columnX, y1, u, u, black, Fill::Plain);
        page_shapes::box(page.document, columnX, y2, u, h2, black, Fill::Plain);
        page_shapes::box(page.document, columnX, y3, u, 2 * u, black, Fill::Plain);
        page_shapes::box(page.document, columnX, y4, u, std::clamp<int64_t>(ch - y4, 70, 85), black, Fill::Plain);

        // Drawn last so that the patches cover the parts of the targets that reach into the grid.
        page_frame::drawPatchGrid(page.document, g, page.layout, page.cursor, page_shapes::coordinate(gridX),
                                  page_shapes::coordinate(gridY));
    });
}

#define RIRAREVI_INSTANTIATE_SPECTROLFP_R_PAGE(W)                                                                      \
    template void SpectroLFP_R<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPECTROLFP_R_PAGE)
