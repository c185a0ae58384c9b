// What a profile of the colour-settings database tells about itself: its
// inks, proofing role, print conditions and dates, read from its sidecar
// and its ICC header. Texts live as long as the handle.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>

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
const char* TCMS_ProcGetSpectrophotometerName(const TProc* proc);
const char* TCMS_ProcGetGeometryName(const TProc* proc);
const char* TCMS_ProcGetInkLimit(const TProc* proc);
// Non-zero when the profile was made from spectral measurements.
int TCMS_ProcIsIlluminantIndependent(const TProc* proc);
int TCMS_ProcGetIsEditedProc(const TProc* proc);
// Both store the change in the profile of the database at once; 0 on
// success.
int TCMS_ProcSetIsEditedProc(TProc* proc, bool edited);
// Stores the identifier and marks the profile's ICC data with the
// extended-gamut private tag.
int TCMS_ProcSetOctavaneID(TProc* proc, const char* id);
// Non-zero when the profile's ICC data carries the extended-gamut private
// tag, whatever its sidecar says (an ICC file copied from elsewhere has none).
int TCMS_ProcIsICCProcWithPrivateTag(const TProc* proc);
// An empty condition clears it.
int TCMS_ProcSetMeasurementCondition(TProc* proc, const char* condition);
int TCMS_ProcSetSpectrophotometerName(TProc* proc, const char* name);
int TCMS_ProcSetChartName(TProc* proc, const char* name);
// Marks the opened profile as standardized; a profile of the database
// keeps the mark on disk.
void TCMS_ProcSetIsStandardized(TProc* proc);
// Stores the version number (10 times the shown version) on disk; 0 on
// success.
int TCMS_ProcSetVersionNumber(TProc* proc, int version);
// The measurement data of a database profile: a CGATS file beside it
// (which need not exist); empty for an unknown profile.
std::string TCMSDB_ProcMeasurementPath(const TCMSLibraryPtr& library, const char* name);
int TCMS_ProcGetIsStandardized(const TProc* proc);
// ICC header: six texts of 256 bytes (description, maker, model,
// copyright, device class, colour space) and the creation date as year,
// month, day, hour, minute, second. 0 on success.
int TCMS_ProcICCGetHeaderData(const TProc* proc, char texts[6][256], unsigned dateTime[6]);
