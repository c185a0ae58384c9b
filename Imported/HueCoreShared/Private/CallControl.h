// Entry of a journalled call (CallControl.h).
#pragma once

#include <string>

namespace huecore {

// Records the call; true when a test made it fail, with the reason set in
// error_get() and in *error when given.
bool enterCall(const char* function, const std::string& arguments, std::string* error = nullptr);

} // namespace huecore
