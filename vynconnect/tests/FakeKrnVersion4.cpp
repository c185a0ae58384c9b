// A ticket layer that only offers interface version 4.
#include "KrnConnect/KrnInterface.h"

extern "C" __attribute__((visibility("default"))) KrnInterface* KrnGetInterface(int, int, int* outVersion)
{
    static KrnInterface table{};
    if (outVersion)
        *outVersion = 4;
    return &table;
}
