// DTP70 chart pages: rows of patches with patch-sized black marks at both
// ends of every second row and two arrows pointing at the top edge, every
// page of the chart in one vector document.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"
#include "RirAreviLib/documents/PdfDocument.h"

namespace {
// Tenths of a millimetre from the page edges, independent of the margins. The tip's y is smaller
// than the tail's, which turns the arrows towards the top.
constexpr int32_t kArrowInset = 130, kArrowTailY = 200, kArrowTipY = 5;
constexpr uint32_t kArrowSizes[3] = {10, 40, 15};
} // namespace

template <class W>
void Dtp70<W>::writePage(ChartParams& params, std::vector<typename W::Color>& pageColours, int32_t pageIndex)
{
    using instrument_detail::tenths;
    // The result has to stay alive for the whole method, because colours below is only a reference
    // into it.
    auto ready = pendingPages.take(params, pageColours, pageIndex);
    if (!ready)
        return;
    const std::vector<typename W::Color>& colours = ready->colours;
    if (colours.empty()) {
        traceMessage("DTP70/writePage: %s", 0, 0, GetColorCtrlErrorText(eEmptyMeasureData));
        return;
    }
    // Runs before the sizes are read and before documentRecord is copied, so whatever it settles
    // in the record reaches both the geometry and the document.
    takeFullPageSize(params);
    const PageLayout& first = params.pages.at(0);
    const int32_t T = tenths(params.marginTop);
    const int32_t L = tenths(params.marginLeft);
    const int32_t PH = tenths(params.patchSizeY);
    const int32_t PW = tenths(params.patchSizeX);
    const int32_t GY = tenths(params.gapSizeY);
    const int32_t GX = tenths(params.gapSizeX);
    const int32_t R = PH + GY;
    // Column pitch. A row is laid out as columns + 2 equal slots: slot 0 and the last one are kept
    // for the marks, the patches take the slots between.
    const int32_t C = PW + GX;
    const int32_t W0 = tenths(first.chartWidth);
    const int32_t H0 = tenths(first.chartHeight);

    requireColours(chartCells(params.pages), colours.size(), "DTP70 page");

    ChartParams documentRecord = params;
    documentRecord.chartName = ready->documentName;
    PdfDocument<W> document(documentRecord);
    const typename W::Color black = blackColor<W>();
    // Index into the colours of the whole chart; it keeps counting across pages, and the marks do
    // not advance it.
    std::size_t k = 0;
    const int32_t pageCount = static_cast<int32_t>(params.pages.size());
    for (int32_t p = 0; p < pageCount; ++p) {
        const PageLayout& layout = params.pages[static_cast<std::size_t>(p)];
        document.newPage(unitLength(W0), unitLength(H0), kNewPageFlag);
        document.drawArrow(ChartPoint(kArrowInset, kArrowTailY), ChartPoint(kArrowInset, kArrowTipY), kArrowSizes[0],
                           kArrowSizes[1], kArrowSizes[2], black);
        // Mirrors the left arrow by measuring the same inset from the right edge: a page 2100 wide
        // puts it at x = 1970.
        document.drawArrow(ChartPoint(W0 - kArrowInset, kArrowTailY), ChartPoint(W0 - kArrowInset, kArrowTipY),
                           kArrowSizes[0], kArrowSizes[1], kArrowSizes[2], black);
        for (int32_t r = 0; r < layout.rows; ++r) {
            const int32_t y = T + r * R;
            // r restarts on each page, so the first row of a page is marked. Unmarked rows leave
            // the two outer slots blank, and their patches keep the same x positions.
            const bool marked = r % 2 == 0;
            if (marked)
                document.fillRectNoFlag(ChartPoint(L, y), unitLength(PW), unitLength(PH), black);
            for (int32_t c = 0; c < layout.columns; ++c) {
                // The + 1 steps over the left mark's slot. With L = 100, C = 90 and 3 columns the
                // patches stand at 190, 280 and 370, and the right mark at 460.
                document.fillRect(ChartPoint(L + (c + 1) * C, y), unitLength(PW), unitLength(PH), colours.at(k));
                ++k;
            }
            if (marked)
                document.fillRectNoFlag(ChartPoint(L + (layout.columns + 1) * C, y), unitLength(PW), unitLength(PH),
                                        black);
        }
        document.writeJpegPreview(documentRecord.chartName, p, pageCount);
    }
    // Reached only after all pages are drawn; an exception on the way skips the save.
    document.save(documentRecord.chartName);
}

// Instantiates this one member for each writer type in the list; a writer missing from that list
// has no writePage to link against.
#define RIRAREVI_INSTANTIATE_DTP70_PAGE(W)                                                                             \
    template void Dtp70<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP70_PAGE)
