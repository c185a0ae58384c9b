// The measurement library's patch sets: for an ink set, charts of every
// combination of its inks at a number of evenly spaced steps, from which
// overprint charts are laid out.
#pragma once

#include <string>
#include <vector>

class TCgats;

// The names of the patch sets of the ink set, fewest patches first; empty
// for an ink set without inks. Names read "<inks> INKS, <steps> STEPS".
std::vector<std::string> TCMS_ListPatchSets(int inkSet);
// The library's chart of the patch set: SAMPLE_ID and one device field per
// ink in per cent; null for an unknown name. The library keeps it for the
// life of the program; callers copy it.
const TCgats* TCMS_GetPatchSet(const char* name);
// A copy of the chart with its samples in a shuffled order (renumbered
// 1..n); null with the reason in errorText (256 characters at most, the
// terminating zero included) when the chart is null or invalid. The caller
// deletes it.
TCgats* TCMS_CGATSScrambledCopy(const TCgats* chart, char* errorText);
