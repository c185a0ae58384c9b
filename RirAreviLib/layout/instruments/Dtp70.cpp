// The one instantiation of the Dtp70 class per colour writer.
#include "RirAreviLib/layout/instruments/Dtp70.h"

#define RIRAREVI_INSTANTIATE_DTP70(W) template class Dtp70<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP70)
