// The device-links module's start-up: its explorer replaces the library's
// collection explorer of the section.
#include "DeviceLinks/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "DeviceLinks/DeviceLinksExplorerController.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DeviceLinks__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(DeviceLinksSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new DeviceLinksExplorerController(library));
    });
    initialised = true;
    return true;
}
