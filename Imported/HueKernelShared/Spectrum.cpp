/*
 * Returns a static table of names that callers walk until the null.
 */
#include "Imported/HueKernelShared/Spectrum.h"

const char* const* TSpectrum::GetDensityList()
{
    static const char* const kNames[] = {"Status T", "Status E", "Status I", "Status A", nullptr};
    return kNames;
}
