// The program's start-up and shutdown, called by main().
#pragma once

// Returns the process exit code: 0 done (also when another instance runs or
// the wizard type is above 3), -1 failure or cancellation.
int chromacoreAssistantMain(int argc, char** argv);
