// The one press front-end simulator dialog of the process. The dialog
// belongs to the digital-presses module, which sits above this one and
// registers how it is made at start-up; the instance itself lives here.
#pragma once

#include <functional>

class DigitalPressSimulatorDialog;
class QAction;
class QWidget;

struct PressSimulatorDialogMaker
{
    std::function<DigitalPressSimulatorDialog*()> create;
    // The dialog as a window, and the action that brings it to the front.
    std::function<QWidget*(DigitalPressSimulatorDialog*)> window;
    std::function<QAction*(DigitalPressSimulatorDialog*)> showAction;
};

void registerPressSimulatorDialogMaker(const PressSimulatorDialogMaker& maker);

// Made on the first request and listed among the application's windows;
// null once the application is closing, or while no maker is registered.
DigitalPressSimulatorDialog* pressSimulatorDialog();
// Ends the instance and forbids a new one; the application's closing of its
// press-simulator window runs it, and so does the end of the event loop.
void destroyPressSimulatorDialog();
