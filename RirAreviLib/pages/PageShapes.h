#pragma once
// Drawing steps that several instrument page layouts share on top of the
// page-writing frame: rectangles that vanish when they cover nothing (a
// negative width must never wrap round to a page-wide shape), positions kept
// inside the page coordinate range, and the running strip number.
#include <cstdint>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/pages/PageFrame.h"

namespace page_shapes {

// Which page-output fill a rectangle takes: the document's fill flag for
// patches, none for marks.
enum class Fill {
    Flagged,
    Plain
};

// A position in tenths as a page coordinate; layouts compute in 64 bits so
// that no sum overflows, and a position no page can have is refused.
inline int32_t coordinate(int64_t v)
{
    if (v < INT32_MIN || v > INT32_MAX)
        throw eInvalidPageSize;
    return static_cast<int32_t>(v);
}

// A filled rectangle of w x h tenths at (x, y); nothing when w or h is not
// positive.
template <class W>
void box(ChartDocument<W>& document, int64_t x, int64_t y, int64_t w, int64_t h, const typename W::Color& colour,
         Fill fill)
{
    if (w <= 0 || h <= 0)
        return;
    const ChartPoint origin(coordinate(x), coordinate(y));
    const uint32_t width = static_cast<uint32_t>(coordinate(w));
    const uint32_t height = static_cast<uint32_t>(coordinate(h));
    if (fill == Fill::Flagged)
        document.fillRect(origin, width, height, colour);
    else
        document.fillRectNoFlag(origin, width, height, colour);
}

// A strip or row number at (x, y) for a box height, in the writer's black.
template <class W>
void number(ChartDocument<W>& document, int64_t x, int64_t y, int64_t boxHeight, int32_t value)
{
    document.drawNumber(ChartPoint(coordinate(x), coordinate(y)), page_frame::extent(coordinate(boxHeight)),
                        static_cast<uint32_t>(value), blackColor<W>());
}

// First strip number of a call: raster pages continue the numbers of the
// pages before them, vector documents number all their pages from 1.
inline int32_t firstStripNumber(const ChartParams& params, int32_t pageIndex)
{
    if (page_frame::isVectorOutput(params))
        return 1;
    return 1 + page_frame::rowsBeforePage(params, pageIndex);
}

} // namespace page_shapes
