// Inks, ink set and refinement of a press of the front end.
#pragma once

#include "Imported/HueDfeLinkShared/DfeLink.h"

#include <string>
#include <utility>
#include <vector>

// The press's inks as (ink book, ink name) pairs, from the press file's
// "inkset = Book:Ink;Book:Ink"; empty when the press is unknown.
std::vector<std::pair<std::string, std::string>> CMSDFE_GetInkSet(CMSDFE_Link* link, int pressId, int cmsId);
// The number of the press's ink set in the colour library ("inksetnumber"),
// -1 when the press is unknown or names none.
int CMSDFE_GetInkSetNumber(CMSDFE_Link* link, int pressId, int cmsId);
// The refinement of the press ("refinement"), empty when none.
std::string CMSDFE_GetRefinement(CMSDFE_Link* link, int pressId, int cmsId);
// The press identifiers in file order.
std::vector<int> CMSDFE_GetListOfPresses(CMSDFE_Link* link);
