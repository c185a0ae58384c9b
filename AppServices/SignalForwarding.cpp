#include "AppServices/SignalForwarding.h"

#include "AppServices/LogStreams.h"

#include <ostream>

namespace sigfwd {

void reportEscapedException(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        logErrorStream() << "An exception escaped the handling of a signal: " << e.what() << '\n';
    } catch (...) {
        logErrorStream() << "An unknown exception escaped the handling of a signal" << '\n';
    }
}

} // namespace sigfwd
