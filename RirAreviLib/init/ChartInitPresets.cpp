// Instrument classes that run the common chart parameter initialisation
// with options set first, or correct its last page afterwards.
#include "RirAreviLib/layout/instruments/EyeOne.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"
#include "RirAreviLib/layout/instruments/SpyderPrint.h"
#include "RirAreviLib/layout/instruments/WarmUpPage.h"

namespace {

template <class W>
void runCommonWithLayoutSearch(MeasureInstrument<W>& instrument, ChartParams& params, bool search)
{
    params.autoLayout = search;
    instrument.MeasureInstrument<W>::initChartParams(params);
}

} // namespace

// Reads patches in long strips and prefers charts without empty places.
template <class W>
void SpectroLFP_R<W>::initChartParams(ChartParams& params)
{
    runCommonWithLayoutSearch<W>(*this, params, true);
}

// The hand-held and table instruments keep the fitted grid, and the pages
// after the first get only the rows their patches need.
template <class W>
void EyeOne<W>::initChartParams(ChartParams& params)
{
    runCommonWithLayoutSearch<W>(*this, params, false);
}

template <class W>
void Io<W>::initChartParams(ChartParams& params)
{
    runCommonWithLayoutSearch<W>(*this, params, false);
}

template <class W>
void SpectroPad<W>::initChartParams(ChartParams& params)
{
    runCommonWithLayoutSearch<W>(*this, params, false);
}

template <class W>
void KM_FDx<W>::initChartParams(ChartParams& params)
{
    runCommonWithLayoutSearch<W>(*this, params, false);
}

template <class W>
void SpyderPrint<W>::initChartParams(ChartParams& params)
{
    runCommonWithLayoutSearch<W>(*this, params, false);
}

// A warm-up page is printed, never measured: no preview and no reference
// file of its own.
template <class W>
void WarmUpPage<W>::initChartParams(ChartParams& params)
{
    params.previewRequested = 0;
    params.writeReferenceFile = false;
    runCommonWithLayoutSearch<W>(*this, params, false);
}

// The device reads every page with the first page's grid, the last one too.
template <class W>
void ICColor<W>::initChartParams(ChartParams& params)
{
    MeasureInstrument<W>::initChartParams(params);
    if (params.pages.size() > 1) {
        params.pages.back().columns = params.pages.front().columns;
        params.pages.back().rows = params.pages.front().rows;
    }
}

#define RIRAREVI_INSTANTIATE_PRESET_INIT(W)                                                                            \
    template void SpectroLFP_R<W>::initChartParams(ChartParams&);                                                      \
    template void EyeOne<W>::initChartParams(ChartParams&);                                                            \
    template void Io<W>::initChartParams(ChartParams&);                                                                \
    template void SpectroPad<W>::initChartParams(ChartParams&);                                                        \
    template void KM_FDx<W>::initChartParams(ChartParams&);                                                            \
    template void SpyderPrint<W>::initChartParams(ChartParams&);                                                       \
    template void ICColor<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_PRESET_INIT)
#undef RIRAREVI_INSTANTIATE_PRESET_INIT

#define RIRAREVI_INSTANTIATE_WARMUP_INIT(W) template void WarmUpPage<W>::initChartParams(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_WARMUP_INIT)
#undef RIRAREVI_INSTANTIATE_WARMUP_INIT
