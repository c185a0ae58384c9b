#pragma once
// The instrument layout base: one object per chart, a class template over the
// colour writer, with the instrument's geometry, page drawing and strip
// colours as virtual operations in a fixed order. The page drawing, the frame
// and the size and margin tables have no common form: every instrument gives
// its own.
#include <cstdint>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorWriters.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/core/InstrumentKinds.h"
#include "RirAreviLib/layout/LabelColors.h"
#include "RirAreviLib/layout/PreviewColors.h"
#include "RirAreviLib/layout/SortedReferenceMatch.h"

// Four (height, width) pairs in millimetres. Patch and gap sizes: mode 0/3
// (and the smallest page), the largest page, mode 1, modes 2/4. Page sizes:
// smallest page, largest page, the largest again, (0, 0).
struct PageSizeInfo
{
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
struct PatchSizeInfo
{
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
struct GapSizeInfo
{
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

template <class Sizes>
Sizes makeSizes(double h1, double w1, double h2, double w2, double h3, double w3, double h4, double w4)
{
    Sizes s;
    const double v[8] = {h1, w1, h2, w2, h3, w3, h4, w4};
    for (int i = 0; i < 8; ++i)
        s.v[i] = v[i];
    return s;
}

inline PageSizeInfo makePageRange(double smallestH, double smallestW, double largestH, double largestW)
{
    return makeSizes<PageSizeInfo>(smallestH, smallestW, largestH, largestW, largestH, largestW, 0, 0);
}
struct MarginInfo
{
    double top = 0, left = 0, bottom = 0, right = 0;
};
struct BorderSizeInfo
{
    double top = 0, left = 0, bottom = 0, right = 0;
};
struct UsableArea
{
    double height = 0, width = 0;
};

// Root of every instrument object, so that a chart handle can always destroy
// its object and check its writer, whatever colour mode a record names.
class ChartInstrument
{
public:
    virtual ~ChartInstrument() = default;
};

template <class W>
class MeasureInstrument : public ChartInstrument
{
public:
    using Color = typename W::Color;

    explicit MeasureInstrument(const std::string& name) : name(name) {}

    // Slot order of the instrument classes.
    virtual void writePage(ChartParams& params, std::vector<Color>& colors, int32_t page) = 0;
    virtual BorderSizeInfo getBorderSizeInfo(ChartParams& params) = 0;
    // The room left for the patch field: the page (no larger than the largest
    // page) less the chart's own margins and the instrument's frame.
    virtual UsableArea getUsableArea(ChartParams& params)
    {
        const PageSizeInfo range = getPageSizeInfo(params);
        const BorderSizeInfo frame = getBorderSizeInfo(params);
        const double r = isPrinterInstrument(params.instrumentId) ? 10 : 0;
        UsableArea area;
        const double pageWidth = params.pageWidth - r > range.v[3] ? range.v[3] : params.pageWidth - r;
        const double pageHeight = params.pageHeight - r > range.v[2] ? range.v[2] : params.pageHeight - r;
        area.width = pageWidth - params.marginLeft - frame.left - frame.right - params.marginRight;
        area.height = pageHeight - params.marginTop - frame.top - frame.bottom - params.marginBottom;
        return area;
    }
    virtual Color getStripStartColor(int32_t, int32_t) { return whiteColor<W>(); }
    virtual Color getStripEndColor(int32_t, int32_t) { return whiteColor<W>(); }
    // Records the chart size and widens a first page narrower than 29 mm,
    // keeping its old width in originalChartWidth (-1 when not widened).
    virtual void computePositions(ChartParams& params)
    {
        params.originalChartWidth = -1;
        params.originalChartHeight = -1;
        params.extraHeight = -1;
        params.extraWidth = -1;
        if (params.fullPage) {
            params.outputHeight = params.pageHeight;
            params.outputWidth = params.pageWidth;
        }
        if (params.pages.empty())
            throw std::out_of_range("computePositions: empty page list");
        PageLayout& first = params.pages.front();
        if (!params.fullPage) {
            params.outputHeight = first.chartHeight;
            params.outputWidth = first.chartWidth;
        }
        const double minimumWidth = params.extraWidth + 30;
        if (first.chartWidth < minimumWidth) {
            params.originalChartWidth = first.chartWidth;
            first.chartWidth = minimumWidth;
        }
    }
    // Positions of the reference colours in the sorted reference chart
    // (SortedReferenceMatch.h) into referenceOrder.
    virtual void sortReferenceChart(ChartParams& params) { orderReferenceColors<W>(params, referenceOrder); }
    ~MeasureInstrument() override = default;
    virtual PageSizeInfo getPageSizeInfo(ChartParams& params) = 0;
    virtual PatchSizeInfo getPatchSizeInfo() = 0;
    virtual GapSizeInfo getGapSizeInfo(ChartParams& params) = 0;
    virtual void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) = 0;
    virtual void initChartParams(ChartParams& params);
    // Common chart writer (ChartWriter.cpp) and refit after an edit (ChartParamsFit.cpp).
    virtual void writeChart(ChartParams& params);
    virtual void setChartParams(ChartParams& previous, ChartParams& current);
    // Black or white labels between two patches (LabelColors.h).
    virtual Color separatorColorA(const Color& a, const Color& b) { return chooseLabelColor1<W>(a, b); }
    virtual Color separatorColorB(const Color& a, const Color& b) { return chooseLabelColor2<W>(a, b); }
    virtual Color separatorColorC(const Color& a, const Color& b) { return chooseLabelColor3<W>(a, b); }
    // Exchanges patches so that neighbours in a strip differ more (NeighbourContrast.cpp).
    virtual void raiseNeighbourContrast(int32_t stripLength, std::vector<Color>& colors, std::vector<int32_t>& order,
                                        int32_t count);
    // Draws one page (from 0) of the chart with the colours the chart writer
    // would put on it. Without a page layout it only traces.
    virtual void getPreviewData(ChartParams& params, int32_t page)
    {
        if (params.pages.empty()) {
            traceMessage("MeasureInstrument/writeChart: %s", 0, 0, GetColorCtrlErrorText(eEmptyPageVector));
            return;
        }
        if (page < 0 || static_cast<std::size_t>(page) >= params.pages.size())
            throw std::out_of_range("getPreviewData: page outside the chart");
        std::vector<Color> colors = readPaddedReferenceColors<W>(params);
        if (params.randomizedPatches && !params.useRandomizedReference) {
            std::vector<int32_t> positions(colors.size());
            for (std::size_t i = 0; i < positions.size(); ++i)
                positions[i] = static_cast<int32_t>(i);
            raiseNeighbourContrast(params.pages.front().columns, colors, positions, params.patchCount);
        }
        std::vector<Color> pageColors = colorsOfPage(colors, params.pages, static_cast<std::size_t>(page));
        writePage(params, pageColors, -1);
    }
    // A new chart identifier into the chart and the object's list; out of
    // line, so that only one unit reads the counter file's header.
    virtual void makeChartId(ChartParams& params);

