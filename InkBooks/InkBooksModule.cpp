// The ink-books module's initialiser: its explorers take the library's
// ink-books and online ink-books sections, and the compare-inks tool is
// offered on every main window through the shell's tool-window registry.
#include "Controller/ActionIds.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/ToolWindows.h"
#include "InkBooks/InkBooksExplorerController.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/LiveInkBooksExplorerController.h"
#include "View/LibrarySectionLists.h"

extern "C" {
bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();
__attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__();
}

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(InkBooksSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new InkBooksExplorerController(library));
    });
    registerSectionExplorer(LiveInkBooksSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new LiveInkBooksExplorerController(library));
    });
    registerToolWindowOpener(ActionId::CompareInks, [](WindowController*) {
        if (InksCompareControl* control = InksCompareControl::instance())
            control->onNewWindow();
    });
    initialised = true;
    return true;
}
