#pragma once
// Colour lists of chart pages for the preview: the reference colours in the
// writer's colour value, padded with the writer's white to whole rows (or,
// with autoLayout, whole pages of the first page's size), and the colours
// that fall on one page.
#include <cstdint>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"

// Takes the reference colours of params (chartReference) in writer W's
// values and pads the
// list. A first page without rows or columns is refused with
// eDivisionByZero rather than padding for ever.
template <class W>
std::vector<typename W::Color> readPaddedReferenceColors(const ChartParams& params);

// The colours of page `page`: each page takes its own rows x columns from a
// running position, fewer (possibly none) when the list runs out.
template <class Color>
std::vector<Color> colorsOfPage(const std::vector<Color>& colors, const std::vector<PageLayout>& pages,
                                std::size_t page)
{
    std::size_t position = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const int64_t wanted = static_cast<int64_t>(std::max(pages[p].rows, 0)) * std::max(pages[p].columns, 0);
        const std::size_t end = std::min(colors.size(), position + static_cast<std::size_t>(wanted));
        if (p == page)
            return std::vector<Color>(colors.begin() + static_cast<std::ptrdiff_t>(position),
                                      colors.begin() + static_cast<std::ptrdiff_t>(end));
        position = end;
    }
    return {};
}
