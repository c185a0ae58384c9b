#pragma once
// The ICColor instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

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
    void writeCsvChart(const ChartParams& params);
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in ICColor.cpp.
#define RIRAREVI_DECLARE_ICCOLOR(W) extern template class ICColor<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_ICCOLOR)
#undef RIRAREVI_DECLARE_ICCOLOR
