// Reference colours of a chart, padded for its page layout.
#include "RirAreviLib/layout/PreviewColors.h"

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/ChartReference.h"
#include "RirAreviLib/cgats/WriterReferenceColors.h"

// Reads the chart's reference colours and appends white until the count is a multiple of the
// layout unit; without pages the list comes back unpadded.
template <class W>
std::vector<typename W::Color> readPaddedReferenceColors(const ChartParams& params)
{
    std::vector<typename W::Color> colors = chartReference(params)->template colors<W>();
    if (params.pages.empty())
        return colors;
    const PageLayout& first = params.pages.front();
    // With 10 rows of 21 columns, 450 colours grow to 630 under autoLayout (unit 210), otherwise
    // to 462 (unit 21).
    const int64_t unit = params.autoLayout ? static_cast<int64_t>(first.rows) * first.columns : first.columns;
    if (unit <= 0)
        throw eDivisionByZero;
    // An empty list stays empty, since 0 is already a multiple.
    while (static_cast<int64_t>(colors.size()) % unit != 0)
        colors.push_back(whiteColor<W>());
    return colors;
}

#define RIRAREVI_INSTANTIATE_PREVIEW_COLORS(W)                                                                         \
    template std::vector<typename W::Color> readPaddedReferenceColors<W>(const ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_PREVIEW_COLORS)
