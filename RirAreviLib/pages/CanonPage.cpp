// Canon chart pages: rows of patches between small black marks, a fixed
// black bar pattern below them and the "ECH" page description, mostly in
// 600-dpi pixels, for the instrument's own software.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/layout/instruments/Canon.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"

namespace {

// Runs of the bottom pattern's 14 bar columns from the top, in 1/300 inch:
// positive runs are black, negative runs white.
const std::vector<std::vector<int>> kPatternColumns = {
    {-92, 92},
    {-20, 42, -42, 42, -38},
    {26, -42, 42, -42, 32},
    {-38, 42, -42, 42, -20},
    {32, -42, 42, -42, 26},
    {-14, 42, -42, 42, -42, 2},
    {20, -42, 42, -42, 38},
    {2, -42, 42, -42, 42, -14},
    {38, -42, 42, -42, 20},
    {14, -42, 42, -42, 42, -2},
    {-8, 42, -42, 42, -42, 8},
    {8, -42, 42, -42, 42, -8},
    {-2, 42, -42, 42, -42, 14},
    {92, -92},
};

// Fixed sizes in units: 300-dpi pixel counts converted (n x 254 / 300).
constexpr double kLeadMarkWidth = 35.983333, kLeadMarkHeight = 33.443333;
// Patches are drawn at this height whatever the row pitch ph is: 129.5 x 254 / 300 = 109.64 units,
// about 11 mm.
constexpr double kDrawnPatchHeight = 109.643333;
constexpr uint32_t kTrailMarkHeight = 34;
constexpr double kLeftBlockWidth = 36.195, kLeftBlockHeight = 155.363333;
// The height is 184 x 254 / 300, and 184 is the sum of the absolute runs in each kPatternColumns
// entry. An edited column must keep that sum to end level with this block.
constexpr double kRightBlockWidth = 36.406667, kRightBlockHeight = 155.786667;
constexpr double kBarWidth = 71.5;
constexpr int32_t kPatternWidth = 1046, kPatternMinimumX = 270;

// Units (254 dpi) to 600-dpi pixels, rounded.
int64_t px600(double units) { return static_cast<int64_t>(units * 600 / 254 + 0.5); }

// Negative rows or columns count as zero, and the product is formed in 64 bits so that large
// layouts do not overflow.
int64_t cellsOf(const PageLayout& layout)
{
    return static_cast<int64_t>(std::max(layout.rows, 0)) * std::max(layout.columns, 0);
}

} // namespace

