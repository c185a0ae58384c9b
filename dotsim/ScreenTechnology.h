// Screen technologies of a selection: the parameter comparison that decides
// whether a block can be shared, and the Swingle and QuellanXM treatments
// of a new block's chain data.
#pragma once

#include "dotsim/ScreenDescr.h"

namespace dotsim {

// 0 when two parameter blocks are equal (reals within 0.0001), else the code
// of the first difference: 1 Swingle ruling, 2 Swingle angle, 3 Swingle
// shape, 10/11 minimum dots, 12/13 progressions, 14/15 distances, 16/17
// scaffold pixels, 21 technology.
int compareTechnology(const technology_params& a, const technology_params& b);

// Name of a technology code in messages ("QuellanXM", "Vortel", "Seamless",
// "VortelXM"), or "" for classic and unknown codes.
const char* technologyName(int technology);

// The treatments a new block takes from its technology parameters: the
// QuellanXM minimum dots (not for the dots m, mf, ys, o and k, nor for
// screens whose header word 104 is 25) and the Swingle ruling. A failed
// QuellanXM treatment is logged and the block keeps its data; 0, or -1 when
// the Swingle treatment fails.
int applyTechnology(screen_block& block, double resolution, int debug);

} // namespace dotsim
