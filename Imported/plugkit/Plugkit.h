// The proofing host's script engine as a plug-in sees it: one call that
// runs a statement of the host's script language.
#pragma once

#include <string>
#include <vector>

// Runs a script statement; 0 on success. The stand-in has no interpreter:
// it records the statement, which is all a renderer's feedback needs.
int plugkit_execute(const char* statement, void* reserved);

namespace plugkit {
// The statements run so far, oldest first, and a way to forget them.
std::vector<std::string> executedStatements();
void clearExecutedStatements();
} // namespace plugkit
