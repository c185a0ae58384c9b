// The inks of a measured chart as the colour library's ink-set inks
// (cyan 0 ... violet 8). Apart from the model's headers: the library
// declares its own ink-set ink type.
#pragma once

#include <string>
#include <vector>

class TCgats;

// In channel order; empty when the library does not know every ink.
std::vector<int> octavaneInksOfChart(const TCgats& chart);
// Ink-set inks as the user reads them: by name, translated and separated
// by blanks ("Orange Magenta Yellow Black"), or as their abbreviations run
// together ("OMYK"); inks the library does not know are left out.
std::string octavaneInkListText(const std::vector<int>& inks, bool byName);
