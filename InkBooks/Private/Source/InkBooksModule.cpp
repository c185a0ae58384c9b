// The ink-books module's initialiser: offers the compare-inks tool on every
// main window through the shell's tool-window registry.
#include "Controller/ActionIds.h"
#include "Controller/ToolWindows.h"
#include "InkBooks/InksCompareControl.h"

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
    registerToolWindowOpener(ActionId::CompareInks, [](WindowController*) {
        if (InksCompareControl* control = InksCompareControl::instance())
            control->onNewWindow();
    });
    initialised = true;
    return true;
}
