// Reads a statement of the host's script language as the host would run it:
// one call "Object:Function(arg, ...)" whose arguments are integers or
// string literals ("..." with the escapes \\ \" \n \r \t \xHH).
#pragma once

#include "Imported/plugkit/Plugkit.h"

#include <optional>
#include <string>
#include <vector>

namespace plugkit {

struct ScriptCall
{
    std::string function;          // "VexaOut_Dialog:LogError"
    std::vector<std::string> args; // literals unescaped, integers as written
    bool operator==(const ScriptCall&) const = default;
};

// Nothing when the text is not exactly one well-formed call.
PLUGKIT_EXPORT std::optional<ScriptCall> parseStatement(const std::string& text);

} // namespace plugkit
