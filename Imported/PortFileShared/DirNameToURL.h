// Conversion of a server folder in network form ("\\server\folder") into
// the URL a caller's machine opens it by.
#pragma once

#include <cstddef>

// Writes "file://server/folder/" for "\\server\folder" (either separator,
// repeated separators collapsed, a closing slash added, spaces, controls,
// '%', '#', '?' and bytes above 0x7e percent-encoded) into url. 0 on
// success; 1 for a null or malformed name (no leading pair of separators or
// no server part) or a URL that does not fit size bytes (url left empty).
int DirNameToURL(const char* dirName, char* url, std::size_t size);
