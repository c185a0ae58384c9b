// An ICC profile read from a file of the colour settings: opened once
// through the one reader (so a pipe or a device there is refused, not
// waited on), read whole within a bound, and handed to Little CMS from
// memory, so that what was looked at is what is read.
#pragma once

#include <cstdint>
#include <string>

namespace huecore {

// A device's profile is read whole; none is near this.
constexpr std::uint64_t kMaxIccFileBytes = 256ull << 20;

// The profile in the file (a cmsHPROFILE; void* keeps Little CMS out of
// this header), or null: with problem set to the reader's refusal (naming
// the file) when the file cannot be read, with problem empty when Little
// CMS does not open its bytes. Close it with cmsCloseProfile.
void* openIccFile(const std::string& path, std::string& problem, std::uint64_t maxBytes = kMaxIccFileBytes);

} // namespace huecore
