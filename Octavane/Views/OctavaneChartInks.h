// The inks of a measured chart in the extended-gamut model's numbering
// (cyan 0 ... violet 8), read through the colour library. Apart from the
// model's headers: the library declares its own ink-set ink type.
#pragma once

#include <string>
#include <vector>

class TCgats;

// In channel order; empty when the library does not know every ink.
std::vector<int> octavaneInksOfChart(const TCgats& chart);
// Inks of the model's numbering as the user reads them: by name, translated
// and separated by blanks ("Orange Magenta Yellow Black"), or as their
// abbreviations run together ("OMYK"). The library's own ink list text
// numbers inks its own way and must not be given these.
std::string octavaneInkListText(const std::vector<int>& inks, bool byName);
