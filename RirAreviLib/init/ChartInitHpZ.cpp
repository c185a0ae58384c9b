// Chart parameters of the printer's built-in measuring device (ids 40 and
// 41): the whole chart on one page of the instrument's fixed patch size,
// with a column count whose last row is nearly full.
#include <algorithm>
#include <cmath>

#include "RirAreviLib/init/ChartGrid.h"
#include "RirAreviLib/init/ChartInitSteps.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/HpZ.h"

using chart_grid::floorTenth;
using chart_grid::truncateCount;

template <class W>
void HpZ<W>::initChartParams(ChartParams& params)
{
    if (params.refDataName.empty()) {
        traceMessage("HpZ/initChartParams: Exit initChartParams: refDataName is empty", 0, 0);
        return;
    }
    params.patchCount = chart_init::readFilledPatchCount<W>(*this, params);
    const int32_t patchCount = params.patchCount;

    // The layout keywords of the reference file do not apply here; a quality
    // mode outside 0 to 4 measures like mode 0.
    MarginInfo minimum, maximum, standard;
    this->getMarginInfo(minimum, maximum, standard, params);
    const int32_t mode = params.qualityMode;
    const bool standardMargins = mode == 1 || mode == 2 || mode == 4;
    chart_init::setChartMargins(params, standardMargins ? standard : minimum);
    const int pair = chart_init::sizePairForQuality(mode);
    const PatchSizeInfo patch = this->getPatchSizeInfo();
    params.patchSizeY = patch.v[pair];
    params.patchSizeX = patch.v[pair + 1];
    ChartParams defaults;
    const GapSizeInfo gap = this->getGapSizeInfo(defaults);
    params.gapSizeY = gap.v[pair];
    params.gapSizeX = gap.v[pair + 1];

    const UsableArea area = this->getUsableArea(params);
    if ((params.patchSizeX == 0 && params.gapSizeX == 0) || (params.patchSizeY == 0 && params.gapSizeY == 0)) {
        traceMessage("MeasureInstrument/initChartParams: %s", 0, 0, GetColorCtrlErrorText(eDivisionByZero));
        throw eDivisionByZero;
    }
    const double gapX = params.gapSizeX, gapY = params.gapSizeY;
    const int32_t fittedColumns = truncateCount((area.width - gapX) / (gapX + params.patchSizeX));
    const int32_t fittedRows = truncateCount((area.height - gapY) / (gapY + params.patchSizeY));
    // A page without room for one whole patch across or down.
    if (fittedColumns <= 0 || fittedRows <= 0)
        throw eInvalidPageSize;
    const int32_t perPage =
        static_cast<int32_t>(std::min<int64_t>(patchCount, static_cast<int64_t>(fittedRows) * fittedColumns));
    const int32_t pageCount = static_cast<int32_t>(std::ceil(static_cast<double>(patchCount) / perPage));
    params.pages.resize(static_cast<std::size_t>(pageCount));
    if (params.pages.size() > 1)
        throw eInvalidPageSize;

    params.patchSizeX = floorTenth(params.patchSizeX);
    params.patchSizeY = floorTenth(params.patchSizeY);
    const double need = std::ceil(static_cast<double>(perPage) / fittedRows);
    PageLayout& first = params.pages.front();
    first.columns = truncateCount(std::max(need, area.width / (params.patchSizeX + gapX)));
    if (patchCount % first.columns > 0)
        first.columns =
            chart_grid::chooseColumnsEarlyStop(fittedColumns, static_cast<int32_t>(need), patchCount, first.columns);
    const double rows = std::ceil(static_cast<double>(patchCount) / first.columns / pageCount);
    first.rows = rows > fittedRows ? fittedRows : static_cast<int32_t>(rows);

    // The border is asked for each side it gives, the page sizes for each
    // value they give, each of those on a fresh record.
    const double borderLeft = this->getBorderSizeInfo(params).left;
    const double borderRight = this->getBorderSizeInfo(params).right;
    const double width = borderRight
                         + (((borderLeft + params.marginLeft) + (params.patchSizeX + gapX) * first.columns) + gapX)
                         + params.marginRight;
    const double borderTop = this->getBorderSizeInfo(params).top;
    const double borderBottom = this->getBorderSizeInfo(params).bottom;
    const double height =
        borderBottom
        + ((((gapY + params.patchSizeY) * first.rows) + (params.marginTop + borderTop)) + params.marginBottom);
    PageSizeInfo range;
    for (const int value : {3, 1, 2, 0}) {
        ChartParams pageDefaults;
        range.v[value] = this->getPageSizeInfo(pageDefaults).v[value];
    }
    chart_init::finishFirstPage(*this, params, width, height, range);
    params.singlePageColumns = chart_init::columnsOfSmallestPatches(*this, area.width);
    params.singlePageLayout = static_cast<int32_t>(need);
}

#define RIRAREVI_INSTANTIATE_HPZ_INIT(W) template void HpZ<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_HPZ_INIT)
#undef RIRAREVI_INSTANTIATE_HPZ_INIT
