// Device links of a colour-settings database: links/<product>/<name>.ini
// names the source and destination profiles that the link joins.
#pragma once

#include "Imported/HueCoreShared/Library.h"

struct TProcLink;

// The next link after *cursor (start at 0), or null at the end. *link is
// set to the link opened for the name (null when it does not open); the
// scan owns it: it is closed by the next call or at the end, so callers
// pass it back unchanged and never close it. The filters (profiles, black
// generation, intent, kind, illuminant) are the library's; null and -1
// list every link.
const char* TCMS_ProcLinkScan(const TCMSLibraryPtr& library, const char* source, const char* destination,
                              const char* product, int blackGeneration, int intent, int kind, const void* illuminant,
                              int* cursor, TProcLink** link);
// Opens the link of a product by name (both without regard to case); the
// caller closes it with TCMS_ProcLinkKill. Null when either profile of the
// link cannot be opened.
TProcLink* TCMS_ProcLinkDBNew(const TCMSLibraryPtr& library, const char* product, const char* name, int inMin,
                              int inMax, int outMin, int outMax);
// The product text of a database link, null for another link.
const char* TCMS_ProcLinkGetProd(const TProcLink* link);
const char* TCMS_ProcLinkGetName(const TProcLink* link);
int TCMSDB_ProcLinkPresent(const TCMSLibraryPtr& library, const char* product, const char* name);
