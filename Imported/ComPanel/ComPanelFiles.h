// File work that must not lose or expose data, shared by the client library
// and the simulated server: whole-or-nothing writes through an exclusively
// created temporary file, and bounded reads of regular files only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace companel {

// Writes data to a new temporary file beside target (created exclusively,
// never through a link), flushes it to disk and renames it over target.
// Every write, sync and close is checked; on failure the temporary file is
// removed, target is left as it was and error says why.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view data, std::string& error);
// The same with the temporary file made in temporaryFolder (beside target
// when it is empty), so that a writer can keep its temporaries where no
// other name reaches them. A target on another file system than the folder
// gets its temporary beside it.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view data, std::string& error,
                         const std::filesystem::path& temporaryFolder);

// Reads a regular file of at most maxBytes (links followed, devices, pipes
// and folders refused). Nothing and a reason otherwise.
std::optional<std::string> readRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& error);

// Syncs a folder, so a rename inside it survives a crash.
bool syncFolder(const std::filesystem::path& folder);

} // namespace companel
