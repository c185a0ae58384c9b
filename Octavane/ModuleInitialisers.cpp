// The initialisation export of the extended-gamut module. It registers
// nothing of its own; it needs its modules first and keeps a success, so a
// failure is tried again on the next call. The
// controller and profiles modules sit above this folder: they are reached
// through weak references, and a program without them has nothing to wait
// for.
#include "Octavane/ModuleInitialisers.h"

extern "C" {

__attribute__((weak)) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();
__attribute__((weak)) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__();

namespace {

bool controllerReady()
{
    return &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__ == nullptr
           || __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();
}

bool profilesReady()
{
    if (&__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__ == nullptr)
        return controllerReady();
    return __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__();
}

bool initialiseOnce(bool& initialised, bool (*needs)())
{
    if (!initialised)
        initialised = needs();
    return initialised;
}

} // namespace

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__()
{
    static bool initialised = false;
    return initialiseOnce(initialised, &profilesReady);
}
}
