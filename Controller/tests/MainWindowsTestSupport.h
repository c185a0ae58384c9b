// Closing every main window a test opened, and waiting until the
// application has let them all go.
#pragma once

#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "View/MainWindow.h"
#include "Widgets/tests/EventLoop.h"

inline void closeAllMainWindows()
{
    Application* app = Application::instance();
    for (unsigned index = 0; index < 64; ++index)
        if (WindowController* w = app->window(index))
            w->mainWindow()->close();
    waitUntil([app] { return app->windowCount() == 0; });
}
