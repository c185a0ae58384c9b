#pragma once
// The steps every instrument page writer shares: the empty-list guard, the
// page geometry in tenths of a millimetre, the page document, the page loop
// with its running colour cursor, the plain patch grid, the preview and the
// save. A page writer hands writeFramedPages what it draws on each page.
//
// Which page layout a page uses: in vector output every layout in turn; in
// raster output the layout of the page the chart writer asks for, so a
// shorter last page is drawn with its own rows (the first layout when the
// call names no page of the chart, as a preview does).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/layout/CollectedPages.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/core/ColorWriters.h"

namespace page_frame {

// Millimetres to whole tenths, truncated toward zero (12.34 -> 123,
// -0.15 -> -1). A length beyond the integer range is no page length and is
// refused with eInvalidPageSize.
int32_t tenths(double mm);

// Step 2: the chart's lengths in tenths; the chart size is the first page
// layout's.
struct PageGeometry
{
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int32_t patchHeight = 0, patchWidth = 0;
    int32_t gapY = 0, gapX = 0; // between rows, between the patches of a row
    int32_t chartWidth = 0, chartHeight = 0;
    int32_t pageWidth = 0, pageHeight = 0;
};
// A chart without page layouts is an out-of-range failure.
PageGeometry readPageGeometry(const ChartParams& params);

// Size (tenths) and code of a vector page.
struct VectorPage
{
    int32_t width = 0, height = 0;
    int32_t code = 0;
};
// Step 2a: the first layout's chart size with code 0 (orientation 3), else 1
// (full page), else 15; with the full-page flag the page size instead. Some
// layouts take code 1 with the full page whatever the orientation.
VectorPage standardVectorPage(const ChartParams& params, bool fullPageCodeOne = false);
// The first layout's chart size with a fixed code.
VectorPage chartSizeVectorPage(const ChartParams& params, int32_t code);

// Output modes 0 and 2 draw through the page-output library.
inline bool isVectorOutput(const ChartParams& params) { return params.outputMode == 0 || params.outputMode == 2; }

// Step 4: pages drawn by one call.
std::size_t pagesToDraw(const ChartParams& params);
// The page layout that loop page `page` of a call with `pageIndex` uses.
std::size_t layoutIndexFor(const ChartParams& params, int32_t pageIndex, std::size_t page);
// Rows of the page layouts before `pageIndex`, for layouts that number their
// rows over the pages: 0 unless 0 < pageIndex < number of layouts.
int32_t rowsBeforePage(const ChartParams& params, int32_t pageIndex);

// Step 1: true (and the layout's trace line written with its format, which
// names the unit and the function) when there is nothing to draw.
bool emptyListTraced(std::size_t colourCount, const char* traceFormat);

// The running colour index of step 6: a cell without a colour is an
// out-of-range failure of the call.
template <class Color>
class ColorCursor
{
public:
    explicit ColorCursor(const std::vector<Color>& colours) : colours_(&colours) {}
    const Color& next()
    {
        if (position_ >= colours_->size())
            throw std::out_of_range("writePage: no colour for this patch");
        return (*colours_)[position_++];
    }
    std::size_t position() const { return position_; }
    void moveTo(std::size_t position) { position_ = position; }

private:
    const std::vector<Color>* colours_;
    std::size_t position_ = 0;
};

// Step 3: channels of the page document; spot pages take the first colour's.
template <class W>
int32_t documentChannels(const std::vector<typename W::Color>& colours)
{
    if constexpr (std::is_same_v<W, WriteSpotColor>) {
        return colours.empty() ? W::kChannels : static_cast<int32_t>(colours.front().count);
    } else {
        (void)colours;
        return W::kChannels;
    }
}

// Whole tenths as an unsigned size; a negative size draws nothing.
inline uint32_t extent(int32_t tenthsValue) { return tenthsValue > 0 ? static_cast<uint32_t>(tenthsValue) : 0u; }

// Step 6: rows x columns of a layout from (x0, y0), row by row, each cell
// patchWidth x patchHeight and the next colour of the cursor.
template <class W>
void drawPatchGrid(ChartDocument<W>& document, const PageGeometry& g, const PageLayout& layout,
                   ColorCursor<typename W::Color>& cursor, int32_t x0, int32_t y0)
{
    const int64_t pitchX = int64_t{g.patchWidth} + g.gapX;
    const int64_t pitchY = int64_t{g.patchHeight} + g.gapY;
    for (int32_t r = 0; r < layout.rows; ++r) {
        for (int32_t c = 0; c < layout.columns; ++c) {
            const ChartPoint origin(static_cast<int32_t>(x0 + c * pitchX), static_cast<int32_t>(y0 + r * pitchY));
            document.fillRect(origin, extent(g.patchWidth), extent(g.patchHeight), cursor.next());
        }
    }
}

// What a layout's page-drawing function sees of the page being drawn.
template <class W>
struct PageContext
{
    ChartDocument<W>& document;
    ChartParams& params; // the caller's record
    const PageGeometry& geometry;
    const PageLayout& layout;
    std::size_t layoutIndex;
    std::size_t page; // loop page, from 0
    bool vectorOutput;
    ColorCursor<typename W::Color>& cursor;
};

struct FrameSettings
{
    const char* traceFormat = "MeasureInstrument/writePage: %s";
    // Step 2a: size and code of every vector page; null: standardVectorPage.
    VectorPage (*vectorPage)(const ChartParams&) = nullptr;
    // Step 9 after each page; layouts that preview in their own place clear it.
    bool previewEachPage = true;
    // Step 8: the description text of a page, empty for none.
    std::string (*description)(const PageLayout&) = nullptr;
};

// Step 9: the preview of one page when the chart asks for previews.
template <class W>
void previewPage(ChartDocument<W>& document, const ChartParams& params, int32_t page)
{
    if (params.previewRequested != 0)
        document.writePreview(page);
}

// Step 10. A raster preview pass opened no file: the preview buffer is its
// whole result, so there is nothing to save.
template <class W>
void saveDocument(ChartDocument<W>& document)
{
    if (document.isRaster() && document.params().previewRequested != 0)
        return;
    document.saveDocument();
}

// Steps 1 to 10 around a layout's drawing: drawPage(PageContext<W>&) runs once
// per page after the page has begun and before its description and preview.
// The document is released on every way out.
template <class W, class DrawPage>
void writeFramedPages(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex,
                      const FrameSettings& settings, DrawPage&& drawPage)
{
    if (emptyListTraced(colours.size(), settings.traceFormat))
        return;
    const PageGeometry geometry = readPageGeometry(params);
    const VectorPage vectorPage = settings.vectorPage ? settings.vectorPage(params) : standardVectorPage(params);
    ChartDocument<W> document(params, documentChannels<W>(colours), extent(geometry.chartWidth),
                              extent(geometry.chartHeight));
    const bool vector = isVectorOutput(document.params());
    ColorCursor<typename W::Color> cursor(colours);
    const std::size_t pages = pagesToDraw(params);
    for (std::size_t page = 0; page < pages; ++page) {
        const std::size_t index = layoutIndexFor(params, pageIndex, page);
        const PageLayout layout = params.pages.at(index);
        if (vector)
            document.newPage(extent(vectorPage.width), extent(vectorPage.height), vectorPage.code);
        PageContext<W> context{document, params, geometry, layout, index, page, vector, cursor};
        drawPage(context);
        if (settings.description) {
            const std::string text = settings.description(layout);
            if (!text.empty())
                document.setDescription(text.c_str());
        }
        if (settings.previewEachPage)
            previewPage(document, params, static_cast<int32_t>(page));
    }
    saveDocument(document);
}

} // namespace page_frame
