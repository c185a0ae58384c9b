// Making the curves module's control: finding the curve-management
// product's installation and taking the program's curve folder.
#include "Controller/TonalisControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/WideFileShared/WideFile.h"
#include "View/HotFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <boost/make_shared.hpp>

#include <exception>
#include <memory>
#include <mutex>
#include <ostream>

namespace {

std::mutex g_lock;
boost::shared_ptr<TonalisControl> g_instance;
TonalisControl::InstallationLookup g_lookup;
unsigned int g_watchInterval = 5000;

// The editor's program name on this platform.
constexpr const char* kEditorProgram = "javaw";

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

TonalisControl::~TonalisControl() { setWatching(false); }

std::string TonalisControl::editorProgram() const
{
    return appendPath(appendPath(appendPath(m_installationFolder, "jre"), "bin"), kEditorProgram);
}

std::vector<std::string> TonalisControl::editorArguments() const
{
    // The percent signs reach the editor unexpanded: it resolves them itself.
    return {"-Dzq.properties=%ZQ_PROPERTIESFILE%", "-jar",
            appendPath(appendPath(m_installationFolder, "classes"), "gradeditor.jar")};
}

std::string TonalisControl::editorWorkingFolder() const { return appendPath(m_installationFolder, "bin_ix86"); }

bool TonalisControl::startEditor()
{
    if (m_installationFolder.empty())
        return false;
    const QString program = QString::fromStdString(editorProgram());
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        logErrorStream() << "The curve editor is no executable file: " << editorProgram() << '\n';
        return false;
    }
    // Only the child's environment changes: other threads of the program
    // read the environment while the editor starts.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZQ_SERVER"));
    environment.insert(QStringLiteral("ZQ_DATA_DGC_V010"), QString::fromStdString(m_curveFolder));
    QStringList arguments;
    for (const std::string& argument : editorArguments())
        arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(editorWorkingFolder()));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    return process.startDetached(&pid);
}

void TonalisControl::setWatchInterval(unsigned int milliseconds)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_watchInterval = milliseconds;
}

bool TonalisControl::setWatching(bool on)
{
    if (m_curveFolder.empty())
        return false;
    if (!on) {
        m_folderChanged.disconnect();
        m_fileReady.disconnect();
        m_fileRemoved.disconnect();
        m_watcher.reset();
        return true;
    }
    if (m_watcher)
        return true;
    unsigned int interval;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        interval = g_watchInterval;
    }
    auto watcher = boost::make_shared<HotFolderSet>(interval, HotFolderSet::NotifyFolderChanged);
    if (!watcher->addFolder(m_curveFolder) || !watcher->addFolder(appendPath(m_curveFolder, "refdgc")))
        return false;
    m_folderChanged = watcher->folderChanged.connect([this](const std::string&) { curvesChanged(); });
    m_fileReady = watcher->fileReady.connect([](const std::string&, const std::string&) {});
    m_fileRemoved = watcher->fileRemoved.connect([](const std::string&, const std::string&) {});
    // Files already there are no change.
    watcher->start(true);
    m_watcher = std::move(watcher);
    return true;
}

bool TonalisControl::create()
{
    if (instance())
        return true;
    try {
        boost::shared_ptr<TonalisControl> made(new TonalisControl);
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
