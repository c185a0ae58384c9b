/*
 * Passes each libFuzzer input to the human-readable reading target.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHumanReadableReading(data, size);
    return 0;
}
