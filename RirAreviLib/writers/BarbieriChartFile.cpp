// The Barbieri chart files: patch counts, page count, target size in whole
// millimetres and the measuring options, in a vertical and a horizontal form.
#include <cmath>
#include <cstdint>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/writers/DescriptionFiles.h"
#include "RirAreviLib/writers/DescriptionLines.h"

namespace {
// A length cut down to whole tenths of a millimetre.
double cutDownToTenths(double mm) { return std::floor(mm * 10) / 10; }

// Counts and sizes are written as 32-bit integers; larger ones are refused
// rather than wrapped.
int32_t checkedInt(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        throw eInvalidPageSize;
    return static_cast<int32_t>(v);
}
} // namespace

std::string barbieriChartText(const ChartParams& params, BarbieriVariant variant)
{
    if (params.pages.empty())
        return {};
    const PageLayout& first = params.pages.front();
    const PageLayout& last = params.pages.back();
    const int64_t n = static_cast<int64_t>(params.pages.size());
    const int64_t perPage = static_cast<int64_t>(first.rows) * first.columns;
    const int64_t patches = variant == BarbieriVariant::Vertical
                                ? perPage * n
                                : (n - 1) * perPage + static_cast<int64_t>(last.rows) * last.columns;

    double targetWidth = (cutDownToTenths(params.patchSizeX) + cutDownToTenths(params.gapSizeX)) * first.columns;
    if (targetWidth < 75.0)
        targetWidth = 75.0;
    const double targetHeight = (cutDownToTenths(params.patchSizeY) + cutDownToTenths(params.gapSizeY)) * first.rows;

    DescriptionLines out;
    out.line("Spectro_xy_version=1");
    out.line(variant == BarbieriVariant::Vertical ? "File_Format=BARBIERI"
                                                  : "File_Format=BARBIERI - Horizontal (default)");
    (out << "Patches_X=" << first.columns).end();
    (out << "Patches_Y=" << first.rows).end();
    (out << "Number_of_Patches=" << checkedInt(static_cast<double>(patches))).end();
    (out << "Number_of_Pages=" << checkedInt(static_cast<double>(n))).end();
    (out << "Target_Size_X=" << checkedInt(targetWidth)).end();
    (out << "Target_Size_Y=" << checkedInt(targetHeight)).end();
    out.line("MR");
    out.line("Illuminant=D50");
    out.line("Observer=2");
    out.line("Density=Status A");
    out.line("Save_Spectral=1");
    out.line("Save_Lab=1");
    out.line("Save_XYZ=0");
    out.line("Save_Density=0");
    out.line("Fast_Measuring_Mode=1");
    out.line("Use_AutoPositioning=1");
    if (variant == BarbieriVariant::Horizontal)
        out.end();
    return out.take();
}
