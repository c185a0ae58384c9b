#pragma once
// Column order to row order for layouts whose colours arrive column by
// column but are placed row by row. The last column is completed with paper
// white first, so that every column has the same length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/core/ColorWriters.h"

// Rewrites colours (read as layout.columns columns of equal length) so that
// the first entry of every column comes first, then the second, and so on.
// A layout without columns has no column order and is refused with
// eDivisionByZero before the list is touched.
template <class W>
void reorderToRows(const PageLayout& layout, std::vector<typename W::Color>& colors)
{
    if (layout.columns <= 0)
        throw eDivisionByZero;
    const std::size_t m = static_cast<std::size_t>(layout.columns);
    std::vector<typename W::Color> columnOrder;
    columnOrder.swap(colors);
    while (columnOrder.size() % m != 0)
        columnOrder.push_back(whiteColor<W>());
    const std::size_t n = columnOrder.size();
    const std::size_t r = n / m;
    colors.reserve(n);
    // Position k = i * m + j of the row order shows row i of column j.
    for (std::size_t k = 0; k < n; ++k)
        colors.push_back(columnOrder[(k / m + (k % m) * r) % n]);
}
