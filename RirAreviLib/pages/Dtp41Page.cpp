// DTP41 and DTP45 chart pages: rows of patches with thin black bars between
// them and an arrow and row number at the page's left edge, every page of the
// chart in one vector document.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"
#include "RirAreviLib/documents/PdfDocument.h"

namespace {
// Distances in tenths of a millimetre from the page's own edge, not from the left margin: the
// arrow runs left from 70 to 5 and the number stands at 80, whatever margin the chart has.
constexpr int32_t kArrowTailX = 70, kArrowTipX = 5, kNumberX = 80;
constexpr uint32_t kArrowSizes[3] = {6, 30, 12};
} // namespace

template <class W>
void Dtp41<W>::writePage(ChartParams& params, std::vector<typename W::Color>& pageColours, int32_t pageIndex)
{
    using instrument_detail::tenths;
    // Without a result there is nothing to draw on this call. The drawing below reads
    // ready->colours rather than pageColours, because it walks all pages of the chart in one go.
    auto ready = pendingPages.take(params, pageColours, pageIndex);
    if (!ready)
        return;
    const std::vector<typename W::Color>& colours = ready->colours;
    if (colours.empty()) {
        traceMessage("Dtp41/writePage: %s", 0, 0, GetColorCtrlErrorText(eEmptyMeasureData));
        return;
    }
    // The frame widths are asked with the patch and gap sizes only.
    ChartParams frameRecord;
    frameRecord.patchSizeY = params.patchSizeY;
    frameRecord.patchSizeX = params.patchSizeX;
    frameRecord.gapSizeY = params.gapSizeY;
    frameRecord.gapSizeX = params.gapSizeX;

    // at() throws for a record without pages. This layout gives the size of every page, while rows
    // and columns come from each page's own layout.
    const PageLayout& first = params.pages.at(0);
    const int32_t T = tenths(params.marginTop);
    const int32_t L = tenths(params.marginLeft);
    const int32_t PH = tenths(params.patchSizeY);
    const int32_t PW = tenths(params.patchSizeX);
    const int32_t GY = tenths(params.gapSizeY);
    // Half of the horizontal gap, since a gap is split into a white half and a black bar: a gap of
    // 10 gives H = 5.
    const int32_t H = tenths(params.gapSizeX) / 2;
    const int32_t R = PH + GY;
    const uint32_t W0 = unitLength(tenths(first.chartWidth));
    const uint32_t H0 = unitLength(tenths(first.chartHeight));

    // The cells of all pages are compared with the colours before the document is created, as the
    // loops below take one colour per cell.
    requireColours(chartCells(params.pages), colours.size(), "Dtp41 page");

    // A copy carries the document name, so the chart name in the caller's record stays as it was.
    // The previews and the save use the same copy.
    ChartParams documentRecord = params;
    documentRecord.chartName = ready->documentName;
    PdfDocument<W> document(documentRecord);
    const typename W::Color black = blackColor<W>();
    // Runs on over rows and pages and is not reset, so the colours must lie page by page, row by
    // row, column by column.
    std::size_t k = 0;
    int32_t rowsBefore = 0;
    const int32_t pageCount = static_cast<int32_t>(params.pages.size());
    for (int32_t p = 0; p < pageCount; ++p) {
        const PageLayout& layout = params.pages[static_cast<std::size_t>(p)];
        document.newPage(W0, H0, kNewPageFlag);
        for (int32_t r = 0; r < layout.rows; ++r) {
            const int32_t y = T + r * R;
            const int32_t F = tenths(this->getBorderSizeInfo(frameRecord).left);
            // The row opens with a bar that touches the first patch. With L + F = 100, H = 5 and
            // PW = 70 the bar covers 105 to 110 and the patch 110 to 180.
            int32_t x = L + F + H;
            document.fillRectNoFlag(ChartPoint(x, y), unitLength(H), unitLength(PH), black);
            x += H;
            for (int32_t c = 0; c < layout.columns; ++c) {
                document.fillRect(ChartPoint(x, y), unitLength(PW), unitLength(PH), colours.at(k));
                ++k;
                // Skips the patch and the white half of the gap; the bar then fills the other half
                // up to the next patch. In the example above the bar covers 185 to 190 and the
                // second patch starts at 190.
                x += PW + H;
                document.fillRectNoFlag(ChartPoint(x, y), unitLength(H), unitLength(PH), black);
                x += H;
            }
        }
        // Row numbers continue from page to page: after a first page of 20 rows the second one
        // starts at 21.
        const int32_t n = 1 + rowsBefore;
        for (int32_t j = 0; j < layout.rows; ++j) {
            const int32_t y = T + j * R;
            document.drawArrow(ChartPoint(kArrowTailX, y + R / 2), ChartPoint(kArrowTipX, y + PH / 2), kArrowSizes[0],
                               kArrowSizes[1], kArrowSizes[2], black);
            document.drawNumber(ChartPoint(kNumberX, y + R / 2), unitLength(PH / 2), static_cast<uint32_t>(n + j),
                                black);
        }
        // A negative row count draws no rows in the loops above, so it must not pull the numbering
        // back either.
        if (layout.rows > 0)
            rowsBefore += layout.rows;
        document.writeJpegPreview(documentRecord.chartName, p, pageCount);
    }
    document.save(documentRecord.chartName);
}

// The template is defined in a .cpp file, so each writer type needs an explicit instantiation
// here, or other source files would fail to link.
#define RIRAREVI_INSTANTIATE_DTP41_PAGE(W)                                                                             \
    template void Dtp41<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP41_PAGE)
