// Measurement-chart geometry: how large an instrument's patches must be and
// how many of them, with their gaps, fit a chart page or a sheet. All sizes
// are in millimetres; instruments are named as the measuring library names
// them (compared without regard to case).
//
// The calls that fill outputs return TCMS_CHART_OK or one of the negative
// codes below and set their outputs to 0 on failure; the pages-per-sheet
// call returns 0 on failure. Each keeps the code and text of the calling
// thread's last failure (TCMS_MeasureChartGetLastError...); the open chart
// log gets the same line.
//
// The three trailing layout arguments:
//   withGaps      1: the instrument's gaps between patches; 0: patches abut.
//   reservedRows  rows of the grid kept free for the chart's identifier strip.
//   margin        page margin; negative: the instrument's own margin.
// A negative page or sheet size stands for "no page": the instrument's own
// largest chart is used instead.
#pragma once

#include <vector>

enum TCMS_ChartGeometryStatus {
    TCMS_CHART_OK = 0,
    TCMS_CHART_ERR_UNKNOWN_METER = -1,
    TCMS_CHART_ERR_BAD_PATCH_SIZE = -2,
    TCMS_CHART_ERR_PATCH_TOO_SMALL = -3,
    TCMS_CHART_ERR_BAD_PAGE_SIZE = -4,
    TCMS_CHART_ERR_BAD_ARGUMENT = -5,
};

// The smallest patch the instrument can read and the patch it reads best.
int TCMS_MeasureChartGetDefaultPatchDimensions(const char* meterName, double& minimumWidth, double& minimumHeight,
                                               double& defaultWidth, double& defaultHeight);

// As many rows and columns of the given patch as the page holds.
int TCMS_MeasureChartGetMaximumNrRowsAndColumns(const char* meterName, double pageWidth, double pageHeight,
                                                double patchWidth, double patchHeight, int withGaps, int reservedRows,
                                                double margin, int& rows, int& columns);

// The grid the instrument reads most reliably: the maximum grid less the
// run-up the instrument needs at the start of every row, and for hand-held
// reading no more patches per row than an operator follows safely.
int TCMS_MeasureChartGetOptimumNrRowsAndColumns(const char* meterName, double pageWidth, double pageHeight,
                                                double patchWidth, double patchHeight, int withGaps, int reservedRows,
                                                double margin, int& rows, int& columns);

// How many of the instrument's largest optimum chart pages for this patch
// fit one sheet, either way round; at least 1 for any valid sheet, since a
// page larger than the sheet is cut down to it. 0 on failure.
int TCMS_MeasureChartGetOptimumPagesPerSheet(const char* meterName, double sheetWidth, double sheetHeight,
                                             double patchWidth, double patchHeight, int withGaps, int reservedRows,
                                             double margin);

// The chart page for a grid of rows and columns of the instrument's default
// patch, with the run-up of its rows, the reserved rows and the margin (the
// trailing arguments as above); null when the instrument is unknown or the
// grid is empty or larger than the instrument can measure. The caller
// releases it with TCMS_ChartKill.
struct TChart;
TChart* TCMS_MeasureChartNew(const char* meterName, int rows, int columns, int withGaps, int reservedRows,
                             double margin);

// The page a grid of rows and columns of the given patch needs, with the
// run-up of its rows, the reserved rows and the margin (the trailing
// arguments as above); height and width are 0 on failure.
int TCMS_MeasureChartGetDimensionsFromGrid(const char* meterName, int rows, int columns, double patchWidth,
                                           double patchHeight, int withGaps, int reservedRows, double margin,
                                           double& pageHeight, double& pageWidth);

// A chart of the patches (device values in per cent, one list per patch,
// all of the same length) laid out row by row in grids of rows and
// columns of the given patch, one grid per page, each page as large as the
// grid needs. Null when the instrument is unknown, the patch or the grid
// does not fit it, or there are no patches or values out of range.
TChart* TCMS_MeasureChartNewWithPatches(const char* meterName, int rows, int columns, double patchWidth,
                                        double patchHeight, int withGaps, int reservedRows, double margin,
                                        const std::vector<std::vector<double>>& percentValues, const char* title);

// The last failure of the calling thread: its code and text ("" after a
// call that succeeded).
int TCMS_MeasureChartGetLastError();
const char* TCMS_MeasureChartGetLastErrorText();
