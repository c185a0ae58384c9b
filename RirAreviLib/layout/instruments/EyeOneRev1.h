#pragma once
// The EyeOneRev1 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/EyeOne.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class EyeOneRev1 : public EyeOne<W>
{
public:
    using EyeOne<W>::EyeOne;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    GapSizeInfo getGapSizeInfo(ChartParams& params) override
    {
        return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), 1.2, 50, 2, 0.4, 1.8, 2, 3);
    }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        if (params.qualityMode == 3)
            instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
        else
            instrument_detail::setMargins(minimum, 8, 25, 25, 15);
        if (params.qualityMode == 2)
            instrument_detail::setMargins(maximum, 50, 45, 50, 15);
        else
            instrument_detail::setMargins(maximum, 50, 15, 50, 35);
        instrument_detail::setMargins(defaults, 10, 25, 25, 15);
    }
};

// Instantiated once per colour writer, in EyeOneRev1.cpp.
#define RIRAREVI_DECLARE_EYEONEREV1(W) extern template class EyeOneRev1<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EYEONEREV1)
#undef RIRAREVI_DECLARE_EYEONEREV1
