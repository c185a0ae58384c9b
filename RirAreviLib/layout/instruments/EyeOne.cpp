// The one instantiation of the EyeOne class per colour writer.
#include "RirAreviLib/layout/instruments/EyeOne.h"

#define RIRAREVI_INSTANTIATE_EYEONE(W) template class EyeOne<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONE)
