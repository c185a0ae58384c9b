#pragma once
// The EpsonStripLayout instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/EpsonStrips.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

// Geometry shared by Epson and EpsonILS30: header bands, one patch size and
// patches in strips side by side across the page.
template <class W>
class EpsonStripLayout : public MeasureInstrument<W>
{
public:
    EpsonStripLayout(const std::string& name, bool ils30) : MeasureInstrument<W>(name), ils30(ils30)
    {
        if (ils30) {
            const double bands[6] = {34.7, 22.5, 3.5, 3.5, 0.0, 0.0};
            std::copy(bands, bands + 6, bandWidths);
        }
    }
    double patchHeight = 15.0;
    double patchWidth = 7.0;
    double bandWidths[6] = {34.7, 22.5, 1.0, 3.0, 6.0, 4.0};
    int32_t maxColumns = 50;
    int32_t maxRows = 100;
    double layoutValue = 15.2;
    double rowGap = 3.0;
    int32_t rowCount = 1; // strips across the page, written by getPageSizeInfo
    std::vector<int32_t> rowLengths;
    std::vector<double> rowPositions;
    void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;

    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
    PatchSizeInfo getPatchSizeInfo() override
    {
        return makeSizes<PatchSizeInfo>(patchHeight, patchWidth, patchHeight, patchWidth, patchHeight, patchWidth,
                                        patchHeight, patchWidth);
    }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        const double r = instrument_detail::bandSum(bandWidths);
        instrument_detail::setMargins(minimum, 37, 0, 30, r);
        maximum = minimum;
        defaults = minimum;
    }
    // The largest page holds 100 x 50 patches; a page narrower than one and a
    // half of those is split into strips side by side.
    PageSizeInfo getPageSizeInfo(ChartParams& params) override
    {
        double h0 = 0, w0 = 0;
        this->largestPageByCount(params, maxRows, maxColumns, h0, w0);
        rowCount = epson_strips::stripCountForPage(params.pageWidth, w0);
        double largestW = w0;
        if (rowCount > 0 && w0 > params.pageWidth / rowCount)
            largestW = params.pageWidth / rowCount;
        return this->smallestByFormulaUpTo(params, rowCount * h0, largestW);
    }
    int32_t countPatchesPerStrip(double length, int32_t limit) const
    {
        return epson_strips::countPatchesPerStrip(length, limit, ils30);
    }
    void applyPrinterType(int32_t printerType)
    {
        maxColumns = epson_strips::patchesPerRowForPrinter(printerType, maxColumns, ils30);
    }
    void splitIntoBlocks(std::vector<int32_t>& blocks, int32_t patchesPerStrip) const
    {
        epson_strips::splitIntoBlocks(blocks, patchesPerStrip, ils30);
    }
    void computeBlockPositions(std::vector<double>& positions, std::vector<int32_t> blocks) const
    {
        epson_strips::computeBlockPositions(positions, std::move(blocks));
    }
    double totalStripLength(int32_t patchesPerStrip, int32_t blockCount) const
    {
        return epson_strips::totalStripLength(patchesPerStrip, blockCount, ils30);
    }
    int32_t blocksForPatches(int32_t patches) const { return epson_strips::blocksForPatches(patches, ils30); }
    int32_t balanceStrips(int32_t patchCount, int32_t& patchesPerStrip) const
    {
        return epson_strips::balanceStrips(patchCount, patchesPerStrip);
    }

private:
    bool ils30;
};

// Instantiated once per colour writer, in EpsonStripLayout.cpp.
#define RIRAREVI_DECLARE_EPSONSTRIPLAYOUT(W) extern template class EpsonStripLayout<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EPSONSTRIPLAYOUT)
#undef RIRAREVI_DECLARE_EPSONSTRIPLAYOUT
