// Page writers of the EyeOne family: the base draws nothing; EyeOnePro2
// draws stacks of numbered strips with border patches or zebra bars, one
// TIFF page per call or every page into one PDF document.
#include <climits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/EyeOnePro2Strips.h"
#include "RirAreviLib/pages/PageLayoutUnits.h"
#include "RirAreviLib/layout/instruments/EyeOne.h"
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

namespace {
using instrument_detail::tenths;

// A negative size would draw outside everything it is meant to frame.
int32_t size(double mm)
{
    // Zero passes, only negative values throw. The casts to uint32_t further down rely on this, as
    // a negative number would turn into a huge width or height.
    const int32_t v = tenths(mm);
    if (v < 0)
        throw eInvalidPageSize;
    return v;
}
} // namespace

template <class W>
void EyeOne<W>::writePage(ChartParams&, std::vector<typename W::Color>& colours, int32_t)
{
    // Only an empty list leaves a trace. With colours present the method returns silently, without
    // creating a document.
    if (colours.empty())
        traceMessage("EyeOne/writePage: %s", 0, 0, GetColorCtrlErrorText(eEmptyMeasureData));
}

template <class W>
void EyeOnePro2<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using Color = typename W::Color;
    if (colours.empty()) {
        traceMessage("EyeOnePro2/writePage: %s", 0, 0, GetColorCtrlErrorText(eEmptyMeasureData));
        return;
    }
    // The frame as for a default chart of the same patch and gap sizes.
    ChartParams frameParams;
    frameParams.patchSizeY = params.patchSizeY;
    frameParams.patchSizeX = params.patchSizeX;
    frameParams.gapSizeY = params.gapSizeY;
    frameParams.gapSizeX = params.gapSizeX;

    const PageLayout& firstLayout = params.pages.at(0);
    // Gathers the geometry that placeStripNumber and stripBody share, so the number and the strip
    // behind it are placed from the same values.
    EyeOnePro2Form form;
    form.lowResolution = params.lowRes;
    form.zebra = params.zebraRulerMode != 0;
    form.orientation = params.qualityMode;
    form.patchWidth = size(params.patchSizeX);
    form.patchHeight = size(params.patchSizeY);
    form.gapX = size(params.gapSizeX);
    // The left margin, the frame and the top margin go through plain tenths, so unlike the sizes
    // they may be negative.
    form.marginLeft = tenths(params.marginLeft);
    form.frameLeft = tenths(this->getBorderSizeInfo(frameParams).left);
    form.chartWidth = size(firstLayout.chartWidth);
    const int32_t T = tenths(params.marginTop);
    // Added in 64 bits because two values that each fit 32 bits can overflow together: 2000000000
    // + 500000000 exceeds INT32_MAX and is refused instead of wrapping.
    const int64_t pitch = int64_t{form.patchHeight} + size(params.gapSizeY);
    if (pitch > INT32_MAX)
        throw eInvalidPageSize;
    const int32_t R = static_cast<int32_t>(pitch); // strip pitch
    const int32_t H0 = size(firstLayout.chartHeight);
    // With fullPage the page takes the size from the record, otherwise the chart's own. The
    // document below is created with the chart size in both cases; only newPage receives the page
    // size.
    form.pageWidth = params.fullPage ? size(params.pageWidth) : form.chartWidth;
    const int32_t pageHeight = params.fullPage ? size(params.pageHeight) : H0;
    const int32_t newPageValue = params.fullPage ? 1 : (params.qualityMode == 3 ? 0 : 15);

    ChartDocument<W> document(params, pageChannelCount<W>(colours), static_cast<uint32_t>(form.chartWidth),
                              static_cast<uint32_t>(H0));

    // Only these two output modes begin pages through newPage; in the others the drawing goes
    // straight to the document as created.
    const bool vector = params.outputMode == 0 || params.outputMode == 2;
    // Each TIFF page is drawn with its own layout, so a shorter last page
    // gets only the rows its colours fill.
    const PageRange range = pagesToDraw(params.outputMode, pageIndex, params.pages.size());
    // Counted from the first page drawn, so a call that draws a later page alone still continues
    // the numbers of the pages before it.
    int64_t number = firstStripNumber(params.pages, range.first);
    // Starts at 0 on every call, whatever the page range, so colours must begin with the first
    // patch of the first page drawn here.
    std::size_t k = 0;
    const Color black = blackColor<W>();
    const Color white = whiteColor<W>();
    const Color yellow = yellowColor<W>();

    for (std::size_t p = range.first; p < range.end; ++p) {
        const PageLayout& layout = params.pages.at(p);
        if (vector)
            document.newPage(static_cast<uint32_t>(form.pageWidth), static_cast<uint32_t>(pageHeight), newPageValue);
        // Worked out per page, as a page may have its own number of columns and with it another
        // start for the strip.
        const StripNumberPlacement placement = placeStripNumber(form, layout.columns);
        for (int32_t s = 0; s < layout.rows; ++s) {
            // Computed in 64 bits and tested together with half a pitch, so that neither the cast
            // to y nor the sum for yc can overflow. The lower bound matters for a negative top
            // margin.
            const int64_t y64 = int64_t{T} + int64_t{s} * R;
            if (y64 < INT32_MIN || y64 + R / 2 > INT32_MAX)
                throw eInvalidPageSize;
            const int32_t y = static_cast<int32_t>(y64);
            const int32_t yc = y + R / 2;
            // A strip needs one colour per column; running out ends the call
            // like any other range failure, before anything is saved.
            if (layout.columns > 0 && colours.size() - k < static_cast<std::size_t>(layout.columns))
                throw std::out_of_range("EyeOnePro2/writePage: fewer colours than patches");
            document.drawNumber(ChartPoint(placement.x, yc), placement.boxHeight, static_cast<uint32_t>(number), black);
            ++number;
            const uint32_t h = static_cast<uint32_t>(form.patchHeight);
            // The elements must come in drawing order, because k is shared: a Patch takes the next
            // colour, and a Separator then looks at the colours on both sides of k.
            for (const StripElement& e : stripBody(form, placement.bodyStart, layout.columns)) {
                const ChartPoint at(e.x, y);
                const uint32_t w = static_cast<uint32_t>(e.width);
                switch (e.kind) {
                case StripElement::Patch: document.fillRect(at, w, h, colours.at(k++)); break;
                // Black and yellow patches are drawn with the same call as chart patches but use
                // up no colour, so k stays on the next chart patch. Bars and separators use the
                // NoFlag call.
                case StripElement::BlackPatch: document.fillRect(at, w, h, black); break;
                case StripElement::YellowPatch: document.fillRect(at, w, h, yellow); break;
                case StripElement::BlackBar: document.fillRectNoFlag(at, w, h, black); break;
                case StripElement::WhiteBar: document.fillRectNoFlag(at, w, h, white); break;
                case StripElement::Separator: {
                    // By now k is already past the patch on the left, so k - 1 is that patch and k
                    // its right neighbour. In a strip of 3 columns the separator of column 0
                    // compares colours 0 and 1. The one of column 2 compares colour 2 with yellow,
                    // since colour 3 belongs to the next strip or does not exist.
                    const Color& next = e.column + 1 < layout.columns ? colours.at(k) : yellow;
                    document.fillRectNoFlag(at, w, h, this->separatorColorA(colours.at(k - 1), next));
                    break;
                }
                }
            }
        }
        if (params.previewRequested)
            document.writePreview(static_cast<int32_t>(p));
    }
    // Saving comes last, so a strip that runs out of colours or space throws before the document
    // is saved.
    document.saveDocument();
}

// Both members are defined in this .cpp file, so both need instantiating for each writer type. The
// entries end in their own semicolons, which is why the line below has none.
#define RIRAREVI_INSTANTIATE_EYEONE_PAGES(W)                                                                           \
    template void EyeOne<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);                        \
    template void EyeOnePro2<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONE_PAGES)
