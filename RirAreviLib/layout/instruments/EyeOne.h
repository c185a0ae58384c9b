#pragma once
// The EyeOne instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/BlackYellowStrips.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

// Base of EyeOneRev1 and EyeOnePro2; its frame, patch sizes and page range
// are shared with them.
template <class W>
class EyeOne : public BlackYellowStrips<W>
{
public:
    using BlackYellowStrips<W>::BlackYellowStrips;
    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        return instrument_detail::sideFrame(std::max(params.patchSizeX, this->getPatchSizeInfo().v[5]));
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(8, 8, 50, 50, 10, 10, 10, 15); }
    GapSizeInfo getGapSizeInfo(ChartParams& params) override
    {
        return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), params.randomizedPatches ? 0 : 0.6,
                                      2, 3, 0.4, 1.6, 2, 3);
    }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        if (params.qualityMode == 3)
            instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
        else
            instrument_detail::setMargins(minimum, 24, 25, 25, 15);
        instrument_detail::setMargins(maximum, 50, 15, 50, 35);
        instrument_detail::setMargins(defaults, 24, 25, 25, 15);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        if (params.qualityMode == 3)
            return makePageRange(52, 85, 52, 85);
        return this->smallestByFormulaUpTo(params, 420, 280);
    }
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in EyeOne.cpp.
#define RIRAREVI_DECLARE_EYEONE(W) extern template class EyeOne<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EYEONE)
#undef RIRAREVI_DECLARE_EYEONE
