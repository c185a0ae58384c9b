// The press-curve calculator: press curve sets ("<name>.tdmset") are
// resolved against the colour settings the calculator is told about.
#pragma once

#include <string>

namespace TandemaCalculator {

// Makes the colour-settings folder the calculator's root; flags are the
// library's own and must be 0. 0, or -1 (the root stays as it was) for a
// folder that does not exist or a flag it does not know.
int pscalc_setCMSRoot(const std::string& cmsFolder, int flags);
// The root last set; empty before.
std::string pscalc_getCMSRoot();

} // namespace TandemaCalculator
