// File search by pattern: a search over one folder that hands out the full
// names of the matching files one by one.
#pragma once

#include "Imported/CommonDefsShared/Export.h"

struct FSEARCH;

// Starts a search for a specification "folder/pattern" (either separator;
// "*" and "?" in the pattern, compared without regard to case). Null when
// the specification is null or its folder cannot be read.
COMMONDEFS_API FSEARCH* fsinit(const char* spec);
// The next matching regular file, in name order, as the specification's
// folder part (exactly as given) followed by the file name; null at the
// end. The text stays valid until the next call on the same search.
COMMONDEFS_API const char* fsearch(FSEARCH* search);
// Ends a search (null is allowed).
COMMONDEFS_API void fsfree(FSEARCH* search);
