// The program module's initialiser: it names every module, so that each
// module's init function is pulled out of its library and runs. (A weak
// reference would pull nothing out of a static library.)
#include "ChromacoreAssistant/ModuleInitialisers.h"

#include "Curves/ModuleInitialisers.h"
#include "DeviceLinks/ModuleInitialisers.h"
#include "InkLimitations/ModuleInitialisers.h"
#include "Layouts/ModuleInitialisers.h"
#include "Octavane/Views/ModuleInitialisers.h"
#include "Profiles/ModuleInitialisers.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "Proofers/ModuleInitialisers.h"
#include "Strategies/ModuleInitialisers.h"
#include "Transport/ModuleInitialisers.h"

extern "C" {
bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();
bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__();
bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__();
}

bool runModuleInitialisers(bool& initialised, const ModuleInitialiser* dependencies, int count)
{
    if (initialised)
        return true;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i)
        if (dependencies[i])
            ok = dependencies[i]();
    initialised = ok;
    return ok;
}

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__()
{
    static bool initialised = false;
    static const ModuleInitialiser dependencies[] = {
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Curves__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DeviceLinks__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkLimitations__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Layouts__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Proofers__,
        &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Strategies__,
        &ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport,
    };
    return runModuleInitialisers(initialised, dependencies, sizeof dependencies / sizeof dependencies[0]);
}
