// Making the curves module's control: finding the curve-management
// product's installation and taking the program's curve folder.
#include "Controller/TonalisControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/WideFileShared/WideFile.h"

#include <exception>
#include <memory>
#include <mutex>
#include <ostream>

namespace {

std::mutex g_lock;
std::shared_ptr<TonalisControl> g_instance;
TonalisControl::InstallationLookup g_lookup;

} // namespace

std::string findTonalisInstallation()
{
    for (int major = 99; major >= 1; --major)
        for (int minor = 9; minor >= 0; --minor) {
            const std::string name = "ZQ_PROG_ARCWISE_V" + std::string(major < 10 ? "0" : "") + std::to_string(major)
                                     + std::to_string(minor);
            std::string value;
            if (getenv_utf8(name.c_str(), value) && isExistingDirectory(value))
                return value;
        }
    return std::string();
}

TonalisControl::TonalisControl()
{
    InstallationLookup lookup;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        lookup = g_lookup;
    }
    m_installationFolder = lookup ? lookup() : findTonalisInstallation();
    if (m_installationFolder.empty())
        logInfoStream() << "Unable to locate Tonalis on ths machine" << '\n';
    ColorSettingsControl::instance()->curveSettingsFolder(m_curveFolder);
}

bool TonalisControl::create()
{
    if (instance())
        return true;
    try {
        std::shared_ptr<TonalisControl> made(new TonalisControl);
        std::lock_guard<std::mutex> guard(g_lock);
        if (!g_instance)
            g_instance = std::move(made);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
    }
    return instance() != nullptr;
}

TonalisControl* TonalisControl::instance()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_instance.get();
}

void TonalisControl::setInstallationLookup(InstallationLookup lookup)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_lookup = std::move(lookup);
}

bool createCurvesControl() { return TonalisControl::create(); }
