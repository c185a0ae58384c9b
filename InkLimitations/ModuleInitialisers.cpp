// The ink-limitations module's start-up.
#include "InkLimitations/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "InkLimitations/InkLimitationsExplorerController.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkLimitations__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(InkLimitationsSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new InkLimitationsExplorerController(library));
    });
    initialised = true;
    return true;
}
