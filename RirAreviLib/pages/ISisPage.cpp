// The iSis page: two arrows at the top edge, a black bar over the grid, a
// diamond at both ends of every row and, for the networked instrument (id
// 37), a new chart identifier per page printed as a two-row code.
#include <cmath>
#include <string>

#include "RirAreviLib/pages/ISisCode.h"
#include "RirAreviLib/layout/instruments/ISis.h"
#include "RirAreviLib/pages/PageFrame.h"

namespace {

// Page code 79 for a widened chart, 33 for a full page, 0 for orientation 3,
// else 15; the page size with the full-page flag, else the chart size.
page_frame::VectorPage isisVectorPage(const ChartParams& params)
{
    page_frame::VectorPage page = page_frame::standardVectorPage(params);
    if (params.originalChartWidth > 0)
        page.code = 79;
    else if (params.fullPage)
        page.code = 33;
    else if (params.qualityMode == 3)
        page.code = 0;
    else
        page.code = 15;
    return page;
}

ChartPoint at(int64_t x, int64_t y) { return ChartPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
uint32_t size(int64_t v) { return v > 0 ? static_cast<uint32_t>(v) : 0u; }

template <class W>
void drawIsisPage(ISis<W>& isis, page_frame::PageContext<W>& page)
{
    const page_frame::PageGeometry& g = page.geometry;
    ChartDocument<W>& doc = page.document;
    ChartParams& params = page.params;
    const int64_t T = g.top, L = g.left, PW = g.patchWidth, PH = g.patchHeight;
    const int64_t R = page.layout.rows, C = page.layout.columns;
    const int64_t B = 10 * int64_t{isis.frameWidths[0]};
    const int64_t MW = 10 * int64_t{isis.frameWidths[2]}, MH = 10 * int64_t{isis.frameWidths[3]};
    const int64_t MS = 10 * int64_t{isis.frameWidths[4]};
    const int64_t pageWidth = params.fullPage ? page_frame::tenths(params.pageWidth) : g.chartWidth;
    const double A = params.originalChartWidth > 0 ? 10 * params.originalChartWidth : g.chartWidth;
    const int64_t XA = static_cast<int64_t>(std::trunc(A - 130));
    const int64_t XG = L + MW + MS;
    const typename W::Color black = blackColor<W>();

    doc.drawArrow(at(130, 150), at(130, 5), 6, 30, 10, 150, 90, black);
    doc.drawArrow(at(XA, 150), at(XA, 5), 6, 30, 10, 150, 90, black);
    doc.fillRectNoFlag(at(XG, T), size(C * PW), size(B), black);

    if (params.instrumentId == IdISis2Net) {
        // The code is checked before an identifier is spent on it.
        const std::string head =
            isisCodeHead(page.layout.rows, page.layout.columns, params.patchSizeX, params.patchSizeY);
        isis.makeChartId(params);
        const std::string code = isisCodeWithCheckSum(head + params.chartId);
        if (page.vectorOutput) {
            for (std::size_t i = 0; i < code.size(); ++i) {
                const int64_t x = XG + 50 * static_cast<int64_t>(i / 2);
                const int64_t y = T + B + (i % 2 == 0 ? 105 : 35);
                doc.drawTextBox(std::string(1, code[i]), 1, size(x), size(y), 40, 60, 180, black);
            }
            doc.drawText("TCID: " + params.chartId, size(pageWidth / 2 - 250), 100, 40, black);
        }
        isis.frameWidths[1] = 20;
    }

    const int64_t S = 10 * int64_t{isis.frameWidths[1]};
    const int64_t YG = T + B + S;
    for (int64_t r = 0; r < R; ++r)
        for (int64_t c = 0; c < C; ++c)
            doc.fillRect(at(XG + c * (PW + g.gapX), YG + r * (PH + g.gapY)), size(PW), size(PH), page.cursor.next());
    // Diamonds step by the patch height alone, as the instrument expects.
    for (int64_t r = 0; r < R; ++r) {
        const int64_t y = YG + PH / 2 + r * PH;
        doc.drawDiamond(at(L, y), size(MW), size(MH), black);
        doc.drawDiamond(at(L + C * PW + MW + 2 * MS, y), size(MW), size(MH), black);
    }
}

} // namespace

template <class W>
void ISis<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    page_frame::FrameSettings settings;
    settings.traceFormat = "ISis/writePage: %s";
    settings.vectorPage = isisVectorPage;
    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings,
                                    [this](page_frame::PageContext<W>& page) { drawIsisPage(*this, page); });
}

#define RIRAREVI_INSTANTIATE_ISIS_PAGE(W)                                                                              \
    template void ISis<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_ISIS_PAGE)
