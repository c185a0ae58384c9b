// The desktop opener started with an argument vector, never through a shell.
#include "Imported/UiExtrasShared/PlatformOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace UiExtras {

namespace {

const char* const kOpener = "xdg-open";

bool startDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromUtf8(argument.c_str());
    return QProcess::startDetached(QString::fromUtf8(program.c_str()), list);
}

Launcher& launcher()
{
    static Launcher current;
    return current;
}

bool launch(const std::string& path)
{
    const Launcher& custom = launcher();
    return custom ? custom(kOpener, {path}) : startDetached(kOpener, {path});
}

} // namespace

void setLauncher(const Launcher& replacement) { launcher() = replacement; }

bool OpenInDefaultApplication(const std::string& path)
{
    const QFileInfo info(QString::fromUtf8(path.c_str()));
    if (path.empty() || !info.exists())
        return false;
    return launch(info.absoluteFilePath().toStdString());
}

bool ShowInPlatformFileManager(const std::string& path)
{
    if (path.empty())
        return false;
    const QFileInfo info(QString::fromUtf8(path.c_str()));
    // The opener shows a folder in the file manager; a file would be opened.
    // A file not (yet) there is shown by its folder all the same.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return false;
    return launch(folder.toStdString());
}

} // namespace UiExtras
