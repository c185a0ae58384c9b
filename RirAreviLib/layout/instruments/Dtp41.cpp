// The one instantiation of the Dtp41 class per colour writer.
#include "RirAreviLib/layout/instruments/Dtp41.h"

#define RIRAREVI_INSTANTIATE_DTP41(W) template class Dtp41<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_DTP41)
