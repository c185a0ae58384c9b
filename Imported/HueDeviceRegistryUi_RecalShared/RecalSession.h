// The desktop program's recalibration sessions: a proofer's check chart
// (paper, solids, overprints, greys and samples of its profile) with the
// reference Lab of the profile, measurements judged against the tolerances
// per cycle, a process refinement learnt from them, and the linearization
// outcome of a step-wedge chart. C++ linkage and its own header: the
// host-side recalibration library exports other TRECAL_ functions.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <set>
#include <string>
#include <vector>

class TCgats;
struct TProcRefinement;
struct TRecalibration;

typedef void (*TRecalProgressFunction)(void* context, int percent);
typedef void (*TRecalStatusFunction)(void* context, const char* textKey);

// Null when the profile cannot be opened. refinementPath names the saved
// refinement to start from (may be empty); patchesPerPage 0 makes one chart
// of every patch.
TRecalibration* TRECAL_CreateSession(const TCMSLibraryPtr& library, const char* proofer, const char* profile,
                                     const char* refinementPath, int patchesPerPage, bool isInline, int instrument,
                                     bool startsWithCheck);
// A session for the linearization of an ink set alone (inkValues: one
// target reduction per ink).
TRecalibration* TRECAL_CreateLinearizationSession(const TCMSLibraryPtr& library, const char* proofer, int inkSet,
                                                  const std::vector<double>& inkValues, int patchesPerPage,
                                                  bool isInline, int instrument);
void TRECAL_KillSession(TRecalibration* session);
int TRECAL_SetProgressCallback(TRecalibration* session, void* context, TRecalProgressFunction callback);
int TRECAL_SetStatusCallback(TRecalibration* session, void* context, TRecalStatusFunction callback);
// 0, or -1 for a formula or limit that cannot be.
int TRECAL_SetThresholds(TRecalibration* session, int formula, bool useAverage, bool useMaximum, bool useSubstrate,
                         bool usePrimaries, bool useGrey, double average, double maximum, double substrate,
                         double primaries, double grey, double relinearizationDeltaH, double relinearizationDeltaE);
int TRECAL_Cancel(TRecalibration* session);

// The chart of the next cycle (owned by the session, valid until the next
// processing); error 0, or 1 cancelled, 2 failed.
const TCgats* TRECAL_GenerateChart(TRecalibration* session, int& error);
// The chart's target Lab values (owned by the caller).
TCgats* TRECAL_GenerateReferenceChart(TRecalibration* session, int& error);
// Measurements of the chart last generated, patch by patch in its order.
// 0, 1 cancelled, -1 for a chart that does not fit.
int TRECAL_ProcessChartMeasurements(TRecalibration* session, const TCgats* measurements);
// Why the report of the cycle processed last could not be written ("<file>:
// <reason>"); empty when it was written, or when no report folder is set.
std::string TRECAL_GetReportProblem(const TRecalibration* session);
// flags: five, each set when its switch is off or its value within limit.
int TRECAL_GetStatistics(const TRecalibration* session, int cycle, std::vector<bool>& flags, int& patchCount,
                         double& average, double& maximum, double& substrate, double& primaries, double& grey);
// The samples above the average, the worst tenth, the substrate, the
// primaries, the greys and the maximum; sample indices (flag set) or patch
// indices of the chart. The number of samples, or -1 for a cycle not run.
int TRECAL_GetHighlights(const TRecalibration* session, int cycle, bool inSamples, std::set<unsigned>& aboveAverage,
                         std::set<unsigned>& worst, std::set<unsigned>& substrate, std::set<unsigned>& primaries,
                         std::set<unsigned>& greys, std::set<unsigned>& maximum);
// Per channel the largest and average difference of the patches that carry
// it. 0, or -1 for a cycle not run.
int TRECAL_GetChannels(const TRecalibration* session, int cycle, std::vector<double>* maxima,
                       std::vector<double>* averages);
// The refinement learnt so far (owned by the session); null before any.
TProcRefinement* TRECAL_GetProcRefinement(const TRecalibration* session);
// Save the refinement under a bare name of the colour settings: Revert the
// one of the best measured cycle, FinalizeAndSave the one learnt so far.
int TRECAL_Revert(TRecalibration* session, const char* name);
int TRECAL_FinalizeAndSave(TRecalibration* session, const char* name, bool flag);

// Linearization: a step wedge per ink plus paper, steps patches per ink.
const TCgats* TRECAL_CreateRelinearizationChart(TRecalibration* session, int inkSet, int steps);
const TCgats* TRECAL_GetRelinearizationChart(const TRecalibration* session);
// Per ink: -1 error, 0 on target, 1 corrected, 2 density, 3 hue.
std::vector<int> TRECAL_GetRelinearizationChannelStates(const TRecalibration* session);
// 0 when the paper was within tolerance.
int TRECAL_GetRelinearizationWhiteState(const TRecalibration* session);
