// The strategies module's start-up: its explorer replaces the library's
// collection explorer of the colour-strategies section.
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Strategies/ModuleInitialisers.h"
#include "Strategies/StrategiesExplorerController.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Strategies__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(StrategiesSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new StrategiesExplorerController(library));
    });
    initialised = true;
    return true;
}
