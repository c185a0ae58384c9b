// The module export: nothing of its own to set up beyond the controller.
#include "Proofers/ModuleInitialisers.h"

#include "Proofers/ProofersExplorerController.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool initialiseAfterController(bool& initialised)
{
    if (initialised)
        return true;
    initialised = __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();
    return initialised;
}

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Proofers__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!initialiseAfterController(initialised))
        return false;
    registerProofersExplorer();
    return true;
}
