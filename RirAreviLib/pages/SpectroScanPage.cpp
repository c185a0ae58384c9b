// Pages of the SpectroScan instrument: the patch grid with black marks the
// instrument finds its corners by. A grid of several rows gets L-shaped
// marks at its first patch, at the end of its first row and at its last
// patch; a single row gets a bracket at each end. Letters name the marks in
// page output only.
#include "RirAreviLib/layout/instruments/SpectroScan.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

namespace {

struct Bar
{
    int64_t x, y, w, h;
};
struct Letter
{
    const char* text;
    int64_t x, y;
};

template <class W>
void drawMarks(page_frame::PageContext<W>& page)
{
    const page_frame::PageGeometry& g = page.geometry;
    const int64_t rows = page.layout.rows, columns = page.layout.columns;
    if (rows <= 0)
        return;
    const int64_t L = g.left, T = g.top, pw = g.patchWidth, ph = g.patchHeight;
    const int64_t pitchX = pw + g.gapX, pitchY = ph + g.gapY;
    const int64_t right = L + columns * pitchX - g.gapX; // first x right of the last column
    const int64_t lastColumn = L + (columns - 1) * pitchX;
    const int64_t bottom = T + rows * pitchY - g.gapY; // first y below the last row
    const int64_t lastRow = T + (rows - 1) * pitchY;
    const int64_t letterY = T + pw - ph / 2;
    std::vector<Letter> letters;
    std::vector<Bar> bars;
    if (rows == 1) {
        letters = {{"A", L - 45, letterY}, {"B", right + 22, letterY}};
        bars = {{L - 14, T - 14, 30, 8},     {L - 14, T - 14, 8, ph + 28},    {L - 14, T + ph + 6, 30, 8},
                {right - 15, T - 14, 30, 8}, {right + 8, T - 14, 8, ph + 28}, {right - 15, T + ph + 6, 30, 8}};
    } else {
        letters = {{"A", L - 45, letterY}, {"B", right + 20, letterY}, {"C", right + 20, bottom - ph / 2 + 20}};
        bars = {{L - 14, T - 14, pw + 8, 8},         {L - 14, T - 14, 8, ph + 8},
                {lastColumn, T - 14, pw + 4, 8},     {right + 4, T - 14, 8, ph + 8},
                {lastColumn, bottom + 4, pw + 4, 8}, {right + 4, lastRow + 4, 8, ph + 8}};
    }
    const auto black = blackColor<W>();
    // Letters take the page position as unsigned tenths.
    for (const Letter& l : letters)
        page.document.drawText(l.text, static_cast<uint32_t>(page_shapes::coordinate(l.x)),
                               static_cast<uint32_t>(page_shapes::coordinate(l.y)), 30, black);
    for (const Bar& b : bars)
        page_shapes::box(page.document, b.x, b.y, b.w, b.h, black, page_shapes::Fill::Plain);
}

} // namespace

template <class W>
void SpectroScan<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    page_frame::FrameSettings settings;
    settings.traceFormat = "SpectroScan/writePage: %s";
    if (page_frame::emptyListTraced(colours.size(), settings.traceFormat))
        return;
    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        drawMarks(page);
        page_frame::drawPatchGrid(page.document, page.geometry, page.layout, page.cursor, page.geometry.left,
                                  page.geometry.top);
    });
}

#define RIRAREVI_INSTANTIATE_SPECTROSCAN_PAGE(W)                                                                       \
    template void SpectroScan<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPECTROSCAN_PAGE)
