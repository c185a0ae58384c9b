// Printer models that print white ink or clear ink, by their model name.
#pragma once

namespace vyn {

// Exact, case-sensitive comparison.
bool isWhiteInkModel(const char* model);
// Comparison without regard to case.
bool isClearInkModel(const char* model);

} // namespace vyn
