// Job notifications: the per-slot entries registered with the ticket layer
// and the dispatcher that hands progress and status to the caller's callbacks.
#pragma once

#include <cstdint>

namespace vyn {

// Returns 0 always; the result code of the work goes to the trace
// (0, -2222 no callback, -3333 status without text, -4444 not an integer,
// -5555 another key).
int dispatchJobNotification(int32_t type, int32_t id, const char* key, int32_t kind, const void* value, int slot);

} // namespace vyn
