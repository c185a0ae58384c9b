#pragma once
// The SpyderPrint instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/BlackYellowStrips.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class SpyderPrint : public BlackYellowStrips<W>
{
public:
    using BlackYellowStrips<W>::BlackYellowStrips;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(12, 20, 50, 50, 12, 20, 12, 20); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(1, 2, 2, 3, 1, 2, 1, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 8, 26, 20, 15);
        instrument_detail::setMargins(maximum, 50, 26, 50, 15);
        instrument_detail::setMargins(defaults, 12, 26, 20, 15);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        if (params.qualityMode == 3)
            return makePageRange(52, 85, 52, 85);
        if (instrument_detail::portraitLayoutVariant(params))
            return this->smallestByFormulaUpTo(params, 297, 360);
        return this->smallestByFormulaUpTo(params, 360, 297);
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in SpyderPrint.cpp.
#define RIRAREVI_DECLARE_SPYDERPRINT(W) extern template class SpyderPrint<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_SPYDERPRINT)
#undef RIRAREVI_DECLARE_SPYDERPRINT
