// Processes of the colour-management library: n-ink output processes made
// from ink solids (ICC profiles through Little CMS up to 15 inks, a
// per-pixel ink model beyond) and the processes of the colour settings.
#pragma once

#include "Imported/HueCoreShared/Library.h"

class TCgats;
struct TInk;
struct TProc;
typedef void* cmsHPROFILE;

// The colour-settings folder that TCMS_ProcDBNew reads profiles from
// (the logical name ZQ_COLOR_SETTINGS when never set).
void TCMS_SetSettingsFolder(const char* folder);

// Makes the process of count inks. kind -1 builds it from the inks alone;
// profileName (when not null) names an existing process whose profile is
// used instead when its channel count matches. The generated name goes
// into nameOut (capacity bytes). A made process's Lab (TCMS_ProcToLAB/
// FromLAB without a white) refers to the white of illuminant (a number of
// TCMS_IllumGetXYZ; TCMS_IllumGetDefault() for D50); a process named by
// profileName keeps its own. Null on failure.
TProc* TCMS_ProcNew(TInk** inks, int count, int kind, const char* profileName, char* nameOut, int capacity,
                    int illuminant);
// The same through a library, for an illuminant of it. Null, with the
// reason in error_get, without a valid library or for an illuminant below 0
// (what TCMS_GetDefaultIlluminant answers without one).
TProc* TCMS_ProcNew(const TCMSLibraryPtr& library, TInk** inks, int count, int kind, const char* profileName,
                    char* nameOut, int capacity, int illuminant, bool flags);
// Opens a process of the colour settings by name: a generated process, a
// built-in ("crom_offs", "crom_offs_k", "gray_cmy.icc", "cmykog"), or an
// ICC file "<name>" / "<name>.icc" of the settings folder.
TProc* TCMS_ProcDBNew(const char* name);
// Makes the profile called name in the library's database from a measured
// chart, over the inks of the chart's ink set (the stand-in takes no ink
// list: inks must be null), and opens it. Null for an invalid chart, a
// chart without a known ink set or patches, or a name the database refuses;
// a profile that could not be made whole is not left in the database.
TProc* TCMS_ProcNewImportCGATS(const TCMSLibraryPtr& library, const TCgats* chart, int flags, const char* name,
                               int kind, TInk** inks);
void TCMS_ProcKill(TProc* proc);
// Number of channels of a named process, or -1 when there is none.
int TCMSDB_ProcGetNrs(const char* name);
// Ink set number of a named process: its channel count (our stand-in keeps
// no other ink-set identity), or -1.
int TCMSDB_ProcGetInkSetNumber(const char* name);
// The ink names and books of a named process (at most capacity, 120 and 128
// bytes each) and their number into *count. 0, or -1 when the process is
// unknown or does not name its inks.
int TCMSDB_ProcNameInfo(const char* name, int* count, char (*names)[120], char (*groups)[128], int capacity);

int TCMS_ProcGetChannels(const TProc* proc);
const char* TCMS_ProcGetName(const TProc* proc);
// The Little CMS profile of a process (owned by the process), or null for a
// process over the per-pixel ink model.
cmsHPROFILE TCMS_ProcGetProfile(const TProc* proc);
// Lab of one pixel of the process at the given byte values (per-pixel ink
// model; valid for every process made from inks).
bool TCMS_ProcInkToLab(const TProc* proc, const unsigned char* values, double lab[3]);

// The largest ink count an ICC process takes; beyond it the ink model runs
// per pixel.
constexpr int kMaxProfileInks = 15;
