// What the start-up and the colour-settings control ask of two services
// that are linked in beside them: the workflow-server control (making it,
// logging on, its two root folders) and the system font list. The service
// installs its functions when it is part of the program; a function that is
// not installed reports the service as absent (see the source file).
#pragma once

#include <functional>
#include <string>

struct WorkflowServerAccess
{
    // Makes the control once; true when it exists.
    std::function<bool()> create;
    // 0 logged on, 1 server not reachable, 2 not logged on.
    std::function<int()> login;
    // The local path of the colour-settings (curve) root; connectShare asks
    // the control to connect the network share when it is not reachable.
    std::function<bool(std::string& folder, bool connectShare)> colorSettingsFolder;
    std::function<bool(std::string& folder, bool connectShare)> curveFolder;
};

void setWorkflowServerAccess(WorkflowServerAccess access);
// A copy of the installed functions, the absent service's otherwise.
WorkflowServerAccess workflowServerAccess();

// Rebuilds the system font list.
void setSystemFontListRefresh(std::function<void()> refresh);
void refreshSystemFontList();
