// Compiled alone by e2e.FormatCheck: the same call with every value its
// format asks for builds.
#include "dotsim/Feedback.h"

void reportInvalidConfiguration(const char* name, const char* reason)
{
    dotsim::logf(FEEDBACK_ERROR, 0, "Configuration '%s' is invalid (%s)\n", name, reason);
}
