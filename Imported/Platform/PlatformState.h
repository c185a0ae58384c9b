// Where the platform stand-in keeps the machine state that other systems
// keep in their registry and service manager: ZQ_PLATFORM_ROOT, else
// $XDG_STATE_HOME/zq-platform, else ~/.local/state/zq-platform.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

std::filesystem::path stateRoot();

// Installed-product markers (the uninstall keys of an installer), one folder
// per registry view.
enum class RegistryView {
    Bits32,
    Bits64
};
bool uninstallKeyExists(RegistryView view, const std::string& productCode);
bool registerProduct(RegistryView view, const std::string& productCode);
bool unregisterProduct(RegistryView view, const std::string& productCode);

} // namespace platform
