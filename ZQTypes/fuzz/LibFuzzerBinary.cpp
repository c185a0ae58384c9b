/*
 * Passes each libFuzzer input to the binary unpacking target.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBinaryUnpacking(data, size);
    return 0;
}
