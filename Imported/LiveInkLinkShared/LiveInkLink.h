// The client of the online ink-library service: the libraries the service
// offers, their state against the local copies, and their download into
// the colour library's ink database as live ink books (type 2).
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>
#include <vector>

// Results of the calls.
enum PantoneLiveResult {
    PantoneLive_OK = 0,
    PantoneLive_Offline = 1,   // no service configured or reachable
    PantoneLive_NoLibrary = 2, // the service has no library of that name
    PantoneLive_Cancelled = 3, // the progress callback asked to stop
    PantoneLive_WriteFailed = 4,
    PantoneLive_Busy = 5,       // another synchronisation holds the lock
    PantoneLive_Unavailable = 6 // the service withdrew the library
};

// Receives percent and the library being synchronised; 1 stops the work.
using PantoneLive_ProgressCallback = int (*)(int percent, const char* library);

// Connects to the service named by the logical name PANTONELIVE_SERVICE (a
// service folder here) for the given colour library; Offline when it is
// unset or not there.
int PantoneLive_Connect(const TCMSLibraryPtr& library);
void PantoneLive_Disconnect();
// Per library of the service, in name order: 0 up to date, 1 changed on
// the service, 2 unavailable, 3 not downloaded.
int PantoneLive_Get_SyncStatusOfLibraries(std::vector<std::string>& names, std::vector<int>& statuses);
int PantoneLive_Get_LibraryNamesAndIDs(std::vector<std::string>& names, std::vector<std::string>& ids,
                                       std::vector<std::string>& releaseDates, std::vector<std::string>& changeDates,
                                       std::vector<int>& valuesA, std::vector<int>& valuesB);
int PantoneLive_SyncOneLibrary(const char* name, PantoneLive_ProgressCallback progress);
// Every library not up to date (changed or not downloaded).
int PantoneLive_SyncAllLibraries(PantoneLive_ProgressCallback progress);

// ---- test control
std::vector<std::string> PantoneLive_CallJournal();
void PantoneLive_ClearCallJournal();
// The n-th next call (1 = the next) of the named function fails with
// WriteFailed; 0 clears.
void PantoneLive_FailCall(const char* function, int n);
// The lock file a synchronisation holds, for tests.
std::string PantoneLive_LockFile();
