// Nothing throws across the C boundary: every export runs its body through
// guarded(), which turns an escaping exception into the failure value.
#pragma once

#include "vynconnect/DllInterface.h"

#include <exception>

namespace vyn {

template <class R, class F>
R guarded(const char* function, R failure, F&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        traceLog(function, "Exception: %s", e.what());
    } catch (...) {
        traceLog(function, "Unknown exception");
    }
    return failure;
}

template <class F>
void guardedVoid(const char* function, F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        traceLog(function, "Exception: %s", e.what());
    } catch (...) {
        traceLog(function, "Unknown exception");
    }
}

} // namespace vyn
