#pragma once
// The SpectroLFP_R instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class SpectroLFP_R : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    int32_t frameWidths[2] = {3, 3}; // the frame length (first entry)

    BorderSizeInfo getBorderSizeInfo(ChartParams&) override
    {
        BorderSizeInfo f;
        f.top = 2 * frameWidths[0];
        f.left = 2 * frameWidths[0];
        return f;
    }
    PatchSizeInfo getPatchSizeInfo() override
    {
        const int32_t n = this->paddedColorCount;
        const double first = n < 50 ? 10 : (n < 100 ? 8 : 6);
        return makeSizes<PatchSizeInfo>(first, first, 50, 50, 10, 10, 12, 12);
    }
    GapSizeInfo getGapSizeInfo(ChartParams& params) override
    {
        const double g = params.qualityModeFourFlag ? 3 : 0;
        return makeSizes<GapSizeInfo>(0, 0, 50, 50, g, g, g, g);
    }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override
    {
        if (params.fullPage)
            instrument_detail::setMargins(minimum, 10, 10, 15, 7);
        else
            instrument_detail::setMargins(minimum, 10, 47, 26, 20);
        instrument_detail::setMargins(maximum, 50, 55, 50, 50);
        defaults = minimum;
    }
    // The largest page grows with the patch count, up to a portrait or
    // landscape A4.
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        double h = 0, w = 0;
        this->smallestPageByFormula(params, h, w);
        if (h < 60)
            h = 60;
        ChartParams defaults;
        const double k = getPatchSizeInfo().v[5] + getGapSizeInfo(defaults).v[5];
        const int32_t n = params.patchCount;
        const double widthForPatches = n >= 16 ? k * n / (n / 30 + 1.5) + w : k * n + 10 + w;
        if (params.pageWidth >= params.pageHeight)
            return makePageRange(h, w, 210, std::min(widthForPatches, 297.0));
        return makePageRange(h, w, 297, std::min(widthForPatches, 210.0));
    }
    void writeChart(ChartParams& params) override;
    void writeBarbieriFile(const ChartParams& params);
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in SpectroLFP_R.cpp.
#define RIRAREVI_DECLARE_SPECTROLFP_R(W) extern template class SpectroLFP_R<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_SPECTROLFP_R)
#undef RIRAREVI_DECLARE_SPECTROLFP_R
