// Restricting the settings file after it was written.
#include "Preferences/SettingsFileAccess.h"
#include "Preferences/PasswordScrambler.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QFileInfo>
#include <QSettings>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

bool keepSettingsFilePrivate(QSettings& settings)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    const QFileInfo file(settings.fileName());
    const QByteArray path = file.absoluteFilePath().toLocal8Bit();
    const QByteArray folder = file.absolutePath().toLocal8Bit();
    struct stat info = {};
    // Only what is ours is touched: never follow a link to someone else's file.
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    bool ok = (info.st_mode & 07777) == 0600 || ::chmod(path.constData(), 0600) == 0;
    if (::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
        ok = ((info.st_mode & 07777) == 0700 || ::chmod(folder.constData(), 0700) == 0) && ok;
    return ok;
}

void writeScrambledPassword(QSettings& s, const char* key, const std::string& password)
{
    int status = 0;
    const std::string stored = scramblePassword(password, &status);
    // Without a usable key the stored value stays as it was rather than
    // being replaced by nothing.
    if (status != 0)
        FaultJournal::ErrorLogger::instance().errorStream()
            << "The password key cannot be used; the stored " << key << " is left unchanged.\n";
    else
        s.setValue(key, QString::fromLatin1(stored.data(), qsizetype(stored.size())));
    if (!keepSettingsFilePrivate(s))
        FaultJournal::ErrorLogger::instance().errorStream() << "The settings file could not be made private.\n";
}
