// Conversion of a local path into the network (UNC) name of its share.
#pragma once

#include <cstddef>
#include <string>

// Writes the network name of path into buffer; 0 on success. Linux has no
// UNC names for local files, so a plain path reports failure (1) and leaves
// the buffer empty. A file URL gives the path it names: "file:///a/b" the
// local "/a/b", "file://host/share/x" the network name "\\host\share\x"
// (percent escapes decoded; an escaped NUL fails).
int FileNameToUNC(const char* path, char* buffer, std::size_t size);

// True when path names a reachable folder. A network name
// "\\host\share\rest" is looked up below the share-root folder
// (ZQ_SHARE_ROOT) as "<root>/host/share/rest"; other paths are local.
bool PFS_isdir(const char* path);
// The local folder that stands for a network name, or the path itself when
// it is no network name; empty when a network name cannot be mapped.
std::string PFS_localPath(const char* path);
