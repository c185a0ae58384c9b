// The one instantiation of the EyeOneV class per colour writer.
#include "RirAreviLib/layout/instruments/EyeOneV.h"

#define RIRAREVI_INSTANTIATE_EYEONEV(W) template class EyeOneV<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONEV)
