// The Io page: the patch grid with a black bar of half the column gap beside
// every patch, three L-shaped corner marks around a grid of several rows
// and, in vector output, the corner letters A, B and C.
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/pages/PageFrame.h"

namespace {

template <class W>
void drawIoPage(page_frame::PageContext<W>& page)
{
    using page_frame::extent;
    using Color = typename W::Color;
    const page_frame::PageGeometry& g = page.geometry;
    ChartDocument<W>& doc = page.document;
    const int64_t T = g.top, L = g.left, PW = g.patchWidth, PH = g.patchHeight;
    // SX and SY are the steps from patch to patch. H is a whole number, so a gap of 15 gives bars
    // 7 wide.
    const int64_t SX = PW + g.gapX, SY = PH + g.gapY, H = g.gapX / 2;
    const int64_t R = page.layout.rows, C = page.layout.columns;
    // Right edge of the last column and bottom edge of the last row, without the trailing gap.
    // With L = 100 and 3 columns of 80 with gap 20, XR is 100 + 300 - 20 = 380.
    const int64_t XR = L + C * SX - g.gapX, YB = T + R * SY - g.gapY;
    const Color bar = blackColor<W>();
    const Color mark = W::Color::fromChartColor(ChartColor(0, 0, 0, 255));
    auto point = [](int64_t x, int64_t y) { return ChartPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); };
    auto size = [](int64_t v) { return extent(static_cast<int32_t>(v)); };
    // Text positions are unsigned; a letter left of the page edge stands at it.
    auto letter = [&](const char* text, int64_t x, int64_t y) { doc.drawText(text, size(x), size(y), 30, mark); };

    // A single row gets no corner marks or letters; the conditions on R == 1 below give it a bar
    // at both ends instead.
    if (R > 1) {
        letter("A", L - 50, T + 10);
        letter("B", L - 50, T + R * SY + 10);
        letter("C", XR + 20, T + R * SY + 10);
        // Starts 5 below the last row's top, so a leg of PH + 10 ends at YB + 15, level with the
        // lower edge of the horizontal strokes.
        const int64_t lastRow = T + (R - 1) * SY + 5;
        // Strokes are 10 thick and begin 15 outside the grid, which leaves 5 clear between mark
        // and patches.
        doc.fillRectNoFlag(point(L - 15, T - 15), size(SX + 10), 10, mark);
        doc.fillRectNoFlag(point(L - 15, T - 15), 10, size(PH + 10), mark);
        doc.fillRectNoFlag(point(L - 15, YB + 5), size(SX + 10), 10, mark);
        doc.fillRectNoFlag(point(L - 15, lastRow), 10, size(PH + 10), mark);
        // Ends at XR + 5, exactly where the vertical leg of this corner begins.
        doc.fillRectNoFlag(point(XR - SX, YB + 5), size(SX + 5), 10, mark);
        doc.fillRectNoFlag(point(XR + 5, lastRow), 10, size(PH + 10), mark);
    }
    for (int64_t k = 0; k < R; ++k) {
        const int64_t y = T + k * SY;
        // The first and last rows have a corner mark on the left, so they get no bar there. On the
        // right only the last row has one: with 4 rows, left bars stand at rows 1 and 2, right
        // bars at rows 0 to 2.
        if ((k > 0 && k < R - 1) || R == 1)
            doc.fillRectNoFlag(point(L - H, y), size(H), size(PH), bar);
        for (int64_t j = 0; j < C; ++j) {
            const int64_t x = L + j * SX;
            doc.fillRect(point(x, y), size(PW), size(PH), page.cursor.next());
            // Covers the left half of the gap only. The last column is left out because its bar
            // depends on the row and is drawn after the loop.
            if (j < C - 1)
                doc.fillRect(point(x + PW, y), size(H), size(PH), bar);
        }
        if (k < R - 1 || R == 1)
            doc.fillRectNoFlag(point(XR, y), size(H), size(PH), bar);
    }
}

} // namespace

template <class W>
void Io<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    page_frame::FrameSettings settings;
    settings.traceFormat = "IoDevice/writePage: %s";
    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings,
                                    [](page_frame::PageContext<W>& page) { drawIoPage(page); });
}

#define RIRAREVI_INSTANTIATE_IO_PAGE(W)                                                                                \
    template void Io<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_IO_PAGE)
