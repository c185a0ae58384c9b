// The one instantiation of the EyeOnePro2 class per colour writer.
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"

#define RIRAREVI_INSTANTIATE_EYEONEPRO2(W) template class EyeOnePro2<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONEPRO2)
