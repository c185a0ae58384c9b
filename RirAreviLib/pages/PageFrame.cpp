// Geometry, page choice and the empty-list guard of the page-writing frame.
#include "RirAreviLib/pages/PageFrame.h"

namespace page_frame {

// Converts millimetres to whole tenths, cutting towards zero: 12.34 becomes 123.
int32_t tenths(double mm)
{
    const double v = mm * 10.0;
    // The limits lie one beyond the int32_t range because the cast drops the fraction, so
    // 2147483647.5 still fits. Written as a negation so that NaN is refused too; casting such
    // values would be undefined.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        throw eInvalidPageSize;
    return static_cast<int32_t>(v);
}

PageGeometry readPageGeometry(const ChartParams& params)
{
    if (params.pages.empty())
        throw std::out_of_range("writePage: chart without page layouts");
    PageGeometry g;
    g.top = tenths(params.marginTop);
    g.left = tenths(params.marginLeft);
    g.bottom = tenths(params.marginBottom);
    g.right = tenths(params.marginRight);
    g.patchHeight = tenths(params.patchSizeY);
    g.patchWidth = tenths(params.patchSizeX);
    g.gapY = tenths(params.gapSizeY);
    g.gapX = tenths(params.gapSizeX);
    // Chart size comes from the first layout, whichever page is being drawn.
    g.chartWidth = tenths(params.pages.front().chartWidth);
    g.chartHeight = tenths(params.pages.front().chartHeight);
    g.pageWidth = tenths(params.pageWidth);
    g.pageHeight = tenths(params.pageHeight);
    return g;
}

// Starts from the chart size with code 15. Orientation 3 puts code 0 ahead of the full-page code
// 1, unless fullPageCodeOne is set: then every full page gets 1.
VectorPage standardVectorPage(const ChartParams& params, bool fullPageCodeOne)
{
    VectorPage page = chartSizeVectorPage(params, 15);
    if (params.qualityMode == 3)
        page.code = 0;
    else if (params.fullPage)
        page.code = 1;
    if (params.fullPage) {
        page.width = tenths(params.pageWidth);
        page.height = tenths(params.pageHeight);
        if (fullPageCodeOne)
            page.code = 1;
    }
    return page;
}

VectorPage chartSizeVectorPage(const ChartParams& params, int32_t code)
{
    if (params.pages.empty())
        throw std::out_of_range("writePage: chart without page layouts");
    VectorPage page;
    page.width = tenths(params.pages.front().chartWidth);
    page.height = tenths(params.pages.front().chartHeight);
    page.code = code;
    return page;
}

// Vector output draws all layouts in one call, other output one page per call.
std::size_t pagesToDraw(const ChartParams& params) { return isVectorOutput(params) ? params.pages.size() : 1; }

// In vector output the running page is the layout. Otherwise pageIndex chooses it, and an index
// out of range falls back to the first: with 3 layouts, 3 and -1 both give 0.
std::size_t layoutIndexFor(const ChartParams& params, int32_t pageIndex, std::size_t page)
{
    if (isVectorOutput(params))
        return page;
    if (pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < params.pages.size())
        return static_cast<std::size_t>(pageIndex);
    return 0;
}

int32_t rowsBeforePage(const ChartParams& params, int32_t pageIndex)
{
    // An index out of range counts as the first page, matching the fallback in layoutIndexFor.
    if (pageIndex <= 0 || static_cast<std::size_t>(pageIndex) >= params.pages.size())
        return 0;
    // Layouts of 20, 20 and 12 rows give 40 for page index 2.
    int64_t rows = 0;
    for (int32_t p = 0; p < pageIndex; ++p)
        rows += params.pages[static_cast<std::size_t>(p)].rows;
    return static_cast<int32_t>(rows);
}

// Returns true for an empty list, after tracing the error text, so that the caller can leave
// before it changes or draws anything.
bool emptyListTraced(std::size_t colourCount, const char* traceFormat)
{
    if (colourCount != 0)
        return false;
        // The layout's fixed format ("HpZ/writePage: %s") goes to the sink as it
        // stands.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    traceMessage(traceFormat, 0, 0, GetColorCtrlErrorText(eEmptyMeasureData));
#pragma GCC diagnostic pop
    return true;
}

} // namespace page_frame
