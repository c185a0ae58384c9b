#pragma once
// The ICColor instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/core/ColorWriters.h"
#include "RirAreviLib/layout/CollectedPages.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class ICColor : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    page_frame::CollectedPages<typename W::Color> collectedPages; // pages of a raster chart so far
    double frameWidths[4] = {5.0, 7.0, 5.0, 1.5};                 // frame width, frame height, label width, border

    BorderSizeInfo getBorderSizeInfo(ChartParams&) override
    {
        BorderSizeInfo f;
        f.top = frameWidths[0] + frameWidths[3];
        f.bottom = frameWidths[1] + frameWidths[3];
        return f;
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(8, 7, 12, 12, 10, 10, 12, 12); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 60, 5, 60, 5);
        instrument_detail::setMargins(maximum, 80, 5, 80, 5);
        instrument_detail::setMargins(defaults, 60, 5, 60, 5);
    }
    PageSizeInfo getPageSizeInfo(ChartParams&) override { return makePageRange(120, 50, 850, 127); }
    void writeChart(ChartParams& params) override;

    // The colours arrive column by column and are placed row by row: the list
    // is completed with paper white to whole columns of the layout, then
    // rewritten so that the first entry of every column comes first, then
    // the second, and so on. A layout without columns has no column order
    // and is refused with eDivisionByZero before the list is touched.
    static void arrangeByColumns(const PageLayout& layout, std::vector<typename W::Color>& colours)
    {
        if (layout.columns <= 0)
            throw eDivisionByZero;
        const std::size_t m = static_cast<std::size_t>(layout.columns);
        std::vector<typename W::Color> columnOrder;
        columnOrder.swap(colours);
        while (columnOrder.size() % m != 0)
            columnOrder.push_back(whiteColor<W>());
        const std::size_t n = columnOrder.size();
        const std::size_t r = n / m;
        colours.reserve(n);
        // Position k = i * m + j of the row order shows row i of column j.
        for (std::size_t k = 0; k < n; ++k)
            colours.push_back(columnOrder[(k / m + (k % m) * r) % n]);
    }
    void writeCsvChart(const ChartParams& params);
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in ICColor.cpp.
#define RIRAREVI_DECLARE_ICCOLOR(W) extern template class ICColor<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_ICCOLOR)
#undef RIRAREVI_DECLARE_ICCOLOR
