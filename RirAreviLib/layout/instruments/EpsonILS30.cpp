// The one instantiation of the EpsonILS30 class per colour writer.
#include "RirAreviLib/layout/instruments/EpsonILS30.h"

#define RIRAREVI_INSTANTIATE_EPSONILS30(W) template class EpsonILS30<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EPSONILS30)
