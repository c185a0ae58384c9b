#pragma once
// The SpectroScan instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class SpectroScan : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(6, 6, 50, 50, 8, 8, 10, 10); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 0, 50, 50, 0.5, 0.5, 2, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        instrument_detail::setMargins(minimum, 5, 6, params.patchCount > 1000 ? 15 : 20, 6);
        instrument_detail::setMargins(maximum, 50, 50, 50, 50);
        instrument_detail::setMargins(defaults, 5, 6, 22, 6);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 218, 313); }
};

// Instantiated once per colour writer, in SpectroScan.cpp.
#define RIRAREVI_DECLARE_SPECTROSCAN(W) extern template class SpectroScan<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_SPECTROSCAN)
#undef RIRAREVI_DECLARE_SPECTROSCAN
