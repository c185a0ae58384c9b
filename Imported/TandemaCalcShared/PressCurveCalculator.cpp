// The calculator's colour-settings root, one per process.
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"

#include <filesystem>
#include <mutex>

namespace TandemaCalculator {

namespace {

// Guards g_root, which setter and getter may reach from different threads.
std::mutex g_lock;
std::string g_root;

} // namespace

int pscalc_setCMSRoot(const std::string& cmsFolder, int flags)
{
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    if (flags != 0 || cmsFolder.empty() || !std::filesystem::is_directory(cmsFolder, ec))
        return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    g_root = cmsFolder;
    return 0;
}

std::string pscalc_getCMSRoot()
{
    std::lock_guard<std::mutex> guard(g_lock);
    // The copy is made before guard releases the lock.
    return g_root;
}

} // namespace TandemaCalculator
