// The registry of module tool windows.
#include "Controller/ToolWindows.h"

#include <map>

namespace {

std::map<int, ToolWindowOpener>& openers()
{
    static std::map<int, ToolWindowOpener> table;
    return table;
}

} // namespace

void registerToolWindowOpener(int actionId, ToolWindowOpener opener)
{
    if (opener)
        openers()[actionId] = std::move(opener);
    else
        openers().erase(actionId);
}

bool hasToolWindowOpener(int actionId) { return openers().count(actionId) != 0; }

std::vector<int> toolWindowActionIds()
{
    std::vector<int> ids;
    for (const auto& entry : openers())
        ids.push_back(entry.first);
    return ids;
}

bool openToolWindow(int actionId, WindowController* window)
{
    const auto found = openers().find(actionId);
    if (found == openers().end())
        return false;
    // A copy: the opener may register again while it runs.
    const ToolWindowOpener opener = found->second;
    opener(window);
    return true;
}
