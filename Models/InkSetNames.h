// Names of the library's ink sets as the views show them: the application
// core's ink-set names, and the ink codes of a set as the strategies use them.
#pragma once

#include "AppServices/InkSetNames.h"

#include <vector>

// The standard ink codes (0 cyan .. 6 violet) of a standardized ink set,
// in the set's order; empty for another set.
std::vector<int> inkSetInkCodes(int inkSet);
