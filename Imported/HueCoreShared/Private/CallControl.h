// Entry of a journalled call (CallControl.h).
#pragma once

#include <string>

namespace huecore {

// Records the call; true when a test made it fail, with the reason set in
// error_get() and in *error when given.
bool enterCall(const char* function, const std::string& arguments, std::string* error = nullptr);
// Raises the exception a test asked this call of the function to raise.
void throwIfAsked(const char* function);

} // namespace huecore
