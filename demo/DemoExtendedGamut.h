// The demo's extended-gamut profile, made in a demo colour-settings folder as
// the program makes one (the database's profile and its task record), so
// that its sections open ready to be measured. The colour library and the
// program's stores are started on the folder for the call and ended again.
#pragma once

#include <string>

extern const char* const kDemoExtendedGamutProfile;

// False with a reason when the folder refuses.
bool addDemoExtendedGamutProfile(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error);
