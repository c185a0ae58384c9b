// Colour-strategy packages: a strategy with the profiles, dot-gain curves
// and ink books it refers to, so that it can be brought into another
// colour-settings database. The package is a ZIP file of Packages.h whose
// manifest names the strategy kind (12 classic, 13 extended gamut, 14
// digital); its entry "strategy" holds the strategy's file, "profile/<name>"
// and "profile-sidecar/<name>" a profile, "curve/<name>" a curve and
// "inkbook/<name>" an ink book. Names inside a package are outside input:
// only names that the database can store as one file are taken.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <memory>
#include <string>
#include <vector>

struct TColTransf;

namespace TCMS {

// 1 classic, 2 extended gamut, 3 digital.
using ColTransfType = int;

// What a package refers to. Entry state: 0 the object comes with the
// package, 1 an object of that name is already in the database, 2 it cannot
// be resolved.
struct ColTransfImportInfo
{
    struct Entry
    {
        std::string name;
        int state = 2;
    };
    struct InkEntry
    {
        std::string inkBookName;
        std::string inkName;
        int state = 2;
    };

    std::string strategyName;
    std::vector<Entry> profiles;
    std::vector<Entry> curves;
    std::vector<Entry> inkBooks;
    std::vector<InkEntry> inks;
};

} // namespace TCMS

// The archive kind of a strategy type (12, 13, 14), 0 for another type.
int TCMS_ColTransfArchiveType(TCMS::ColTransfType type);

// A new, empty strategy of the type in the library's database; null for an
// unknown type or without a library.
TColTransf* TCMS_ColTransfNew(const TCMSLibraryPtr& library, TCMS::ColTransfType type);

// Reads a package into a new strategy: its settings, and the referenced
// objects of state 0, which the next TCMS_ColTransfSave writes together with
// the strategy (so a failed or stopped import writes nothing). The progress
// function hears 0, 50 and 100 percent; 1 stops the import. 0 on success,
// -1 on failure (reason in error_get()), -2 when stopped.
int TCMS_ColTransfImport(TColTransf* strategy, const char* path, void* context, int (*progress)(void*, float));

// The warning the last import left ("The Color Strategy refers to an unknown
// conversion table for ink book <name>."); flag true when there is one.
std::string TCMS_ColTransfGetError(TColTransf* strategy, bool* flag);

// What the package refers to and what of it the database holds; empty when
// the package cannot be read or is not a strategy package of that type.
std::shared_ptr<TCMS::ColTransfImportInfo>
TCMS_ColTransfGetImportInfo(const TCMSLibraryPtr& library, const std::string& path, TCMS::ColTransfType type);

namespace huecore {
// Writes the objects an import staged on the strategy; false, with every
// file of this call removed again, when one cannot be written.
bool writeStagedImports(TColTransf* strategy, std::vector<std::string>& written);
} // namespace huecore
