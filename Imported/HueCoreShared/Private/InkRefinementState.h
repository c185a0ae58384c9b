// The running state of an ink refinement as text, so that a refinement
// stored with a task can be restored and refined further.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <istream>
#include <memory>
#include <string>

namespace huecore {

class InkRefinementCore;

std::string inkRefinementStateText(const InkRefinementCore& core);
// Reads what inkRefinementStateText wrote, reopening the profile in the
// library; null on a malformed or oversized state, with line set to the
// line that failed (counted on from its value).
std::shared_ptr<InkRefinementCore> readInkRefinementState(std::istream& in, const TCMSLibraryPtr& library, int& line);

} // namespace huecore
