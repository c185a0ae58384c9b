// The common chart parameter initialisation of the instrument base: reads
// the reference colours and their layout keywords, takes margins, patch and
// gap sizes for the measuring quality mode from the instrument's records,
// and lays the patches out in a grid of one or more pages.
#include <algorithm>
#include <cmath>

#include "RirAreviLib/init/ChartGrid.h"
#include "RirAreviLib/init/ChartInitSteps.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"

using chart_grid::ceilDiv;
using chart_grid::floorTenth;
using chart_grid::truncateCount;
using chart_init::sizePairForQuality;

namespace {

// The layout keywords of a reference file; -1 means the file does not give
// the keyword and the chart keeps its value.
void applyReferenceKeywords(const IT8Data& reference, ChartParams& params)
{
    if (reference.randomizedPatches != -1)
        params.randomizedPatches = reference.randomizedPatches == 1;
    if (reference.apertureSize != -1)
        params.apertureSize = reference.apertureSize;
    if (reference.isisXlFormat != -1)
        params.isisXlFormat = reference.isisXlFormat == 1;
    if (reference.lowRes != -1)
        params.lowRes = reference.lowRes == 1;
    if (reference.zebraRulerMode != -1)
        params.zebraRulerMode = reference.zebraRulerMode;
    if (reference.uvCutMode != -1)
        params.uvCutMode = reference.uvCutMode;
}

// Low resolution measures with the large pair; otherwise the aperture names
// the pair, and an aperture the instrument does not know keeps the mode.
void chooseQualityMode(ChartParams& params)
{
    if (params.lowRes) {
        params.qualityMode = 2;
        return;
    }
    switch (params.apertureSize) {
    case 2: params.qualityMode = 0; break;
    case 6: params.qualityMode = 1; break;
    case 8: params.qualityMode = 2; break;
    default: break;
    }
}

bool fillsUpToEight(int32_t instrumentId)
{
    return instrumentId == IdSpectroLFP || instrumentId == IdSpectroLFPWarmUp || instrumentId == IdSpectroSwing
           || instrumentId == IdSpectroSwing2 || instrumentId == IdSpectroLFP2;
}

// Lays params.patchCount patches out in pages on the usable area, with the
// patch and gap sizes already chosen as the largest a patch may get.
template <class W>
void layOutPages(MeasureInstrument<W>& instrument, ChartParams& params, const UsableArea& area,
                 const PatchSizeInfo& patchRecord)
{
    const int32_t n = params.patchCount;
    const double usableX = area.width, usableY = area.height;
    const int qualityPair = sizePairForQuality(params.qualityMode);
    const double capY = patchRecord.v[qualityPair], capX = patchRecord.v[qualityPair + 1];
    const double gapX = params.gapSizeX, gapY = params.gapSizeY;

    chart_grid::Grid grid{truncateCount((usableX + gapX) / (params.patchSizeX + gapX)),
                          truncateCount((usableY + gapY) / (params.patchSizeY + gapY))};
    // No whole patch fits across or down, or there is nothing to lay out.
    if (grid.columns <= 0 || grid.rows <= 0 || n <= 0)
        throw eInvalidPageSize;
    // The iSis and iSisUV measure at most 3000 patches a page.
    if ((params.instrumentId == IdISis || params.instrumentId == IdISisUV)
        && static_cast<int64_t>(grid.columns) * grid.rows > 3000)
        grid.rows = 3000 / grid.columns;
    if (grid.rows <= 0)
        throw eInvalidPageSize;
    if (params.autoLayout)
        grid = chart_grid::searchGrid(grid, n, static_cast<int64_t>(params.pages.size()));

    const int64_t perPage = std::min<int64_t>(n, static_cast<int64_t>(grid.columns) * grid.rows);
    const int64_t pageCount = ceilDiv(n, perPage);
    params.pages.resize(static_cast<std::size_t>(pageCount));

    // First fit: the square each patch would get on the usable area.
    const double side = std::sqrt(static_cast<double>(pageCount) * usableX * usableY / n);
    if (params.qualityMode == 2 || params.qualityMode == 4) {
        params.patchSizeX = std::min(side, capX);
        params.patchSizeY = std::min(side, capY);
    } else {
        params.patchSizeX = std::min(side - gapX, capX);
        params.patchSizeY = std::min(side - gapY, capY);
    }
    params.patchSizeX = floorTenth(params.patchSizeX);
    params.patchSizeY = floorTenth(params.patchSizeY);

    const int32_t need = static_cast<int32_t>(ceilDiv(perPage, grid.rows));
    int32_t columns = truncateCount(std::max<double>(need, usableX / (gapX + params.patchSizeX)));
    columns = std::min(columns, n);
    if ((params.autoLayout && n % columns != 0) || n == perPage)
        columns = chart_grid::chooseColumns(grid.columns, need, n, columns);
    const double rowsNeeded = std::ceil(static_cast<double>(n) / columns / static_cast<double>(pageCount));
    const int32_t rows = rowsNeeded > grid.rows ? grid.rows : static_cast<int32_t>(rowsNeeded);

    // Second fit: the patches fill the chosen grid, no larger than the record.
    params.patchSizeX = floorTenth(std::min(usableX / columns - gapX, capX));
    params.patchSizeY = floorTenth(std::min(usableY / rows - gapY, capY));

    const double left = instrument.getBorderSizeInfo(params).left;
    const double right = instrument.getBorderSizeInfo(params).right;
    const double top = instrument.getBorderSizeInfo(params).top;
    const double bottom = instrument.getBorderSizeInfo(params).bottom;
    // One gap more across than there are columns; one gap per row down.
    const double width =
        left + params.marginLeft + columns * (params.patchSizeX + gapX) + gapX + params.marginRight + right;
    const double height = top + params.marginTop + rows * (params.patchSizeY + gapY) + params.marginBottom + bottom;
    params.pages.front().columns = columns;
    params.pages.front().rows = rows;
    chart_init::finishFirstPage(instrument, params, width, height, instrument.getPageSizeInfo(params));

    const PageLayout page0 = params.pages.front();
    for (std::size_t k = 1; k < params.pages.size(); ++k) {
        PageLayout& page = params.pages[k];
        page.chartHeight = page0.chartHeight;
        page.chartWidth = page0.chartWidth;
        page.columns = page0.columns;
        if (params.autoLayout) {
            page.rows = page0.rows;
        } else {
            // Only the rows that the patches left after k full pages need.
            const int64_t remaining = n - static_cast<int64_t>(page0.rows) * page0.columns * static_cast<int64_t>(k);
            page.rows = static_cast<int32_t>(std::min<int64_t>(ceilDiv(remaining, page0.columns), page0.rows));
        }
    }

    params.singlePageLayout = 1;
    const double minimumGapX = instrument.getGapSizeInfo(params).v[1];
    const double minimumPatchX = instrument.getPatchSizeInfo().v[1];
    const double minimumGapX2 = instrument.getGapSizeInfo(params).v[1];
    if (minimumPatchX + minimumGapX2 == 0)
        throw eDivisionByZero;
    params.singlePageColumns = truncateCount((usableX + minimumGapX) / (minimumPatchX + minimumGapX2));
}

} // namespace

