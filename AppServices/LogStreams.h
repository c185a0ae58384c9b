// The program's error and information streams: a text written into one and
// ended by a line end becomes one entry of the installed error logger.
#pragma once

#include <iosfwd>

std::ostream& logErrorStream();
std::ostream& logInfoStream();
