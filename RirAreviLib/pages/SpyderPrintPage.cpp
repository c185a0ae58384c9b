// Strip pages of the SpyderPrint instrument: per row a number, a black start
// bar, then the patches each followed by a bar whose colour stands out from
// the patch and its right-hand neighbour; the last bar of a row is black.
#include <algorithm>

#include "RirAreviLib/layout/instruments/SpyderPrint.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

// Each row is laid out from left to right by advancing x, and patch colours are consumed in
// reading order across all pages of the call.
template <class W>
void SpyderPrint<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using page_shapes::Fill;
    page_frame::FrameSettings settings;
    settings.traceFormat = "SpyderPrint/writePage: %s";
    if (page_frame::emptyListTraced(colours.size(), settings.traceFormat))
        return;
    // The lambda captures nothing, which lets it convert to the plain function pointer the
    // settings hold.
    settings.vectorPage = [](const ChartParams& p) { return page_frame::standardVectorPage(p, true); };
    const bool orientationThree = params.qualityMode == 3;
    // Lives outside the page drawing so that numbers run on over the pages of a vector document. A
    // raster call for page index 1 after a first layout of 20 rows starts at 21.
    int32_t rowNumber = page_shapes::firstStripNumber(params, pageIndex);

    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        const page_frame::PageGeometry& g = page.geometry;
        const int64_t pw = g.patchWidth, ph = g.patchHeight, gh = g.gapX, pitch = int64_t{g.patchHeight} + g.gapY;
        const int32_t columns = page.layout.columns;
        const auto black = blackColor<W>();
        for (int32_t r = 0; r < page.layout.rows; ++r) {
            const int64_t rowTop = g.top + r * pitch;
            int64_t labelX = 0, labelY = 0, boxHeight = 0, x = 0;
            if (orientationThree) {
                const int64_t v = int64_t{g.left} - gh - pw - 90;
                // A label position outside 10 to 50 falls back to 15: left 300, gap 20 and patch
                // 150 give 40, which is kept, while left 400 gives 140 and becomes 15.
                labelX = v >= 10 && v <= 50 ? v : 15;
                labelY = rowTop + pitch / 2;
                boxHeight = ph / 3;
                x = labelX + 90;
            } else {
                // Centres the patches with their bars and puts the label 200 before them, but not
                // left of 60. A chart 2000 wide with 10 columns of 120 + 20 gives label 100 and
                // start bar 300.
                labelX = std::max<int64_t>((g.chartWidth - columns * (pw + gh)) / 2 - 200, 60);
                labelY = rowTop + 20;
                boxHeight = ph / 4;
                x = labelX + 200;
            }
            page_shapes::number(page.document, labelX, labelY, boxHeight, rowNumber++);
            page_shapes::box(page.document, x, rowTop, gh, ph, black, Fill::Plain);
            x += gh;
            for (int32_t c = 0; c < columns; ++c) {
                const auto& colour = page.cursor.next();
                page_shapes::box(page.document, x, rowTop, pw, ph, colour, Fill::Flagged);
                x += pw;
                // After next() the cursor already stands on the right-hand neighbour, so its
                // colour is read without being consumed. The last column must not look ahead,
                // since that colour belongs to the next row or may not exist.
                const auto bar =
                    c + 1 < columns ? this->separatorColorB(colour, colours.at(page.cursor.position())) : black;
                page_shapes::box(page.document, x, rowTop, gh, ph, bar, Fill::Plain);
                x += gh;
            }
        }
    });
}

#define RIRAREVI_INSTANTIATE_SPYDERPRINT_PAGE(W)                                                                       \
    template void SpyderPrint<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPYDERPRINT_PAGE)
