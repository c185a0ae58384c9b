#pragma once
// The HpZ instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class HpZ : public MeasureInstrument<W>
{
public:
    using MeasureInstrument<W>::MeasureInstrument;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
    double marginFactors[3] = {1.5, 0.008, 3.0}; // factor A, factor B, margin length
    double patchSize = 15.0;
    double layoutValue = 4.0;
    int32_t maxColumns = 60; // patches per page

    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override
    {
        return makeSizes<PatchSizeInfo>(patchSize, patchSize, patchSize, patchSize, patchSize, patchSize, patchSize,
                                        patchSize);
    }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        ChartParams defaultChart;
        const double w = getPatchSizeInfo().v[5];
        const double g = getGapSizeInfo(defaultChart).v[5];
        double x = (w + g) * marginFactors[1];
        x = x * maxColumns;
        x = (x + 6) * 0.25 + marginFactors[0] * 1.5;
        x = x * 3 + (marginFactors[2] * 2 + marginFactors[0]);
        const double r = x * 2 + 5;
        instrument_detail::setMargins(minimum, 0.4, 5, 42, r);
        maximum = minimum;
        defaults = minimum;
    }
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        double h = 0, w = 0;
        this->largestPageByCount(params, 4.0 * maxColumns, maxColumns, h, w);
        return this->smallestByFormulaUpTo(params, h, w);
    }
    void initChartParams(ChartParams& params) override;

    // Black marker at one end of a patch row: a bar, two slanted bars and a
    // second bar, taller for longer rows; advances the cursor (0.1 mm) past
    // it. Document is the page's ChartDocument<W>.
    template <class Document>
    void drawRowMarker(Document& document, const ChartParams& params, uint32_t pageIndex, int32_t& cursor, int32_t row)
    {
        using instrument_detail::tenths;
        const int32_t columns = params.pages.at(pageIndex).columns;
        const double H = marginFactors[1] * (params.gapSizeX + params.patchSizeX) * columns + 6;
        const int32_t u = tenths(marginFactors[0]);
        const int32_t b = tenths(marginFactors[2]);
        const int32_t s = tenths(H / layoutValue);
        const int32_t t = tenths(marginFactors[0] * 1.5 + H * 0.25);
        const int32_t h = tenths(H);
        const int32_t patchHeight = tenths(params.patchSizeY);
        const int64_t y64 = (static_cast<int64_t>(patchHeight) + tenths(params.gapSizeY)) * row
                            + tenths(params.marginTop) + (patchHeight - h) / 2;
        const int32_t tail = tenths(H * 0.5 / layoutValue);
        // Nothing to draw for a marker without height, or one placed off the page.
        if (h <= 0 || u <= 0 || y64 < 0 || y64 > INT32_MAX)
            throw eInvalidPageSize;
        const int32_t y = static_cast<int32_t>(y64);
        const typename W::Color black = blackColor<W>();
        cursor += b;
        document.fillRectNoFlag(ChartPoint(cursor, y), static_cast<uint32_t>(u), static_cast<uint32_t>(h), black);
        cursor += 2 * u;
        for (int i = 0; i < 2; ++i) {
            document.drawPolygon({ChartPoint(cursor, y), ChartPoint(cursor + u, y),
                                  ChartPoint(cursor + s + u, y + h - 1), ChartPoint(cursor + s, y + h - 1)},
                                 black);
            cursor += t;
        }
        cursor += tail;
        document.fillRectNoFlag(ChartPoint(cursor, y), static_cast<uint32_t>(u), static_cast<uint32_t>(h), black);
        cursor += u + b;
    }
};

// Instantiated once per colour writer, in HpZ.cpp.
#define RIRAREVI_DECLARE_HPZ(W) extern template class HpZ<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_HPZ)
#undef RIRAREVI_DECLARE_HPZ
