#pragma once
// The Dtp20 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/OneDocumentPages.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class Dtp20 : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    double frameInset = 1.0;       // frame length across the page
    double layoutStep = 3.0;       // frame length along the page
    int32_t markGrey = 0x007F7F7F; // three bytes 127, fourth byte 0
    double stripLead = 5.5;        // frame part across, rewritten by getBorderSizeInfo
    double stripTail = 3.5;        // frame part along, rewritten by getBorderSizeInfo
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    OneDocumentPages<typename W::Color> pendingPages;

    // Also leaves the two frame parts that the page writer reads.
    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        const PatchSizeInfo patch = getPatchSizeInfo();
        ChartParams defaults;
        const GapSizeInfo gap = getGapSizeInfo(defaults);
        const double p = params.patchSizeX;
        const double g = params.gapSizeX;
        stripLead = p + 5.5 + g - patch.v[1];
        stripTail = p + 3.5 + g - patch.v[1];
        BorderSizeInfo f;
        f.top = patch.v[4] + gap.v[4];
        f.left = frameInset + stripLead + 3 * std::max(p, patch.v[5]);
        f.bottom = 0;
        f.right = layoutStep + stripTail;
        return f;
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(12, 6.5, 50, 13, 10, 10, 13, 10); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 0, 20, 20, 0.1, 0, 2, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 10, 33, 15, 33);
        instrument_detail::setMargins(maximum, 50, 50, 50, 50);
        instrument_detail::setMargins(defaults, 10, 33, 15, 33);
    }
    PageSizeInfo getPageSizeInfo(ChartParams&) override { return makePageRange(24, 195, 265, 305); }
    void setChartParams(ChartParams& previous, ChartParams& current) override; // ChartParamsFit.cpp
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in Dtp20.cpp.
#define RIRAREVI_DECLARE_DTP20(W) extern template class Dtp20<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_DTP20)
#undef RIRAREVI_DECLARE_DTP20
