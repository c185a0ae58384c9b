#pragma once
// The Io instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class Io : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(7.5, 8, 20, 20, 7.5, 8, 12, 12); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 1, 2, 2, 0.5, 1, 2, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        instrument_detail::setMargins(minimum, 5, 7, params.patchCount > 1500 ? 18 : 22, 6);
        instrument_detail::setMargins(maximum, 50, 50, 50, 50);
        defaults = minimum;
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        if (params.pageWidth > params.pageHeight)
            return this->smallestByFormulaUpTo(params, 257, 331);
        return this->smallestByFormulaUpTo(params, 320, 230);
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in Io.cpp.
#define RIRAREVI_DECLARE_IO(W) extern template class Io<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_IO)
#undef RIRAREVI_DECLARE_IO
