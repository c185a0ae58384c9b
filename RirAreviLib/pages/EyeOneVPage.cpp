// Strip pages of the EyeOneV instrument: per row a number, a black start
// patch, the patches each followed by a separator that fills the gap, and a
// yellow end patch. A full-page chart is first centred on the page.
#include <algorithm>

#include "RirAreviLib/layout/instruments/EyeOneV.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

namespace {

// Moves the chart into the middle of the page and makes the page the chart
// size, in the caller's record. The recorded chart size is what the chart
// writer set; a record that never went through it (a preview) has none, and
// the first page layout's chart size stands in.
void centreOnPage(ChartParams& params)
{
    PageLayout& first = params.pages.at(0);
    const double chartWidth = params.outputWidth > 0 ? params.outputWidth : first.chartWidth;
    const double chartHeight = params.outputHeight > 0 ? params.outputHeight : first.chartHeight;
    const double h = (params.pageWidth - chartWidth) * 0.5;
    params.marginRight = std::min(params.marginRight + h, 15.0);
    params.marginLeft += h;
    const double v = (params.pageHeight - chartHeight) * 0.5;
    params.marginTop += v;
    params.marginBottom += v;
    first.chartWidth = params.pageWidth;
    first.chartHeight = params.pageHeight;
    params.outputWidth = params.pageWidth;
    params.outputHeight = params.pageHeight;
}

} // namespace

template <class W>
void EyeOneV<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using page_shapes::Fill;
    page_frame::FrameSettings settings;
    settings.traceFormat = "EyeOnVe/writePage: %s";
    if (page_frame::emptyListTraced(colours.size(), settings.traceFormat))
        return;
    if (params.fullPage)
        centreOnPage(params);
    settings.vectorPage = [](const ChartParams& p) { return page_frame::chartSizeVectorPage(p, -17); };
    const int64_t border = page_frame::tenths(this->getBorderSizeInfo(params).left);
    int32_t rowNumber = page_shapes::firstStripNumber(params, pageIndex);

    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        const page_frame::PageGeometry& g = page.geometry;
        const int64_t pw = g.patchWidth, ph = g.patchHeight, gh = g.gapX, pitch = int64_t{g.patchHeight} + g.gapY;
        const int32_t columns = page.layout.columns;
        const auto yellow = yellowColor<W>();
        for (int32_t r = 0; r < page.layout.rows; ++r) {
            const int64_t labelX = g.left + border - gh - pw - 200;
            const int64_t rowTop = g.top + r * pitch;
            page_shapes::number(page.document, labelX, rowTop + pitch / 2, ph / 2, rowNumber++);
            int64_t x = labelX + 250;
            page_shapes::box(page.document, x, rowTop, pw, ph, blackColor<W>(), Fill::Flagged);
            x += pw;
            for (int32_t c = 0; c < columns; ++c) {
                x += gh;
                const auto& colour = page.cursor.next();
                page_shapes::box(page.document, x, rowTop, pw, ph, colour, Fill::Flagged);
                x += pw;
                const auto following = c + 1 < columns ? colours.at(page.cursor.position()) : yellow;
                page_shapes::box(page.document, x, rowTop, gh, ph, this->separatorColorA(colour, following),
                                 Fill::Flagged);
            }
            x += gh;
            page_shapes::box(page.document, x, rowTop, pw, ph, yellow, Fill::Flagged);
        }
    });
}

#define RIRAREVI_INSTANTIATE_EYEONEV_PAGE(W)                                                                           \
    template void EyeOneV<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONEV_PAGE)
