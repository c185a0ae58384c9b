// Opens an ICC profile from a file read whole into memory. Little CMS reads a
// profile opened from its file one number at a time through the C library;
// from memory the same profile loads and converts alike at a fraction of
// the cost, and the handle no longer holds the file open.
#pragma once

#include <string>

namespace printworld {

// The profile in the file, as cmsOpenProfileFromFile(path, "r") gives it
// (cmsHPROFILE; void* keeps Little CMS out of this header); null when the
// file is missing, unreadable or not a profile. Close it with cmsCloseProfile.
void* openProfileFile(const std::string& path);

} // namespace printworld
