#pragma once
// The ISis instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class ISis : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    int32_t frameWidths[5] = {6, 6, 5, 3, 5};

    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        BorderSizeInfo f;
        f.top = frameWidths[0] + frameWidths[1];
        f.left = frameWidths[2] + frameWidths[4] + (params.fullPage ? 5 : 0);
        f.right = frameWidths[2] + frameWidths[4];
        return f;
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(6, 6, 20, 20, 8, 8, 10, 10); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        const double bottom = params.instrumentId == IdISis2Net ? 43 : 30;
        instrument_detail::setMargins(minimum, 32, 3, bottom, 3);
        instrument_detail::setMargins(maximum, 80, 50, 100, 50);
        instrument_detail::setMargins(defaults, 40, 10, bottom, 10);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        return makePageRange(120, 50, 550, params.isisXlFormat ? 320 : 220);
    }
    void writeChart(ChartParams& params) override;
    void writeControlSequence(const ChartParams& params);
};

// Instantiated once per colour writer, in ISis.cpp.
#define RIRAREVI_DECLARE_ISIS(W) extern template class ISis<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_ISIS)
#undef RIRAREVI_DECLARE_ISIS
