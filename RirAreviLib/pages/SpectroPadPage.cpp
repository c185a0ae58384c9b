// Strip pages of the SpectroPad instrument. Rows are numbered from the
// bottom of the page up and take the page's colours in that order; every row
// has a black bar at both ends, its number beside each bar, and a separator
// colour in every gap between two patches.
#include <cmath>

#include "RirAreviLib/layout/instruments/SpectroPad.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

template <class W>
void SpectroPad<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using page_shapes::Fill;
    page_frame::FrameSettings settings;
    settings.traceFormat = "SpectroPad/writePage: %s";
    settings.pageIndexBeyondFails = true;
    if (page_frame::emptyListTraced(colours.size(), settings.traceFormat))
        return;
    if (params.fullPage) {
        // The whole page becomes the chart, for this page and for the chart's
        // later steps.
        PageLayout& first = params.pages.at(0);
        first.chartWidth = params.pageWidth;
        first.chartHeight = params.pageHeight;
        params.outputWidth = params.pageWidth;
        params.outputHeight = params.pageHeight;
    }
    // The full page is the chart (written above), with its own code.
    settings.vectorPage = [](const ChartParams& p) {
        return page_frame::chartSizeVectorPage(p, p.fullPage ? 1 : p.qualityMode == 3 ? 0 : 15);
    };
    const int64_t rows0 = params.pages.front().rows;
    const int64_t columns0 = params.pages.front().columns;

    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        const page_frame::PageGeometry& g = page.geometry;
        const int64_t pw = g.patchWidth, ph = g.patchHeight, gh = g.gapX, pitch = int64_t{g.patchHeight} + g.gapY;
        const int64_t rows = page.layout.rows, columns = page.layout.columns;
        // A raster page holds only its own colours and numbers its rows from 1.
        const int64_t p = static_cast<int64_t>(page.page);
        const int64_t numberBox = ph / 5;
        const double barWidth = 1.4 * static_cast<double>(gh);
        const auto black = blackColor<W>();
        for (int64_t r = 0; r < rows; ++r) {
            const int64_t fromBottom = rows - r;
            const int64_t rowTop = g.top + r * pitch;
            const int64_t numberY = rowTop + 10;
            const int64_t rowNumber = rows0 * p + fromBottom;
            const int64_t first = rows0 * columns0 * p + columns * (fromBottom - 1);
            page_shapes::number(page.document, int64_t{g.left} - 90, numberY, numberBox,
                                static_cast<int32_t>(page_shapes::coordinate(rowNumber)));
            const int64_t barX = static_cast<int64_t>(std::trunc(static_cast<double>(g.left) - barWidth));
            const int64_t barW = static_cast<int64_t>(std::trunc(barWidth));
            page_shapes::box(page.document, barX, rowTop, barW, ph, black, Fill::Plain);
            const int64_t x1 = static_cast<int64_t>(std::trunc(static_cast<double>(barX) + barWidth));
            for (int64_t c = 0; c < columns; ++c) {
                const int64_t x = x1 + c * (pw + gh);
                page.cursor.moveTo(static_cast<std::size_t>(first + c));
                const auto& colour = page.cursor.next();
                page_shapes::box(page.document, x, rowTop, pw, ph, colour, Fill::Flagged);
                if (c + 1 < columns)
                    page_shapes::box(page.document, x + pw, rowTop, gh, ph,
                                     this->separatorColorC(colour, colours.at(page.cursor.position())), Fill::Plain);
            }
            const int64_t endX = x1 + columns * pw + (columns - 1) * gh;
            page_shapes::box(page.document, endX, rowTop, barW, ph, black, Fill::Plain);
            page_shapes::number(page.document, endX + 70, numberY, numberBox,
                                static_cast<int32_t>(page_shapes::coordinate(rowNumber)));
        }
    });
}

#define RIRAREVI_INSTANTIATE_SPECTROPAD_PAGE(W)                                                                        \
    template void SpectroPad<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPECTROPAD_PAGE)
