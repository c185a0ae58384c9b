// Tool windows that modules open from a main window's action (the
// compare-inks tool, for one). A module registers how its window opens when
// the program starts; every main window then offers the action and lists it
// in its Window menu. Controller/ never includes a module: this is the seam.
#pragma once

#include <functional>
#include <vector>

class WindowController;

using ToolWindowOpener = std::function<void(WindowController*)>;

// Replaces any opener of the id; an empty opener removes it. Windows made
// afterwards take the change.
void registerToolWindowOpener(int actionId, ToolWindowOpener opener);
bool hasToolWindowOpener(int actionId);
// The registered action ids, ascending.
std::vector<int> toolWindowActionIds();
// False when no opener is registered under the id.
bool openToolWindow(int actionId, WindowController* window);
