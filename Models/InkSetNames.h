// Names of the library's ink sets as the views show them.
#pragma once

#include <string>
#include <vector>

// Style 1: the localized name of the ink set; style 0: the localized
// letters of its inks joined. "<UNKNOWN>" for an unknown set or style.
std::string inkSetName(int inkSet, int style);
// The standard ink codes (0 cyan .. 6 violet) of a standardized ink set,
// in the set's order; empty for another set.
std::vector<int> inkSetInkCodes(int inkSet);
