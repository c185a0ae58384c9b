// Test support of the built-ins: the plug-ins loaded through the host
// stand-in, and the statements the host received.
#pragma once

#include "Imported/plugkit/PlugkitHost.h"
#include "Imported/plugkit/ScriptStatement.h"

#include <string>
#include <vector>

namespace bltintest {

using plugkit::Value;

plugkit::Host& connectionHost();
plugkit::Host& configHost();

inline Value str(const std::string& s) { return Value::string(s); }
inline Value num(long v) { return Value::integer(v); }

// Statements run since the last clear that call the given function.
std::vector<plugkit::ScriptCall> callsOf(const std::string& function);

} // namespace bltintest
