// Conversion of a local path into the network (UNC) name of its share.
#pragma once

#include <cstddef>

// Writes the network name of path into buffer; 0 on success. Linux has no
// UNC names for local files, so this reports failure (1) and leaves the
// buffer empty.
int FileNameToUNC(const char* path, char* buffer, std::size_t size);
