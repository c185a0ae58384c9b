// A wrapper defined in a source and declared in its private header.
#pragma once

namespace parts {
QString newLabel(const char* key, int flags);
}
