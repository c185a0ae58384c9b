// Strip pages of the EyeOneRev1 instruments: per strip a number, a black
// lead-in patch, the patches with marks in the gaps and a yellow end patch.
// Low-resolution charts part their patches with separator colours, the
// others with black half-gap bars.
#include <algorithm>

#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/pages/PageShapes.h"

namespace {

// Chosen once per call. It decides where the strip number and the strip start lie, and what is
// drawn in the gaps between patches.
enum class StripKind {
    LowResolution,
    OrientationThree,
    Standard
};

// The strip number's x, its box height and the strip start, in tenths.
struct StripHead
{
    int64_t numberX = 0, boxHeight = 0, start = 0;
};

// Range tests read v as unsigned: a negative v is out of range.
bool within(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

// Finds where a strip's number and black lead-in patch go. The first chart patch follows one patch
// and one gap after start, which is why two of the cases subtract gh + pw.
StripHead stripHead(StripKind kind, const page_frame::PageGeometry& g, int64_t minWidth, int64_t vectorWidth,
                    int32_t columns)
{
    const int64_t pw = g.patchWidth, gh = g.gapX, ph = g.patchHeight;
    StripHead head;
    switch (kind) {
    case StripKind::LowResolution:
        // The first chart patch ends up at left + minWidth + 100 whatever the patch width. With
        // left 300, minWidth 100, gap 10 and patch 80 the number is at 110, the start at 410 and
        // the first patch at 500.
        head.numberX = g.left + minWidth - gh - pw - 200;
        head.boxHeight = ph / 2;
        head.start = head.numberX + 300;
        break;
    case StripKind::OrientationThree: {
        const int64_t v = g.left + minWidth - gh - pw - 90;
        // Outside 10 to 50 the number falls back to 15, and the start moves with it. With minWidth
        // 100, gap 10 and patch 80, left 100 gives 20 and a start of 110; left 200 would give 120,
        // so 15 and 105 are used.
        head.numberX = within(v, 10, 50) ? v : 15;
        head.boxHeight = ph / 3;
        head.start = head.numberX + 90;
        break;
    }
    case StripKind::Standard: {
        // Room between number and strip: 200 if the columns leave more than 200 free on each side,
        // else 150. For a chart 2000 wide with a column pitch of 90, 15 columns leave 325 and get
        // 200; 20 columns leave 100 and get 150.
        const int64_t s = (g.chartWidth - (gh + pw) * columns) / 2 > 200 ? 200 : 150;
        // Shifts left by half the difference between the vector page and the chart. With left 300,
        // a difference of 100 and s = 200 the number is at 50 and the strip at 250. A result
        // outside 10 to 500 becomes 10.
        const int64_t v = g.left - (vectorWidth - g.chartWidth) / 2 - s;
        head.numberX = within(v, 10, 500) ? v : 10;
        head.boxHeight = ph / 2;
        head.start = head.numberX + s;
        break;
    }
    }
    return head;
}

} // namespace

template <class W>
void EyeOneRev1<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using page_shapes::Fill;
    if (page_frame::emptyListTraced(colours.size(), "EyeOneRev1/writePage: %s"))
        return;
    page_frame::FrameSettings settings;
    settings.traceFormat = "EyeOneRev1/writePage: %s";
    // Must be the same page rule as the one behind vectorWidth below, or the strip start would be
    // computed for another page width than the one drawn.
    settings.vectorPage = [](const ChartParams& p) { return page_frame::standardVectorPage(p, true); };
    // Low resolution wins over quality mode 3 when both are set.
    const StripKind kind = params.lowRes             ? StripKind::LowResolution
                           : params.qualityMode == 3 ? StripKind::OrientationThree
                                                     : StripKind::Standard;
    // At least the patch width, so minWidth - pw in stripHead does not become negative; narrower
    // patches are placed as if they had this width.
    const int64_t minWidth = page_frame::tenths(std::max(params.patchSizeX, this->getPatchSizeInfo().v[5]));
    const int64_t vectorWidth = page_frame::standardVectorPage(params, true).width;
    // Kept outside the callback and captured by reference, so the numbers run on if the callback
    // is called for more than one page.
    int32_t stripNumber = page_shapes::firstStripNumber(params, pageIndex);

    page_frame::writeFramedPages<W>(params, colours, pageIndex, settings, [&](page_frame::PageContext<W>& page) {
        const page_frame::PageGeometry& g = page.geometry;
        const int64_t pw = g.patchWidth, ph = g.patchHeight, gh = g.gapX, pitchY = int64_t{g.patchHeight} + g.gapY;
        const int32_t columns = page.layout.columns;
        const auto black = blackColor<W>();
        const auto yellow = yellowColor<W>();
        for (int32_t j = 0; j < page.layout.rows; ++j) {
            const int64_t rowTop = g.top + j * pitchY;
            const int64_t rowMid = rowTop + pitchY / 2;
            const StripHead head = stripHead(kind, g, minWidth, vectorWidth, columns);
            page_shapes::number(page.document, head.numberX, rowMid, head.boxHeight, stripNumber++);
            // The strip is a row of equal slots of pw + gh: black in slot 0, patch n in slot n +
            // 1, yellow in slot columns + 1. From x0 = 410 with a pitch of 90, 3 patches stand at
            // 500, 590 and 680 and the yellow one at 770.
            const int64_t x0 = head.start;
            page_shapes::box(page.document, x0, rowTop, pw, ph, black, Fill::Flagged);
            for (int32_t n = 0; n < columns; ++n) {
                const int64_t patchX = x0 + (n + 1) * (pw + gh);
                if (kind == StripKind::LowResolution) {
                    // next() has to run before position() is read below: it moves the cursor on,
                    // so position() then names the patch to the right.
                    const auto& colour = page.cursor.next();
                    page_shapes::box(page.document, patchX, rowTop, pw, ph, colour, Fill::Flagged);
                    // The last patch of a strip is parted from the yellow end patch.
                    const auto neighbour = n + 1 < columns ? colours.at(page.cursor.position()) : yellow;
                    // Fills the whole gap to the right of the patch. The gap between the black
                    // lead-in patch and the first chart patch gets no separator.
                    page_shapes::box(page.document, patchX + pw, rowTop, gh, ph,
                                     this->separatorColorA(colour, neighbour), Fill::Plain);
                } else {
                    // The bar to the left of patch n, starting where slot n's patch ends and
                    // covering half the gap. With x0 = 410, patch 80 and gap 10 the first bar
                    // covers 490 to 495 and the patch starts at 500.
                    page_shapes::box(page.document, x0 + n * (pw + gh) + pw, rowTop, gh / 2, ph, black, Fill::Plain);
                    page_shapes::box(page.document, patchX, rowTop, pw, ph, page.cursor.next(), Fill::Flagged);
                }
            }
            // The loop draws bars only to the left of patches, so the one between the last patch
            // and the yellow patch is added here. Low-resolution strips already have a separator
            // in that place.
            if (kind != StripKind::LowResolution)
                page_shapes::box(page.document, x0 + columns * (pw + gh) + pw, rowTop, gh / 2, ph, black, Fill::Plain);
            page_shapes::box(page.document, x0 + (columns + 1) * (pw + gh), rowTop, pw, ph, yellow, Fill::Flagged);
        }
    });
}

// Explicit instantiation for each writer type, needed because the template body is visible only in
// this source file.
#define RIRAREVI_INSTANTIATE_EYEONEREV1_PAGE(W)                                                                        \
    template void EyeOneRev1<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONEREV1_PAGE)
