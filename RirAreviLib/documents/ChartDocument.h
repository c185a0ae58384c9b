#pragma once
// The page document the page layouts draw into: it owns one back-end, raster
// (TIFF) for output mode 1 and vector (PDF) otherwise, chosen once at
// construction, and forwards every drawing and saving call to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorWriters.h"

template <class W>
class TiffDocument;
template <class W>
class PdfDocument;

template <class W>
class ChartDocument
{
public:
    using Color = typename W::Color;

    ChartDocument(const ChartParams& params, int32_t channels, uint32_t width, uint32_t height);
    ~ChartDocument();
    ChartDocument(const ChartDocument&) = delete;
    ChartDocument& operator=(const ChartDocument&) = delete;

    void drawArrow(const ChartPoint& start, const ChartPoint& tip, uint32_t size1, uint32_t headWidth, uint32_t size3,
                   uint32_t length, uint32_t angle, const Color& colour);
    void drawCircle(const ChartPoint& centre, uint32_t radius, const Color& colour);
    void drawLine(const ChartPoint& start, const ChartPoint& end, uint32_t width, int32_t style, const Color& colour);
    void drawNumber(const ChartPoint& origin, uint32_t height, uint32_t value, const Color& colour);
    void newPage(uint32_t width, uint32_t height, int32_t pageFlag);
    void fillRect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void fillRectPrecise(double x, double y, double width, double height, const Color& colour);
    void fillRectNoFlag(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void drawPolygon(const std::vector<ChartPoint>& points, const Color& colour);
    void drawDiamond(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void drawText(const std::string& text, uint32_t x, uint32_t y, uint32_t size, const Color& colour);
    // Vector output only, like text.
    void drawTextBox(const std::string& text, int32_t count, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                     int32_t angle, const Color& colour);
    void setDescription(const char* text);
    void writePreview(int32_t pageIndex);
    void saveDocument();

    bool isRaster() const { return raster_ != nullptr; }
    TiffDocument<W>* raster() { return raster_.get(); }
    const ChartParams& params() const { return params_; }

private:
    // Exactly one back-end is set; every call goes to the one that was built,
    // so an unexpected output mode cannot send a call to the wrong kind.
    std::unique_ptr<TiffDocument<W>> raster_;
    std::unique_ptr<PdfDocument<W>> vector_;
    ChartParams params_;
};

#define RIRAREVI_EXTERN_CHARTDOC(W) extern template class ChartDocument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_EXTERN_CHARTDOC)
#undef RIRAREVI_EXTERN_CHARTDOC
