// The folder of the chart layouts, set when the measurement library starts.
#pragma once

#include <string>

namespace huemeasure {
void setLayoutFolder(const std::string& folder);
std::string layoutFolder();
} // namespace huemeasure
