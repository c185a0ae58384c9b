// The one instantiation of the Dtp45 class per colour writer.
#include "RirAreviLib/layout/instruments/Dtp45.h"

#define RIRAREVI_INSTANTIATE_DTP45(W) template class Dtp45<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP45)
