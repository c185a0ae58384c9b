// The measurement chart of a set of patches as the refinement and check
// wizards ask for it: named inks, a page, a grid and the patches' device
// values, laid out for one instrument.
#pragma once

struct TChart;

// optimumLayout: the instrument's gaps between patches; without, patches
// abut. coordinates: sampleCount lists of nrInks fractions, 1 standing for no ink
// (a patch of 30 % holds 0.7). inkNames and bookNames hold nrInks names
// each (either may be null); the pages name their separations by the ink
// names. columns or rows of 0 or less: as many as the
// page holds, the optimum grid with optimumLayout, else the maximum one. A
// patch size of 0 or less: the instrument's default patch. A grid too large for the page, with the run-up of its rows, loses
// columns, then rows, until it fits. The page is the
// largest a grid page may be (a negative size: the instrument's own
// largest). Null, with the reason in TCMS_MeasureChartGetLastErrorText, for
// an unknown instrument, no patches or inks, values out of range, or a grid
// the instrument cannot measure. The chart is named chartName (where it is
// written) and titled title. logoFileName, text1, the two reserved
// pointers, the style, the font and chartOption are the chart library's own
// presentation choices; the stand-in records none of them on the page.
// The caller releases the chart with TCMS_ChartKill.
TChart* TCMS_MeasureChartNew(const char* chartName, const char* logoFileName, const char* title, const char* meterName,
                             int nrInks, const char* const* inkNames, const char* const* bookNames, const char* text1,
                             double pageWidth, double pageHeight, int sampleCount, int columns, int rows,
                             const double* const* coordinates, bool optimumLayout, double patchWidth,
                             double patchHeight, const void* reserved1, const void* reserved2, int style,
                             const char* font, double margin, bool chartOption);
