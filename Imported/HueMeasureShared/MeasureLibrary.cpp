/*
 * Points the layout store at a library's "layouts" folder on start and at an empty path on end,
 * tracked by one flag.
 */
#include "Imported/HueMeasureShared/MeasureLibrary.h"

#include "Imported/HueMeasureShared/LayoutStore.h"

#include <atomic>

namespace {
std::atomic<bool> g_started{false};
}

int TCMS_MeasureInit(const TCMSLibraryPtr& library)
{
    // Null leaves an earlier start in force.
    if (!library)
        return -1;
    huemeasure::setLayoutFolder(library->cmsFolder + "/layouts");
    // What a killed run registered for itself goes with it.
    huemeasure::removeAbandonedTemporaryLayouts();
    // Raised only after folder and cleanup are done.
    g_started = true;
    return 0;
}

void TCMS_MeasureEnd()
{
    huemeasure::setLayoutFolder(std::string());
    g_started = false;
}

bool TCMS_MeasureIsInitialized() { return g_started; }
