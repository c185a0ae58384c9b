#pragma once
// Steps shared by the chart parameter initialisations of the instrument
// classes: reading the reference colours and filling them up with paper
// white, and picking margins and size pairs by measuring quality mode.
// Private to the initialisation sources.
#include <cstddef>
#include <vector>

#include "RirAreviLib/init/ChartGrid.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/cgats/ChartReference.h"
#include "RirAreviLib/cgats/WriterReferenceColors.h"

namespace chart_init {

// Index of the first value of a (height, width) pair in a size record.
enum SizePair : int {
    kMinimumPair = 0,
    kMaximumPair = 2,
    kStandardPair = 4,
    kLargePair = 6
};

// The pair that a quality mode selects for patch and gap sizes: 1 the
// standard pair, 2 and 4 the large pair, anything else the minimum pair.
inline int sizePairForQuality(int32_t qualityMode)
{
    if (qualityMode == 1)
        return kStandardPair;
    if (qualityMode == 2 || qualityMode == 4)
        return kLargePair;
    return kMinimumPair;
}

inline void setChartMargins(ChartParams& params, const MarginInfo& m)
{
    params.marginTop = m.top;
    params.marginLeft = m.left;
    params.marginBottom = m.bottom;
    params.marginRight = m.right;
}

// Reads the chart's reference colours with writer W's reader and records how
// many were read in the instrument. Only the length of the list matters to
// the layout; the list is the caller's so it can be filled up.
template <class W>
std::vector<typename W::Color> readReferenceList(MeasureInstrument<W>& instrument, const ChartParams& params)
{
    std::vector<typename W::Color> colors = chartReference(params)->template colors<W>();
    instrument.colorCount = static_cast<int32_t>(colors.size());
    return colors;
}

template <class W>
void fillUpWithWhite(std::vector<typename W::Color>& colors, std::size_t minimum)
{
    while (colors.size() < minimum)
        colors.push_back(whiteColor<W>());
}

// The one-page printer layouts fill every chart up to 8 patches.
template <class W>
int32_t readFilledPatchCount(MeasureInstrument<W>& instrument, const ChartParams& params)
{
    std::vector<typename W::Color> colors = readReferenceList(instrument, params);
    fillUpWithWhite<W>(colors, 8);
    return static_cast<int32_t>(colors.size());
}

// Keeps page 0 within the page-size record (the smallest page winning),
// raises it to whole tenths and lets the instrument record the chart size.
template <class W>
void finishFirstPage(MeasureInstrument<W>& instrument, ChartParams& params, double width, double height,
                     const PageSizeInfo& range)
{
    PageLayout& first = params.pages.front();
    first.chartWidth = chart_grid::ceilTenth(chart_grid::clampToRange(width, range.v[1], range.v[3]));
    first.chartHeight = chart_grid::ceilTenth(chart_grid::clampToRange(height, range.v[0], range.v[2]));
    instrument.computePositions(params);
}

// Columns of the smallest patches and gaps that the one-page printer
// layouts offer: one gap less than patches across the usable width.
template <class W>
int32_t columnsOfSmallestPatches(MeasureInstrument<W>& instrument, double usableWidth)
{
    ChartParams defaults;
    const double gap = instrument.getGapSizeInfo(defaults).v[1];
    const double patch = instrument.getPatchSizeInfo().v[1];
    const double pitch = patch + instrument.getGapSizeInfo(defaults).v[1];
    if (pitch == 0)
        throw eDivisionByZero;
    return chart_grid::truncateCount((usableWidth - gap) / pitch);
}

} // namespace chart_init
