// The proofer device registry: per station (one per proof server) and
// device, a lock and a history of set-up actions (checks, recalibrations,
// relinearizations, profile changes, restores, duplications of a device)
// with their dates, the
// profile and paper-linearisation file in use, and for checks and
// recalibrations the colour-difference statistics and the tolerances they
// were judged against.
//
// The store is <cms>/devices/tdm-<mode>.ini of the colour-settings folder
// of the library it is opened on; TDM_Save writes it (through a synced
// temporary file). Device locks are files <cms>/devices/locks/<station>-
// <device>.lock naming the process that holds them: the lock of a process
// that is gone is free again. Integer answers are 0 for success, tests
// non-zero for true; failures put their reason in error_get().
//
// A handle may be used from several threads: each call runs whole before
// another call on the same handle starts. The texts a call hands out by
// pointer stay valid on the calling thread until its next call of the same
// function.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <functional>
#include <string>
#include <vector>

struct TDM_Registry;
struct TDM_LinearizationInfo;

enum {
    TDM_REFINEACTION_CHECK = 0,
    TDM_REFINEACTION_RECALIBRATE = 1,
    TDM_REFINEACTION_RELINEARIZE = 2,
    TDM_REFINEACTION_PROFILECHANGE = 3,
    TDM_REFINEACTION_RESTORE = 4,
    TDM_REFINEACTION_DUPLICATE = 5,
    TDM_REFINEACTION_CALIBRATE = 6,
    TDM_REFINEACTION_INKLIMIT = 7,
    TDM_REFINEACTION_COUNT = 8
};

// Statistics of one check or recalibration cycle; status 0 = valid.
struct TDM_RefineStatistics
{
    int status = 0;
    int cycle = 0;
    double values[5] = {0, 0, 0, 0, 0}; // average, maximum, substrate, primaries ΔH, grey
    char formula[64] = {};
};

// The tolerances a cycle was judged against; status 0 = valid.
struct TDM_RefineThresholds
{
    int status = 0;
    int maxCycles = 0;
    bool use[5] = {false, false, false, false, false};
    double limits[5] = {0, 0, 0, 0, 0};
    char formula[64] = {};
};

// A new handle on the registry of the library's colour-settings folder
// (ioMode 0 proofers, 1 presses), or null.
TDM_Registry* TDM_Init(const TCMSLibraryPtr& library, int ioMode);
int TDM_IOMode(const TDM_Registry* registry);
// Releases a handle of TDM_Init without saving; null is allowed.
void TDM_End(TDM_Registry* registry);
// Handles that are open now.
int TDM_OpenCount();
// Writes the registry; 0 on success.
int TDM_Save(TDM_Registry* registry, int mode);

// The action names indexed by TDM_REFINEACTION_*; *count (optional)
// receives their number.
const char* const* TDM_GetActionListGUI(int* count = nullptr);

int TDM_StationPresent(const TDM_Registry* registry, const char* station);
// 0 when added; -1 for an existing name or on failure.
int TDM_AddStation(TDM_Registry* registry, const char* station);
// The id of a station (names compared without regard to case), or -1.
int TDM_GetStationID(const TDM_Registry* registry, const char* station);
// A device id no device of the station has; -1 for an unknown station.
int TDM_GetUniqueDeviceID(const TDM_Registry* registry, int station);
int TDM_DevicePresent(const TDM_Registry* registry, int station, int device);
int TDM_AddDevice(TDM_Registry* registry, int station, int device, const char* name = nullptr);
// Adds device "to" of the station (when absent) with a copy of the history
// of device "from"; an existing "to" has its history replaced.
int TDM_CopyDevice(TDM_Registry* registry, int station, int from, int to);

int TDM_DeviceIsLocked(const TDM_Registry* registry, int station, int device);
// 0 when this process now holds the lock.
int TDM_LockDevice(TDM_Registry* registry, int station, int device);
// 0 when this process held the lock and released it.
int TDM_UnlockDevice(TDM_Registry* registry, int station, int device);

