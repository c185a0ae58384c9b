// Colour strategies of a colour-settings database: strategies/<name>.ini
// holds the type (1 proofing, 2 extended gamut, 3 digital printing), the
// source and destination profiles, the inks it names and its protection.
// Handles are TColTransf (ColourStrategies.h), closed with
// TCMS_ColTransfKill.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Library.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

struct TColTransf;

namespace TCMS {
struct ColTransfProfileUpdateSettings
{
    int mode = 0;
    bool keep = false;
};
// Features of a classic strategy (0 to 19) another strategy type may lack.
using ColTransfFeature = int;
} // namespace TCMS

// Opens a strategy by name (without regard to case); null when there is
// none.
TColTransf* TCMS_ColTransfDBNew(const TCMSLibraryPtr& library, const char* name);
// A new, unsaved strategy of the given type made from the named classic
// strategy (type 1; only type 3 is supported): relative intent, the classic
// features dropped; null, with the reason in error_get(), otherwise. The
// classic strategy is left as it is.
TColTransf* TCMS_ColTransfNewConvertType(const TCMSLibraryPtr& library, const char* name, int type);
// Appends the names of the strategies of a type, in stored order; 0.
int TCMSDB_ColTransfListAll(const TCMSLibraryPtr& library, std::vector<std::string>* names, int type);
// The type of the named strategy, 0 when there is none.
int TCMSDB_ColTransfGetType(const TCMSLibraryPtr& library, const char* name);
int TCMSDB_ColTransfGetIsWriteProtected(const TCMSLibraryPtr& library, const char* name);
// 0 when removed; non-zero for an unknown or write-protected strategy.
int TCMSDB_ColTransfRemove(const TCMSLibraryPtr& library, const char* name);
// Writes the opened strategy under name (the same strategy again, or a
// copy under a free name); 0 on success. The callback hears each step of
// the save (total, done) and stops it by answering non-zero, which leaves
// the stored file untouched. HUECORE_SAVE_STEP_DELAY_MS slows every step.
int TCMS_ColTransfSave(TColTransf* strategy, const char* name, int (*progress)(void* context, int total, int done));
// Reads the strategy back from its stored file (path null or empty) or from
// the given file, dropping the changes made since; 0 on success.
int TCMS_ColTransfReloadFromFile(TColTransf* strategy, const char* path);
// The profile names of an opened strategy (valid while the handle is);
// 0 on success.
int TCMS_ColTransfGetSrcDstProfileNames(const TColTransf* strategy, const char** source, const char** destination,
                                        bool reserved);
// Changes the profiles of the opened strategy (kept until it is saved),
// reporting progress through the callback.
void TCMS_ColTransfSetSrcDstProfiles(TColTransf* strategy, const char* source, const char* destination, int mode,
                                     int (*progress)(void* context, int total, int done), void* context,
                                     TCMS::ColTransfProfileUpdateSettings settings);
// The features of the strategy that the given strategy type does not
// support: for a classic strategy converted to type 3 the numbers listed
// under "features" in its file (0 to 19, others ignored); empty for a
// strategy of type 3 itself. Null without a strategy.
std::shared_ptr<std::set<TCMS::ColTransfFeature>> TCMS_ColTransfGetUnsupportedFeatures(const TColTransf* strategy,
                                                                                       int type);
// The inks the strategy names (its key "inks", "book/ink" items separated
// by ";"), each once, ordered by book and then ink name, byte for byte.
// Empty without a strategy.
std::vector<TCMS::InkInfo> TCMS_ColTransfGetReferencedInks(const TColTransf* strategy);
