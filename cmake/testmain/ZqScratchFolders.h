// Scratch folders of a test program: each is made fresh under the temporary
// folder and removed, with all it holds, when the program ends, failed cases
// included, so runs of the suites leave nothing behind in the temporary folder.
#pragma once

#include <filesystem>
#include <string>

namespace zq_test_scratch {
// A new, empty folder named `prefix` followed by six random characters;
// throws std::filesystem::filesystem_error when it cannot be made.
std::filesystem::path MakeFolder(const std::string& prefix);
// The whole of a file as it is on disk; empty when it cannot be read.
std::string FileText(const std::filesystem::path& path);
} // namespace zq_test_scratch
