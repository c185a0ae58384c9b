// Logging-folder setting and the library error forwarding. The setting is
// guarded by a mutex because the library callback may run on any thread
// while start-up or shutdown makes or resets the setting.
#include "AppServices/LoggingFolder.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Preferences/GeneralPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <memory>
#include <mutex>

#include <unistd.h>

// Decides where logs and temporary files go and switches the forwarding of the utility library's
// errors. One process-wide setting, made on first use under a mutex, holds the configured logging
// folder; while that is empty, the logging folder is built under the data folder this variable
// names. A private temporary folder is made inside the program's own one, which lies under the
// data folder or, failing that, under the system's temporary folder. The folder functions report
// failure as an empty string.
const char* const kDataFolderVariable = "ZQ_DATA_CHROMAPLAN_V142";

namespace {

std::mutex g_mutex;
std::unique_ptr<LoggingFolderSetting> g_setting;

std::string dataFolder(bool& found)
{
    std::string value;
    found = getenv_utf8(kDataFolderVariable, value);
    return value;
}

} // namespace

LoggingFolderSetting& loggingFolderSetting()
{
    bool made = false;
    LoggingFolderSetting* setting = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_setting) {
            g_setting = std::make_unique<LoggingFolderSetting>();
            made = true;
        }
        setting = g_setting.get();
    }
    // Done after the lock is released, because forwardLibraryError takes the same non-recursive
    // mutex. Only the call that made the setting installs the callback.
    if (made && GeneralPreferences::instance()->enableExtraLogging())
        error_hand_set_callback(&forwardLibraryError);
    return *setting;
}

void LoggingFolderSetting::reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The callback stays registered; forwardLibraryError then finds no setting and drops the text.
    g_setting.reset();
}

void setLoggingFolder(std::string folder)
{
    // Fetched before locking, since loggingFolderSetting locks the same mutex and would deadlock
    // under it.
    LoggingFolderSetting& s = loggingFolderSetting();
    std::lock_guard<std::mutex> lock(g_mutex);
    s.folder = std::move(folder);
}

std::string loggingFolder(std::string* errorText)
{
    {
        LoggingFolderSetting& s = loggingFolderSetting();
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!s.folder.empty())
            return s.folder;
    }
    bool found = false;
    const std::string value = dataFolder(found);
    if (!found) {
        if (errorText)
            *errorText = localize("FAILED TO GET APPLICATION ENVIRONMENT VARIABLE", "") + ": " + kDataFolderVariable;
        return std::string();
    }
    const std::string folder = appendPath(value, "logging");
    if (isExistingDirectory(folder) || makeDirectory(folder))
        return folder;
    if (errorText)
        *errorText = localize("FAILED TO CREATE LOGGING FOLDER", "") + ": " + folder;
    return std::string();
}

std::string applicationTempFolder()
{
    bool found = false;
    const std::string value = dataFolder(found);
    if (!found)
        return std::string();
    const std::string folder = appendPath(value, "tmp");
    return isExistingDirectory(folder) || makeDirectory(folder) ? folder : std::string();
}

std::string programTempFolder()
{
    std::string folder = applicationTempFolder();
    if (!folder.empty())
        return folder;
    // The user id keeps users of a shared temporary folder apart: id 1000 gets
    // "chromaplan-charts-1000".
    folder = appendPath(QDir::tempPath().toUtf8().toStdString(), "chromaplan-charts-" + std::to_string(::getuid()));
    const QFileInfo info(QString::fromUtf8(folder.c_str()));
    // Another user's folder, or a link put in its place, is not ours to use.
    if (info.exists() && (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()))
        return std::string();
    if (!info.exists() && !makeDirectory(folder))
        return std::string();
    // Applied on each use, so a reused folder, or one made under a loose umask, is also set to
    // owner-only access.
    QFile::setPermissions(QString::fromUtf8(folder.c_str()),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

std::string newPrivateTempFolder(const std::string& prefix)
{
    const std::string parent = programTempFolder();
    if (parent.empty())
        return std::string();
    std::string pattern = appendPath(parent, prefix + "XXXXXX");
    // mkdtemp writes the random characters over the six X's in place, so it needs a writable
    // string, and pattern then holds the real name.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void setExtraLogging(bool on)
{
    GeneralPreferences* prefs = GeneralPreferences::instance();
    // An unchanged value leaves both the stored preference and the installed callback alone.
    if (on == prefs->enableExtraLogging())
        return;
    prefs->setEnableExtraLogging(on);
    error_hand_set_callback(on ? &forwardLibraryError : nullptr);
}

void forwardLibraryError(const char* text)
{
    // Held while printing, so the logger must not call back into a function here that locks
    // g_mutex.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_setting && text)
        FaultJournal::infoPrint(text);
}

std::string fileSpecFullPath(const Kestrix::FileSpec& spec) { return fullPathOfFileSpec(spec); }
