// Chart parameters of the Epson printers' built-in measuring devices (ids 45
// and 47): one page of strips across the page, each strip of 7 mm patches
// cut into sections, with the sections of one strip kept in the instrument
// for the page writer.
#include <algorithm>
#include <cmath>

#include "RirAreviLib/init/ChartGrid.h"
#include "RirAreviLib/init/ChartInitSteps.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"

namespace {

constexpr double kSpaceAboveStrips = 37.0;
constexpr double kStripPatchWidth = 7.0;
constexpr int32_t kFewestPatchesPerStrip = 8;

// The steps both devices share; they differ in their strip arithmetic, their
// height rule and the patch height the page writer draws.
template <class W, class Strips, class FinalPatchHeight>
void initStripChart(Strips& instrument, ChartParams& params, FinalPatchHeight finalPatchHeight)
{
    if (params.refDataName.empty())
        return;
    params.patchCount = chart_init::readFilledPatchCount<W>(instrument, params);
    const int32_t patchCount = params.patchCount;

    MarginInfo minimum, maximum, standard;
    instrument.getMarginInfo(minimum, maximum, standard, params);
    chart_init::setChartMargins(params, standard);
    const PatchSizeInfo patch = instrument.getPatchSizeInfo();
    params.patchSizeY = patch.v[chart_init::kStandardPair];
    params.patchSizeX = patch.v[chart_init::kStandardPair + 1];
    {
        ChartParams defaults;
        const GapSizeInfo gap = instrument.getGapSizeInfo(defaults);
        params.gapSizeY = gap.v[chart_init::kStandardPair];
        params.gapSizeX = gap.v[chart_init::kStandardPair + 1];
    }
    instrument.applyPrinterType(params.printerId);
    const UsableArea area = instrument.getUsableArea(params);
    if (params.patchSizeX == 0 || params.patchSizeY == 0)
        throw eDivisionByZero;

    // Strips of equal length: fewer than `strips` places stay empty at the end.
    // A page too narrow for one patch in a strip is refused here.
    const int32_t perStripOnPage = instrument.countPatchesPerStrip(params.pageWidth, instrument.maxColumns);
    int32_t perStrip = std::min(perStripOnPage, patchCount);
    const int32_t strips = instrument.balanceStrips(patchCount, perStrip);

    // One object lays out one chart; a second run describes its own strip.
    instrument.rowLengths.clear();
    instrument.rowPositions.clear();
    instrument.splitIntoBlocks(instrument.rowLengths, perStrip);
    instrument.rowCount = static_cast<int32_t>(instrument.rowLengths.size());
    instrument.computeBlockPositions(instrument.rowPositions, instrument.rowLengths);
    const double stripLength = instrument.totalStripLength(perStrip, instrument.rowCount);
    double height = instrument.chartHeightForStrips(strips);
    // A Lab chart goes without the space above and below the strips.
    if (params.colorMode == 3) {
        height = height - kSpaceAboveStrips;
        params.marginTop = 0.0;
        params.marginBottom = 0.0;
    }

    const double gapX = params.gapSizeX, gapY = params.gapSizeY;
    const int32_t columnsThatFit = chart_grid::truncateCount((area.width - gapX) / (gapX + params.patchSizeX));
    const int32_t rowsThatFit = chart_grid::truncateCount((area.height - gapY) / (gapY + params.patchSizeY));
    const int64_t perPage = std::min<int64_t>(patchCount, static_cast<int64_t>(rowsThatFit) * columnsThatFit);
    // The usable area holds no whole patch across or down.
    if (perPage <= 0)
        throw eInvalidPageSize;
    params.pages.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(patchCount) / perPage)));
    if (params.pages.size() > 1)
        throw eInvalidPageSize;

    PageLayout& first = params.pages.front();
    first.columns = perStrip;
    first.rows = strips;
    first.chartWidth = stripLength;
    first.chartHeight = params.marginBottom + height;
    params.patchSizeY = finalPatchHeight();
    params.patchSizeX = kStripPatchWidth;
    params.singlePageColumns = instrument.maxColumns;
    params.singlePageLayout = kFewestPatchesPerStrip;
    instrument.computePositions(params);
}

} // namespace

template <class W>
void Epson<W>::initChartParams(ChartParams& params)
{
    initStripChart<W>(*this, params, [] { return 15.0; });
}

template <class W>
void EpsonILS30<W>::initChartParams(ChartParams& params)
{
    initStripChart<W>(*this, params, [this] { return fixedPatchHeight; });
}

#define RIRAREVI_INSTANTIATE_EPSON_INIT(W)                                                                             \
    template void Epson<W>::initChartParams(ChartParams&);                                                             \
    template void EpsonILS30<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EPSON_INIT)
#undef RIRAREVI_INSTANTIATE_EPSON_INIT
