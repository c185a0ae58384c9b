// Curve library: compensation resources (screen rules and compensation
// curves) below a root folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CCurveContext;
struct CCurveResource;

// Error codes of the curve library (0 is success).
constexpr int kCCurveBadArgument = 8101;
constexpr int kCCurveNoCurve = 8102;
constexpr int kCCurveNameTooLong = 8103;
constexpr int kCCurveNoPressCurves = 8104;

// Context over a root folder (copied); null for a null or empty root.
CCurveContext* CCurveInitByRootDir(const char* rootDir);
// Context over the root folder the logical name ZQ_DATA_DGC gives; null
// when it is not set.
CCurveContext* CCurveInit();
void CCurveExit(CCurveContext* context);
// The root folder into buffer (capacity bytes, terminated). 0, or
// kCCurveBadArgument without a context or buffer, kCCurveNameTooLong when
// it does not fit.
int CCurveGetRootDir(CCurveContext* context, char* buffer, int capacity);

// Press curves: a resource may describe its curve as a press curve (topic
// "presscurve": family, midpoint, min, max) instead of points. Such
// resources open only when this support is on (off by default); otherwise
// opening them fails with an error message. 0, or kCCurveBadArgument.
int CCurveSetTandemaSupport(CCurveContext* context, int enable);

// Messages of the library: type 0 information, 1 warning, 2 error. Level 0
// sends none, 1 errors, 2 warnings too, 3 everything. Without a function
// nothing is sent.
using CCurveLogFunction = void (*)(void* user, int type, const char* message);
void CCurveSetLogLevel(CCurveContext* context, int level);
void CCurveSetLogFunction(CCurveContext* context, CCurveLogFunction function, void* user);

// Opens and reads a resource: an absolute path, or a name below the root.
// A name without an extension takes ".scrdgc". Null when the file cannot
// be read, is not a resource file, or a relative name climbs out of the root
// (each reported as an error message).
CCurveResource* CCurveResourceOpenOld(CCurveContext* context, const char* name);
void CCurveResourceClose(CCurveContext* context, CCurveResource* resource);

// The compensation name of the first rule that fits (kind 1 CT, 2 LW) into
// out (256 bytes); empty when no rule fits. 0 or an error code.
int CCurveResourceGetCompensationName(CCurveContext* context, CCurveResource* resource, char* out, const char* colour,
                                      const char* colourGroup, const char* dot, double ruling, double angle, int kind);

// The resource's curve sampled at n equidistant inputs 0..100 percent
// (out[i] in percent). 0 or an error code.
int CCurveResourceGetCompensationTable(CCurveContext* context, CCurveResource* resource, int n, double* out,
                                       const char* colour, const char* colourGroup, const char* mode, int a, int b,
                                       int c, int d, int e);

// The resource's curve applied to n percent values (out[i] = curve(in[i]);
// in and out may be the same array). 0 or an error code.
int CCurveResourceGetCompensationTableAdvanced(CCurveContext* context, CCurveResource* resource, int n,
                                               const double* in, double* out, const char* colour,
                                               const char* colourGroup, const char* mode, int a, int b, int c, int d,
                                               int e);

// ---- dot-gain curves (".dgc"): a resource file with one [curve] topic of
// (input:output) percent points, evaluated piecewise linearly.
// Opens a curve file by path. referenceKind 0 ordinary, 1 reference curve,
// -1: a reference curve when the file lies in a "refdgc" folder. Null when
// the file cannot be read or holds no curve.
// Opens the curve resource of a file path; null when it cannot be read.
CCurveResource* CCurveResourceOpen(CCurveContext* context, const char* path);
// The names of the resources of a kind (3: the ".dgc" curves) in the root
// folder, in name order: a null-terminated array of texts in one block
// that the caller releases with free(); null when there are none or the
// folder cannot be read.
char** CCurveListResources(CCurveContext* context, int kind);
CCurveResource* CCurveDGCOpen(CCurveContext* context, const char* path, int referenceKind);
// The text form of a dot-gain curve, with decimalPoint (a character code)
// between the digits: only the full stop (46) is written and read. Reading
// is CCurveDGCOpen's; writing puts the curve's points into a ".dgc" resource
// beside the target and renames it over the target. 0 or an error code.
CCurveResource* CCurveDGCNewFromASCIIFile(CCurveContext* context, const char* path, int referenceKind,
                                          int decimalPoint);
int CCurveDGCSaveAsASCII(CCurveContext* context, CCurveResource* curve, const char* path, int decimalPoint);
// Stores the curve in the store below the root as the reference curve
// "refdgc/<name>.dgc". 0 or an error code.
int CCurveDGCSaveAsRef(CCurveContext* context, CCurveResource* curve, const char* name);
// *isReference = 0 or 1. 0 or an error code.
int CCurveDGCIsRef(CCurveContext* context, CCurveResource* resource, int* isReference);
// The file name of the resource (with its extension). 0, or
// kCCurveNameTooLong when it does not fit capacity bytes.
int CCurveResourceGetName(CCurveContext* context, CCurveResource* resource, char* buffer, int capacity);
// The curve's output in percent for an input in percent. The texts and
// numbers select a curve of a multi-curve resource; a ".dgc" file has one.
int CCurveResourceGetCompensationValue(CCurveContext* context, CCurveResource* resource, double inPercent,
                                       double* outPercent, const char* colour, const char* colourGroup,
                                       const char* mode, int first, int second, int kind);

// ---- test control of the dot-gain calls above
// One line per call: the function name, then its main argument.
std::vector<std::string> CCurveCallJournal();
void CCurveClearCallJournal();
// The n-th next call (1 = the next) of the named function fails; 0 clears.
void CCurveFailCall(const char* function, int n);

// ---- dot-gain curves made in memory: measured (input, output) percent
// points, evaluated piecewise linearly like a curve file.
// A new curve without points, named "<name>.dgc"; null without a context
// or name. It has no file until it is saved.
CCurveResource* CCurveDGCNew(CCurveContext* context, const char* name);
// Replaces the curve's points by the count measured values (percent,
// inputs in 0..100; equal inputs are averaged). With optimise on the
// outputs are made non-decreasing first (adjacent violators pooled).
// flags must be 0. 0 or an error code.
int CCurveDGCAddMeasuredValues(CCurveContext* context, CCurveResource* curve, int count, const double* inputs,
                               const double* outputs, int flags);
// count outputs of the curve at the given inputs (percent). 0, or
// kCCurveNoCurve for a curve without points.
int CCurveDGCGetDotGainTableAdvanced(CCurveContext* context, CCurveResource* curve, int count, const double* inputs,
                                     double* outputs);
int CCurveDGCSetOptimize(CCurveContext* context, CCurveResource* curve, int optimize);
// Gives a measured curve its aim: the reference curve of that name in the
// store ("refdgc/<name>.dgc", else "<name>.dgc"). Measured values added
// afterwards make the compensation: at each input the input whose measured
// value the reference gives there. 0, kCCurveNoCurve when the store has no
// such curve, or kCCurveBadArgument (a name must be one plain component).
int CCurveDGCSetReference(CCurveContext* context, CCurveResource* curve, const char* name);
// Kept with the curve; the stand-in does not smooth. 0 or an error code.
int CCurveDGCSetSmoothingFactor(CCurveContext* context, CCurveResource* curve, double factor);
