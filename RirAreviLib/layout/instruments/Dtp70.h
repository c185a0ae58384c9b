/*
 * Supplies the fixed sizes, frame and strip-end colours that this instrument's charts are laid out
 * with. The size and margin getters return constants, while the frame and page range also depend
 * on the chart parameters. The frame is built from the patch and gap getters, so changing their
 * third pair moves the frame too. Both ends of a strip get their colour from one shared helper.
 */
#pragma once
// The Dtp70 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/OneDocumentPages.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

// Alternates black and white strip ends by strip.
template <class W>
class Dtp70 : public MeasureInstrument<W>
{
public:
    using Color = typename W::Color;
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    OneDocumentPages<typename W::Color> pendingPages;
    Color getStripStartColor(int32_t stripLength, int32_t position) override
    {
        return alternate(stripLength, position);
    }
    Color getStripEndColor(int32_t stripLength, int32_t position) override { return alternate(stripLength, position); }

    BorderSizeInfo getBorderSizeInfo(ChartParams& params) override
    {
        // The frame never drops below the third width of the patch and gap records, 8 and 0: a
        // patch 6.5 wide with a gap of 1 gives 8 + 1 = 9.
        const PatchSizeInfo patch = getPatchSizeInfo();
        // Only fills the parameter of getGapSizeInfo, which ignores it here.
        ChartParams defaults;
        const GapSizeInfo gap = getGapSizeInfo(defaults);
        return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5])
                                            + std::max(params.gapSizeX, gap.v[5]));
    }
    PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(6, 6, 50, 50, 8, 8, 15, 15); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 0, 50, 50, 0, 0, 2, 2); }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 32, 7.5, 30, 7.5);
        instrument_detail::setMargins(maximum, 70, 50, 70, 50);
        // Defaults equal the minimum except for the second and fourth values, which are 1 mm
        // larger (8.5 against 7.5).
        instrument_detail::setMargins(defaults, 32, 7.5 + 1, 30, 7.5 + 1);
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 380, 227); }
    void setChartParams(ChartParams& previous, ChartParams& current) override; // ChartParamsFit.cpp
    void initChartParams(ChartParams& params) override;

    void writeChart(ChartParams& params) override;
    void writeTargetDescription(const ChartParams& params);

private:
    static Color alternate(int32_t stripLength, int32_t position)
    {
        // Guards the integer division below, which is undefined for a zero divisor.
        if (stripLength == 0)
            return whiteColor<W>();
        // The quotient is the zero-based strip index, and odd strips are black: with length 20,
        // positions 0 to 19 give white and 20 to 39 black.
        return (position / stripLength) % 2 != 0 ? blackColor<W>() : whiteColor<W>();
    }
};

// Instantiated once per colour writer, in Dtp70.cpp.
#define RIRAREVI_DECLARE_DTP70(W) extern template class Dtp70<W>;
// The same writer list drives the instantiations in Dtp70.cpp, so declarations and definitions
// stay matched.
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_DTP70)
#undef RIRAREVI_DECLARE_DTP70
