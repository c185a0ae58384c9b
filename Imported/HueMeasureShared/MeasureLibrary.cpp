#include "Imported/HueMeasureShared/MeasureLibrary.h"

#include <atomic>

namespace {
std::atomic<bool> g_started{false};
}

int TCMS_MeasureInit(const std::shared_ptr<TCMSLibrary>&)
{
    g_started = true;
    return 0;
}

void TCMS_MeasureEnd() { g_started = false; }

bool TCMS_MeasureIsInitialized() { return g_started; }
