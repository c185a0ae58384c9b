#pragma once
// Page-grid arithmetic of the chart parameter initialisation: converting
// lengths to counts, rounding sizes to 0.1 mm, and choosing how many patch
// columns and rows a page holds. Counts derived from page lengths that are
// not finite or beyond the integer range are refused with eInvalidPageSize,
// so that no page, however odd, reaches an undefined conversion.
#include <cstdint>

namespace chart_grid {

// Toward zero, as a count of patches or tenths.
int32_t truncateCount(double value);

// Patch sizes are cut down, chart sizes raised, to whole 0.1 mm.
double floorTenth(double value);
double ceilTenth(double value);

// The larger of minimum and (the smaller of value and maximum): the minimum
// wins when the two bounds cross.
double clampToRange(double value, double minimum, double maximum);

// a / b rounded up, for b > 0.
int64_t ceilDiv(int64_t a, int64_t b);

struct Grid
{
    int32_t columns = 0;
    int32_t rows = 0;
    bool operator==(const Grid&) const = default;
};

// The grid with the fewest empty places for patchCount patches on
// pagesOnEntry pages, then (while 18 or more places stay empty) on one page
// more; columns x rows never exceed the fitted grid. A candidate with the
// same number of empty places as an earlier one does not replace it, and a
// candidate replaces the grid only when it is not much taller than wide
// (columns / rows > 0.8) or has more than 5 columns.
Grid searchGrid(Grid fitted, int64_t patchCount, int64_t pagesOnEntry);

// Columns of a chart whose last row should be as full as possible: all
// patches in one row when they are fewer than the fitted columns, else the
// largest divisor of patchCount from the fitted columns down to the larger of
// half of them and `need`, else the count with the fewest empty places in the
// last row (the larger on ties). `current` stays when the range is empty.
int32_t chooseColumns(int32_t fittedColumns, int32_t need, int32_t patchCount, int32_t current);

// The same search for the one-page printer layouts, which also stops at the
// first count whose last row lacks fewer patches than the rows the patches
// need at full width.
int32_t chooseColumnsEarlyStop(int32_t fittedColumns, int32_t need, int32_t patchCount, int32_t current);

} // namespace chart_grid
