// Dot-gain compensation of a screen descriptor: from its compensation table
// (contone level to wanted tone) and its density curve, the intensity map
// applied to contone values, or the step and flip tables an accurate load
// builds into the bit tables.
#pragma once

#include "dotsim/ScreenDescr.h"

#include <vector>

namespace dotsim {

constexpr int kWrongCompensationMethod = 3009;

// Builds the maps of d for load mode 0 (normal), 1 or 2 (accurate). ct and
// lw are the compensation tables in levels (L + 1 values; lw empty when the
// line-work names equal the continuous-tone ones); the density curve must be
// in d.densities. threshold: the screen is a threshold screen.
int descriptorMaps(screen_descr& d, int levels, int loadMode, bool threshold, int ditherMode,
                   const std::vector<double>& ct, const std::vector<double>& lw, int debug);

// Download of the descriptor's bit tables by its block's load mode (0
// normal, 1 or 2 accurate) and identification, then NOSOLID: the override
// when given (>= 0), else 1 when an accurate LW table rounds below 255 at
// 255, always 1 when the header says so. 1 on success.
int downloadScreen(screen_descr& d, int loadMode, const ScreenHeader& header, int levels, int nosolidOverride,
                   int debug);

} // namespace dotsim
