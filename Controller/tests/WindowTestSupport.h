// Helpers of the main-window tests: waiting while events are processed,
// and closing every main window a test opened.
#pragma once

#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "View/MainWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <string>
#include <vector>

template <class Predicate>
bool waitUntil(Predicate predicate, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void processEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Closes every main window and waits until the application has let them go.
inline void closeAllMainWindowsAndSettle()
{
    Application* app = Application::instance();
    // Hidden windows too: closing all windows of the application reaches
    // only the visible ones.
    for (unsigned index = 0; index < 64; ++index)
        if (WindowController* window = app->window(index))
            window->mainWindow()->close();
    waitUntil([app] { return app->windowCount() == 0; });
}

inline bool containsLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}