    std::string name;
    std::vector<int32_t> referenceOrder;

protected:
    // Smallest page from frame, minimum margins, first patch size and twice
    // the first gap size (gaps as for a default chart).
    void smallestPageByFormula(ChartParams& params, double& height, double& width)
    {
        const BorderSizeInfo frame = getBorderSizeInfo(params);
        MarginInfo minimum, maximum, defaults;
        getMarginInfo(minimum, maximum, defaults, params);
        const PatchSizeInfo patch = getPatchSizeInfo();
        ChartParams defaultChart;
        const GapSizeInfo gap = getGapSizeInfo(defaultChart);
        height = frame.top + minimum.top + patch.v[0] + 2 * gap.v[0] + frame.bottom + minimum.bottom;
        width = frame.left + minimum.left + patch.v[1] + 2 * gap.v[1] + frame.right + minimum.right;
    }
    // Largest page holding rows x columns of the largest patch and gap size.
    void largestPageByCount(ChartParams& params, double rows, double columns, double& height, double& width)
    {
        const BorderSizeInfo frame = getBorderSizeInfo(params);
        MarginInfo minimum, maximum, defaults;
        getMarginInfo(minimum, maximum, defaults, params);
        const PatchSizeInfo patch = getPatchSizeInfo();
        ChartParams defaultChart;
        const GapSizeInfo gap = getGapSizeInfo(defaultChart);
        height = (patch.v[2] + 2 * gap.v[2]) * rows + maximum.top + frame.top + maximum.bottom + frame.bottom + 1;
        width = (patch.v[3] + 2 * gap.v[3]) * columns + maximum.left + frame.left + maximum.right + frame.right + 1;
    }
    PageSizeInfo smallestByFormulaUpTo(ChartParams& params, double largestH, double largestW)
    {
        double h = 0, w = 0;
        smallestPageByFormula(params, h, w);
        return makePageRange(h, w, largestH, largestW);
    }

public:
    std::vector<std::string> chartIds;
    int32_t paddedColorCount = 0;
    int32_t colorCount = 0;
    int32_t zebraRulerMode = 0;
};

// Instantiated once per colour writer, in MeasureInstrument.cpp.
#define RIRAREVI_DECLARE_MEASURE_INSTRUMENT(W) extern template class MeasureInstrument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_MEASURE_INSTRUMENT)
#undef RIRAREVI_DECLARE_MEASURE_INSTRUMENT
