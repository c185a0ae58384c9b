// Ink-limitation sets of the colour settings: "<colour settings>/inklimit/
// <name with illegal file-name characters escaped>.inklimit", in the file
// format of InkCap.h (a "readonly = 1" line protects a set). Changing calls
// answer 0 for success and leave a text in error_get() on failure.
#pragma once

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueInkCapShared/InkCap.h"

#include <string>
#include <vector>

// The names of the sets, in name order; with supportedOnly, only those
// that open.
std::vector<std::string> TCMSIL_ListAll(const TCMSLibraryPtr& library, bool supportedOnly);
bool TCMSIL_InkLimitIsSupported(const TCMSLibraryPtr& library, const char* name);
// Null when the set is not supported.
TCMSIL_InkLimit* TCMSIL_InkLimitDBNew(const TCMSLibraryPtr& library, const char* name);
// True for a protected set and for one that is not supported.
bool TCMSIL_InkLimitIsReadOnly(const TCMSLibraryPtr& library, const char* name);
// 1 when the set names an ink set and a total, else 0.
int TCMSIL_InkLimitIsComplete(const TCMSIL_InkLimit* limit);
// The set's ink set (standardised to a set the colour library knows, -1 else).
int TCMSIL_InkLimitGetInkSetNumber(const TCMSIL_InkLimit* limit, bool standardize);
// Writes the set under a new name beside the file it came from; an existing
// set of that name is not overwritten.
int TCMSIL_InkLimitSave(TCMSIL_InkLimit* limit, const char* newName);
// A new set of the ink set limiting the total to a percentage (of one
// ink); an existing set of that name is not overwritten.
int TCMSIL_InkLimitCreate(const TCMSLibraryPtr& library, const char* name, int inkSet, double total);
// Refused for protected sets.
int TCMSIL_InkLimitRemove(const TCMSLibraryPtr& library, const char* name);
// The file of a set; empty for a name that cannot be a file name.
std::string TCMSIL_InkLimitFile(const TCMSLibraryPtr& library, const char* name);

// ---- test control
std::vector<std::string> TCMSIL_CallJournal();
void TCMSIL_ClearCallJournal();
// The n-th next call (1 = the next) of the named function fails; 0 clears.
void TCMSIL_FailCall(const char* function, int n);