// Draws one page in raster mode and every layout otherwise, then saves the document once. An empty
// colour list returns before anything is created or saved.
template <class W>
void Canon<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using instrument_detail::tenths;
    if (colours.empty())
        return;
    // Throws std::out_of_range when the chart has no layouts. The document takes its size from
    // this first layout, even when a later page is drawn.
    const PageLayout& first = params.pages.at(0);
    const int32_t top = tenths(params.marginTop);
    const int32_t left = tenths(params.marginLeft);
    const int32_t pw = tenths(params.patchSizeX);
    const int32_t ph = tenths(params.patchSizeY);
    const uint32_t pageWidth = unitLength(tenths(first.chartWidth));
    const uint32_t pageHeight = unitLength(tenths(first.chartHeight));
    const int32_t mo = tenths(bandWidths[0]);
    const int32_t mw = tenths(bandWidths[2]);
    const int32_t lg = tenths(bandWidths[4]);
    const int32_t tg = tenths(bandWidths[5]);
    // The offset of 38 centres the row marks on the drawn patch: (109.64 - 33.44) / 2 is about 38.
    const int32_t ym0 = top + 38;
    const bool raster = params.outputMode == 1;

    // The pages of this call: in the raster mode the one page the colours
    // belong to, drawn with its own layout (every layout of a multi-page chart
    // can differ); otherwise every layout.
    std::size_t firstPage = 0, pageEnd = params.pages.size();
    if (raster) {
        // An index outside the layouts, negative ones included, falls back to page 0.
        firstPage = pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < params.pages.size()
                        ? static_cast<std::size_t>(pageIndex)
                        : 0;
        pageEnd = firstPage + 1;
    }
    int64_t cellsBefore = 0;
    for (std::size_t p = 0; p < firstPage; ++p)
        cellsBefore += cellsOf(params.pages[p]);

    // Patches stop at the chart's patch count, counted over the whole chart.
    {
        int64_t needed = 0, start = cellsBefore;
        for (std::size_t p = firstPage; p < pageEnd; ++p) {
            const int64_t cells = cellsOf(params.pages[p]);
            // Example: 100 patches on two layouts of 60 cells need 60 + 40 colours. A raster call
            // for the second page starts at 60 and needs only 40. The lower bound 0 covers pages
            // that lie wholly past the last patch.
            needed += std::clamp<int64_t>(params.patchCount - start, 0, cells);
            start += cells;
        }
        requireColours(needed, colours.size(), "Canon page");
    }

    ChartDocument<W> document(params, pageChannelCount<W>(colours), pageWidth, pageHeight);
    const typename W::Color black = blackColor<W>();
    // Indexes the colours of this call, so it starts at 0 even when cellsBefore does not, and it
    // runs on across pages.
    std::size_t c = 0;
    for (std::size_t p = firstPage; p < pageEnd; ++p) {
        const PageLayout& layout = params.pages[p];
        const int32_t rows = layout.rows, columns = layout.columns;
        if (!raster)
            document.newPage(pageWidth, pageHeight, 1);
        for (int32_t r = 0; r < rows; ++r) {
            const int64_t y = top + static_cast<int64_t>(r) * ph;
            const int64_t ym = ym0 + static_cast<int64_t>(r) * ph;
            document.fillRectPrecise(mo + left, static_cast<double>(ym), kLeadMarkWidth, kLeadMarkHeight, black);
            int64_t x = static_cast<int64_t>(mo) + left + mw + lg;
            // The cell's row-by-row number over the whole chart decides whether it is drawn: with
            // 60 cells before, 10 columns, row 2 and k 3, it is 83. Rows past the last patch stay
            // empty but still get both marks.
            for (int32_t k = 0; k < columns && cellsBefore + static_cast<int64_t>(columns) * r + k < params.patchCount;
                 ++k) {
                document.fillRectPrecise(static_cast<double>(x), static_cast<double>(y), pw, kDrawnPatchHeight,
                                         colours.at(c));
                ++c;
                x += pw;
            }
            // Computed from the full column count, not from x, so the closing marks stay in line
            // when the last row is short.
            const int64_t trailX = static_cast<int64_t>(mo) + left + mw + lg + static_cast<int64_t>(columns) * pw + tg;
            document.fillRectNoFlag(ChartPoint(static_cast<int32_t>(trailX), static_cast<int32_t>(ym)), unitLength(mw),
                                    kTrailMarkHeight, black);
        }
        cellsBefore += cellsOf(layout);

        // Centres the pattern on the patches plus two mark widths: a total of 1446 shifts it by
        // 200. A narrow chart makes the shift negative, and the minimum below then keeps the
        // pattern from moving too far left.
        int64_t patternX = mo + left + (static_cast<int64_t>(columns) * pw + 2 * mw - kPatternWidth) / 2;
        if (patternX < kPatternMinimumX)
            patternX = kPatternMinimumX;
        // This changes the member itself, so the zero also holds for the following pages. It must
        // come before patternY and the description, which both read it.
        if (params.colorMode == 3)
            patchAreaTop = 0;
        // patchAreaTop is in millimetres, hence the factor 10: 8 rows of 110 units with a
        // patchAreaTop of 20 give 1080.
        const double patternY = static_cast<double>(rows) * ph + patchAreaTop * 10;

        // The values must keep the order of the ten placeholders. Lengths go out as 600-dpi
        // pixels, so a patch height of 110 units is written as 260; counts are written unchanged.
        const std::string line =
            descriptionLine("ECH %d %d %d %d %d %d %d %d %d %d",
                            {px600(std::trunc(layoutOffset * 10)), px600(std::trunc(patchAreaTop * 10)),
                             static_cast<int64_t>(rows) * columns, columns, rows, px600(pw), px600(ph), 1,
                             px600(static_cast<double>(patternX)), px600(std::trunc(patternY))});

        document.fillRectPrecise(static_cast<double>(patternX), patternY, kLeftBlockWidth, kLeftBlockHeight, black);
        for (std::size_t j = 0; j < kPatternColumns.size(); ++j) {
            // Bars are 72 apart and 71.5 wide. The last of the 14 starts at 36 + 72 x 13 = 972 and
            // ends at 1043.5, just before the right block at 1044.
            const double x = static_cast<double>(patternX + 36 + 72 * static_cast<int64_t>(j));
            double y = patternY;
            for (int run : kPatternColumns[j]) {
                const double length = std::abs(run) * 254.0 / 300.0;
                if (run > 0)
                    document.fillRectPrecise(x, y, kBarWidth, length - 0.5, black);
                // White runs only advance y. Black ones are drawn 0.5 short but advance by the
                // full length, so the shortening does not add up down the column: a run of 42 is
                // 35.56 long and drawn as 35.06.
                y += length;
            }
        }
        document.fillRectPrecise(static_cast<double>(patternX + 1044), patternY, kRightBlockWidth, kRightBlockHeight,
                                 black);
        document.setDescription(line.c_str());
        if (params.previewRequested)
            document.writePreview(static_cast<int32_t>(p));
    }
    document.saveDocument();
}

#define RIRAREVI_INSTANTIATE_CANON_PAGE(W)                                                                             \
    template void Canon<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
// The template body is visible only in this source file, so each writer's writePage has to be
// instantiated here for other files to link to it.
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_CANON_PAGE)
