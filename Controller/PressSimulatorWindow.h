// The press-simulator window: the press simulator runs as a program of its
// own, one at a time, and goes with the program's last main window. Ending
// it ends the program, not just its window, so no simulated press outlives
// the application that opened it.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

class PressSimulatorWindow
{
public:
    PressSimulatorWindow();
    ~PressSimulatorWindow();
    PressSimulatorWindow(const PressSimulatorWindow&) = delete;
    PressSimulatorWindow& operator=(const PressSimulatorWindow&) = delete;

    // Starts the program unless it is already running; false when it is
    // closed for good or does not start.
    bool show(const QString& program, const QStringList& arguments, const QString& folder);
    bool isRunning() const;
    // The running program's process id, 0 when none.
    qint64 processId() const;
    // Ends the running program (asked first, then made to) and refuses to
    // start it again.
    void close();
    bool isClosed() const { return m_closed; }

private:
    std::unique_ptr<QProcess> m_process;
    bool m_closed = false;
};

// The one press-simulator window of the application.
PressSimulatorWindow& pressSimulatorWindow();
void closePressSimulatorWindow();
