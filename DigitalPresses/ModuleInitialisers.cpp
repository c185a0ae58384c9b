// The digital-presses module's start-up.
#include "DigitalPresses/ModuleInitialisers.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    initialised = true;
    return true;
}
