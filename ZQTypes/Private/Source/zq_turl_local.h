// The pieces of the local-file-name conversions that depend on the machine,
// apart so that tests can give them a mount table of their own.
#pragma once

#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <functional>
#include <mutex>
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
// The network mounts of this machine, through the process's mount cache.
std::vector<NetworkMount> NetworkMounts();

// The lifetime in milliseconds of the mount cache, from the text of
// LOCALNAME_CACHE_TIMEOUT: its leading decimal integer, with an optional
// sign, taken as unsigned (no digits give 0: read afresh on every use);
// unset, or 20 characters or more, 2000.
uint32_t MountCacheTimeOut(const char* text);

// The network mounts as last read, read again on the first use after the
// time-out has passed since the cache was last invalidated; a time-out of 0
// reads on every use. The invalidation stamp starts at construction, and a
// first fill does not move it.
class MountCache
{
public:
    using Reader = std::function<std::vector<NetworkMount>()>;
    using Ticks = std::function<uint32_t()>; // milliseconds, wrapping

    MountCache(uint32_t timeOut, Reader reader, Ticks ticks);
    std::vector<NetworkMount> Mounts();
    uint32_t TimeOut() const { return m_timeOut; }

private:
    std::mutex m_lock;
    const uint32_t m_timeOut;
    Reader m_reader;
    Ticks m_ticks;
    uint32_t m_stamp;
    bool m_valid = false;
    std::vector<NetworkMount> m_mounts;
};

// The process's mount cache, set up at load from the environment.
MountCache& TheMountCache();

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
