// The inks of a numbered ink set of the colour-management library.
#pragma once

// The number of inks of the set, 0 for an unknown set.
int TIDB_GetNrInksInInkSet(int inkSet);
// The ink names and ink books of the set, in the set's order; the tables
// belong to the library and live as long as the process. 0 with count 0
// for an unknown set, else 1.
int TIDB_GetInksInInkSet(int inkSet, int* count, const char* const** names, const char* const** books);
