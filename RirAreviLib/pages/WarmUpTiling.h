#pragma once
// Geometry of the warm-up page: blocks of the first layout's rows x columns,
// repeated down and across the page and centred on it, in tenths of a
// millimetre.
#include <cstddef>
#include <cstdint>

#include "RirAreviLib/core/ChartParams.h"

struct WarmUpTiling
{
    int32_t width = 0, height = 0; // the vector page
    int32_t patchWidth = 0, patchHeight = 0;
    int32_t rows = 0, columns = 0; // of one block
    int32_t repeatsDown = 0, repeatsAcross = 0;
    int32_t x0 = 0, y0 = 0; // origin of the tiled area
};

// From the chart: the page size with the full-page flag, else the first
// layout's chart size. Rows, columns or patch sizes of zero are refused with
// eDivisionByZero; a chart without layouts is an out-of-range failure.
WarmUpTiling warmUpTiling(const ChartParams& params);

// The colour of cell `cell` (row-major in its block) of a block in block row
// `blockRow`: even block rows walk the list from its end, odd ones from its
// start; -1 where the list has no such colour.
int64_t warmUpColourIndex(int32_t blockRow, int32_t cell, std::size_t colourCount);
