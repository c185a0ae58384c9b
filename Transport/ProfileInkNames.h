// The ink names an opened profile records, apart from the headers that
// declare the extended-gamut ink types.
#pragma once

#include <string>
#include <vector>

struct TProc;

// One book name and one ink name per ink of the profile (an absent name
// reads as ""); false when the profile does not name its inks.
bool profileInkNames(const TProc* proc, std::vector<std::string>& bookNames, std::vector<std::string>& inkNames);
