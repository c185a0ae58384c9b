// What a colour strategy of a colour-settings database does with inks: the
// extra output inks it prints with beside its profile's, the inks it does
// not separate into (inks for MC), ink mappings and modifications, its
// CMYK policy, the dot-gain curves it needs; and new strategies made from
// profiles and inks. Stored in strategies/<name>.ini (StrategyDatabase.h):
//   inks=Spot/Sky Blue;...          extra output inks (book/ink)
//   custom=0;1                      of those, the ones with custom values
//                                   (missing: all)
//   mc=process/black                inks for MC
//   mappings=Spot/Leaf>process/green;...
//   bookmappings=Spot>process>>>>;...  ink-book mappings (see below)
//   modifications=process/cyan;...
//   cmykpolicy=1 2 0.5              first, second policy and value
//   match=1                         inks-or-solids match
//   dgcs=press;proof                dot-gain curves (<dgc>/<name>.dgc)
//   devicelink=zq2400/Offset on Proof  device link (product/name)
//   blackgeneration=3               how black is built (TCMS::BlackGeneration)
//   useb2a=1                        convert through the output's B2A tables
// Every call answers on a handle of TCMS_ColTransfDBNew; a change is kept
// until TCMS_ColTransfSave.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Library.h"

#include <array>
#include <string>
#include <vector>

struct TColTransf;

namespace TCMS {
using CmykPolicy = int;
using BlackGeneration = int;
using ColTransfMatch = int;
struct InkModification
{
    std::string bookName;
    std::string inkName;
    // Tint percentage, L, a, b per tint; empty for one read back by name.
    std::vector<std::array<double, 4>> tints;
};

// A stabilise rule for one ink of the ink set (inkKind 0) or for all other
// inks (inkKind 1, ink 9): values below dropPercentage are dropped, values
// above forceSolidPercentage become solid.
struct DropForceRule
{
    int inkKind = 0;
    InkSetInk ink{0};
    bool drop = false;
    double dropPercentage = 0.0;
    bool forceSolid = false;
    double forceSolidPercentage = 100.0;
};

// Two inks of the ink set that are not combined while both lie within the
// percentage range.
struct AvoidCombinationRule
{
    InkSetInk ink1{0};
    InkSetInk ink2{1};
    bool enabled = true;
    double fromPercentage = 0.0;
    double toPercentage = 100.0;
};
} // namespace TCMS

using TCMS_ProgressFunction = int (*)(void* context, int total, int done);

// A new strategy of a type from two profiles (first: the source; either
// may be empty) with extra output inks; not stored until saved. Null, with
// the reason in error_get(), for an unknown profile or ink.
TColTransf* TCMS_ColTransfNew(const TCMSLibraryPtr& library, int type, const char* product, const char* firstProfile,
                              const char* profile, int resolution, int blackGeneration, int renderingIntent, int count,
                              const char* const* books, const char* const* inks);

// -1 without a handle.
int TCMS_ColTransfGetNumberOfExtraOutputInks(const TColTransf* strategy);
// Book and ink names (256 bytes each) of an extra output ink; 0 on success.
int TCMS_ColTransfGetExtraOutputInk(const TColTransf* strategy, int index, char* book, char* ink);
// Fills indices (room for every extra ink) with the extra inks that take
// custom values; returns how many.
int TCMS_ColTransfGetExtraOutputInksForCustomValues(const TColTransf* strategy, int* indices);
// Lets the custom values use the extra output ink at index: its position
// among those inks (0 or more), or -1 for a bad index.
int TCMS_ColTransfAddExtraOutputInkToCustomValues(TColTransf* strategy, int index);
// Keeps the custom values off the extra output ink at index; 0 on success
// (also when they did not use it), non-zero for a bad index.
int TCMS_ColTransfRemoveExtraOutputInkFromCustomValues(TColTransf* strategy, int index);

std::vector<TCMS::InkInfo> TCMS_ColTransfGetInksForMC(const TColTransf* strategy);
// 0 on success; modes and callback as the profile changes take them.
int TCMS_ColTransfSetInksForMC(TColTransf* strategy, const std::vector<TCMS::InkInfo>& inks, int mode, int secondMode,
                               TCMS_ProgressFunction progress, void* context);

