// Epson and Epson ILS30 chart pages: strips side by side, each a stack of
// patch rows between a black bar in front and one behind, and the "ECH" page
// description. The ILS30 bars stand 1.5 mm clear of the row's edges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/layout/instruments/EpsonStripLayout.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"

namespace {
// White kept above and below an ILS30 bar inside its row, in units.
constexpr int32_t kIls30BarInset = 15;
constexpr int64_t kDescriptionFirst = 1520, kDescriptionLast = 4;
} // namespace

template <class W>
void EpsonStripLayout<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using instrument_detail::tenths;
    if (colours.empty())
        return;
    const PageLayout& first = params.pages.at(0);
    // The page's own rows and columns (a raster page of a longer chart); the
    // page size is always the first layout's.
    const PageLayout& layout =
        params.outputMode == 1 && pageIndex > 0 && static_cast<std::size_t>(pageIndex) < params.pages.size()
            ? params.pages[static_cast<std::size_t>(pageIndex)]
            : first;
    const int32_t top = tenths(params.marginTop);
    const int32_t pw = tenths(params.patchSizeX);
    const int32_t ph = tenths(params.patchSizeY);
    const uint32_t pageWidth = unitLength(tenths(first.chartWidth));
    const uint32_t pageHeight = unitLength(tenths(first.chartHeight));
    const int32_t lead = tenths(bandWidths[2]);
    const int32_t trail = tenths(bandWidths[3]);
    const int32_t leadGap = tenths(bandWidths[4]);
    const int32_t trailGap = tenths(bandWidths[5]);
    const int32_t rows = layout.rows, columns = layout.columns;
    const int32_t barInset = ils30 ? kIls30BarInset : 0;
    const uint32_t barHeight = unitLength(static_cast<int64_t>(ph) - 2 * barInset);

    // Strips and colours are checked before the page file is begun, so a bad
    // record leaves no half-written page behind.
    if (rowCount < 0 || static_cast<std::size_t>(rowCount) > rowLengths.size()
        || static_cast<std::size_t>(rowCount) > rowPositions.size())
        throw std::out_of_range("Epson page: more strips than strip lengths or positions");
    if (rows > 0) {
        int64_t offset = 0, highest = -1;
        for (int32_t i = 0; i < rowCount; ++i) {
            if (rowLengths[static_cast<std::size_t>(i)] > 0)
                highest = std::max(highest, static_cast<int64_t>(columns) * (rows - 1) + offset
                                                + rowLengths[static_cast<std::size_t>(i)] - 1);
            offset += rowLengths[static_cast<std::size_t>(i)];
        }
        requireColours(highest + 1, colours.size(), "Epson page");
    }

    ChartDocument<W> document(params, pageChannelCount<W>(colours), pageWidth, pageHeight);
    if (!document.isRaster())
        document.newPage(pageWidth, pageHeight, 1);
    const typename W::Color black = blackColor<W>();
    int64_t offset = 0;
    for (int32_t i = 0; i < rowCount; ++i) {
        const int32_t x0 = roundedTenths(rowPositions[static_cast<std::size_t>(i)]);
        const int32_t patches = rowLengths[static_cast<std::size_t>(i)];
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t y = static_cast<int32_t>(top + static_cast<int64_t>(r) * ph);
            document.fillRectNoFlag(ChartPoint(x0, y + barInset), unitLength(lead), barHeight, black);
            int32_t x = x0 + leadGap + lead;
            for (int32_t k = 0; k < patches; ++k) {
                const std::size_t index = static_cast<std::size_t>(static_cast<int64_t>(columns) * r + offset + k);
                document.fillRect(ChartPoint(x, y), unitLength(pw), unitLength(ph), colours.at(index));
                x += pw;
            }
            document.fillRectNoFlag(ChartPoint(x + trailGap, y + barInset), unitLength(trail), barHeight, black);
        }
        offset += patches;
    }

    const std::string line =
        descriptionLine("ECH %d %d %d %d %d %d %d",
                        {kDescriptionFirst, static_cast<int64_t>((rowGap + params.marginTop) * 100), columns, rows,
                         static_cast<int64_t>(pw) * 10, static_cast<int64_t>(ph) * 10, kDescriptionLast});
    document.setDescription(line.c_str());
    if (params.previewRequested)
        document.writePreview(0);
    document.saveDocument();
}

#define RIRAREVI_INSTANTIATE_EPSON_PAGE(W)                                                                             \
    template void EpsonStripLayout<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EPSON_PAGE)
