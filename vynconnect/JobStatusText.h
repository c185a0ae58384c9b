// The fixed English texts of the job status codes of "Job/Identification/Status".
#pragma once

#include <cstddef>

namespace vyn {

// Empties buffer, writes the text of a known code; 1 when a text was written.
int jobStatusText(int code, char* buffer, size_t capacity);

} // namespace vyn
