// The one instantiation of the HpZ class per colour writer.
#include "RirAreviLib/layout/instruments/HpZ.h"

#define RIRAREVI_INSTANTIATE_HPZ(W) template class HpZ<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_HPZ)
