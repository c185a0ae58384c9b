// The one instantiation of the SpectroScan class per colour writer.
#include "RirAreviLib/layout/instruments/SpectroScan.h"

#define RIRAREVI_INSTANTIATE_SPECTROSCAN(W) template class SpectroScan<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPECTROSCAN)
