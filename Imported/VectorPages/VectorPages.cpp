// The page-output table: one document per thread, begun by entry 0 with the
// document's description (which fixes the colour space), drawn into page by page and
// written by the save entry. Results are ignored by the caller, so every
// entry simply does nothing on bad input.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChartPdf.h"
#include "InkSpace.h"
#include "Imported/VectorPages/PDFInterface.h"

#define VECTORPAGES_API __attribute__((visibility("default")))

namespace {

thread_local std::unique_ptr<ChartPdf> tDocument;

ChartPdf* doc() { return tDocument.get(); }

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

void begin(const PdfDocumentDescription* d)
{
    if (!d || d->colorantCount < 0 || (d->colorantCount > 0 && !d->colorantNames))
        return;
    std::vector<std::string> colorants;
    for (int32_t i = 0; i < d->colorantCount; ++i)
        colorants.emplace_back(d->colorantNames[i] ? d->colorantNames[i] : "");
    tDocument = std::make_unique<ChartPdf>(InkSpace(d->colorMode, colorants), d->pageWidth, d->pageHeight,
                                           d->chartName ? d->chartName : "");
}

void newPage(double w, double h, int)
{
    if (doc() && finite({w, h}))
        doc()->newPage(w, h);
}

void text(const char* s, double size, double x, double y, PageColorBlock b)
{
    if (doc() && s && finite({size, x, y}))
        doc()->text(s, size, x, y, b);
}

void arrow(double x1, double y1, double x2, double y2, double shaft, double headW, double headL, PageColorBlock b)
{
    if (doc() && finite({x1, y1, x2, y2, shaft, headW, headL}))
        doc()->arrow(x1, y1, x2, y2, shaft, headW, headL, b);
}

void circle(double cx, double cy, double r, PageColorBlock b)
{
    if (doc() && finite({cx, cy, r}))
        doc()->circle(cx, cy, r, b);
}

void line(double x1, double y1, double x2, double y2, double w, int style, PageColorBlock b)
{
    if (doc() && finite({x1, y1, x2, y2, w}))
        doc()->line(x1, y1, x2, y2, w, style, b);
}

// The same four corners as the raster diamond marker: left, top, right,
// bottom around the row of the origin.
void diamond(double x, double y, double w, double h, PageColorBlock b)
{
    if (!doc() || !finite({x, y, w, h}) || !(w > 0) || !(h > 0))
        return;
    doc()->fillPolygon({{x, y}, {x + w / 2, y - h / 2}, {x + w, y}, {x + w / 2, y + h / 2}}, b);
}

void polygon(const double* xs, const double* ys, int n, PageColorBlock b)
{
    if (!doc() || !xs || !ys || n < 3 || n > 255)
        return;
    std::vector<std::array<double, 2>> pts;
    for (int i = 0; i < n; ++i) {
        if (!finite({xs[i], ys[i]}))
            return;
        pts.push_back({xs[i], ys[i]});
    }
    doc()->fillPolygon(pts, b);
}

// mode kPdfFillModeFill fills without a stroke; flag 1 overprints the patch.
void fillRect(double x, double y, double w, double h, PageColorBlock b, int, int flag)
{
    if (doc() && finite({x, y, w, h}) && w > 0 && h > 0)
        doc()->fillRect(x, y, w, h, b, flag != 0);
}

// Only the first count characters; the box must have an extent.
void textBox(const char* s, int count, double x, double y, double w, double h, int angle, PageColorBlock b)
{
    if (!doc() || !s || count <= 0 || !finite({x, y, w, h}) || !(w > 0) || !(h > 0))
        return;
    std::string text(s);
    if (text.size() > static_cast<size_t>(count))
        text.resize(static_cast<size_t>(count));
    doc()->textBox(text, x, y, w, h, angle, b);
}

void save(const char* name)
{
    if (doc() && name && *name)
        doc()->save(name);
}

void jpegPreview(const char* name)
{
    if (doc() && name && *name)
        doc()->writePreview(name);
}

void description(const char* text)
{
    if (doc() && text)
        doc()->setDescription(text);
}

const PDFInterface kTable = {
    begin,   newPage, text,     arrow,   circle, line,        diamond,
    polygon, nullptr, fillRect, textBox, save,   jpegPreview, description,
};

} // namespace

extern "C" VECTORPAGES_API const PDFInterface* GetPDFInterface() { return &kTable; }