int TCMS_ColTransfGetNumberOfInkModification(const TColTransf* strategy);
// Null past the end; valid while the handle lives.
const TCMS::InkModification* TCMS_ColTransfGetInkModification(const TColTransf* strategy, int index);
const char* TCMS_InkModificationGetBookName(const TCMS::InkModification* modification);
const char* TCMS_InkModificationGetInkName(const TCMS::InkModification* modification);
// A modification of an ink's tints: for each of count tint percentages the
// Lab (rows[0..2] = L, a, b) the strategy converts that tint to. Null for a
// missing name, no tints or a value that is not finite.
TCMS::InkModification* TCMS_InkModificationNew(const char* bookName, const char* inkName, int count,
                                               const double* percentages, const double* const* rows, double reserved);
void TCMS_InkModificationKill(TCMS::InkModification* modification);
// Takes over the modification (also on failure) and sets it as the
// strategy's modification of that ink, replacing an earlier one; stored by
// the next save under the key "modification <book>/<ink>". 0, or 1.
int TCMS_ColTransfSetInkModification(TColTransf* strategy, TCMS::InkModification* modification);

int TCMS_ColTransfGetNumberOfInkMapping(const TColTransf* strategy);
// 0 and the names (valid while the handle lives) of mapping index.
int TCMS_ColTransfGetInkMapping(const TColTransf* strategy, int index, const char** fromBook, const char** fromInk,
                                const char** toBook, const char** toInk);
// 0 and the mapping index removed; non-zero for an index out of range.
int TCMS_ColTransfRemoveInkMapping(TColTransf* strategy, int index);
// 0 and the mapping appended; non-zero for a name the file cannot hold.
int TCMS_ColTransfAddInkMapping(TColTransf* strategy, const char* fromBook, const char* fromInk, const char* toBook,
                                const char* toInk);
// Ink-book mappings: every ink of a source book becomes the ink of the
// target book whose name is the source name with a leading start text and a
// trailing end text replaced. "book>book>start>start>end>end" items of the
// key "bookmappings", each field %XX-encoded. Null outputs are skipped.
int TCMS_ColTransfGetNumberOfInkBookMapping(const TColTransf* strategy);
int TCMS_ColTransfGetInkBookMapping(const TColTransf* strategy, int index, std::string* sourceBook,
                                    std::string* targetBook, std::string* sourceStart, std::string* targetStart,
                                    std::string* sourceEnd, std::string* targetEnd);
int TCMS_ColTransfAddInkBookMapping(TColTransf* strategy, const char* sourceBook, const char* targetBook,
                                    const char* sourceStart, const char* targetStart, const char* sourceEnd,
                                    const char* targetEnd);
int TCMS_ColTransfRemoveInkBookMapping(TColTransf* strategy, int index);
// Dot-gain simulation: the default curve (key "defaultdgc"; "" for none)
// and the ink-based curves ("book>ink>curve" items of the key "inkdgcs",
// each field %XX-encoded). The default's name stays valid until the next
// call on this thread; copy it at once. Each answers 0 on success.
const char* TCMS_ColTransfGetDefaultDGCName(const TColTransf* strategy);
int TCMS_ColTransfSetDefaultDGC(TColTransf* strategy, const char* curveName);
int TCMS_ColTransfGetNumberOfInkBasedDGCs(const TColTransf* strategy);
// Fills book and ink (256 bytes each) and curve (4096 bytes), truncated.
int TCMS_ColTransfGetInkBasedDGC(const TColTransf* strategy, int index, char* bookName, char* inkName, char* curveName);
// Replaces the ink's entry, or appends one.
int TCMS_ColTransfSetInkBasedDGC(TColTransf* strategy, const char* bookName, const char* inkName,
                                 const char* curveName);
