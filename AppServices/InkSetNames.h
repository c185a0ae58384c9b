// Names of ink sets, inks and colour-difference methods as the GUI shows
// them, and the fixed relations between the colour-management library's
// standardized ink sets. Every number is standardized through that library
// before a table is consulted.
#pragma once

#include <array>
#include <string>
#include <vector>

// 0 "CIELabDE", 1 "DE94", 2 "DE2000", 3 "CMC11", 4 "CMC21", localized; other
// numbers give an empty text.
std::string deltaEMethodName(int method);
// The localized abbreviation of an ink letter (c, m, y, k, r, g, b, o, v in
// either case); any other text comes back unchanged.
std::string localizedInkAbbreviation(const std::string& letter);
// Style 0: the localized ink letters of the set joined; style 1: the set's
// localized name; set -1, an unnamed set or another style: "<UNKNOWN>".
std::string inkSetName(int inkSet, int style);
// The inks' localized letters joined, or their localized upper-case names
// separated by single spaces.
std::string inkListText(const std::vector<int>& inks, bool byName);
// The name, or the localized "<DEFAULT>" when it is empty.
std::string nameOrDefault(const std::string& name);
// The standardized set itself, then the sets it contains / that contain it.
std::vector<int> inkSetsContainedIn(int inkSet);
std::vector<int> inkSetsContaining(int inkSet);
std::vector<int> standardizedInkSetInks(const std::vector<int>& inks);
// The inks of the standardized set; empty for a set outside the table.
std::vector<int> inkSetInkList(int inkSet);
// Red, green and blue (0 to 1) of each ink of the set, in the set's order.
std::vector<std::array<double, 3>> inkDisplayColors(int inkSet);
