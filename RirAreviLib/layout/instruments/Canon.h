#pragma once
// The Canon instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class Canon : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    double patchHeight = 11.0;
    double patchWidth = 7.2;
    double bandWidths[6] = {27.0, 7.2, 3.6, 3.6, 0.0, 0.0};
    int32_t maxColumns = 66;
    double layoutOffset = 27.0;
    double patchAreaTop = 107.0;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;

    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override
    {
        return makeSizes<PatchSizeInfo>(patchHeight, patchWidth, patchHeight, patchWidth, patchHeight, patchWidth,
                                        patchHeight, patchWidth);
    }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        const double r = instrument_detail::bandSum(bandWidths);
        instrument_detail::setMargins(minimum, 0, 0, 36, r);
        instrument_detail::setMargins(maximum, 107, 0, 36, r);
        instrument_detail::setMargins(defaults, 107, 0, 36, r);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        double h = 0, w = 0;
        this->largestPageByCount(params, maxColumns, maxColumns, h, w);
        return this->smallestByFormulaUpTo(params, h, w);
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in Canon.cpp.
#define RIRAREVI_DECLARE_CANON(W) extern template class Canon<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_CANON)
#undef RIRAREVI_DECLARE_CANON
