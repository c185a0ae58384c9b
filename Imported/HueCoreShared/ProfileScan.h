// Walking the profiles of a colour-settings database.
#pragma once

#include "Imported/HueCoreShared/Library.h"

struct TProc;

// The next profile name of the database after *cursor (start at 0), in
// stored order, or null at the end. The text lives until the next call on
// the same thread. The last three arguments are the library's filters;
// null and 0 list every profile.
const char* TCMSDB_ProcScanAll(const TCMSLibraryPtr& library, int* cursor, const char* type, int kind,
                               const char* inkSet);
// Non-zero when the database has a profile of that name (without regard to
// case).
int TCMSDB_ProcPresent(const TCMSLibraryPtr& library, const char* name);
// 1 for a profile the database manages, 0 for a built-in or generated one.
int TCMS_ProcIsDatabaseProc(const TProc* proc);

namespace huecore {
// "X" and "X.icc" would be kept in one ICC file: the stored profile that a
// new profile called name would share its file with, empty when none. A
// name for which this answers is refused as a new profile's name.
std::string profileSharingFile(const TCMSLibraryPtr& library, const char* name);
} // namespace huecore