TDM_LinearizationInfo* TDM_LinearizationInfoNew(const char* device, const char* profile, const char* qlf);
void TDM_LinearizationInfoKill(TDM_LinearizationInfo* info);
TDM_RefineStatistics* TDM_RefineStatisticsNew(int cycle, double average, double maximum, double substrate,
                                              double primaries, double grey, const char* formula);
void TDM_RefineStatisticsKill(TDM_RefineStatistics* statistics);
TDM_RefineThresholds* TDM_RefineThresholdsNew(int maxCycles, bool useAverage, bool useMaximum, bool useSubstrate,
                                              bool usePrimaries, bool useGrey, double average, double maximum,
                                              double substrate, double primaries, double grey, const char* formula);
void TDM_RefineThresholdsKill(TDM_RefineThresholds* thresholds);

// Appends an item dated now; action is one of the action names. 0 on
// success; an unknown station or device, or a missing info, fails.
int TDM_AddHistoryItem(TDM_Registry* registry, int station, int device, const char* action, const char* deviceName,
                       const char* profile, const char* refinement, const TDM_LinearizationInfo* info,
                       const void* reserved, const char* comment);
int TDM_AddHistoryItemRefine(TDM_Registry* registry, int station, int device, const char* action,
                             const char* deviceName, const char* profile, const char* refinement,
                             const TDM_LinearizationInfo* info, const void* reserved,
                             const TDM_RefineStatistics* statistics, const TDM_RefineThresholds* thresholds,
                             const char* comment);
// -1 for an unknown device.
int TDM_GetNrHistoryItems(const TDM_Registry* registry, int station, int device);
// Null for an unknown item.
const char* TDM_HistoryItemGetActionName(const TDM_Registry* registry, int station, int device, int item);
// The item's date: minute, hour, day, weekday (0 Sunday), month - 1, year.
int TDM_HistoryItemGetDate(const TDM_Registry* registry, int station, int device, int item, int* minute, int* hour,
                           int* day, int* weekday, int* month, int* year);
// The date of the item a restore item restored, in the same outputs;
// fails for an item that is no restore.
int TDM_HistoryItemGetRestoreDate(const TDM_Registry* registry, int station, int device, int item, int* minute,
                                  int* hour, int* day, int* weekday, int* month, int* year);
// Device, profile and paper-linearisation names of the item.
int TDM_HistoryItemGetDeviceInfo(const TDM_Registry* registry, int station, int device, int item,
                                 const char** deviceName, const char** profile, const char** qlf);
// The item's comment, or null.
const char* TDM_HistoryItemGetComment(const TDM_Registry* registry, int station, int device, int item);
// A copy the caller releases; fails for an item without them.
int TDM_HistoryItemGetRefineStatistics(const TDM_Registry* registry, int station, int device, int item,
                                       TDM_RefineStatistics** statistics);
int TDM_HistoryItemGetRefineThresholds(const TDM_Registry* registry, int station, int device, int item,
                                       TDM_RefineThresholds** thresholds);
// Appends a restore item, dated now, of the set-up of item (its profile,
// paper-linearisation file, statistics and tolerances).
int TDM_RestoreHistoryItem(TDM_Registry* registry, int station, int device, int item, const char* deviceName);

// ---- test control
// One line per call: the function name without "TDM_", then its arguments.
std::vector<std::string> TDM_CallJournal();
void TDM_ClearCallJournal();
// The n-th next call (1 = the next) of the named function fails; 0 clears.
void TDM_FailCall(const char* function, int n);
// Calls, since the process began, that found their handle in use by another
// thread's call and waited for it.
int TDM_BusyWaits();
// The hook runs inside the named call while it holds its handle: "Save"
// once the text is made and before it is written, "CopyDevice" once the
// target's old history is gone and before the copy is added. An empty hook
// clears it.
void TDM_SetPauseHook(const char* function, std::function<void()> hook);
