#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"

#include <atomic>

struct TDM_Registry
{
    std::shared_ptr<TCMSLibrary> library;
    int ioMode = 0;
};

namespace {
std::atomic<int> g_open{0};
}

TDM_Registry* TDM_Init(const std::shared_ptr<TCMSLibrary>& library, int ioMode)
{
    if (ioMode < 0)
        return nullptr;
    auto* registry = new TDM_Registry{library, ioMode};
    ++g_open;
    return registry;
}

int TDM_IOMode(const TDM_Registry* registry) { return registry ? registry->ioMode : -1; }

void TDM_End(TDM_Registry* registry)
{
    if (!registry)
        return;
    delete registry;
    --g_open;
}

int TDM_OpenCount() { return g_open; }
