// Script statements of the host, recorded in order.
#include "Imported/plugkit/Plugkit.h"

#include <mutex>

namespace {
std::mutex gLock;
std::vector<std::string>& statements()
{
    static std::vector<std::string> s;
    return s;
}
} // namespace

int plugkit_execute(const char* statement, void*)
{
    if (!statement)
        return -1;
    std::lock_guard<std::mutex> g(gLock);
    statements().emplace_back(statement);
    return 0;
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
} // namespace plugkit
