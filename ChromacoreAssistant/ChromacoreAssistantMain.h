// The program's start-up and shutdown, called by main().
#pragma once

// Returns the process exit code: 0 done (also when another instance runs or
// the wizard type is above 3), -1 failure or cancellation.
int chromacoreAssistantMain(int argc, char** argv);

// Hands the program's text lookup to the widget toolkit, whose widgets turn
// their keys into display texts through it.
void installToolkitTranslator();
