// Ink sets of the colour-management library: process-colour sets named by
// number, the inks a profile prints with, and the ink letters of a set.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueKernelShared/InkSetNumbering.h"
#include "Imported/HueCoreShared/Library.h"

#include <set>
#include <vector>

struct TProc;

// Book names and ink names of a profile's inks (TCMS_ProcGetNrInks
// entries each), or null when the profile does not name its inks. Valid
// while the handle is.
const char* const* TCMS_ProcGetGpN(const TProc* proc);
const char* const* TCMS_ProcGetInkN(const TProc* proc);

// Ink-set numbers of the process sets of four and three inks.
constexpr int TCMS_INKSET_CMYK = 0;
constexpr int TCMS_INKSET_CMY = 1;

// Ink sets are the four process inks with at most one ink of each extra
// group (red or orange, green, blue or violet): 0 CMYK, 1 CMY, 2 CMYKR,
// 3 CMYKO, 4 CMYKG, 5 CMYKB, 6 CMYKV, 7 CMYKRG, 8 CMYKRB, 9 CMYKRV,
// 10 CMYKOG, 11 CMYKOB, 12 CMYKOV, 13 CMYKGB, 14 CMYKGV, 15 CMYKRGB,
// 16 CMYKRGV, 17 CMYKOGB, 18 CMYKOGV. Their inks are numbered 0 cyan,
// 1 magenta, 2 yellow, 3 black, 4 red, 5 orange, 6 green, 7 blue, 8 violet.
//
// The set whose inks are exactly these (in any order; book "process" for
// the nine inks, "ZazuzirOdavez" for the five extra ones; book "rgb" for
// red, green, blue, which is set 1 like CMY), or -1.
int TIDB_GetInkSetNumber(const TCMSLibraryPtr& library, int count, const char* const* books, const char* const* names,
                         bool standardize);
// The standard set of a known set (orange counts as red and violet as
// blue: 18 CMYKOGV gives 15 CMYKRGB), else -1.
int TIDB_StandardizeInkSetNumber(int inkSet);

// One letter per ink of the set ("CMYK" for 0), empty for an unknown set.
const char* TIDB_GetInkAbbreviationsInInkSet(int inkSet);
// The inks of a set as book and ink names ("process" and the ink), in the
// set's order; empty for an unknown set.
std::vector<TCMS::InkInfo> TIDB_GetInksInInkSet(int inkSet);
// The key of the set's display name ("CMYK + ORANGE"); empty for an unknown set.
std::string TIDB_InkSetNumberToInkSetName(int inkSet);
// Ink sets contained in inkSet other than itself (kind 3: every proper
// subset the library knows); empty for an unknown set.
std::set<int> TIDB_GetSubsetsOfInkSet(int inkSet, int kind);
// For each ink of from, in its order, the position of the same ink in to,
// or -1 when to lacks it; empty when either set is unknown or they share
// no ink.
std::vector<int> TIDB_MapInkSets(int from, int to);
