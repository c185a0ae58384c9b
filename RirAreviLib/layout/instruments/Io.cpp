// The one instantiation of the Io class per colour writer.
#include "RirAreviLib/layout/instruments/Io.h"

#define RIRAREVI_INSTANTIATE_IO(W) template class Io<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_IO)
