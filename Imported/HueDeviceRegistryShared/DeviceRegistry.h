// The proofer device registry: a handle on its store, opened on a
// colour-management library in an I/O mode. The store keeps stations (one
// per proof server), the devices of each station with their history, and
// device locks. Changing calls answer 0 for success; look-ups answer a
// negative id when nothing is found.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>
#include <vector>

struct TDM_Registry;
struct TDM_LinearizationInfo;

// Indices into the action table of TDM_GetActionListGUI; the order is stable.
enum TDM_RefineAction : int {
    TDM_REFINEACTION_CALIBRATE = 0,
    TDM_REFINEACTION_RECALIBRATE = 1,
    TDM_REFINEACTION_RELINEARIZE = 2,
    TDM_REFINEACTION_REFINE = 3,
    TDM_REFINEACTION_DUPLICATE = 4,
    TDM_REFINEACTION_COUNT = 5
};

// A new handle, or null when the registry cannot be opened (no library, a
// negative mode, or a store that cannot be read). The store lies in
// "<colour settings>/devicemanager/registry_<mode>.tsv".
TDM_Registry* TDM_Init(const TCMSLibraryPtr& library, int ioMode);
int TDM_IOMode(const TDM_Registry* registry);
// Releases a handle of TDM_Init; null is allowed. Unsaved changes are lost.
void TDM_End(TDM_Registry* registry);
// Handles that are open now.
int TDM_OpenCount();

// Stations by exact name.
int TDM_GetStationID(TDM_Registry* registry, const char* name);
// The new station's id (an existing station of that name keeps its id);
// negative on failure.
int TDM_AddStation(TDM_Registry* registry, const char* name);

// The lowest id no device of the station has; negative for an unknown station.
int TDM_GetUniqueDeviceID(TDM_Registry* registry, int station);
// Non-zero when the station has the device.
int TDM_DevicePresent(TDM_Registry* registry, int station, int id);
int TDM_AddDevice(TDM_Registry* registry, int station, int id);
// Adds device "to" (when absent) with a copy of the history of "from".
int TDM_CopyDevice(TDM_Registry* registry, int station, int from, int to);

// Locks are shared with other processes at once, without TDM_Save.
int TDM_LockDevice(TDM_Registry* registry, int station, int id);
int TDM_UnlockDevice(TDM_Registry* registry, int station, int id);
int TDM_DeviceIsLocked(TDM_Registry* registry, int station, int id);

// The action names, TDM_REFINEACTION_COUNT entries.
const char* const* TDM_GetActionListGUI();

// What a device printed through: printer model, media set, linearisation file.
TDM_LinearizationInfo* TDM_LinearizationInfoNew(const char* model, const char* mediaSet, const char* qlfFile);
void TDM_LinearizationInfoKill(TDM_LinearizationInfo* info);

struct TDM_HistoryItem
{
    std::string date; // "YYYY-MM-DD hh:mm:ss", local time
    std::string action;
    std::string device;
    std::string profile;
    std::string refinement;
    std::string model;
    std::string mediaSet;
    std::string qlfFile;
    std::string comment;
};

// Appends one item to the device's history; the measurement is not kept.
int TDM_AddHistoryItem(TDM_Registry* registry, int station, int id, const char* action, const char* device,
                       const char* profile, const char* refinement, const TDM_LinearizationInfo* info,
                       const void* measurement, const char* comment);
int TDM_GetNrHistoryItems(TDM_Registry* registry, int station, int id);
// False when there is no such item.
bool TDM_GetHistoryItem(TDM_Registry* registry, int station, int id, int index, TDM_HistoryItem& item);

// Writes stations, devices and history; ioMode must be the handle's.
int TDM_Save(TDM_Registry* registry, int ioMode);

// ---- test control
// One line per call: the function name without "TDM_", then its arguments.
std::vector<std::string> TDM_CallJournal();
void TDM_ClearCallJournal();
// The n-th next call (1 = the next) of the named function fails; 0 clears.
void TDM_FailCall(const char* function, int n);
