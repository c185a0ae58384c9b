// Opening a file in the application registered for it, and showing a file
// or folder in the platform's file manager. Both start the desktop's opener
// program with the path as its single argument (no shell), detached.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace UiExtras {

// Starts program with the arguments; true when it started. Replaceable so
// that programs under test start nothing.
using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
// An empty launcher restores the one that starts the program.
void setLauncher(const Launcher& launcher);

// False for an empty path or a path that does not exist.
bool OpenInDefaultApplication(const std::string& path);
// A file is shown by its folder (also when the file itself is missing);
// false for an empty path or a missing folder.
bool ShowInPlatformFileManager(const std::string& path);

} // namespace UiExtras
