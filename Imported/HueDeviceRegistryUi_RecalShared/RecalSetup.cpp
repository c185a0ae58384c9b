// Set-up of the desktop recalibration library: the report folder.
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"

#include <filesystem>
#include <mutex>

namespace {

std::mutex& lock()
{
    // Built on first use, so the lock is ready even when called during static initialization.
    static std::mutex m;
    return m;
}

std::string& reportFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

int TRECAL_Setup(const char* folder)
{
    std::error_code ec;
    // The error code overload reports a bad path as false instead of throwing. The name is read as
    // UTF-8.
    if (!folder || !*folder || !std::filesystem::is_directory(std::filesystem::u8path(folder), ec))
        return -1;
    std::lock_guard<std::mutex> guard(lock());
    reportFolder() = folder;
    return 0;
}

std::string TRECAL_ReportFolder()
{
    std::lock_guard<std::mutex> guard(lock());
    // The copy is made while the lock is held.
    return reportFolder();
}

void TRECAL_ForgetReportFolder()
{
    std::lock_guard<std::mutex> guard(lock());
    reportFolder().clear();
}
