// What a reader of a file named by a user must refuse rather than read or
// wait on, and a way to run such a reader so that a test ends even when the
// reader would not: in a child process, ended when it overruns a guard.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zq_test_scratch {

struct NotAFile
{
    const char* what; // "a pipe", "a folder", "a device"
    // Puts it at path (which must not exist yet): a named pipe nobody
    // writes or a folder made there, or a link there to /dev/zero, a device
    // that never ends.
    void (*place)(const std::filesystem::path& path);
};
const std::vector<NotAFile>& NotFiles();

struct GuardedRun
{
    bool ended = false; // false: still running at the guard, and killed
    std::string said;   // what call returned
};

// Runs call in a child process and gives what it returned once it ends, or
// ended false when it is still running after guard. What the call changes
// in memory stays in the child; the files it writes stay on disk.
GuardedRun RunGuarded(const std::function<std::string()>& call, std::chrono::seconds guard = std::chrono::seconds(120));

struct NotAFileRun
{
    const char* what;
    std::filesystem::path path;
    GuardedRun run;
};

// Places each of NotFiles() in folder and runs read on it, guarded.
std::vector<NotAFileRun> ReadEachNotAFile(const std::filesystem::path& folder,
                                          const std::function<std::string(const std::filesystem::path&)>& read);

} // namespace zq_test_scratch
