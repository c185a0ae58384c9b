// The one instantiation of the KM_FDx class per colour writer.
#include "RirAreviLib/layout/instruments/KM_FDx.h"

#define RIRAREVI_INSTANTIATE_KM_FDX(W) template class KM_FDx<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_KM_FDX)
