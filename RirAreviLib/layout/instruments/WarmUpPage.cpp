// The one instantiation of the WarmUpPage class per colour writer.
#include "RirAreviLib/layout/instruments/WarmUpPage.h"

#define RIRAREVI_INSTANTIATE_WARMUPPAGE(W) template class WarmUpPage<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_WARMUPPAGE)
