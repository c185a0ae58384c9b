// Strip corrections of two strip-reading instruments after the common
// chart parameter initialisation.
#include "RirAreviLib/init/ChartInitStripAdjust.h"

#include "RirAreviLib/init/ChartGrid.h"

namespace {

// Strip lengths the strip reader takes, shortest first.
constexpr double kStripLengths[3] = {90.0, 209.0, 217.0};

// Patch widths the hand-held strip reader measures, narrowest first.
constexpr double allowedPatchSizesX[5] = {6.5, 7.0, 10.0, 12.5, 13.0};

} // namespace

// Works on the column count and gap and patch widths that the common initialisation left in
// params, so it has to run after it. Example with a patch of 7, a gap of 0.5, 24 columns, and
// borders and minimum margins adding up to 10: needed is 180 + 0.5 + 10 = 190.5, which selects
// 209, and both margins become (209 - 26 * 7.5 - 0.5) / 2 = 6.75, cut to 6.7.
template <class W>
void fitDtp70StripLength(Dtp70<W>& instrument, ChartParams& params)
{
    // Margin and page limits are asked for with default parameters, so margins already set in
    // params do not influence the strip chosen; the borders do come from params.
    ChartParams defaults;
    MarginInfo minimum, maximum, standard;
    instrument.getMarginInfo(minimum, maximum, standard, defaults);
    const int32_t columns = params.pages.at(0).columns;
    const double pitch = params.gapSizeX + params.patchSizeX;
    const double borderLeft = instrument.getBorderSizeInfo(params).left;
    const double borderRight = instrument.getBorderSizeInfo(params).right;
    const double needed =
        borderRight + (((borderLeft + minimum.left) + pitch * columns) + params.gapSizeX) + minimum.right;
    double length = 0;
    // The comparison is strict: a chart needing exactly 209 takes the 217 strip.
    for (double candidate : kStripLengths)
        if (needed < candidate) {
            length = candidate;
            break;
        }
    if (length == 0)
        length = instrument.getPageSizeInfo(defaults).v[3];
    // The patches with one more pitch at each end, centred on the strip; the
    // margin is cut, not rounded, to 0.1 mm.
    const double margin =
        chart_grid::truncateCount(((length - (columns + 2) * pitch) - params.gapSizeX) * 0.5 * 10) / 10.0;
    params.marginLeft = margin;
    params.marginRight = margin;
    for (PageLayout& page : params.pages)
        page.chartWidth = length;
}

// A width of 11 becomes 10 and one of 15 becomes 13.
template <class W>
void snapDtp20PatchWidth(Dtp20<W>& instrument, ChartParams& params)
{
    // An exact match leaves before any page is touched, so the chart widths from the common
    // initialisation stand.
    for (double allowed : allowedPatchSizesX)
        if (params.patchSizeX == allowed)
            return;
    // Searching from the widest down makes the first hit the nearest smaller width. Below 6.5
    // nothing matches and the patch width stays, but the chart widths are still recomputed.
    for (int i = 4; i >= 0; --i)
        if (allowedPatchSizesX[i] < params.patchSizeX) {
            params.patchSizeX = allowedPatchSizesX[i];
            break;
        }
    const int32_t columns = params.pages.at(0).columns;
    // The frame follows the patch width: ask for it after the snap.
    const double borderRight = instrument.getBorderSizeInfo(params).right;
    const double borderLeft = instrument.getBorderSizeInfo(params).left;
    // One gap more than there are patches: 20 columns of patch 10 and gap 1 take 221, plus borders
    // and the margins now in params.
    double width =
        (borderRight
         + (((borderLeft + params.marginLeft) + (params.patchSizeX + params.gapSizeX) * columns) + params.gapSizeX))
        + params.marginRight;
    ChartParams defaults;
    const PageSizeInfo range = instrument.getPageSizeInfo(defaults);
    width = chart_grid::ceilTenth(chart_grid::clampToRange(width, range.v[1], range.v[3]));
    for (PageLayout& page : params.pages)
        page.chartWidth = width;
}

template <class W>
void Dtp70<W>::initChartParams(ChartParams& params)
{
    // Must be set before the common initialisation runs, as that call receives the flag through
    // params.
    params.autoLayout = true;
    MeasureInstrument<W>::initChartParams(params);
    fitDtp70StripLength(*this, params);
}

template <class W>
void Dtp20<W>::initChartParams(ChartParams& params)
{
    MeasureInstrument<W>::initChartParams(params);
    snapDtp20PatchWidth(*this, params);
}

// The template bodies exist only in this source, so a writer type without these instantiations
// would fail to link.
#define RIRAREVI_INSTANTIATE_STRIP_ADJUST(W)                                                                           \
    template void fitDtp70StripLength<W>(Dtp70<W>&, ChartParams&);                                                     \
    template void snapDtp20PatchWidth<W>(Dtp20<W>&, ChartParams&);                                                     \
    template void Dtp70<W>::initChartParams(ChartParams&);                                                             \
    template void Dtp20<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_STRIP_ADJUST)
#undef RIRAREVI_INSTANTIATE_STRIP_ADJUST
