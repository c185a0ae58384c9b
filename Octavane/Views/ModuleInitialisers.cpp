// The extended-gamut module's start-up.
#include "Octavane/Views/ModuleInitialisers.h"

#include "Octavane/Views/NewOctavaneProfileDialog.h"
#include "Profiles/ModuleInitialisers.h"
#include "Profiles/ProfilesExplorerController.h"

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__())
        return false;
    registerOctavaneProfileCreator(&createOctavaneProfileInteractively);
    initialised = true;
    return true;
}
