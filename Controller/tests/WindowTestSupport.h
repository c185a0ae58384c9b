// Helpers of the main-window tests: closing every main window a test opened,
// and looking for a logged line.
#pragma once

#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "View/MainWindow.h"
#include "Widgets/tests/EventLoop.h"

#include <chrono>
#include <string>
#include <vector>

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
