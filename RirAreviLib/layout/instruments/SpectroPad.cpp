// The one instantiation of the SpectroPad class per colour writer.
#include "RirAreviLib/layout/instruments/SpectroPad.h"

#define RIRAREVI_INSTANTIATE_SPECTROPAD(W) template class SpectroPad<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPECTROPAD)
