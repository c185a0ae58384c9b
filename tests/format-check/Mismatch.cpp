// Compiled alone by e2e.FormatCheck: a logger's format given fewer values
// than it asks for must fail the build.
#include "dotsim/Feedback.h"

void reportInvalidConfiguration(const char* name)
{
    dotsim::logf(FEEDBACK_ERROR, 0, "Configuration '%s' is invalid (%s)\n", name);
}
