// Strip pages of the KM_FDx instrument: per strip a number, a black lead-in
// patch, the patches with gaps half black and half paper, and a yellow end
// patch. Orientation 3 places the number by the left margin, any other
// orientation centres the strip on the chart width.
#include <algorithm>

#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

template <class W>
void KM_FDx<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using page_shapes::Fill;
    page_frame::FrameSettings settings;
    settings.traceFormat = "KM_FDx/writePage: %s";
    if (page_frame::emptyListTraced(colours.size(), settings.traceFormat))
        return;
    settings.vectorPage = [](const ChartParams& p) { return page_frame::standardVectorPage(p, true); };
    const bool orientationThree = params.qualityMode == 3;
    // Read only in orientation 3, where the block below replaces it.
    int64_t marginLabel = 0;
    if (orientationThree) {
        // The instrument's smallest patch and gap, asked of a default record
        // that carries only the chart's patch and gap sizes.
        ChartParams sizes;
        sizes.patchSizeX = params.patchSizeX;
        sizes.patchSizeY = params.patchSizeY;
        sizes.gapSizeX = params.gapSizeX;
        sizes.gapSizeY = params.gapSizeY;
        // Each size is the larger of the chart's and the instrument's. With a chart patch of 7 and
        // gap of 1 against an instrument patch of 8 and gap of 1, step is 9 mm.
        const double step = std::max(params.patchSizeX, this->getPatchSizeInfo().v[5])
                            + std::max(params.gapSizeX, this->getGapSizeInfo(sizes).v[5]);
        // The left margin plus whatever the instrument's sizes exceed the chart's by, less the 90
        // between number and first patch. A margin of 10 mm with the sizes above gives 100 + 90 -
        // 10 - 70 - 90 = 20.
        const int64_t k = int64_t{page_frame::tenths(params.marginLeft)} + page_frame::tenths(step)
                          - page_frame::tenths(params.gapSizeX) - page_frame::tenths(params.patchSizeX) - 90;
        // A value out of range is not clamped to the nearer limit: both 5 and 60 become 15.
        marginLabel = k >= 10 && k <= 50 ? k : 15;
    }
    // Captured by reference below, so the numbering runs on across all pages drawn in one call.
    int32_t stripNumber = page_shapes::firstStripNumber(params, pageIndex);

    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        const page_frame::PageGeometry& g = page.geometry;
        const int64_t pw = g.patchWidth, ph = g.patchHeight, gh = g.gapX, pitchY = int64_t{g.patchHeight} + g.gapY;
        const int32_t columns = page.layout.columns;
        const auto black = blackColor<W>();
        for (int32_t s = 0; s < page.layout.rows; ++s) {
            const int64_t yTop = g.top + s * pitchY;
            const int64_t yMid = yTop + pitchY / 2;
            int64_t labelX = 0, boxHeight = 0, start = 0;
            if (orientationThree) {
                labelX = marginLabel;
                boxHeight = ph / 3;
                start = labelX + 90;
            } else {
                // The two extra columns are the lead-in and end patches. A chart 2970 wide with 20
                // columns of 70 + 10 leaves 1210, half of it 605, so the label stands at 405 and
                // the strip starts at 605. The floor of 60 keeps the number on a chart too narrow
                // for this, and the strip then moves right of centre.
                labelX = std::max<int64_t>((g.chartWidth - (columns + int64_t{2}) * (pw + gh)) / 2 - 200, 60);
                boxHeight = ph / 2;
                start = labelX + 200;
            }
            page_shapes::number(page.document, labelX, yMid, boxHeight, stripNumber++);
            page_shapes::box(page.document, start, yTop, pw, ph, black, Fill::Flagged);
            // The lead-in patch's own gap follows the same pattern as the others: black in the
            // first half, nothing drawn in the second.
            page_shapes::box(page.document, start + pw, yTop, gh / 2, ph, black, Fill::Flagged);
            for (int32_t j = 0; j < columns; ++j) {
                // j + 1 skips the lead-in patch, which holds place 0; the yellow end patch takes
                // place columns + 1.
                const int64_t x = start + (j + 1) * (pw + gh);
                page_shapes::box(page.document, x, yTop, pw, ph, page.cursor.next(), Fill::Flagged);
                page_shapes::box(page.document, x + pw, yTop, gh / 2, ph, black, Fill::Plain);
            }
            page_shapes::box(page.document, start + (columns + 1) * (pw + gh), yTop, pw, ph, yellowColor<W>(),
                             Fill::Flagged);
        }
    });
}

#define RIRAREVI_INSTANTIATE_KM_FDX_PAGE(W)                                                                            \
    template void KM_FDx<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_KM_FDX_PAGE)
