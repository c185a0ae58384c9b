// The initialisation export of the digital-presses module for programs
// that link the extended-gamut model without that module (the extended-gamut
// module's own start-up lives with its screens, in Views/). It registers
// nothing; it needs the controller first and keeps a success, so a failure
// is tried again on the next call. The controller sits above this folder: it
// is reached through a weak reference, and a program without it has nothing
// to wait for.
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

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__()
{
    static bool initialised = false;
    return initialiseOnce(initialised, &controllerReady);
}
}
