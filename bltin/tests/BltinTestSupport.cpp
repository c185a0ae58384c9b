#include "BltinTestSupport.h"

#include "Imported/plugkit/Plugkit.h"

#include <cstdlib>

namespace bltintest {

namespace {
// The test registration hands CTest the environment list unescaped, so only
// its first entry reaches a test; the settings the built-ins read (one tick
// of 20 ms for one second, feedback at level 1) are made here as well,
// before a plug-in is loaded. A value set from outside stays.
const bool kSettingsMade = [] {
    setenv("ZQ_BLTIN_TICK_MS", "20", 0);
    setenv("ZQ_TESSALIN_DEBUG", "1", 0);
    return true;
}();
} // namespace

plugkit::Host& connectionHost()
{
    static plugkit::Host host("vynconnectbltin");
    return host;
}

plugkit::Host& configHost()
{
    static plugkit::Host host("ttessalinconfigbltin");
    return host;
}

std::vector<plugkit::ScriptCall> callsOf(const std::string& function)
{
    std::vector<plugkit::ScriptCall> calls;
    for (const std::string& s : plugkit::executedStatements()) {
        auto call = plugkit::parseStatement(s);
        if (call && call->function == function)
            calls.push_back(*call);
    }
    return calls;
}

} // namespace bltintest
