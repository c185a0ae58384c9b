// The one instantiation of the EyeOneRev1 class per colour writer.
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"

#define RIRAREVI_INSTANTIATE_EYEONEREV1(W) template class EyeOneRev1<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_EYEONEREV1)
