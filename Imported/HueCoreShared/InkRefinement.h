// The ink refinement of the tint and spot-colour refinements: per spot
// colour a recipe of the output profile's inks that prints the spot's
// target Lab on a real, drifting printer. Each iteration asks for a few
// test patches per ink (a centre and small steps along each usable ink),
// learns from their measured Lab values and moves the centre by a damped
// Gauss-Newton step. An ink's best recipe and its Lab are always a centre
// and its reading. Ink values cross this interface inverted, as the
// library counts them (1 means no ink).
#pragma once

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/TintRefinement.h"

#include <vector>

// Progress of a long refinement call: percentage 0..100; an answer of 1
// stops the call.
typedef int (*TCMS_RefinementProgressFunction)(void* context, double percentage);

// Status of one ink in an info report.
enum TCMS_RefinementInkStatus {
    TCMS_RefinementRefining = 0,
    TCMS_RefinementCannotImprove = 1,
    TCMS_RefinementOnTarget = 2,
    TCMS_RefinementPaused = 3
};

// What a refinement reports per ink after an iteration.
struct TCMSRefinementInkInfo
{
    int status = TCMS_RefinementRefining;
    bool hasFirstLab = false;
    double firstLab[3] = {0, 0, 0};
    double bestLab[3] = {0, 0, 0};
    std::vector<double> bestValues;           // inverted ink values
    std::vector<std::vector<double>> patches; // inverted ink values per test patch
};
struct TCMSRefinementInfo
{
    std::vector<TCMSRefinementInkInfo> inks;
};
void TCMS_RefinementInfoKill(TCMSRefinementInfo* info);

// A new refinement over the named profile of the library: n inks, each with
// nrChannels start values (inverted) and a target Lab; mask (may be null)
// holds one character per channel, '-' for an ink the recipes may not
// change. rasterCounts/rasterPercentages give each ink's tint steps. Null
// (reason in error_get()) when the profile cannot be opened, an argument is
// wrong or the progress asked to stop.
TTintRefinement* TCMS_TintRefinementNew(const TCMSLibraryPtr& library, const char* profileName, const char* mask,
                                        double onTargetDeltaE, int maxNrPatches, int differenceFunction, int n,
                                        const double* startValues, const double* targetLabs, const int* rasterCounts,
                                        const double* rasterPercentages, void* context,
                                        TCMS_RefinementProgressFunction progress);
TSpotColorRefinement* TCMS_SpotColorRefinementNew(const TCMSLibraryPtr& library, const char* profileName,
                                                  const char* mask, double onTargetDeltaE, int maxNrPatches,
                                                  int differenceFunction, int n, const double* startValues,
                                                  const double* targetLabs, void* context,
                                                  TCMS_RefinementProgressFunction progress, int secondCmykPolicy,
                                                  int cmykPolicyNumber);

// A deep copy; null when the refinement holds no refinement state.
TTintRefinement* TCMS_TintRefinementCopy(const TTintRefinement* refinement);
TSpotColorRefinement* TCMS_SpotColorRefinementCopy(const TSpotColorRefinement* refinement);

int TCMS_TintRefinementGetDifferenceFunction(const TTintRefinement* refinement);
double TCMS_TintRefinementGetOnTargetDeltaE(const TTintRefinement* refinement);
int TCMS_TintRefinementGetMaxNrPatches(const TTintRefinement* refinement);
int TCMS_TintRefinementGetNrSpotColors(const TTintRefinement* refinement);
int TCMS_SpotColorRefinementGetDifferenceFunction(const TSpotColorRefinement* refinement);
double TCMS_SpotColorRefinementGetOnTargetDeltaE(const TSpotColorRefinement* refinement);
int TCMS_SpotColorRefinementGetMaxNrPatches(const TSpotColorRefinement* refinement);
int TCMS_SpotColorRefinementGetNrSpotColors(const TSpotColorRefinement* refinement);

// The measured Lab values (one pointer to three doubles per test patch, in
// the order of the ink's patches) of one ink. 0, or -1 for an unknown ink
// or an ink without test patches.
int TCMS_TintRefinementProcessPoints(TTintRefinement* refinement, int ink, const double** labs);
int TCMS_SpotColorRefinementProcessPoints(TSpotColorRefinement* refinement, int ink, const double** labs);

// Learns from the processed points and asks for the next patches; final 1
// ends the refinement. 0, or -1 with the reason in error_get().
int TCMS_TintRefinementIterate(TTintRefinement* refinement, int final, void* context,
                               TCMS_RefinementProgressFunction progress);
int TCMS_SpotColorRefinementIterate(TSpotColorRefinement* refinement, int final);

// The per-ink report; the caller releases it with TCMS_RefinementInfoKill.
// Null without refinement state or when the progress asked to stop.
TCMSRefinementInfo* TCMS_TintRefinementGetInfo(const TTintRefinement* refinement, void* context,
                                               TCMS_RefinementProgressFunction progress);
TCMSRefinementInfo* TCMS_SpotColorRefinementGetInfo(const TSpotColorRefinement* refinement, void* context,
                                                    TCMS_RefinementProgressFunction progress);

// Tint refinements: the modification table of an ink, three rows (L, a, b)
// with one value per tint of its raster: the Lab the strategy must convert
// each tint to so that it prints the refined recipe scaled to that tint.
// Empty rows for an unknown ink. The tint percentages of the raster.
std::vector<std::vector<double>> TCMS_TintRefinementGetModifications(const TTintRefinement* refinement, int ink);
std::vector<double> TCMS_TintRefinementGetPercentageList(const TTintRefinement* refinement, int ink);

// Spot colours only: pausing leaves an ink's recipe as it is from the next
// iteration on; 1 when paused.
int TCMS_SpotColorRefinementPauseRefinement(TSpotColorRefinement* refinement, int ink);
int TCMS_SpotColorRefinementResumeRefinement(TSpotColorRefinement* refinement, int ink);
int TCMS_SpotColorRefinementIsPaused(const TSpotColorRefinement* refinement, int ink);
// Grid charts around each ink's best recipe: per ink the best values and
// one step up and down along each usable ink (inverted values).
int TCMS_SpotColorRefinementGenerateGridCharts(TSpotColorRefinement* refinement, void* context,
                                               TCMS_RefinementProgressFunction progress);
int TCMS_SpotColorRefinementGetNrGridPatches(const TSpotColorRefinement* refinement, int ink);
int TCMS_SpotColorRefinementGetGridPatch(const TSpotColorRefinement* refinement, int ink, int patch, double* values);
