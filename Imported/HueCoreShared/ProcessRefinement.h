// Process refinement: a correction of a process's device values learnt from
// measurements of printed patches. Each measurement is compared with the
// process profile through the profile's inverse, which tells what the
// printer really printed; per-channel drift curves and a coarse correction
// over all channels are fitted to those pairs, and the refinement converts
// device values so that the printer prints what the profile promises.
// Refinements are saved to their own file, with a text report beside.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <array>
#include <vector>

struct TProcRefinement;
struct TCGATS;

// Extra patches printed around one reference patch to probe the printer
// near it: patches x inks device values (the sample-list form).
struct TCMSRefinementGridPoints
{
    int referenceIndex = -1;
    int patches = 0;
    std::vector<double> device;
};

// A new refinement for the process profile of inks channels; a refinement
// file (may be null or empty) gives the measurements to start from. Null
// when the process cannot be opened or the file cannot be read.
TProcRefinement* TCMS_ProcRefinementNew(int inks, const char* text, const char* name, const char* reserved,
                                        const char* processProfile, const char* reserved2, int flags, const char* kind,
                                        int inkSet, const char* refinementFile);
// A refinement read from its file; null with the reason in error_get().
TProcRefinement* TCMS_ProcRefinementDBNew(const char* file);
// A refinement of the colour settings by name (refinements/<name>.ini,
// the name encoded); null for an unknown name.
TProcRefinement* TCMS_ProcRefinementDBNew(const TCMSLibraryPtr& library, const char* name);
// The file of a refinement name; empty for a name that cannot be one.
std::string TCMS_ProcRefinementFile(const TCMSLibraryPtr& library, const char* name);
// A copy (processName may be null or empty to keep the refinement's own).
TProcRefinement* TCMS_ProcRefinementCopy(const TProcRefinement* refinement, const char* processName,
                                         const char* reserved, int flags, void* reserved2);
void TCMS_ProcRefinementKill(TProcRefinement* refinement);

// One measured patch: its reference device values (printed through the
// refinement as it is now) and its measured Lab. Generate learns for the
// next iteration; Finalize learns for the final one. 0, or -1.
int TCMS_ProcRefinementGenerate(TProcRefinement* refinement, const double* device, const double* lab);
int TCMS_ProcRefinementFinalize(TProcRefinement* refinement, const double* device, const double* lab);
// The measured Lab triples of the grid-point patches of the set whose
// reference patch has these device values. 0, or -1 for an unknown set.
int TCMS_ProcRefinementProcessGridPoint(TProcRefinement* refinement, const double* device,
                                        const std::vector<std::array<double, 3>>& labs, bool finalise);
// Fits the correction to everything learnt so far. 0, or -1.
int TCMS_ProcRefinementIterate(TProcRefinement* refinement, bool finalise);

// Conversion of device bytes (ink coverage, minimum no ink .. maximum solid)
// through the refinement: count patches, one array of bytes per ink.
int TCMS_ProcRefinementInitConvert(TProcRefinement* refinement, int minimum, int maximum, int count);
int TCMS_ProcRefinementConvert(TProcRefinement* refinement, const unsigned char* const* in, unsigned char** out);
int TCMS_ProcRefinementEndConvert(TProcRefinement* refinement);

// The base-chart patches still to refine.
int TCMS_ProcRefinementGetIndicesToRefine(const TProcRefinement* refinement, std::vector<int>& indices);
// The grid-point sets the refinement wants printed in its next cycle.
int TCMS_ProcRefinementGetGridPoints(TProcRefinement* refinement, std::vector<TCMSRefinementGridPoints>& sets);
// Chooses patches patches of chart as the base chart: paper, single-ink
// ramps and greys first, then an even spread of the rest. 0, or -1.
int TCMS_ProcRefinementSetBaseChart(TProcRefinement* refinement, const TCGATS* chart, int patches);
// The base chart (owned by the refinement), or null.
const TCGATS* TCMS_ProcRefinementGetBaseChart(const TProcRefinement* refinement);

int TCMS_ProcRefinementSave(const TProcRefinement* refinement, const char* path);
int TCMS_ProcRefinementSaveReport(const TProcRefinement* refinement, const char* path);
// Folder of the refinements' log ("refinement.log"); empty for none.
void TCMS_ProcRefinementSetLogPath(const char* folder);

// Number of measured patches learnt and of iterations made.
int TCMS_ProcRefinementGetNrMeasurements(const TProcRefinement* refinement);
int TCMS_ProcRefinementGetNrIterations(const TProcRefinement* refinement);