template <class W>
void MeasureInstrument<W>::initChartParams(ChartParams& params)
{
    if (params.refDataName.empty()) {
        traceMessage("MeasureInstrument/initChartParams: exit initChartParams: refDataName is empty", 0, 0);
        return;
    }
    const std::shared_ptr<const ChartReference> chartRef = chartReference(params);
    const IT8Data& reference = chartRef->data();
    std::vector<Color> colors = chartRef->colors<W>();
    colorCount = static_cast<int32_t>(colors.size());
    if (params.instrumentId > 0) {
        chart_init::fillUpWithWhite<W>(colors, 6);
        if (fillsUpToEight(params.instrumentId))
            chart_init::fillUpWithWhite<W>(colors, 8);
    }
    params.patchCount = static_cast<int32_t>(colors.size());
    paddedColorCount = params.patchCount;

    applyReferenceKeywords(reference, params);
    if (params.qualityMode == 4)
        params.qualityModeFourFlag = true;
    chooseQualityMode(params);
    zebraRulerMode = params.zebraRulerMode;

    // The records may depend on the counts, modes and flags set above.
    const PatchSizeInfo patch = getPatchSizeInfo();
    const GapSizeInfo gap = getGapSizeInfo(params);
    const int32_t mode = params.qualityMode;
    if (mode >= 0 && mode <= 4) {
        MarginInfo minimum, maximum, standard;
        getMarginInfo(minimum, maximum, standard, params);
        chart_init::setChartMargins(params, mode == 0 || mode == 3 ? minimum : standard);
        const int pair = sizePairForQuality(mode);
        params.patchSizeY = patch.v[pair];
        params.patchSizeX = patch.v[pair + 1];
        params.gapSizeY = gap.v[pair];
        params.gapSizeX = gap.v[pair + 1];
    }

    const UsableArea area = getUsableArea(params);
    // A page that is not a number counts as no page at all.
    if (!(area.width > 0) || !(area.height > 0))
        throw eInvalidPageSize;
    if ((params.patchSizeX == 0 && params.gapSizeX == 0) || (params.patchSizeY == 0 && params.gapSizeY == 0)) {
        traceMessage("MeasureInstrument/initChartParams: %s", 0, 0, GetColorCtrlErrorText(eDivisionByZero));
        throw eDivisionByZero;
    }
    layOutPages(*this, params, area, patch);
}

#define RIRAREVI_INSTANTIATE_COMMON_INIT(W) template void MeasureInstrument<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_COMMON_INIT)
#undef RIRAREVI_INSTANTIATE_COMMON_INIT
