// The one instantiation of the BlackYellowStrips class per colour writer.
#include "RirAreviLib/layout/instruments/BlackYellowStrips.h"

#define RIRAREVI_INSTANTIATE_BLACKYELLOWSTRIPS(W) template class BlackYellowStrips<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_BLACKYELLOWSTRIPS)
