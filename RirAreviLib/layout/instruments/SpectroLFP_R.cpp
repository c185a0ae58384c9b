// The one instantiation of the SpectroLFP_R class per colour writer.
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"

#define RIRAREVI_INSTANTIATE_SPECTROLFP_R(W) template class SpectroLFP_R<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPECTROLFP_R)
