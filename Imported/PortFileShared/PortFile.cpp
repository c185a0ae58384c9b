// UNC names do not exist on Linux: every conversion fails honestly.
#include "Imported/PortFileShared/PortFile.h"

int FileNameToUNC(const char* /*path*/, char* buffer, std::size_t size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 1;
}
