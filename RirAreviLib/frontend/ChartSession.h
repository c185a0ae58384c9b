#pragma once
// One chart request: the instrument object behind a chart handle and the
// stack of parameter records whose (previous, current) pair every undoable
// change hands to the instrument.
#include <cstdint>
#include <string>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/frontend/RirArevi.h"
#include "RirAreviLib/core/UnDo.h"

class ChartSession
{
public:
    ChartSession() = default;
    ~ChartSession();
    ChartSession(const ChartSession&) = delete;
    ChartSession& operator=(const ChartSession&) = delete;

    bool selectInstrument(int32_t instrumentId, const std::string& name, int32_t colorMode);
    void destroyChart();

    void setQualityMode(int32_t v) { history.current().qualityMode = v; }
    void setPageWidth(double v) { history.current().pageWidth = v; }
    void setPageHeight(double v) { history.current().pageHeight = v; }
    void setOutputMode(int32_t v) { history.current().outputMode = v; }
    void setColorMode(int32_t v) { history.current().colorMode = v; }
    void setAuxOption(int32_t v) { history.current().auxOption = v; }
    void setChartName(const std::string& v) { history.current().chartName = v; }
    void setReferenceData(const std::string& path);
    void setChartId(const std::string& id);

    int setMarginTop(double v);
    int setMarginLeft(double v);
    int setMarginBottom(double v);
    int setMarginRight(double v);
    int setPatchSizeY(double v);
    int setPatchSizeX(double v);
    int setGapSizeY(double v);
    int setGapSizeX(double v);
    int setColumns(int32_t v);
    void setRandomizedPatches(bool v);

    int applyParams();
    int initChartParams();
    int writeChart();
    int preview(void* previewRecord, int32_t pageIndex);

    int rowsOfFirstPage() const;
    int columnsOfFirstPage() const;
    int numberOfPages() const;
    double firstPageHeight() const;
    double firstPageWidth() const;

    int pageSizeInfo(PageSizeInfo& out);
    int patchSizeInfo(PatchSizeInfo& out);
    int gapSizeInfo(GapSizeInfo& out);
    int marginInfo(MarginInfo& a, MarginInfo& b, MarginInfo& c);
    static int colorModes(const std::string& referencePath, ColorModeSet& out)
    {
        return GetColorModes(referencePath, out);
    }

    double marginTop() const { return history.current().marginTop; }
    double marginLeft() const { return history.current().marginLeft; }
    double marginBottom() const { return history.current().marginBottom; }
    double marginRight() const { return history.current().marginRight; }
    double patchSizeY() const { return history.current().patchSizeY; }
    double patchSizeX() const { return history.current().patchSizeX; }
    double gapSizeY() const { return history.current().gapSizeY; }
    double gapSizeX() const { return history.current().gapSizeX; }
    int32_t singlePageLayout() const { return history.current().singlePageLayout; }
    int32_t singlePageColumns() const { return history.current().singlePageColumns; }
    bool randomizedPatches() const { return history.current().randomizedPatches; }

    const ChartParams& current() const { return history.current(); }
    ChartParams& current() { return history.current(); }

    ChartInstrument* chart = nullptr;
    UnDo<ChartParams> history;

private:
    template <class F>
    int undoable(F&& change);
};
