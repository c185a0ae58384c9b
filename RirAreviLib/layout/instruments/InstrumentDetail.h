#pragma once
// Small geometry helpers the instrument classes share. Lengths are
// millimetres; size records are (height, width) pairs.
#include <cstdint>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/MeasureInstrument.h"

namespace instrument_detail {

// First gap height of the EyeOne family and KM_FDx: a little larger when
// the chart is measured in mode 3.
inline double modeThreeGapHeight(const ChartParams& params) { return params.qualityMode == 3 ? 0.5 : 0.4; }

inline void setMargins(MarginInfo& m, double top, double left, double bottom, double right)
{
    m.top = top;
    m.left = left;
    m.bottom = bottom;
    m.right = right;
}

// Right margin of the header-band layouts: the six band widths, added in
// their fixed order.
inline double bandSum(const double (&b)[6]) { return b[3] + b[1] + b[5] + b[0] + b[2] + b[4]; }

inline bool portraitLayoutVariant(const ChartParams& params)
{
    return params.fullPage && params.pageHeight <= params.pageWidth;
}

// Millimetres to whole 0.1 mm, truncated; a length beyond the integer range
// is no length a page can have.
inline int32_t tenths(double mm)
{
    const double v = mm * 10;
    if (!(v > -2147483648.0 && v < 2147483647.0))
        throw eInvalidPageSize;
    return static_cast<int32_t>(v);
}

inline BorderSizeInfo sideFrame(double width)
{
    BorderSizeInfo f;
    f.left = width;
    f.right = width;
    return f;
}

} // namespace instrument_detail
