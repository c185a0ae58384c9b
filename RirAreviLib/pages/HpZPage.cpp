// Page of the inline-measured HP charts: every patch row between two row
// marks, and the page's cell grid stored as its description.
#include <string>

#include "RirAreviLib/layout/instruments/HpZ.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"

namespace {

// "ECH 0 0 <columns> <cells>": cells of the layout, not patches drawn. The
// reader of the description takes at most 31 characters.
std::string hpzDescription(const PageLayout& layout)
{
    // The product is widened to 64 bits first, so a large grid cannot overflow before its length
    // is checked.
    const int64_t cells = int64_t{layout.columns} * layout.rows;
    std::string text = descriptionLine("ECH 0 0 %d %d", {layout.columns, cells});
    // The fixed start "ECH 0 0 " takes 8 characters, which leaves 23 for the two numbers and the
    // space between them. 24 columns by 30 rows gives "ECH 0 0 24 720", 14 characters.
    if (text.size() > 31)
        throw eInvalidPageSize;
    return text;
}

page_frame::VectorPage hpzVectorPage(const ChartParams& params) { return page_frame::chartSizeVectorPage(params, 1); }

} // namespace

template <class W>
void HpZ<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using namespace page_frame;
    FrameSettings settings;
    settings.traceFormat = "HpZ/writePage: %s";
    settings.pageIndexBeyondFails = true;
    settings.vectorPage = hpzVectorPage;
    settings.description = hpzDescription;
    writeFramedPages<W>(params, colours, pageIndex, settings, [this](PageContext<W>& page) {
        const PageGeometry& g = page.geometry;
        const int64_t pitchX = int64_t{g.patchWidth} + g.gapX;
        const int64_t pitchY = int64_t{g.patchHeight} + g.gapY;
        const int32_t columns = page.layout.columns;
        for (int32_t r = 0; r < page.layout.rows; ++r) {
            int32_t x = g.left;
            drawRowMarker(page.document, page.params, static_cast<uint32_t>(page.layoutIndex), x, r);
            const int64_t y = g.top + r * pitchY;
            for (int32_t c = 0; c < columns; ++c) {
                // Leaves only the column loop, so a row cut short, or one without patches, still
                // gets both row marks. With 10 columns and a patch count of 25, row 2 stops at c =
                // 5 and row 3 at c = 0; no colour is taken from the cursor for a skipped cell.
                if (c + int64_t{r} * columns >= page.params.patchCount)
                    break;
                page.document.fillRect(ChartPoint(static_cast<int32_t>(x + c * pitchX), static_cast<int32_t>(y)),
                                       extent(g.patchWidth), extent(g.patchHeight), page.cursor.next());
            }
            // The right mark follows the layout's columns, not the patches drawn, so it stays in
            // line on short rows. 10 columns of 60 with a gap of 5 put it 650 beyond x, one gap
            // after the last patch's edge.
            x = static_cast<int32_t>(x + columns * pitchX);
            drawRowMarker(page.document, page.params, static_cast<uint32_t>(page.layoutIndex), x, r);
        }
    });
}

#define RIRAREVI_INSTANTIATE_HPZ_PAGE(W)                                                                               \
    template void HpZ<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_HPZ_PAGE)
