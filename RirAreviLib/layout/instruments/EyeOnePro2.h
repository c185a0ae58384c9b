#pragma once
// The EyeOnePro2 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/EyeOne.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class EyeOnePro2 : public EyeOne<W>
{
public:
    using EyeOne<W>::EyeOne;
    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        if (params.zebraRulerMode != 0)
            return {};
        return instrument_detail::sideFrame(std::max(params.patchSizeX, getPatchSizeInfo().v[5]));
    }
    PatchSizeInfo getPatchSizeInfo() override
    {
        return makeSizes<PatchSizeInfo>(8, 8, 50, 50, 10, 10, 10, this->zebraRulerMode == 1 ? 12 : 15);
    }
    GapSizeInfo getGapSizeInfo(ChartParams& params) override
    {
        const bool zebra = params.zebraRulerMode == 1;
        return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), 1.4, 2, 2, 0.4, 1.4,
                                      zebra ? 1.0 : 2, zebra ? 1.8 : 2);
    }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        if (params.qualityMode == 3)
            instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
        else
            instrument_detail::setMargins(minimum, 8, 25, 25, 15);
        instrument_detail::setMargins(maximum, 50, 45, 50, 45);
        instrument_detail::setMargins(defaults, 10, 25, 25, 15);
    }
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
};

// Instantiated once per colour writer, in EyeOnePro2.cpp.
#define RIRAREVI_DECLARE_EYEONEPRO2(W) extern template class EyeOnePro2<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EYEONEPRO2)
#undef RIRAREVI_DECLARE_EYEONEPRO2
