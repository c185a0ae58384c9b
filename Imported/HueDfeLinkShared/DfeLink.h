// The link to digital-press front ends: one process-wide handle, opened on a
// colour-management library in an I/O mode.
#pragma once

#include <memory>

class TCMSLibrary;
struct CMSDFE_Link;

// A new handle, or null when no link can be made.
CMSDFE_Link* CMSDFE_Init(const std::shared_ptr<TCMSLibrary>& library, int ioMode);
// Releases a handle of CMSDFE_Init; null is allowed.
void CMSDFE_End(CMSDFE_Link* link);
int CMSDFE_OpenCount();
