#pragma once
// The SpectroPad instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class SpectroPad : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    int32_t frameWidths[2] = {3, 3};
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(10, 12, 50, 50, 12, 12, 12, 15); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0.4, 1, 1, 2, 0.4, 1, 1, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 7, 60, 25, 60);
        instrument_detail::setMargins(maximum, 50, 60, 25, 60);
        instrument_detail::setMargins(defaults, 7, 60, 25, 60);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        return this->smallestByFormulaUpTo(params, 1000, 390);
    }
    void writeChart(ChartParams& params) override;
    void writeBarbieriFile(const ChartParams& params);
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in SpectroPad.cpp.
#define RIRAREVI_DECLARE_SPECTROPAD(W) extern template class SpectroPad<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_SPECTROPAD)
#undef RIRAREVI_DECLARE_SPECTROPAD
