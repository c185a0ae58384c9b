/*
 * Answers layout queries for one strip instrument: the patch, gap, margin and page sizes a chart
 * may use, and the side border it needs. Patch sizes are constant, while gaps, margins and page
 * limits depend on the ChartParams passed in, above all on qualityMode 3, which fixes the page at
 * 52 by 85. The border is computed from the patch and gap answers, so changing those tables moves
 * it too.
 */
#pragma once
// The KM_FDx instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/BlackYellowStrips.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class KM_FDx : public BlackYellowStrips<W>
{
public:
    using BlackYellowStrips<W>::BlackYellowStrips;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        const PatchSizeInfo patch = getPatchSizeInfo();
        ChartParams defaults;
        const GapSizeInfo gap = getGapSizeInfo(defaults);
        // Each side has room for one patch and one gap, with the table widths as a floor: small
        // patches still get 11 + 1.6 = 12.6.
        return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5])
                                            + std::max(params.gapSizeX, gap.v[5]));
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(8, 10, 50, 50, 9, 11, 10, 15); }
    GapSizeInfo getGapSizeInfo(ChartParams& params) override
    {
        return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), params.randomizedPatches ? 0 : 1.6,
                                      50, 10, 0.4, 1.6, 2, 3);
    }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        // Outside mode 3 the minimum equals the maximum at left 26 and right 20, so only top and
        // bottom can vary.
        if (params.qualityMode == 3)
            instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
        else
            instrument_detail::setMargins(minimum, 8, 26, 20, 20);
        instrument_detail::setMargins(maximum, 50, 26, 50, 20);
        instrument_detail::setMargins(defaults, 12, 26, 20, 20);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        if (params.qualityMode == 3)
            return makePageRange(52, 85, 52, 85);
        // True for a full page no taller than it is wide, which gets the wide limit; mode 3 has
        // already returned.
        if (instrument_detail::portraitLayoutVariant(params))
            return this->smallestByFormulaUpTo(params, 260, 360);
        return this->smallestByFormulaUpTo(params, 360, 297);
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in KM_FDx.cpp.
#define RIRAREVI_DECLARE_KM_FDX(W) extern template class KM_FDx<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_KM_FDX)
#undef RIRAREVI_DECLARE_KM_FDX
