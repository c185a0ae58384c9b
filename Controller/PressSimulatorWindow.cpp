// The press-simulator window: one press-simulator program at a time, ended
// with the application's last main window.
#include "Controller/PressSimulatorWindow.h"

#include "AppServices/LogStreams.h"

#include <QProcess>

namespace {

// How long the simulator gets to end on its own before it is made to.
constexpr int kEndWaitMs = 3000;

} // namespace

PressSimulatorWindow::PressSimulatorWindow() = default;

PressSimulatorWindow::~PressSimulatorWindow() { close(); }

bool PressSimulatorWindow::show(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (m_closed)
        return false;
    if (isRunning())
        return true;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(folder);
    // Its output is its own: it must not fill a pipe nobody reads.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        logErrorStream() << "The press simulator could not be started: " << program.toStdString() << " ("
                         << process->errorString().toStdString() << ")\n";
        return false;
    }
    m_process = std::move(process);
    return true;
}

bool PressSimulatorWindow::isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

qint64 PressSimulatorWindow::processId() const { return isRunning() ? m_process->processId() : 0; }

void PressSimulatorWindow::close()
{
    m_closed = true;
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kEndWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(-1);
        }
    }
    m_process.reset();
}

PressSimulatorWindow& pressSimulatorWindow()
{
    static PressSimulatorWindow window;
    return window;
}

void closePressSimulatorWindow() { pressSimulatorWindow().close(); }
