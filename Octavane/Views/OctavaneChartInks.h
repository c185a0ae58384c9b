// The inks of a measured chart in the extended-gamut model's numbering
// (cyan 0 ... violet 8), read through the colour library. Apart from the
// model's headers: the library declares its own ink-set ink type.
#pragma once

#include <vector>

class TCgats;

// In channel order; empty when the library does not know every ink.
std::vector<int> octavaneInksOfChart(const TCgats& chart);
