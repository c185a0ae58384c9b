// The one instantiation of the Dtp20 class per colour writer.
#include "RirAreviLib/layout/instruments/Dtp20.h"

#define RIRAREVI_INSTANTIATE_DTP20(W) template class Dtp20<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP20)
