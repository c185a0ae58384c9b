// The one instantiation of the ICColor class per colour writer.
#include "RirAreviLib/layout/instruments/ICColor.h"

#define RIRAREVI_INSTANTIATE_ICCOLOR(W) template class ICColor<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_ICCOLOR)
