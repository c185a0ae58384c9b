// Tint refinements: the corrections a refine-inks run found for the tints
// of its spot colours, kept as one small text file per iteration; spot
// colour refinements: the ink values a refine-spot-colours run tried for one
// spot colour and the colour difference each gave, in the same file layout
// under their own format line.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <memory>
#include <string>
#include <vector>

namespace huecore {
class InkRefinementCore;
}

struct TTintRefinement
{
    std::string inkName;
    // Tint percentages and their corrections, pairwise.
    std::vector<double> tints;
    std::vector<double> corrections;
    // The state of a running refinement (InkRefinement.h); empty for one
    // read from its file.
    std::shared_ptr<huecore::InkRefinementCore> core;
};

// 0 on success; the file is written beside the target and renamed over it.
int TCMS_TintRefinementWriteToFile(const TTintRefinement* refinement, const char* path);
// Null on failure; status -2 when the file is of a newer format than this
// library reads, -1 for any other failure; detail is 0 or the line number.
TTintRefinement* TCMS_TintRefinementReadFromFile(const TCMSLibraryPtr& library, const char* path, int* status,
                                                 int* detail);
void TCMS_TintRefinementKill(TTintRefinement* refinement);

struct TSpotColorRefinement
{
    std::string spotColorName;
    // Ink values tried (percent) and the colour difference each gave, pairwise.
    std::vector<double> inkValues;
    std::vector<double> deltaE;
    std::shared_ptr<huecore::InkRefinementCore> core;
};

// As the tint refinement functions.
int TCMS_SpotColorRefinementWriteToFile(const TSpotColorRefinement* refinement, const char* path);
TSpotColorRefinement* TCMS_SpotColorRefinementReadFromFile(const TCMSLibraryPtr& library, const char* path, int* status,
                                                           int* detail);
void TCMS_SpotColorRefinementKill(TSpotColorRefinement* refinement);
