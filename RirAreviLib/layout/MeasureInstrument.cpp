// The one instantiation of the instrument layout base per colour writer.
#include "RirAreviLib/layout/MeasureInstrument.h"

#include "RirAreviLib/layout/ChartIdCounter.h"

template <class W>
void MeasureInstrument<W>::makeChartId(ChartParams& params)
{
    params.chartId = makeChartIdentifier(defaultChartIdSources());
    chartIds.push_back(params.chartId);
}

#define RIRAREVI_INSTANTIATE_MEASURE_INSTRUMENT(W) template class MeasureInstrument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_MEASURE_INSTRUMENT)
