// The proofer device registry: a handle on its store, opened on a
// colour-management library in an I/O mode.
#pragma once

#include <memory>

class TCMSLibrary;
struct TDM_Registry;

// A new handle, or null when the registry cannot be opened.
TDM_Registry* TDM_Init(const std::shared_ptr<TCMSLibrary>& library, int ioMode);
int TDM_IOMode(const TDM_Registry* registry);
// Releases a handle of TDM_Init; null is allowed.
void TDM_End(TDM_Registry* registry);
// Handles that are open now.
int TDM_OpenCount();
