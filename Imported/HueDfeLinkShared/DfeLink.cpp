/*
 * Makes and ends link handles, opened on a colour library or on a press file, and counts the open
 * ones in one atomic counter for the process. Each successful CMSDFE_Init adds one; CMSDFE_End
 * frees what the link owns and takes one off.
 */
#include "Imported/HueDfeLinkShared/DfeLink.h"

#include <atomic>

#include "Imported/HueDfeLinkShared/LinkState.h"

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

CMSDFE_Link* CMSDFE_Init(const char* path)
{
    CMSDFE_PressList* presses = CMSDFE_ReadPressFile(path);
    if (!presses)
        return nullptr;
    ++g_open;
    auto* link = new CMSDFE_Link;
    link->presses = presses;
    return link;
}

const CMSDFE_PressList* CMSDFE_Presses(CMSDFE_Link* link) { return link ? link->presses : nullptr; }

void CMSDFE_End(CMSDFE_Link* link)
{
    if (!link)
        return;
    CMSDFE_FreePressFile(link->presses);
    CMSDFE_FreeFrontEnd(link->frontEnd);
    delete link;
    --g_open;
}

int CMSDFE_OpenCount() { return g_open; }
