// The demo's extended-gamut profile, made in a demo colour-settings folder as
// the program makes one (the database's profile and its task record), so
// that its sections open ready to be measured; and for every other
// extended-gamut profile of the folder the task record the program keeps
// beside one it made, so that it opens as the user's own. The colour library
// and the program's stores are started on the folder for the call and ended
// again.
#pragma once

#include <string>

extern const char* const kDemoExtendedGamutProfile;

// False with a reason when the folder refuses.
bool addDemoExtendedGamutProfile(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error);
