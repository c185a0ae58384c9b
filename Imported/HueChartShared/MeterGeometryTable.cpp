// One row per instrument family: a hand-held instrument read patch by patch
// on large patches, a strip reader pulled along rows on a fixed strip pitch,
// a scanning table instrument with a free grid on its bed, and an inline
// sensor across the printer's full width.
#include "Imported/HueChartShared/MeterGeometryTable.h"

#include <strings.h>

namespace {

// Columns: name; minimum and default patch width and height; gap along a
// row and between rows; margin; measurable area; strip pitch; run-up;
// optimum patches per row.
const MeterGeometry kMeters[] = {
    {"HANDHELD SPECTROPHOTOMETER", 10.0, 10.0, 12.0, 12.0, 2.0, 2.0, 10.0, 400.0, 574.0, 0.0, 0.0, 12},
    {"STRIP SPECTROPHOTOMETER", 6.0, 8.0, 7.0, 10.0, 0.0, 2.0, 8.0, 290.0, 1000.0, 12.0, 14.0, 0},
    {"TABLE SPECTROPHOTOMETER", 6.0, 6.0, 8.0, 8.0, 1.0, 1.0, 12.0, 600.0, 450.0, 0.0, 6.0, 0},
    {"INLINE SPECTROPHOTOMETER", 5.0, 5.0, 6.0, 6.0, 1.0, 1.0, 5.0, 1600.0, 1000.0, 0.0, 0.0, 0},
};

} // namespace

const MeterGeometry* findMeterGeometry(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (const MeterGeometry& meter : kMeters)
        if (::strcasecmp(name, meter.name) == 0)
            return &meter;
    return nullptr;
}
