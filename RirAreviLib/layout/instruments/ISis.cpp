// The one instantiation of the ISis class per colour writer.
#include "RirAreviLib/layout/instruments/ISis.h"

#define RIRAREVI_INSTANTIATE_ISIS(W) template class ISis<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_ISIS)
