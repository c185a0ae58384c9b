// Ink sets of the colour-management library: process-colour sets named by
// number, the inks a profile prints with, and the ink letters of a set.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"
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

// The set whose inks are exactly these (in any order; book "process" for
// cyan, magenta, yellow, black, orange, green, violet; book "rgb" for red,
// green, blue, which is set 1 like CMY), or -1.
int TIDB_GetInkSetNumber(const TCMSLibraryPtr& library, int count, const char* const* books, const char* const* names,
                         bool standardize);
// The set itself when the library knows it, else -1.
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
