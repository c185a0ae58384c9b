#pragma once
// The EyeOneV instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/BlackYellowStrips.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class EyeOneV : public BlackYellowStrips<W>
{
public:
    using BlackYellowStrips<W>::BlackYellowStrips;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        const PatchSizeInfo patch = getPatchSizeInfo();
        ChartParams defaults;
        const GapSizeInfo gap = getGapSizeInfo(defaults);
        return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5])
                                            + std::max(params.gapSizeX, gap.v[5]));
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(10, 15, 50, 50, 15, 15, 10, 15); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(1, 2, 2, 3, 1, 2, 2, 3); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 5, 15, 13, 20);
        instrument_detail::setMargins(maximum, 50, 15, 50, 45);
        instrument_detail::setMargins(defaults, 5, 15, 13, 35);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        if (params.pageHeight > params.pageWidth)
            return this->smallestByFormulaUpTo(params, 330, 260);
        return this->smallestByFormulaUpTo(params, 260, 330);
    }
};

// Instantiated once per colour writer, in EyeOneV.cpp.
#define RIRAREVI_DECLARE_EYEONEV(W) extern template class EyeOneV<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EYEONEV)
#undef RIRAREVI_DECLARE_EYEONEV
