// Whether anything in a folder changed since a file of it was read, from the
// kernel's change notifications (inotify), so that a file read once can be
// answered from memory without asking the file system at every call.
#pragma once

#include <cstdint>
#include <string>

namespace huecore {

// A number that stays the same while no file of the folder is created,
// written, renamed or removed and the folder itself stays; any such change
// gives a new number, never an earlier one. A file read after this call can
// be reused while later calls give the same number. 0 when the folder
// cannot be watched (no such folder, no notifications, a network or
// user-space file system): the caller then judges the files itself.
std::uint64_t folderGeneration(const std::string& folder);

} // namespace huecore
