// Forwarding of the page document's calls to its raster or vector back-end.
#include "RirAreviLib/documents/ChartDocument.h"

#include <cmath>

#include "RirAreviLib/documents/PdfDocument.h"
#include "RirAreviLib/documents/TiffDocument.h"

namespace {
// Tenths of a millimetre as a non-negative whole pixel position.
uint32_t toPixel(double v)
{
    // The fraction is dropped, not rounded: 12.9 becomes 12 and -0.4 becomes 0.
    const double t = std::trunc(v);
    // The test is negated so that NaN, which fails every ordered comparison, lands on 0 together
    // with the negative values.
    if (!(t > 0))
        return 0;
    // Converting a double beyond the range of uint32_t is undefined in C++, so large values are
    // capped before the cast.
    if (t >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(t);
}
} // namespace

template <class W>
ChartDocument<W>::ChartDocument(const ChartParams& params, int32_t channels, uint32_t width, uint32_t height)
    : params_(params)
{
    // The back-ends are built in the body, after the initialiser list, so params_ is already
    // filled here although the class declares it last.
    if (params_.outputMode == 1) {
        raster_ = std::make_unique<TiffDocument<W>>(channels, params_.chartName, width, height,
                                                    params_.colorMode == 3 ? 8 : -1);
        // openTiff is skipped when a preview is requested; writePreview renders into
        // params_.previewData.
        if (params_.previewRequested == 0)
            raster_->openTiff();
    } else {
        vector_ = std::make_unique<PdfDocument<W>>(params_);
    }
}

// Defaulted here and not in the header: unique_ptr needs the complete back-end types to delete
// them, and the header only forward-declares both.
template <class W>
ChartDocument<W>::~ChartDocument() = default;

template <class W>
void ChartDocument<W>::drawArrow(const ChartPoint& start, const ChartPoint& tip, uint32_t size1, uint32_t headWidth,
                                 uint32_t size3, uint32_t length, uint32_t angle, const Color& colour)
{
    // The two back-ends use different halves of the arguments. Raster works from the tip, head
    // width, length and angle; vector from both end points and the three sizes. A caller has to
    // pass values that describe the same arrow both ways.
    if (raster_)
        raster_->addArrow(tip, headWidth, length, angle, colour);
    else
        vector_->drawArrow(start, tip, size1, headWidth, size3, colour);
}

template <class W>
void ChartDocument<W>::drawCircle(const ChartPoint& centre, uint32_t radius, const Color& colour)
{
    if (raster_)
        raster_->addCircle(centre, radius, colour);
    else
        vector_->drawCircle(centre, radius, colour);
}

// Raster lines are a 2-pixel-high bar of the line's width at the start point:
// the one layout that draws lines draws short axis-parallel marks.
template <class W>
void ChartDocument<W>::drawLine(const ChartPoint& start, const ChartPoint& end, uint32_t width, int32_t style,
                                const Color& colour)
{
    // end and style have no effect here: a line from (100, 50) with width 30 becomes a bar 30 wide
    // and 2 high at (100, 50).
    if (raster_)
        raster_->addRect(start, width, 2, colour);
    else
        vector_->drawLine(start, end, width, style, colour);
}

template <class W>
void ChartDocument<W>::drawNumber(const ChartPoint& origin, uint32_t height, uint32_t value, const Color& colour)
{
    if (raster_)
        raster_->addNumber(origin, height, value, colour);
    else
        vector_->drawNumber(origin, height, value, colour);
}

template <class W>
void ChartDocument<W>::newPage(uint32_t width, uint32_t height, int32_t pageFlag)
{
    // A raster document keeps the one page size given at construction, so the call does nothing
    // for it.
    if (vector_)
        vector_->newPage(width, height, pageFlag);
}

template <class W>
void ChartDocument<W>::fillRect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    if (raster_)
        raster_->addRect(origin, width, height, colour);
    else
        vector_->fillRect(origin, width, height, colour);
}

template <class W>
void ChartDocument<W>::fillRectPrecise(double x, double y, double width, double height, const Color& colour)
{
    // Each value is cut to whole pixels on its own: x 10.7 with width 5.7 becomes position 10 and
    // width 5.
    if (raster_)
        raster_->addRect(ChartPoint(static_cast<int32_t>(toPixel(x)), static_cast<int32_t>(toPixel(y))), toPixel(width),
                         toPixel(height), colour);
    else
        vector_->fillRectPrecise(x, y, width, height, colour);
}

template <class W>
void ChartDocument<W>::fillRectNoFlag(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    // The difference from fillRect exists in vector output only; for raster both make the same
    // call.
    if (raster_)
        raster_->addRect(origin, width, height, colour);
    else
        vector_->fillRectNoFlag(origin, width, height, colour);
}

template <class W>
void ChartDocument<W>::drawPolygon(const std::vector<ChartPoint>& points, const Color& colour)
{
    if (raster_)
        raster_->addPolygon(points, colour);
    else
        vector_->drawPolygon(points, colour);
}

template <class W>
void ChartDocument<W>::drawDiamond(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    if (raster_)
        raster_->addDiamond(origin, width, height, colour);
    else
        vector_->drawDiamond(origin, width, height, colour);
}

template <class W>
void ChartDocument<W>::drawText(const std::string& text, uint32_t x, uint32_t y, uint32_t size, const Color& colour)
{
    // Raster output drops text without an error. Numbers that must appear in both kinds of output
    // go through drawNumber.
    if (vector_)
        vector_->drawText(text, x, y, size, colour);
}

template <class W>
void ChartDocument<W>::drawTextBox(const std::string& text, int32_t count, uint32_t x, uint32_t y, uint32_t width,
                                   uint32_t height, int32_t angle, const Color& colour)
{
    if (vector_)
        vector_->drawTextBox(text, count, x, y, width, height, angle, colour);
}

template <class W>
void ChartDocument<W>::setDescription(const char* text)
{
    // Checked before the branch, so a null text leaves any earlier description in place for both
    // back-ends.
    if (!text)
        return;
    // 270 is the standard TIFF tag ImageDescription.
    if (raster_)
        raster_->setTiffTag(270, text);
    else
        vector_->setDescription(text);
}

template <class W>
void ChartDocument<W>::writePreview(int32_t pageIndex)
{
    // previewData must point to elements of this writer's Color type, as the cast checks nothing.
    // The page index matters to vector output only.
    if (raster_)
        raster_->renderPreview(static_cast<Color*>(params_.previewData));
    else
        vector_->writeJpegPreview(params_.chartName, pageIndex, static_cast<int32_t>(params_.pages.size()));
}

template <class W>
void ChartDocument<W>::saveDocument()
{
    // The TIFF back-end was given its name at construction; the PDF back-end gets it now.
    if (raster_)
        raster_->writeTiff(params_.instrumentId);
    else
        vector_->save(params_.chartName);
}

// The member definitions live only in this source file, so a writer absent from
// RIRAREVI_FOR_EACH_WRITER would fail to link.
#define RIRAREVI_INSTANTIATE_CHARTDOC(W) template class ChartDocument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_CHARTDOC)
