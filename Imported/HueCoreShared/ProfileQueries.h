// What a profile of the colour-settings database tells about itself: its
// inks, proofing role, print conditions and dates, read from its sidecar
// and its ICC header. Texts live as long as the handle.
#pragma once

#include "Imported/HueCoreShared/Library.h"

struct TProc;

// Number of inks (device channels), -1 without a handle.
int TCMS_ProcGetNrInks(const TProc* proc);
// Non-zero when the named profile is a proofing profile.
int TCMSDB_ProcGetProofProc(const TCMSLibraryPtr& library, const char* name);
const char* TCMS_ProcGetOctavaneID(const TProc* proc);
const char* TCMS_ProcGetChartName(const TProc* proc);
const char* TCMS_ProcGetSubstrate(const TProc* proc);
const char* TCMS_ProcGetScreening(const TProc* proc);
const char* TCMS_ProcGetInkType(const TProc* proc);
const char* TCMS_ProcGetQlfName(const TProc* proc);
const char* TCMS_ProcGetMeasurementCondition(const TProc* proc);
const char* TCMS_ProcGetProoferName(const TProc* proc);
// Date text of a profile in the library's own format
// ("%2d %s %02d at %02d:%02d:%02d": day, month name, year, time), or null.
const char* TCMS_ProcGetDate(const TProc* proc);
int TCMS_ProcGetVersionNumber(const TProc* proc);
int TCMS_ProcIsXYZDevProc(const TProc* proc);
// Marks the opened profile as standardized (kept with the handle).
void TCMS_ProcSetIsStandardized(TProc* proc);
int TCMS_ProcGetIsStandardized(const TProc* proc);
// ICC header: six texts of 256 bytes (description, maker, model,
// copyright, device class, colour space) and the creation date as year,
// month, day, hour, minute, second. 0 on success.
int TCMS_ProcICCGetHeaderData(const TProc* proc, char texts[6][256], unsigned dateTime[6]);