int TCMS_ColTransfClearInkBasedDGCs(TColTransf* strategy);
// Stores the CMYK policy ("cmykpolicy=first second value").
void TCMS_ColTransfSetCMYKPolicy(TColTransf* strategy, TCMS::CmykPolicy first, TCMS::CmykPolicy second, double value);
// The options of a spot-colour library ("pms1000c", "goec"): their names
// (owned by the library, valid until the next call on this thread), the
// chosen index (key "spotlibrary <library>", 0 unless set) and its setter.
// An unknown library has no options.
const char* const* TCMS_ColTransfGetForPantoneOptions(const TColTransf* strategy, int* count, const char* library);
int TCMS_ColTransfGetForPantoneGUI(const TColTransf* strategy, const char* library);
void TCMS_ColTransfSetForPantone(TColTransf* strategy, int index, const char* library);
// Stabilised colour builds on or off (key "stabilize"); 0 on success.
int TCMS_ColTransfGetUseStabilizeColorBuilds(const TColTransf* strategy);
int TCMS_ColTransfSetUseStabilizeColorBuilds(TColTransf* strategy, int on);
// The stabilise parameter block (key "stabilizepar"): the limit on the
// number of inks in one build and the rules below. The strategy's block is owned by the handle
// and valid until the next call on it; null without a handle. Setting
// copies the given block (0 on success, non-zero for a null block).
void* TCMS_ColTransfGetStabilizePar(const TColTransf* strategy);
int TCMS_ColTransfSetStabilizePar(TColTransf* strategy, const void* par);
// A caller-owned copy (null for null), freed by TCMS_StabilizeParKill.
void* TCMS_StabilizeParCopy(const void* par);
int TCMS_StabilizeParKill(void* par);
bool TCMS_StabilizeParEqual(const void* a, const void* b);
// 0 on success; non-zero for a null block (outputs untouched).
int TCMS_StabilizeParGetMaxNrInks(const void* par, bool* enabled, int* maxNrInks, double* value);
int TCMS_StabilizeParSetMaxNrInks(void* par, bool enabled, int maxNrInks, double value);
// The rules of the block ("stabilizepar" holds them after the ink limit).
// Each answers 0 on success and non-zero for a null block. Validation
// fails for two rules of the same ink (or the same pair of inks, in either
// order), an ink paired with itself and a percentage outside 0 to 100. A
// suggestion is a rule for the first ink (pair of inks) of the ink set
// that has none yet, then for "other inks"; non-zero when none is left.
int TCMS_StabilizeParGetDropForceRules(const void* par, std::vector<TCMS::DropForceRule>& rules);
int TCMS_StabilizeParSetDropForceRules(void* par, const std::vector<TCMS::DropForceRule>& rules);
int TCMS_StabilizeParValidateDropForceRules(const void* par, const std::vector<TCMS::DropForceRule>& rules);
int TCMS_StabilizeParSuggestNewDropForceRule(const void* par, int inkSet, TCMS::DropForceRule& rule,
                                             const std::vector<TCMS::DropForceRule>& existing);
int TCMS_StabilizeParGetAvoidCombinationRules(const void* par, std::vector<TCMS::AvoidCombinationRule>& rules);
int TCMS_StabilizeParSetAvoidCombinationRules(void* par, const std::vector<TCMS::AvoidCombinationRule>& rules);
int TCMS_StabilizeParValidateAvoidCombinationRules(const void* par,
                                                   const std::vector<TCMS::AvoidCombinationRule>& rules);
int TCMS_StabilizeParSuggestNewAvoidCombinationRule(const void* par, int inkSet, TCMS::AvoidCombinationRule& rule,
                                                    const std::vector<TCMS::AvoidCombinationRule>& existing);
// 0 and the value set; non-zero without a handle. The getters give 0 (no
// black generation, no B2A) until a value was set.
int TCMS_ColTransfSetBlackGeneration(TColTransf* strategy, TCMS::BlackGeneration blackGeneration);
TCMS::BlackGeneration TCMS_ColTransfGetBlackGeneration(const TColTransf* strategy);
int TCMS_ColTransfSetProcessUseB2A(TColTransf* strategy, bool useB2A);
bool TCMS_ColTransfGetProcessUseB2A(const TColTransf* strategy);
// 0 and the ink the strategy maps the named ink onto: its ink mapping,
// else its book's ink-book mapping, else the ink itself; non-zero without
// a handle (outputs untouched).
int TCMS_ColTransfMapInk(const TColTransf* strategy, const char* bookName, const char* inkName, std::string* mappedBook,
                         std::string* mappedInk);

// 0 and the policy; non-zero without a handle (outputs untouched).
int TCMS_ColTransfGetCMYKPolicy(const TColTransf* strategy, TCMS::CmykPolicy* first, TCMS::CmykPolicy* second,
                                double* value);
int TCMS_ColTransfGetInksOrSolidsMatch(const TColTransf* strategy, TCMS::ColTransfMatch* match);
// 0 and the dot-gain curves the strategy names that the curve folder lacks
// (names valid while the handle lives).
int TCMS_ColTransfGetMissingDGCs(const TColTransf* strategy, int* count, const char* const** names);
// The device link the strategy goes through: its name and product (valid
// while the handle lives; empty for none); answers the policy, 0 without
// a link, 1 with one, -1 without a handle.
int TCMS_ColTransfGetDeviceLinkPolicy(const TColTransf* strategy, const char** linkName, const char** product);
