// The CSV chart file: chart size, the two position bars, the patch grid,
// the centres of the first and last patch and the patch size, in 0.1 mm.
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/writers/DescriptionFiles.h"
#include "RirAreviLib/writers/DescriptionLines.h"

namespace {
int32_t truncTenths(double mm) { return static_cast<int32_t>(mm * 10); }

// Letters name the columns from 'A'; beyond '~' a column has no printable
// name the reading software could match.
constexpr int32_t kMostNamedColumns = '~' - 64;
constexpr double kLongest = 1e8; // 0.1 mm
} // namespace

std::string csvChartText(const ChartParams& params, const CsvChartBars& bars)
{
    if (params.pages.empty())
        return {};
    const PageLayout& first = params.pages.front();
    const int32_t C = first.columns;
    const int32_t R = first.rows;
    if (C < 1 || C > kMostNamedColumns)
        throw eInvalidPageSize;
    // Every length, and every sum of them, must fit the integers it is
    // written as; no chart comes near 10 km.
    for (double v : {first.chartWidth, first.chartHeight, params.marginTop, params.marginLeft, params.patchSizeX,
                     params.patchSizeY, C * params.patchSizeX, R * params.patchSizeY})
        if (!(v * 10 > -kLongest && v * 10 < kLongest))
            throw eInvalidPageSize;

    const int32_t W10 = truncTenths(first.chartWidth);
    const int32_t H10 = truncTenths(first.chartHeight);
    const int32_t T = truncTenths(params.marginTop);
    const int32_t L = truncTenths(params.marginLeft);
    const int32_t PX = truncTenths(params.patchSizeX);
    const int32_t PY = truncTenths(params.patchSizeY);
    // The grid extent from the unrounded patch size, not C x PX.
    const int32_t CW = static_cast<int32_t>(C * (params.patchSizeX * 10));
    const int32_t RH = static_cast<int32_t>(R * (params.patchSizeY * 10));
    const int32_t hPX = PX / 2, hPY = PY / 2, hCW = CW / 2;
    const double barWidth = CW - bars.barInset * 10 * 2;

    DescriptionLines out;
    out.line("[File]");
    out.line("Application=CSVMaker");
    out.line("Version=2");
    out.line("ChartType=Spectral");
    out.line("MeasurementOptics=Remission");
    out.line("DensityStandard=ANSIA");
    out.line("Illumination=D50");
    out.line("Observer=2");
    out.line("Export format file extension=it8");
    out.line("Export-Format=SampleID SampleName Spectrum");
    out.line("ID=CSVChart");
    (out << "ChartSize=" << W10 << " " << H10).end();
    out.line("[PositionBars]");
    (out << "SmallBarPos=" << L + hCW << " " << formatGeneral(bars.smallBarHeight * 10 * 0.5 + T)).end();
    (out << "SmallBarSize=" << formatGeneral(barWidth) << " " << formatGeneral(bars.smallBarHeight * 10)).end();
    // The large bar's y adds half the patch width, as the reading software
    // has always been given it.
    (out << "LargeBarPos=" << L + hCW << " "
         << formatGeneral(bars.smallBarHeight * 10 + T + bars.barGap * 20 + RH + hPX))
        .end();
    (out << "LargeBarSize=" << formatGeneral(barWidth) << " " << formatGeneral(bars.largeBarHeight * 10)).end();
    out.line("[InvalidPatch]");
    const char lastColumn = static_cast<char>(64 + C);
    (out << "LastValidPatch=" << std::string_view(&lastColumn, 1) << R).end();
    out.line("[PatchArray]");
    (out << "PatchArray=" << C << " " << R).end();
    (out << "FirstPatchPos=" << L + hPX << " " << formatGeneral(bars.barGap * 10 + T + bars.smallBarHeight * 10 + hPY))
        .end();
    (out << "LastPatchPos=" << CW - hPX + L << " "
         << formatGeneral(bars.smallBarHeight * 10 + T + bars.barGap * 10 + RH - hPY))
        .end();
    (out << "PatchSize=" << PX << " " << PY).end();
    out.end();
    out.end();
    return out.take();
}
