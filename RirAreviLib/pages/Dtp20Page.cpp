// DTP20 chart pages: every row starts with two code patches that carry its
// number in octal, grey bars frame the rows, and the first page has a code
// row stating columns, patch count, patch width and gap. All pages of the
// chart go into one vector document.
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"
#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"
#include "RirAreviLib/layout/OctalDigits.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"
#include "RirAreviLib/documents/PdfDocument.h"

namespace {
constexpr int32_t kCodeWidth = 60;   // width of a code-row patch, units
constexpr int32_t kNumberRoom = 200; // room of the row numbers left of the rows
// Largest values the code digits can carry: two octal digits for columns,
// four for the patch count, one for the gap in 0.5 mm steps.
constexpr int32_t kMaxTwoDigits = 63, kMaxFourDigits = 4095, kMaxGapUnits = 39;
// Row numbers run on across pages and may pass 63; a row's code carries the
// two low octal digits of its number, which tell the rows of one page apart
// as long as the page holds no more than 64 rows.
constexpr int32_t kRowCodes = 64;

// Octal digits of a value the code can carry; anything else refuses the chart
// before a page is begun, since a code patch must never index outside the
// eight code colours.
int32_t codeDigits(int64_t value, int64_t largest)
{
    if (value < 0 || value > largest)
        throw eInvalidPageSize;
    const int32_t digits = octalDigits(static_cast<int32_t>(value));
    if (digits < 0)
        throw eInvalidPageSize;
    return digits;
}

int32_t widthCode(int32_t pw)
{
    switch (pw) {
    case 70: return 1;
    case 100: return 4;
    case 125: return 6;
    case 130: return 7;
    default: return 0;
    }
}
} // namespace

template <class W>
void Dtp20<W>::writePage(ChartParams& params, std::vector<typename W::Color>& pageColours, int32_t pageIndex)
{
    using instrument_detail::tenths;
    using Color = typename W::Color;
    auto ready = pendingPages.take(params, pageColours, pageIndex);
    if (!ready)
        return;
    const std::vector<Color>& colours = ready->colours;
    if (colours.empty())
        return;
    takeFullPageSize(params);
    const PageLayout& first = params.pages.at(0);
    const int32_t top = tenths(params.marginTop);
    const int32_t left = tenths(params.marginLeft);
    const int32_t ph = tenths(params.patchSizeY);
    const int32_t pw = tenths(params.patchSizeX);
    const int32_t gy = tenths(params.gapSizeY);
    const int32_t gx = tenths(params.gapSizeX);
    const int32_t pageW = tenths(first.chartWidth);
    const int32_t pageH = tenths(first.chartHeight);
    const int32_t pitch = ph + gy;
    const int32_t y1 = top + pitch;
    const int32_t leadBar = tenths(frameInset);
    const int32_t trailBar = tenths(layoutStep);
    const int32_t leadGap = tenths(stripLead);
    const int32_t trailGap = tenths(stripTail);
    const int32_t leadRoom = tenths(stripLead + frameInset);

    // Everything the codes and patches need is settled before the document.
    int64_t totalRows = 0;
    for (const PageLayout& layout : params.pages) {
        if (layout.rows > kRowCodes)
            throw eInvalidPageSize;
        if (layout.rows > 0)
            totalRows += layout.rows;
    }
    if (totalRows > INT32_MAX)
        throw eInvalidPageSize;
    const int32_t columnDigits = codeDigits(first.columns, kMaxTwoDigits);
    const int32_t countDigits = codeDigits(params.patchCount, kMaxFourDigits);
    if (gx < 0 || gx > kMaxGapUnits)
        throw eInvalidPageSize;
    const int32_t gapCode = gx / 5;
    requireColours(chartCells(params.pages), colours.size(), "DTP20 page");

    auto fixed = [](const ChartColor& c) { return Color::fromChartColor(c); };
    auto code = [&](int32_t digit) { return fixed(kNamedChartColors.at(static_cast<std::size_t>(digit))); };
    const Color bar =
        fixed(ChartColor(static_cast<uint8_t>(markGrey & 0xff), static_cast<uint8_t>((markGrey >> 8) & 0xff),
                         static_cast<uint8_t>((markGrey >> 16) & 0xff), static_cast<uint8_t>((markGrey >> 24) & 0xff)));
    const Color black = blackColor<W>();

    ChartParams documentRecord = params;
    documentRecord.chartName = ready->documentName;
    PdfDocument<W> document(documentRecord);
    const uint32_t patchW = unitLength(pw), patchH = unitLength(ph);
    std::size_t k = 0;
    int32_t rowsBefore = 0;
    const int32_t pageCount = static_cast<int32_t>(params.pages.size());
    for (int32_t p = 0; p < pageCount; ++p) {
        const PageLayout& layout = params.pages[static_cast<std::size_t>(p)];
        const int32_t rows = layout.rows > 0 ? layout.rows : 0;
        document.newPage(unitLength(pageW), unitLength(pageH), kNewPageFlag);
        if (p == 0) {
            const int32_t x0 = left + leadRoom + 3 * pw;
            const int32_t codes[9] = {4,
                                      columnDigits / 10,
                                      columnDigits % 10,
                                      countDigits / 1000,
                                      (countDigits / 100) % 10,
                                      (countDigits / 10) % 10,
                                      countDigits % 10,
                                      widthCode(pw),
                                      gapCode};
            for (int32_t i = 0; i < 9; ++i)
                document.fillRectNoFlag(ChartPoint(x0 + kCodeWidth * i, top), kCodeWidth, patchH, code(codes[i]));
            if (x0 + 1260 < pageW) {
                document.fillRectNoFlag(ChartPoint(x0 + 1140, top), kCodeWidth, patchH, code(1));
                document.fillRectNoFlag(ChartPoint(x0 + 1200, top), kCodeWidth, patchH, code(2));
            }
        }
        const uint32_t barH = unitLength(static_cast<int64_t>(rows) * pitch);
        document.fillRectNoFlag(ChartPoint(left, y1), unitLength(leadBar), barH, bar);
        const int64_t rightBarX =
            static_cast<int64_t>(left) + 3 * pw + leadRoom + static_cast<int64_t>(first.columns) * (pw + gx) + trailGap;
        document.fillRectNoFlag(ChartPoint(static_cast<int32_t>(rightBarX), y1), unitLength(trailBar), barH, bar);

        const int32_t n = 1 + rowsBefore;
        const int32_t xr = left + leadBar + leadGap;
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t y = y1 + r * pitch;
            const int32_t rowNumber = n + r;
            const int32_t digits = octalDigits(rowNumber % kRowCodes);
            document.fillRectNoFlag(ChartPoint(xr, y), patchW, patchH, code(digits % 10));
            document.fillRectNoFlag(ChartPoint(xr + pw, y), patchW, patchH, code(digits / 10));
            for (int32_t c = 0; c < layout.columns; ++c) {
                document.fillRect(ChartPoint(xr + 3 * pw + c * pw, y), patchW, patchH, colours.at(k));
                ++k;
            }
            const int32_t numberX = left > kNumberRoom ? left - kNumberRoom : 0;
            document.drawNumber(ChartPoint(numberX, y + pitch / 2), unitLength(ph / 2),
                                static_cast<uint32_t>(rowNumber), black);
        }
        rowsBefore += rows;
        document.writeJpegPreview(documentRecord.chartName, p, pageCount);
    }
    document.save(documentRecord.chartName);
}

#define RIRAREVI_INSTANTIATE_DTP20_PAGE(W)                                                                             \
    template void Dtp20<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP20_PAGE)
