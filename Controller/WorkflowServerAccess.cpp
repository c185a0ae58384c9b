// The installed workflow-server and font-list functions. Without the
// workflow-server control the program has no logon: creating "succeeds"
// with nothing to use, logging on answers "not logged on", and no folder
// comes from the server. Without the font list there are no fonts to load.
#include "Controller/WorkflowServerAccess.h"

#include "AppServices/LogStreams.h"

#include <mutex>
#include <ostream>

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

WorkflowServerAccess& installed()
{
    static WorkflowServerAccess access;
    return access;
}

std::function<void()>& fontListRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

WorkflowServerAccess absentService()
{
    WorkflowServerAccess a;
    a.create = [] {
        logInfoStream() << "No workflow-server control in this program: colour settings come from folders" << '\n';
        return true;
    };
    a.login = [] {
        logErrorStream() << "No workflow-server control in this program: cannot log on" << '\n';
        return 2;
    };
    a.colorSettingsFolder = [](std::string&, bool) { return false; };
    a.curveFolder = [](std::string&, bool) { return false; };
    return a;
}

} // namespace

void setWorkflowServerAccess(WorkflowServerAccess access)
{
    std::lock_guard<std::mutex> guard(lock());
    installed() = std::move(access);
}

WorkflowServerAccess workflowServerAccess()
{
    WorkflowServerAccess a;
    {
        std::lock_guard<std::mutex> guard(lock());
        a = installed();
    }
    const WorkflowServerAccess absent = absentService();
    if (!a.create)
        a.create = absent.create;
    if (!a.login)
        a.login = absent.login;
    if (!a.colorSettingsFolder)
        a.colorSettingsFolder = absent.colorSettingsFolder;
    if (!a.curveFolder)
        a.curveFolder = absent.curveFolder;
    return a;
}

void setSystemFontListRefresh(std::function<void()> refresh)
{
    std::lock_guard<std::mutex> guard(lock());
    fontListRefresh() = std::move(refresh);
}

void refreshSystemFontList()
{
    std::function<void()> refresh;
    {
        std::lock_guard<std::mutex> guard(lock());
        refresh = fontListRefresh();
    }
    if (refresh)
        refresh();
    else
        logInfoStream() << "No system font list in this program: no fonts loaded" << '\n';
}
