// The one instantiation of the SpyderPrint class per colour writer.
#include "RirAreviLib/layout/instruments/SpyderPrint.h"

#define RIRAREVI_INSTANTIATE_SPYDERPRINT(W) template class SpyderPrint<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_SPYDERPRINT)
