// The curves module's start-up: its explorer replaces the library's
// collection explorer of the section.
#include "Curves/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Curves/CurvesExplorerController.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Curves__()
{
    // Set only after registration, so repeated calls register once and a failed one can be
    // retried.
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    // Only the factory is stored here. An explorer is built when it is invoked, with the library
    // controller it receives as parent.
    registerSectionExplorer(CurvesSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new CurvesExplorerController(library));
    });
    initialised = true;
    return true;
}
