// An ICC profile read from a file of the colour settings: opened once
// through the one reader (so a pipe or a device there is refused, not
// waited on), within a bound, and read from that descriptor only, so that
// what was looked at is what is read. A small profile is read whole; a
// larger one keeps its descriptor while it is open and Little CMS reads
// its tags from it as they are used.
#pragma once

#include <cstdint>
#include <string>

namespace huecore {

// No device's profile is near this.
constexpr std::uint64_t kMaxIccFileBytes = 256ull << 20;

// Up to this size a profile is read whole and its file closed at once.
constexpr std::uint64_t kWholeIccFileBytes = 64ull << 10;

// The profile in the file (a cmsHPROFILE; void* keeps Little CMS out of
// this header), or null: with problem set to the reader's refusal (naming
// the file) when the file cannot be read, with problem empty when Little
// CMS does not open its bytes. Close it with cmsCloseProfile.
void* openIccFile(const std::string& path, std::string& problem, std::uint64_t maxBytes = kMaxIccFileBytes);

// The extended-gamut private tag of a profile (a cmsHPROFILE): a text tag
// under a signature of its own that names the identifier, so that the ICC
// data itself tells what it is wherever the file is copied to. Writing
// fails only when Little CMS refuses the tag.
bool writeExtendedGamutTag(void* profile, const std::string& id);
// True when the profile holds the tag as a text that names an identifier.
bool hasExtendedGamutTag(void* profile);

} // namespace huecore
