// The device-control sequence: one line naming the measurement conditions
// and the geometry of the bar, the row markers and the patch grid, in mm.
#include <cmath>

#include "RirAreviLib/writers/DescriptionFiles.h"
#include "RirAreviLib/writers/DescriptionLines.h"

namespace {
// A length cut to whole tenths of a millimetre.
double cutToTenths(double mm) { return std::trunc(mm * 10) / 10; }
} // namespace

std::string controlSequenceText(const ChartParams& params, const ControlSequenceDistances& d)
{
    if (params.pages.empty())
        return {};
    const PageLayout& first = params.pages.front();
    const int32_t C = first.columns;
    const int32_t R = first.rows;
    const double sx = cutToTenths(params.patchSizeX);
    const double sy = cutToTenths(params.patchSizeY);
    const double chartWidth = params.originalChartWidth > 0 ? params.originalChartWidth : first.chartWidth;

    DescriptionLines out;
    out << "iSis_INFO\t"
        << "\""
        << "DensityStandard=ANSIA "
        << "Illumination=D50 "
        << "Observer=TwoDegree "
        << "ColorSpace=CIELab "
        << "Type=0";
    out << " NumberOfRows=" << R;
    out << " NumberOfColumns=" << C;
    out << " PatchSizeX=" << formatGeneral(sx);
    out << " PatchSizeY=" << formatGeneral(sy);
    out << " BarSizeX=" << formatGeneral(C * sx);
    out << " BarSizeY=" << d.barHeight;
    out << " DistBarToFirstLine=" << formatGeneral(d.barHeight * 0.5 + d.barToFirstRowGap + sy * 0.5);
    out << " MarkersDistance=" << formatGeneral((d.markerWidth + 2 * d.markerGap) + C * sx);
    out << " MarkerPatchDistance=" << formatGeneral(d.markerWidth * 0.5 + d.markerGap + sx * 0.5);
    out << " DistancePaperEdgeToBar=" << formatGeneral(d.barHeight * 0.5 + params.marginTop);
    out << " ChartSizeX=" << formatGeneral(chartWidth);
    out << "\"";
    out.end();
    return out.take();
}
