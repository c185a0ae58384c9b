// Forwarding of vector page drawing to the page-output table.
#include "RirAreviLib/documents/PdfDocument.h"

#include <algorithm>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartFileNames.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "Imported/VectorPages/PDFInterface.h"
#include "RirAreviLib/documents/PageLibrary.h"

namespace {
// Turns chart drawing calls into calls through the loaded function table. The constructor loads
// the library and begins the document, and the later methods forward through the same table_
// pointer, which library_ keeps valid. Sizes and positions go through mm(), text sizes have their
// own scaling, and colours are converted at the moment of the call. Nothing is buffered here, so
// the table sees pages and shapes in the order the caller makes them, and save has to be called
// explicitly.
double mm(uint32_t tenths) { return tenths / 10.0; }
// Point coordinates are signed but read as unsigned, as the raster page does with its corner
// arithmetic; 125 gives 12.5.
double mm(int32_t tenths) { return static_cast<uint32_t>(tenths) / 10.0; }
} // namespace

// library_ must be built before table_, which is read from it. A throw from the body still
// destroys library_, so the library is closed again.
template <class W>
PdfDocument<W>::PdfDocument(const ChartParams& params)
    : fillFlag_(params.extraFlag), library_(std::make_unique<PageLibrary>("VectorPages", "GetPDFInterface")),
      table_(static_cast<const PDFInterface*>(library_->table()))
{
    if (!table_)
        throw eLoadLibraryFailed;
    std::vector<const char*> colorants;
    // The loop variable must stay a reference: the stored pointers point into the strings of
    // params, and a copy would die at the end of each turn.
    for (const std::string& name : params.colorantNames)
        colorants.push_back(name.c_str());
    // The description only borrows its strings and the colorant array; they live until this
    // constructor returns. Without colorants the count is 0 and the array pointer may be null.
    const PdfDocumentDescription description{params.colorMode,
                                             params.pageWidth,
                                             params.pageHeight,
                                             params.chartName.c_str(),
                                             static_cast<int32_t>(colorants.size()),
                                             colorants.data()};
    table_->begin(&description);
}

// Defined here because the header only declares PageLibrary, and unique_ptr needs the complete
// type to delete it. It does not save the document.
template <class W>
PdfDocument<W>::~PdfDocument() = default;

template <class W>
void PdfDocument<W>::newPage(uint32_t width, uint32_t height, int32_t pageFlag)
{
    table_->newPage(mm(width), mm(height), pageFlag);
}

template <class W>
void PdfDocument<W>::drawText(const std::string& text, uint32_t x, uint32_t y, uint32_t size, const Color& colour)
{
    // The text size is divided by 3 and not passed through mm(): size 30 becomes 10.0, while a
    // position of 30 becomes 3.0.
    table_->text(text.c_str(), size / 3.0, mm(x), mm(y), colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawTextBox(const std::string& text, int32_t count, uint32_t x, uint32_t y, uint32_t width,
                                 uint32_t height, int32_t angle, const Color& colour)
{
    // This entry is optional in the table; without it the text box is silently left out.
    if (!table_->textBox)
        return;
    table_->textBox(text.c_str(), count, mm(x), mm(y), mm(width), mm(height), angle, colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawNumber(const ChartPoint& origin, uint32_t height, uint32_t value, const Color& colour)
{
    // The height is capped at 5 mm, and both the text size and the downward shift follow from it.
    // Height 30 gives s = 3.0, size 9.99 and a shift of 1.5; height 80 is capped to s = 5.0, size
    // 16.65 and a shift of 2.5.
    const double s = std::min(mm(height), 5.0);
    const std::string text = std::to_string(value);
    table_->text(text.c_str(), s * 3.33, mm(origin.x), mm(origin.y) + s * 0.5, colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawArrow(const ChartPoint& start, const ChartPoint& tip, uint32_t size1, uint32_t headWidth,
                               uint32_t size3, const Color& colour)
{
    table_->arrow(mm(start.x), mm(start.y), mm(tip.x), mm(tip.y), mm(size1), mm(headWidth), mm(size3),
                  colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawCircle(const ChartPoint& centre, uint32_t radius, const Color& colour)
{
    table_->circle(mm(centre.x), mm(centre.y), mm(radius), colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawLine(const ChartPoint& start, const ChartPoint& end, uint32_t width, int32_t style,
                              const Color& colour)
{
    table_->line(mm(start.x), mm(start.y), mm(end.x), mm(end.y), mm(width), style, colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawDiamond(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    table_->diamond(mm(origin.x), mm(origin.y), mm(width), mm(height), colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::drawPolygon(const std::vector<ChartPoint>& points, const Color& colour)
{
    // The coordinates go into fixed arrays on the stack, so a longer outline is dropped whole
    // rather than cut short.
    if (points.size() > 255)
        return;
    double xs[256], ys[256];
    for (std::size_t i = 0; i < points.size(); ++i) {
        xs[i] = mm(points[i].x);
        ys[i] = mm(points[i].y);
    }
    table_->polygon(xs, ys, static_cast<int>(points.size()), colour.toPageColorBlock());
}

template <class W>
void PdfDocument<W>::fillRect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    // fillFlag_ comes from the chart parameters and holds for the whole document; fillRectNoFlag
    // is the way to pass 0 regardless of it.
    table_->fillRect(mm(origin.x), mm(origin.y), mm(width), mm(height), colour.toPageColorBlock(), kPdfFillModeFill,
                     fillFlag_ ? 1 : 0);
}

template <class W>
void PdfDocument<W>::fillRectPrecise(double x, double y, double width, double height, const Color& colour)
{
    // Takes doubles so that fractions of a tenth survive: 12.5 becomes 1.25 mm, which the integer
    // mm() overloads could not express.
    table_->fillRect(x / 10, y / 10, width / 10, height / 10, colour.toPageColorBlock(), kPdfFillModeFill,
                     fillFlag_ ? 1 : 0);
}

template <class W>
void PdfDocument<W>::fillRectNoFlag(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    table_->fillRect(mm(origin.x), mm(origin.y), mm(width), mm(height), colour.toPageColorBlock(), kPdfFillModeFill, 0);
}

template <class W>
void PdfDocument<W>::save(const std::string& fileName)
{
    table_->save(fileName.c_str());
}

template <class W>
void PdfDocument<W>::writeJpegPreview(const std::string& fileName, int32_t, int32_t)
{
    // The page index and count are ignored; the preview's name is derived from the document's file
    // name alone.
    table_->jpegPreview(chartPreviewFileName(fileName).c_str());
}

template <class W>
void PdfDocument<W>::setDescription(const std::string& text)
{
    table_->description(text.c_str());
}

// The member bodies are visible only in this source file, so each writer needs its instantiation
// here; the header declares the same list as extern.
#define RIRAREVI_INSTANTIATE_PDFDOC(W) template class PdfDocument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_PDFDOC)
