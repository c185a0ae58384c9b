/*
 * Passes the set to inkSetInkList() and returns its codes unchanged.
 */
#include "Models/InkSetNames.h"

std::vector<int> inkSetInkCodes(int inkSet) { return inkSetInkList(inkSet); }
