// The digital-presses module's start-up: its explorer replaces the
// library's collection explorer of the section.
#include "DigitalPresses/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(DigitalPressesSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new DigitalPressesExplorerController(library));
    });
    // The explorer that also opens the set-profile dialog takes its place.
    registerCalibratingPressExplorer();
    initialised = true;
    return true;
}
