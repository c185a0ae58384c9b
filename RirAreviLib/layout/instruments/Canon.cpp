// The one instantiation of the Canon class per colour writer.
#include "RirAreviLib/layout/instruments/Canon.h"

#define RIRAREVI_INSTANTIATE_CANON(W) template class Canon<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_CANON)
