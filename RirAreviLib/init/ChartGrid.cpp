// Page-grid arithmetic of the chart parameter initialisation.
#include "RirAreviLib/init/ChartGrid.h"

#include <algorithm>
#include <cmath>

#include "RirAreviLib/core/ColorCtrlErrors.h"

namespace chart_grid {

int32_t truncateCount(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        throw eInvalidPageSize;
    return static_cast<int32_t>(value);
}

double floorTenth(double value) { return std::floor(value * 10) / 10; }

double ceilTenth(double value) { return std::ceil(value * 10) / 10; }

double clampToRange(double value, double minimum, double maximum)
{
    const double upper = value > maximum ? maximum : value;
    return minimum > upper ? minimum : upper;
}

int64_t ceilDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

namespace {

// One pass over every grid of at most fitted.columns x fitted.rows for the
// given page count. Scanning the rows of one column count from the most
// down, the empty places only fall, so the last candidate of a column count
// is its fewest rows that still hold the patches; and the shape test, which
// only gets easier with fewer rows, decides for that candidate alone.
void searchPass(Grid fitted, int64_t patchCount, int64_t pages, int64_t& best, Grid& grid)
{
    if (pages <= 0)
        return;
    for (int64_t i = fitted.columns; i >= 1; --i) {
        const int64_t perRow = pages * i;
        const int64_t j = std::max<int64_t>(1, ceilDiv(patchCount, perRow));
        if (j > fitted.rows)
            continue;
        const int64_t spare = perRow * j - patchCount;
        if (spare < 0 || spare >= best)
            continue;
        best = spare;
        if (static_cast<double>(i) / static_cast<double>(j) > 0.8 || i > 5)
            grid = {static_cast<int32_t>(i), static_cast<int32_t>(j)};
    }
}

} // namespace

Grid searchGrid(Grid fitted, int64_t patchCount, int64_t pagesOnEntry)
{
    Grid grid = fitted;
    int64_t best = static_cast<int64_t>(fitted.columns) * fitted.rows;
    searchPass(fitted, patchCount, pagesOnEntry, best, grid);
    if (best >= 18)
        searchPass(fitted, patchCount, pagesOnEntry + 1, best, grid);
    return grid;
}

int32_t chooseColumns(int32_t fittedColumns, int32_t need, int32_t patchCount, int32_t current)
{
    if (patchCount < fittedColumns)
        return patchCount;
    const int32_t lowest = std::max({fittedColumns / 2, need, 1});
    int32_t chosen = current;
    int32_t fewestEmpty = 0;
    for (int32_t i = fittedColumns; i >= lowest; --i) {
        const int32_t rest = patchCount % i;
        if (rest == 0)
            return i;
        const int32_t empty = i - rest;
        if (i == fittedColumns || empty < fewestEmpty) {
            fewestEmpty = empty;
            chosen = i;
        }
    }
    return chosen;
}

int32_t chooseColumnsEarlyStop(int32_t fittedColumns, int32_t need, int32_t patchCount, int32_t current)
{
    if (patchCount < fittedColumns)
        return patchCount;
    const int64_t rowsAtFullWidth = ceilDiv(patchCount, fittedColumns);
    const int32_t lowest = std::max({fittedColumns / 2, need, 1});
    int32_t chosen = current;
    int64_t fewestEmpty = static_cast<int64_t>(fittedColumns) + 1;
    for (int32_t i = fittedColumns; i >= lowest; --i) {
        const int32_t rest = patchCount % i;
        if (rest == 0 || i - rest < rowsAtFullWidth)
            return i;
        if (i - rest < fewestEmpty) {
            fewestEmpty = i - rest;
            chosen = i;
        }
    }
    return chosen;
}

} // namespace chart_grid
