// The initialisation exports of the extended-gamut, profiles and digital-
// presses modules (the device-links and curves modules have their own).
// None registers anything of its own; each needs its modules first and
// keeps a success, so a failure is tried again on the next call. The
// controller module sits above this folder: it is reached through a weak
// reference, and a program without it has nothing to wait for.
#include "Octavane/ModuleInitialisers.h"

extern "C" {

__attribute__((weak)) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

namespace {

bool controllerReady()
{
    return &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__ == nullptr
           || __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();
}

bool initialiseOnce(bool& initialised, bool (*needs)())
{
    if (!initialised)
        initialised = needs();
    return initialised;
}

} // namespace

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__()
{
    static bool initialised = false;
    return initialiseOnce(initialised, &controllerReady);
}

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__()
{
    static bool initialised = false;
    return initialiseOnce(initialised, &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__);
}

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__()
{
    static bool initialised = false;
    return initialiseOnce(initialised, &controllerReady);
}
}
