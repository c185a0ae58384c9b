#pragma once
// The Dtp41 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/OneDocumentPages.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class Dtp41 : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    OneDocumentPages<typename W::Color> pendingPages;
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(13, 8, 50, 50, 13, 10, 13, 10); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 1.5, 50, 5, 0.1, 2, 2, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 0.5, 38, 15, 30);
        instrument_detail::setMargins(maximum, 50, 127, 50, 60);
        instrument_detail::setMargins(defaults, 1, 40, 15, 40);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 110, 300); }
};

// Instantiated once per colour writer, in Dtp41.cpp.
#define RIRAREVI_DECLARE_DTP41(W) extern template class Dtp41<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_DTP41)
#undef RIRAREVI_DECLARE_DTP41
