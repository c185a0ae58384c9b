// Colours of a process: device values (the sample-list form, a fraction per
// channel with 1 meaning no ink) to Lab and XYZ through the process's
// profile or ink model, and back by a damped least-squares search; the
// library's illuminants.
#pragma once

struct TProc;

// Default illuminant of the library (D50).
int TCMS_IllumGetDefault();
// XYZ of an illuminant's white (Y = 1); D50 for any number the library
// does not know.
void TCMS_IllumGetXYZ(int illuminant, double xyz[3]);

// count patches of TCMS_ProcGetChannels values each. whiteXYZ (may be null
// for D50) is the white the Lab values refer to. 0, or -1.
int TCMS_ProcToLAB(const TProc* proc, const double* device, int count, double* lab, const double* whiteXYZ);
int TCMS_ProcToXYZ(const TProc* proc, const double* device, int count, double* xyz);
// Grid points per channel of the profile's device-to-Lab table (or of its
// Lab-to-device table when b2a is set); 0 when it has none.
int TCMS_ProcGetGridPoints(const TProc* proc, bool b2a);
// "inkproc" for a process made from inks, "icc" for a profile file, empty
// without a process.
const char* TCMS_ProcGetSubType(const TProc* proc);

// The device values whose colour comes closest to each Lab (or XYZ) value.
int TCMS_ProcFromLAB(const TProc* proc, const double* lab, int count, double* device, const double* whiteXYZ);
// The same with the strategy's ink usage: one character per channel, '-'
// for an ink the colour may not use (it stays at no ink), anything else
// (or a shorter text) for a usable one.
int TCMS_ProcFromLAB(const TProc* proc, const double* lab, int count, double* device, const double* whiteXYZ,
                     const char* inkUsage);
int TCMS_ProcFromXYZ(const TProc* proc, const double* xyz, int count, double* device);

// The library's own call forms of the two conversions. The flag and the
// callback (called after each colour with the count done and the total;
// non-zero stops the conversion with -1) are the library's; illuminantXYZ
// (null: the process's own) is the white the Lab values refer to. From
// Lab: labReached (may be null) receives the Lab the device values found
// give; inkUsage as above. The stand-in models only the library's default
// search: resolution, CMYK policy and black generation 0 and a black value
// of 0.0; any other value is refused with -1.
typedef int (*TCMS_ConvertCallback)(void* context, int done, int total);
int TCMS_ProcToLAB(const TProc* proc, bool flag, const double* device, double* lab, const double* illuminantXYZ,
                   int count, TCMS_ConvertCallback callback);
int TCMS_ProcFromLAB(const TProc* proc, bool flag, const double* lab, double* device, double* labReached,
                     const double* illuminantXYZ, int resolution, const char* inkUsage, int count,
                     TCMS_ConvertCallback callback, int cmykPolicy, double blackValue, int blackGeneration);
// D50 Lab colours through the profile's Lab-to-device table and back, as a
// gamut test takes them; channels marked '-' in inkUsage (may be null) are
// held at no ink on the way. -1 for a process without such a table.
int TCMS_ProcLabRoundTrip(const TProc* proc, const double* lab, int count, double* labBack, const char* inkUsage);
