#pragma once
// Vector back-end of a chart page: every drawing call becomes one call of the
// page-output library's table, with tenths of a millimetre turned into
// millimetres and colours into page colour blocks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorWriters.h"

class PageLibrary;
struct PDFInterface;

// Page flag of the DTP layouts' new pages.
constexpr int32_t kNewPageFlag = -17;

template <class W>
class PdfDocument
{
public:
    using Color = typename W::Color;

    // Loads the page-output library and begins the document; -199 when the
    // library or its entry is missing.
    explicit PdfDocument(const ChartParams& params);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void newPage(uint32_t width, uint32_t height, int32_t pageFlag);
    void drawText(const std::string& text, uint32_t x, uint32_t y, uint32_t size, const Color& colour);
    void drawTextBox(const std::string& text, int32_t count, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                     int32_t angle, const Color& colour);
    void drawNumber(const ChartPoint& origin, uint32_t height, uint32_t value, const Color& colour);
    void drawArrow(const ChartPoint& start, const ChartPoint& tip, uint32_t size1, uint32_t headWidth, uint32_t size3,
                   const Color& colour);
    void drawCircle(const ChartPoint& centre, uint32_t radius, const Color& colour);
    void drawLine(const ChartPoint& start, const ChartPoint& end, uint32_t width, int32_t style, const Color& colour);
    void drawDiamond(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void drawPolygon(const std::vector<ChartPoint>& points, const Color& colour);
    void fillRect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void fillRectPrecise(double x, double y, double width, double height, const Color& colour);
    void fillRectNoFlag(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void save(const std::string& fileName);
    void writeJpegPreview(const std::string& fileName, int32_t pageIndex, int32_t pageCount);
    void setDescription(const std::string& text);

private:
    bool fillFlag_;
    std::unique_ptr<PageLibrary> library_;
    const PDFInterface* table_ = nullptr;
};

#define RIRAREVI_EXTERN_PDFDOC(W) extern template class PdfDocument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_EXTERN_PDFDOC)
#undef RIRAREVI_EXTERN_PDFDOC
