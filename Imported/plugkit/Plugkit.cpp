// Statements of the host, recorded in order with the thread that ran them,
// and checked against the script language's call syntax.
#include "Imported/plugkit/Plugkit.h"
#include "Imported/plugkit/ScriptStatement.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex gLock;
std::condition_variable gChanged;
// Made when the engine loads, so that it outlives every plug-in loaded
// after it: a plug-in may still post while it is being unloaded.
std::vector<std::string> gStatements;
std::vector<std::string>& statements() { return gStatements; }
} // namespace

int plugkit_exec(const char* statement, int)
{
    if (!statement)
        return -1;
    bool wellFormed = plugkit::parseStatement(statement).has_value();
    {
        std::lock_guard<std::mutex> g(gLock);
        statements().emplace_back(statement);
    }
    gChanged.notify_all();
    return wellFormed ? 0 : -1;
}

namespace plugkit {
std::vector<std::string> executedStatements()
{
    std::lock_guard<std::mutex> g(gLock);
    return statements();
}

void clearExecutedStatements()
{
    std::lock_guard<std::mutex> g(gLock);
    statements().clear();
}

bool waitForStatement(const std::string& part, int milliseconds)
{
    std::unique_lock<std::mutex> g(gLock);
    return gChanged.wait_for(g, std::chrono::milliseconds(milliseconds), [&] {
        for (const std::string& s : statements())
            if (s.find(part) != std::string::npos)
                return true;
        return false;
    });
}
} // namespace plugkit
