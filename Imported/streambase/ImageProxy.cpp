// Image proxies: the tickets of the images of one file.
#include "Imported/streambase/ImageProxy.h"

#include <mutex>

// The pointer leads into the proxy's own vector, so a later AddTicket or Clear can invalidate it.
const SBS_TImageTicket* SBS_TImageProxy::GetTicket(int index) const
{
    return index >= 0 && index < int(tickets_.size()) ? &tickets_[size_t(index)] : nullptr;
}

namespace {
std::mutex gInitLock;
int gInitializations = 0;
} // namespace

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_streambase__()
{
    std::lock_guard<std::mutex> lock(gInitLock);
    // The counter moves from 0 to 1 once; the lock keeps two first calls from both counting.
    if (gInitializations == 0)
        ++gInitializations;
    return true;
}

int SBS_InitializationCount()
{
    std::lock_guard<std::mutex> lock(gInitLock);
    return gInitializations;
}
