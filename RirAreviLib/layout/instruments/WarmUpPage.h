#pragma once
// The WarmUpPage instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class WarmUpPage : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        const PatchSizeInfo patch = getPatchSizeInfo();
        ChartParams defaults;
        const GapSizeInfo gap = getGapSizeInfo(defaults);
        return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5])
                                            + std::max(params.gapSizeX, gap.v[5]));
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(10, 10, 10, 10, 10, 10, 10, 10); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        minimum = maximum = defaults = MarginInfo{};
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        const double h = params.pageHeight, w = params.pageWidth;
        if (instrument_detail::portraitLayoutVariant(params))
            return makePageRange(h, w, w, h);
        return makePageRange(h, w, h, w);
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in WarmUpPage.cpp.
#define RIRAREVI_DECLARE_WARMUPPAGE(W) extern template class WarmUpPage<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_WARMUPPAGE)
#undef RIRAREVI_DECLARE_WARMUPPAGE
