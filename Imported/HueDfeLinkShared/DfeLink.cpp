#include "Imported/HueDfeLinkShared/DfeLink.h"

#include <atomic>

struct CMSDFE_Link
{
    std::shared_ptr<TCMSLibrary> library;
    int ioMode = 0;
};

namespace {
std::atomic<int> g_open{0};
}

CMSDFE_Link* CMSDFE_Init(const std::shared_ptr<TCMSLibrary>& library, int ioMode)
{
    if (ioMode < 0)
        return nullptr;
    ++g_open;
    return new CMSDFE_Link{library, ioMode};
}

void CMSDFE_End(CMSDFE_Link* link)
{
    if (!link)
        return;
    delete link;
    --g_open;
}

int CMSDFE_OpenCount() { return g_open; }
