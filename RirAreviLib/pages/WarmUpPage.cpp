// The warm-up page of instruments without a layout of their own: the chart's
// colours tiled over one vector page, always written as a vector document.
#include "RirAreviLib/pages/WarmUpTiling.h"

#include "RirAreviLib/layout/instruments/WarmUpPage.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/documents/PdfDocument.h"

WarmUpTiling warmUpTiling(const ChartParams& params)
{
    using page_frame::tenths;
    if (params.pages.empty())
        throw std::out_of_range("writePage: chart without page layouts");
    const PageLayout& first = params.pages.front();
    WarmUpTiling t;
    t.patchHeight = tenths(params.patchSizeY);
    t.patchWidth = tenths(params.patchSizeX);
    t.width = tenths(params.fullPage ? params.pageWidth : first.chartWidth);
    t.height = tenths(params.fullPage ? params.pageHeight : first.chartHeight);
    t.rows = first.rows;
    t.columns = first.columns;
    // A block without rows, columns or patch size repeats without end.
    if (t.rows <= 0 || t.columns <= 0 || t.patchHeight <= 0 || t.patchWidth <= 0)
        throw eDivisionByZero;
    const int64_t blockHeight = int64_t{t.rows} * t.patchHeight;
    const int64_t blockWidth = int64_t{t.columns} * t.patchWidth;
    t.repeatsDown = t.height > 0 ? static_cast<int32_t>(t.height / blockHeight) : 0;
    t.repeatsAcross = t.width > 0 ? static_cast<int32_t>(t.width / blockWidth) : 0;
    t.x0 = static_cast<int32_t>((t.width - blockWidth * t.repeatsAcross) / 2);
    t.y0 = static_cast<int32_t>((t.height - blockHeight * t.repeatsDown) / 2);
    return t;
}

int64_t warmUpColourIndex(int32_t blockRow, int32_t cell, std::size_t colourCount)
{
    const int64_t n = static_cast<int64_t>(colourCount);
    const int64_t index = blockRow % 2 == 0 ? n - 1 - cell : cell;
    return index >= 0 && index < n ? index : -1;
}

namespace {

template <class W>
void drawWarmUpPage(PdfDocument<W>& document, const WarmUpTiling& t, const std::vector<typename W::Color>& colours)
{
    document.newPage(page_frame::extent(t.width), page_frame::extent(t.height), 0);
    for (int32_t v = 0; v < t.repeatsDown; ++v) {
        for (int32_t h = 0; h < t.repeatsAcross; ++h) {
            const int64_t bx = t.x0 + int64_t{h} * t.columns * t.patchWidth;
            const int64_t by = t.y0 + int64_t{v} * t.rows * t.patchHeight;
            for (int32_t r = 0; r < t.rows; ++r) {
                for (int32_t c = 0; c < t.columns; ++c) {
                    const int64_t k = warmUpColourIndex(v, r * t.columns + c, colours.size());
                    if (k < 0)
                        continue;
                    const ChartPoint origin(static_cast<int32_t>(bx + int64_t{c} * t.patchWidth),
                                            static_cast<int32_t>(by + int64_t{r} * t.patchHeight));
                    document.fillRect(origin, static_cast<uint32_t>(t.patchWidth), static_cast<uint32_t>(t.patchHeight),
                                      colours[static_cast<std::size_t>(k)]);
                }
            }
        }
    }
}

} // namespace

// One call writes one page as its own vector document under the chart name
// the caller set: in raster output each page of the chart gets its own file
// under that page's file name.
template <class W>
void WarmUpPage<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t)
{
    if (page_frame::emptyListTraced(colours.size(), "KM_FDx/writePage: %s"))
        return;
    const WarmUpTiling tiling = warmUpTiling(params);
    PdfDocument<W> document(params);
    drawWarmUpPage(document, tiling, colours);
    document.save(params.chartName);
}

#define RIRAREVI_INSTANTIATE_WARMUP_PAGE(W)                                                                            \
    template void WarmUpPage<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
// The factory makes no CMYKO warm-up page, but the class exists for every writer.
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_WARMUP_PAGE)
