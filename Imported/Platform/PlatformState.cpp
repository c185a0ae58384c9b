// Installed-product markers: an empty file per product code under
// <root>/registry/uninstall32 or uninstall64.
#include "Imported/Platform/PlatformState.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool validCode(const std::string& code)
{
    if (code.empty() || code.size() > 64)
        return false;
    for (char c : code)
        if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

fs::path keyPath(RegistryView view, const std::string& code)
{
    return stateRoot() / "registry" / (view == RegistryView::Bits32 ? "uninstall32" : "uninstall64")
           / ("{" + code + "}");
}

} // namespace

fs::path stateRoot()
{
    if (const char* r = std::getenv("ZQ_PLATFORM_ROOT"); r && *r)
        return r;
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x)
        return fs::path(x) / "zq-platform";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local/state/zq-platform";
}

bool uninstallKeyExists(RegistryView view, const std::string& productCode)
{
    std::error_code ec;
    return validCode(productCode) && fs::is_regular_file(keyPath(view, productCode), ec);
}

bool registerProduct(RegistryView view, const std::string& productCode)
{
    if (!validCode(productCode))
        return false;
    fs::path p = keyPath(view, productCode);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p);
    return static_cast<bool>(out);
}

bool unregisterProduct(RegistryView view, const std::string& productCode)
{
    std::error_code ec;
    return validCode(productCode) && fs::remove(keyPath(view, productCode), ec);
}

} // namespace platform
