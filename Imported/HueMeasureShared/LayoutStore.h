// The folder of the chart layouts, set when the measurement library starts.
#pragma once

#include <string>

namespace huemeasure {
void setLayoutFolder(const std::string& folder);
std::string layoutFolder();

// Layouts a process registers for as long as it runs (a chart measured
// without being one of the user's): a name reserved before
// TCMS_LayoutAddFromCgats registers it is stored with the process as its
// owner, is never listed by TCMS_LayoutIterator, and is removed by
// removeAbandonedTemporaryLayouts once its process is gone (killed before
// it could remove it). Releasing a name forgets the reservation only.
void reserveTemporaryLayoutName(const std::string& name);
void releaseTemporaryLayoutName(const std::string& name);
// Removes the layouts whose owning process has ended; the number removed.
int removeAbandonedTemporaryLayouts();
} // namespace huemeasure
