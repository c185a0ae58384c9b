// The one instantiation of the Epson class per colour writer.
#include "RirAreviLib/layout/instruments/Epson.h"

#define RIRAREVI_INSTANTIATE_EPSON(W) template class Epson<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EPSON)
