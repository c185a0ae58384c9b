// The program's start-up and shutdown, called by main().
#pragma once

// Returns the process exit code: 0 done (also when another instance runs or
// the wizard type is above 3), -1 failure or cancellation.
//
// Arguments: the wizard-initialisation settings file, then optionally
// kMainWindowOption: instead of the wizard, a main window on the colour
// library opens, and the program ends when the last one is closed.
int chromacoreAssistantMain(int argc, char** argv);

constexpr const char* kMainWindowOption = "--main-window";
// Whether an argument after the settings file asks for the main window.
bool mainWindowRequested(int argc, char** argv);

// Hands the program's text lookup to the widget toolkit, whose widgets turn
// their keys into display texts through it.
void installToolkitTranslator();
