// The pieces of the local-file-name conversions that depend on the machine,
// apart so that tests can give them a mount table of their own.
#pragma once

#include "ZQTypes/zq_tstring.h"

#include <string>
#include <vector>

namespace zq_urllocal {

// A mounted network file system: "//host/share" (SMB) or "host:/export" (NFS).
struct NetworkMount
{
    std::string host;       // lower case
    std::string remotePath; // share or export path, no leading or trailing "/"
    std::string mountPoint; // absolute, no trailing "/" (except the root)
};

// The network mounts of a mountinfo text (/proc/self/mountinfo format).
std::vector<NetworkMount> ParseMountInfo(const std::string& text);
// The network mounts of this machine, read afresh.
std::vector<NetworkMount> NetworkMounts();

// The local name of a normalised URL path on a host, through the mounts;
// empty when no mount serves it.
std::string LocalNameOnMounts(const std::string& host, const std::string& path,
                              const std::vector<NetworkMount>& mounts);
// Host and path (normalised, no leading "/") of an absolute local name that
// lies on a network mount; false when none holds it.
bool RemoteNameOfLocal(const std::string& absolute, const std::vector<NetworkMount>& mounts, std::string& host,
                       std::string& path);

// An absolute, lexically normalised form of a local name ("/.." stays "/";
// symbolic links are not followed).
std::string AbsoluteLocalName(const std::string& name);
// This machine's host name ("localhost" when it cannot be read).
std::string LocalHostName();

// The medium that holds a local name (or its nearest existing parent).
struct Medium
{
    bool removable = false;
    std::string serial; // eight lower-case hexadecimal digits
    std::string label;
};
Medium MediumOf(const std::string& localName);

} // namespace zq_urllocal
