// A measurement chart from the wizards' call: the grid worked out for the
// page when not given, the fractions turned into per cent, and the patches
// laid out by the geometry of MeasureChartGeometry.
#include "Imported/HueChartShared/MeasureChart.h"

#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"

#include <cstddef>
#include <vector>

TChart* TCMS_MeasureChartNew(const char* chartName, const char* /*logoFileName*/, const char* title,
                             const char* meterName, int nrInks, const char* const* inkNames,
                             const char* const* /*bookNames*/, const char* /*text1*/, double pageWidth,
                             double pageHeight, int sampleCount, int columns, int rows,
                             const double* const* coordinates, bool optimumLayout, double patchWidth,
                             double patchHeight, const void* /*reserved1*/, const void* /*reserved2*/, int /*style*/,
                             const char* /*font*/, double margin, bool /*chartOption*/)
{
    if (!meterName || nrInks <= 0 || sampleCount <= 0 || !coordinates)
        return TCMS_MeasureChartNewWithPatches(meterName ? meterName : "", 0, 0, 0.0, 0.0, 1, 0, margin, {}, title);
    double minimumWidth = 0.0, minimumHeight = 0.0, defaultWidth = 0.0, defaultHeight = 0.0;
    if (TCMS_MeasureChartGetDefaultPatchDimensions(meterName, minimumWidth, minimumHeight, defaultWidth, defaultHeight)
        != TCMS_CHART_OK)
        return nullptr;
    if (!(patchWidth > 0.0))
        patchWidth = defaultWidth;
    if (!(patchHeight > 0.0))
        patchHeight = defaultHeight;
    // The optimum layout keeps the instrument's gaps between patches; the
    // maximum one lets the patches abut, as the grid calls count them.
    const int withGaps = optimumLayout ? 1 : 0;
    if (columns <= 0 || rows <= 0) {
        const int status =
            optimumLayout
                ? TCMS_MeasureChartGetOptimumNrRowsAndColumns(meterName, pageWidth, pageHeight, patchWidth, patchHeight,
                                                              withGaps, 0, margin, rows, columns)
                : TCMS_MeasureChartGetMaximumNrRowsAndColumns(meterName, pageWidth, pageHeight, patchWidth, patchHeight,
                                                              withGaps, 0, margin, rows, columns);
        if (status != TCMS_CHART_OK)
            return nullptr;
    }
    // The page holds the grid with the run-up of its rows: a grid counted
    // without it loses the columns (or rows) that would lie past the page.
    for (double height = 0.0, width = 0.0;;) {
        if (TCMS_MeasureChartGetDimensionsFromGrid(meterName, rows, columns, patchWidth, patchHeight, withGaps, 0,
                                                   margin, height, width)
            != TCMS_CHART_OK)
            break;
        if (pageWidth > 0.0 && width > pageWidth && columns > 1)
            --columns;
        else if (pageHeight > 0.0 && height > pageHeight && rows > 1)
            --rows;
        else
            break;
    }
    std::vector<std::vector<double>> percent(static_cast<std::size_t>(sampleCount));
    for (int s = 0; s < sampleCount; ++s) {
        // A missing list is a patch without values: refused below.
        if (!coordinates[s])
            continue;
        for (int c = 0; c < nrInks; ++c)
            percent[std::size_t(s)].push_back((1.0 - coordinates[s][c]) * 100.0);
    }
    TChart* chart = TCMS_MeasureChartNewWithPatches(meterName, rows, columns, patchWidth, patchHeight, withGaps, 0,
                                                    margin, percent, title);
    if (!chart)
        return nullptr;
    chart->fileName = chartName ? chartName : "";
    chart->inkNames.clear();
    // The pages name their separations by the inks' own names, as the grid
    // charts do; the books only tell apart inks of one name.
    for (int c = 0; c < nrInks && inkNames; ++c)
        chart->inkNames.push_back(inkNames[c] ? inkNames[c] : "");
    return chart;
}
