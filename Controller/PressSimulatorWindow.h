// The press simulator as the main window's command starts it: a program of
// its own, started detached so that it lives on as the user's program; and
// the program's press-simulator window (the simulator dialog that a module
// above this one makes on request), closed with the last main window.
#pragma once

#include <QString>

#include <functional>

// Starts the program detached with no arguments in the given working folder;
// a program that does not start is logged and false is returned.
bool startPressSimulatorProgram(const QString& program, const QString& folder);

// How the press-simulator window is closed for good; the module that makes
// the window registers it.
void setPressSimulatorWindowCloser(std::function<void()> closer);
// Closes and deletes the press-simulator window and keeps it from being made
// again; nothing happens while no closer is registered.
void closePressSimulatorWindow();
