#include "BltinTestSupport.h"

#include "Imported/plugkit/Plugkit.h"

namespace bltintest {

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
