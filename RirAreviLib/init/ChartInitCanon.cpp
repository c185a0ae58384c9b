// Chart parameters of the Canon printer's built-in measuring device (id 46):
// one page of the instrument's fixed patch size, without gaps, a patch strip
// of at least the length the device reads, and no space above the patches
// of a Lab chart.
#include <algorithm>
#include <cmath>

#include "RirAreviLib/init/ChartGrid.h"
#include "RirAreviLib/init/ChartInitSteps.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Canon.h"

using chart_grid::floorTenth;
using chart_grid::truncateCount;

namespace {

constexpr double kTallestPatchArea = 360.0; // mm the device scans down the page
constexpr double kShortestStrip = 108.035;  // mm of patches the device needs per row
constexpr double kLabBottomMargin = 22.0;

} // namespace

// Fits the instrument's patch size into the page to get the most columns and rows, then picks a
// column count within that grid and derives the chart size from it. An empty reference name leaves
// params untouched; a throw further down leaves them partly updated.
template <class W>
void Canon<W>::initChartParams(ChartParams& params)
{
    if (params.refDataName.empty())
        return;
    std::vector<typename W::Color> colors = chart_init::readReferenceList(*this, params);
    params.autoLayout = false;
    chart_init::fillUpWithWhite<W>(colors, 8);
    // Counted after the fill-up, so the layout also has places for the added white patches.
    params.patchCount = static_cast<int32_t>(colors.size());
    const int32_t patchCount = params.patchCount;

    MarginInfo minimum, maximum, standard;
    this->getMarginInfo(minimum, maximum, standard, params);
    chart_init::setChartMargins(params, standard);
    const PatchSizeInfo patch = this->getPatchSizeInfo();
    params.patchSizeY = patch.v[chart_init::kStandardPair];
    params.patchSizeX = patch.v[chart_init::kStandardPair + 1];
    {
        ChartParams defaults;
        // Asked with fresh parameters, so the caller's settings do not influence the gaps.
        const GapSizeInfo gap = this->getGapSizeInfo(defaults);
        params.gapSizeY = gap.v[chart_init::kStandardPair];
        params.gapSizeX = gap.v[chart_init::kStandardPair + 1];
    }

    const UsableArea area = this->getUsableArea(params);
    const double usableWidth = area.width;
    // Height beyond 360 mm adds no rows.
    const double usableHeight = std::min(area.height, kTallestPatchArea);
    if (params.patchSizeX == 0 || params.patchSizeY == 0)
        throw eDivisionByZero;
    const double gapX = params.gapSizeX, gapY = params.gapSizeY;
    // The gap is taken off first because n patches need n + 1 gaps, one at each end.
    const int32_t fittedColumns = truncateCount((usableWidth - gapX) / (gapX + params.patchSizeX));
    const int32_t fittedRows = truncateCount((usableHeight - gapY) / (gapY + params.patchSizeY));
    // A page without room for one whole patch across or down.
    if (fittedColumns <= 0 || fittedRows <= 0)
        throw eInvalidPageSize;
    // The product is formed in 64 bits, and the cap at patchCount makes the result fit the
    // narrower type.
    const int32_t perPage =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(fittedRows) * fittedColumns, patchCount));
    const int32_t pageCount = static_cast<int32_t>(std::ceil(static_cast<double>(patchCount) / perPage));
    params.pages.resize(static_cast<std::size_t>(pageCount));
    if (params.pages.size() > 1)
        throw eInvalidPageSize;

    // Cut down only after the grid was fitted, so the fitted counts still hold: 8.07 becomes 8.0.
    params.patchSizeX = floorTenth(params.patchSizeX);
    params.patchSizeY = floorTenth(params.patchSizeY);
    // Fewest columns that hold the patches in the fitted rows: 100 patches in 30 rows need 4.
    const int32_t need = static_cast<int32_t>(chart_grid::ceilDiv(perPage, fittedRows));
    PageLayout& first = params.pages.front();
    first.columns = truncateCount(std::max<double>(need, usableWidth / params.patchSizeX));
    // With 96 patches and 25 fitted columns, 25 would leave 4 places empty, so the search goes on
    // to 24, which gives 4 full rows.
    if (patchCount % first.columns != 0)
        first.columns = chart_grid::chooseColumnsEarlyStop(fittedColumns, need, patchCount, first.columns);
    const double rows = std::ceil(static_cast<double>(patchCount) / first.columns / pageCount);
    first.rows = rows > fittedRows ? fittedRows : static_cast<int32_t>(rows);

    // Ten columns of 8 mm make 80 mm, so the chart is sized for 108.035 mm instead; the column
    // count stays.
    const double strip = std::max(first.columns * params.patchSizeX, kShortestStrip);
    const double borderRight = this->getBorderSizeInfo(params).right;
    const double borderLeft = this->getBorderSizeInfo(params).left;
    const double width = borderRight + (((borderLeft + params.marginLeft) + strip) + params.marginRight);
    // A Lab chart goes without the space above the patches.
    if (params.colorMode == 3) {
        // Changed after the grid was chosen, so this affects the chart height but not the columns
        // or rows.
        params.marginBottom = kLabBottomMargin;
        params.marginTop = 0.0;
    }
    const double borderBottom = this->getBorderSizeInfo(params).bottom;
    const double borderTop = this->getBorderSizeInfo(params).top;
    const double height =
        borderBottom + (((first.rows * params.patchSizeY) + (borderTop + params.marginTop)) + params.marginBottom);
    ChartParams defaults;
    chart_init::finishFirstPage(*this, params, width, height, this->getPageSizeInfo(defaults));
    params.singlePageColumns = chart_init::columnsOfSmallestPatches(*this, usableWidth);
    // Holds the fewest columns here, whereas the common initialisation stores 1.
    params.singlePageLayout = need;
}

// The template body is visible only in this source file, so each writer type must be instantiated
// here to link.
#define RIRAREVI_INSTANTIATE_CANON_INIT(W) template void Canon<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_CANON_INIT)
#undef RIRAREVI_INSTANTIATE_CANON_INIT
