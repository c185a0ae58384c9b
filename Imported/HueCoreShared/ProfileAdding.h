// Adding a profile to the colour-settings database that is not built yet:
// its inks and identity are known, its colour data comes later.
#pragma once

#include "Imported/HueCoreShared/Library.h"

// Stores a not yet complete printer profile of count channels (the books
// and ink names in channel order) under name, with the extended-gamut
// identifier when one is given. 0 on success; 1 with the reason in
// error_get() for an empty or taken name, no channels, or a write failure.
int TCMSDB_ProcAdd(const TCMSLibraryPtr& library, const char* name, int count, const char* const* bookNames,
                   const char* const* inkNames, const char* octavaneId);
// Makes the database's stored entries visible to later look-ups. 0.
int TCMSDB_ProcFlush(const TCMSLibraryPtr& library);
