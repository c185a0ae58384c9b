// The client of the online ink-library service: the libraries the service
// offers, their state against the local copies, and their download into
// the colour library's ink database as live ink books (type 2).
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <cstdint>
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

// Results of the log-on.
enum PantoneLiveLogonResult {
    PantoneLive_GenericError = -1,   // the service's database layer failed
    PantoneLive_PasswordChange = -2, // the user must change the password first
    PantoneLive_LockedOut = -4,
    PantoneLive_WrongCredentials = -5,
    PantoneLive_WrongServer = -6,
    PantoneLive_CacheOfOtherUser = -7, // the local cache belongs to another account
    PantoneLive_NoInternet = -9
};

// Receives percent and the library being synchronised; 1 stops the work.
using PantoneLive_ProgressCallback = int (*)(int percent, const char* library);

// Logs on to the service at server (its folder, as a path or a file://
// URL) with the account and password listed in the service's accounts file,
// for the colour library whose local cache the service keeps; productId is
// the calling program's ten-character product identifier. On success the
// session is open for the calls below and stamp holds the log-on time
// (seconds since 1970); otherwise one of PantoneLiveLogonResult.
int PantoneLive_init(const TCMSLibraryPtr& library, const std::string& server, const std::string& accountName,
                     const std::string& password, const std::string& productId, std::int64_t& stamp);
// Logs off: closes the session; 0.
int PantoneLive_End();
// Forgets which account the local cache belongs to; the argument is the
// program's and must be 0. 0, or PantoneLive_GenericError.
int PantoneLive_Clear_Cache(int flags);

// Opens a session without logging on, for offline use of what the client
// has locally: the service named by the logical name PANTONELIVE_SERVICE (a
// service folder here) for the given colour library; Offline when it is
// unset or not there. A session is also what a log-on opens.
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
// The n-th next call (1 = the next) of the named function fails: with
// WriteFailed, or GenericError for PantoneLive_End and
// PantoneLive_Clear_Cache; 0 clears.
void PantoneLive_FailCall(const char* function, int n);
// The next log-on answers code without looking at anything (0 clears).
void PantoneLive_ScriptLogonResult(int code);
// The file that records the account of the local cache; empty while no
// colour library is known.
std::string PantoneLive_CacheOwnerFile();
// The lock file a synchronisation holds, for tests.
std::string PantoneLive_LockFile();
