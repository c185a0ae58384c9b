// Process files: the measured data a process was made from, as the
// colour-management library keeps it beside its profiles. A process file
// holds the channel count, the measured white and the gamut series, each a
// run of points at the series' resolution (one point per step), every
// point with its device values (the sample-list form: a fraction per
// channel, 1 meaning no ink) and its measured XYZ.
#pragma once

#include <vector>

struct TProcFile;

// An empty process file of channels channels with the given white (XYZ).
// Null for a channel count outside 1 to 15.
TProcFile* TCMS_ProcFileNew(int channels, const double whiteXYZ[3]);
// Appends a gamut series of resolution points: resolution x channels device
// values and resolution x 3 XYZ values. 0, or -1 with the reason in
// error_get() (bad resolution or values, or too many points).
int TCMS_ProcFileAddSeries(TProcFile* file, int resolution, const double* device, const double* xyz);
void TCMS_ProcFileKill(TProcFile* file);

int TCMS_ProcFileGetChannels(const TProcFile* file);
void TCMS_ProcFileGetWhite(const TProcFile* file, double whiteXYZ[3]);
int TCMS_ProcFileGetNrSeries(const TProcFile* file);
// The resolution of series index and its points; -1 for an index out of
// range.
int TCMS_ProcFileGetSeries(const TProcFile* file, int index, std::vector<double>& device, std::vector<double>& xyz);

// Writes the file as text through a temporary file renamed over path; 0, or
// -1 with the reason in error_get().
int TCMS_ProcFileSave(const TProcFile* file, const char* path);
// Reads a file written by TCMS_ProcFileSave; null with the file, line and
// reason in error_get().
TProcFile* TCMS_ProcFileLoad(const char* path);
// The process data the colour settings keep for a process: the process file
// "<encoded name>.proc" of the colour-settings folder; null when there is
// none.
TProcFile* TCMS_ProcDBGetProcFile(const char* name);

// The path of a file of kind ("meas" measurement, "proc" process file) for
// an already encoded name in a data area ("cmn": the common data folder,
// logical name ZQ_COMMON_DATA): "<folder>/<kind>/<name>.<it8|proc>".
// 0, or -1 for an unknown area or kind, an unset folder, a name that is not
// a plain file name, or a path longer than capacity - 1 bytes.
int TCMS_GetFilePath(const char* area, const char* name, const char* kind, char* path, int capacity, int flags);

// Largest process file the library reads or makes.
constexpr int kMaxProcFileSeries = 256;
constexpr int kMaxProcFileResolution = 1024;
