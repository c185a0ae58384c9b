// The writeChart overrides of the instruments whose software reads a
// description file: each writes its file first, then the common chart.
#include "RirAreviLib/writers/DescriptionFiles.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/ISis.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"

namespace {
void writeIfAny(const ChartParams& params, const char* extension, const std::string& text)
{
    if (text.empty())
        return;
    writeDescriptionFile(descriptionFileName(params.chartName, extension), text, params.refDataName);
}
} // namespace

template <class W>
void ICColor<W>::writeCsvChart(const ChartParams& params)
{
    CsvChartBars bars;
    bars.smallBarHeight = frameWidths[0];
    bars.largeBarHeight = frameWidths[1];
    bars.barInset = frameWidths[2];
    bars.barGap = frameWidths[3];
    writeIfAny(params, ".csv", csvChartText(params, bars));
}

template <class W>
void ICColor<W>::writeChart(ChartParams& params)
{
    writeCsvChart(params);
    MeasureInstrument<W>::writeChart(params);
}

template <class W>
void ISis<W>::writeControlSequence(const ChartParams& params)
{
    ControlSequenceDistances d;
    d.barHeight = frameWidths[0];
    d.barToFirstRowGap = frameWidths[1];
    d.markerWidth = frameWidths[2];
    d.markerGap = frameWidths[4];
    writeIfAny(params, ".dcf", controlSequenceText(params, d));
}

// The networked model (37) takes its chart identifiers from the reference
// file instead of a control sequence.
template <class W>
void ISis<W>::writeChart(ChartParams& params)
{
    if (params.instrumentId != IdISis2Net)
        writeControlSequence(params);
    MeasureInstrument<W>::writeChart(params);
}

template <class W>
void Dtp70<W>::writeTargetDescription(const ChartParams& params)
{
    writeIfAny(params, ".dcf", targetDescriptionText(params));
}

template <class W>
void Dtp70<W>::writeChart(ChartParams& params)
{
    writeTargetDescription(params);
    MeasureInstrument<W>::writeChart(params);
}

template <class W>
void SpectroLFP_R<W>::writeBarbieriFile(const ChartParams& params)
{
    writeIfAny(params, ".dcf", barbieriChartText(params, BarbieriVariant::Vertical));
}

template <class W>
void SpectroLFP_R<W>::writeChart(ChartParams& params)
{
    writeBarbieriFile(params);
    MeasureInstrument<W>::writeChart(params);
}

template <class W>
void SpectroPad<W>::writeBarbieriFile(const ChartParams& params)
{
    writeIfAny(params, ".dcf", barbieriChartText(params, BarbieriVariant::Horizontal));
}

template <class W>
void SpectroPad<W>::writeChart(ChartParams& params)
{
    writeBarbieriFile(params);
    MeasureInstrument<W>::writeChart(params);
}

#define RIRAREVI_INSTANTIATE_DESCRIPTION_WRITERS(W)                                                                    \
    template void ICColor<W>::writeCsvChart(const ChartParams&);                                                       \
    template void ICColor<W>::writeChart(ChartParams&);                                                                \
    template void ISis<W>::writeControlSequence(const ChartParams&);                                                   \
    template void ISis<W>::writeChart(ChartParams&);                                                                   \
    template void Dtp70<W>::writeTargetDescription(const ChartParams&);                                                \
    template void Dtp70<W>::writeChart(ChartParams&);                                                                  \
    template void SpectroLFP_R<W>::writeBarbieriFile(const ChartParams&);                                              \
    template void SpectroLFP_R<W>::writeChart(ChartParams&);                                                           \
    template void SpectroPad<W>::writeBarbieriFile(const ChartParams&);                                                \
    template void SpectroPad<W>::writeChart(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DESCRIPTION_WRITERS)
