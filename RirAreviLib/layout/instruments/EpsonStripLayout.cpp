// The one instantiation of the EpsonStripLayout class per colour writer.
#include "RirAreviLib/layout/instruments/EpsonStripLayout.h"

#define RIRAREVI_INSTANTIATE_EPSONSTRIPLAYOUT(W) template class EpsonStripLayout<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EPSONSTRIPLAYOUT)
