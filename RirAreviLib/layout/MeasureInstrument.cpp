// The one instantiation of the instrument layout base per colour writer.
#include "RirAreviLib/layout/MeasureInstrument.h"

#define RIRAREVI_INSTANTIATE_MEASURE_INSTRUMENT(W) template class MeasureInstrument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_MEASURE_INSTRUMENT)
