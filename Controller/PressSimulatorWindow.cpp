// Starting the press-simulator program, and closing the press-simulator
// window with the last main window.
#include "Controller/PressSimulatorWindow.h"

#include "AppServices/LogStreams.h"

#include <QProcess>

#include <utility>

namespace {

std::function<void()>& windowCloser()
{
    static std::function<void()> closer;
    return closer;
}

} // namespace

bool startPressSimulatorProgram(const QString& program, const QString& folder)
{
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(folder);
    // Its output is its own: no terminal or log of this program takes it.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    logErrorStream() << "The press simulator could not be started: " << program.toStdString() << " ("
                     << process.errorString().toStdString() << ")\n";
    return false;
}

void setPressSimulatorWindowCloser(std::function<void()> closer) { windowCloser() = std::move(closer); }

void closePressSimulatorWindow()
{
    if (windowCloser())
        windowCloser()();
}
