// The recently-used list in the program's settings store: the array "Used"
// of {"Class", "Item", "Date"} elements, each path in the one-text form of
// the keyword database and the date as "year month day".
#pragma once

// Replaces the registry's entries by the stored ones; no change is signalled.
void loadRecentlyUsed();
// Writes the registry's entries in key order, leaving out those used more
// than 7 days ago.
void saveRecentlyUsed();
