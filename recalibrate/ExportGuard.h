// Nothing throws across the library's C interface: every export runs its
// body through guarded(), which turns an escaping exception into the
// export's failure value and says so on the error stream.
#pragma once

#include <cstdio>
#include <exception>

namespace recal {

template <class R, class F>
R guarded(const char* function, R failure, F&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", function, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unknown exception\n", function);
    }
    return failure;
}

template <class F>
void guardedVoid(const char* function, F&& body)
{
    guarded(function, 0, [&] {
        body();
        return 0;
    });
}

} // namespace recal
