// Profile packages: one profile of the colour-settings database with its
// sidecar and a map of private tags (opaque byte strings under a key) that
// the program keeps with the profile. The package is a ZIP file of
// Packages.h of the kind ArchiveProfile; its entries are "profile" (the ICC
// bytes), "sidecar" and "tag/<key>" per private tag.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <map>
#include <string>
#include <vector>

struct TProc;

using TCMSPrivateTags = std::map<std::string, std::vector<char>>;

// Writes the opened profile (a database profile or one opened from a
// package) with the tags; an existing file is replaced only once the new
// package is complete. 0 on success, non-zero with the reason in
// error_get() (a tag larger than a package entry may hold is refused) and
// errno the system's reason when the file could not be written, else 0.
int TCMS_ProcExport(TProc* proc, const char* path, const TCMSPrivateTags& privateTags);

// Opens a package as a profile that is not in the database yet: its name is
// importName (the package's own name when empty), a save stores it, and
// changes of its sidecar stay in memory until then. Fills privateTags with
// the package's tags. Null, with the reason in error_get(), for a file that
// is not a readable profile package. The flag is accepted and not used.
TProc* TCMS_ProcNewImport(const TCMSLibraryPtr& library, const char* path, int flag, const char* importName,
                          TCMSPrivateTags* privateTags);

// Copies a database profile to a new name (the name must be free). 0 on
// success.
int TCMSDB_ProcCopy(const TCMSLibraryPtr& library, const char* from, const char* to);

// Brings an ICC file into the database as a profile of that name, marked
// temporary until its first save (a start of the library removes profiles
// still so marked). Null, with the reason in error_get(), for a file Little
// CMS cannot read or a name that is taken or cannot be stored.
TProc* TCMS_ProcNewImportICC(const TCMSLibraryPtr& library, const char* name, const char* path);

// Names the ink of every channel (two parallel arrays, one entry per
// channel) and stores them in the profile's sidecar. 0 on success.
int TCMS_ProcSetInkNGpN(TProc* proc, const char* const* inkNames, const char* const* bookNames);

// Which inks of a profile the ink library does not hold: for the database
// profile of that name (without regard to case), else a profile opened from
// a package under that name and still open, *count becomes its number of
// inks and the two arrays get one entry per ink index, the ink's book and
// ink name when the ink is not in its book, null when it is. The arrays stay
// valid until the next call. 0 on success; non-zero, with the outputs left
// as they were, for an unknown profile or one that does not name its inks.
int TCMSDB_ProcMissingNameInfo(const TCMSLibraryPtr& library, const char* profileName, int* count,
                               const char*** inkBookNames, const char*** inkNames);

// Removes the profiles a crashed import left marked temporary; the number
// removed.
int TCMSDB_ProcSweepTemporary(const TCMSLibraryPtr& library);
