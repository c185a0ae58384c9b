// Local file names of "file" URLs. There are no drive letters or local shares
// here: a URL names a file of this machine by its absolute path, a file on a
// mounted SMB or NFS file system by the server's host and share, and anything
// else is not local. Paths are normalised before they become local names, so
// ".." can never leave the folder a URL names.
#include "ZQTypes/Private/Source/zq_turl_local.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_turl.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const char kSource[] = "ZQTypes/Private/Source/zq_turl";

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Undoes the octal escapes (\040) of mountinfo fields.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            out += char(std::strtol(s.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && s[start] == '/')
        ++start;
    return s.substr(start);
}

// "a/b" starts with "a" as whole segments; the first segment without case.
bool SegmentPrefix(const std::string& path, const std::string& prefix, bool firstNoCase)
{
    if (prefix.empty())
        return true;
    if (path.size() < prefix.size() || (path.size() > prefix.size() && path[prefix.size()] != '/'))
        return false;
    const size_t first = std::min(prefix.find('/'), prefix.size());
    if (firstNoCase) {
        if (Lower(path.substr(0, first)) != Lower(prefix.substr(0, first)))
            return false;
        return path.compare(first, prefix.size() - first, prefix, first) == 0;
    }
    return path.compare(0, prefix.size(), prefix) == 0;
}

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The volume label of a block device, from the udev label links (whose
// names escape blanks and slashes as \xNN).
std::string LabelOfDevice(const std::string& device)
{
    DIR* dir = opendir("/dev/disk/by-label");
    if (!dir)
        return std::string();
    std::string label;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        char target[PATH_MAX];
        const std::string link = std::string("/dev/disk/by-label/") + e->d_name;
        if (!realpath(link.c_str(), target) || device != target)
            continue;
        const std::string n = e->d_name;
        for (size_t i = 0; i < n.size(); ++i) {
            if (n[i] == '\\' && i + 3 < n.size() && n[i + 1] == 'x') {
                label += char(std::strtol(n.substr(i + 2, 2).c_str(), nullptr, 16));
                i += 3;
            } else {
                label += n[i];
            }
        }
        break;
    }
    closedir(dir);
    return label;
}

bool IsDriveName(const ZQ_TString& path)
{
    return path.Length() >= 2 && path.CharAt(1) == ':' && (path.Length() == 2 || path.CharAt(2) == '/');
}

void CheckRemovableMedium(const std::string& localName, const ZQ_TURL& url)
{
    ZQ_TString serial;
    if (!url.FindParameter(ZQ_TString("SN"), serial))
        return;
    if (ZQ_TString(zq_urllocal::MediumOf(localName).serial.c_str()) != serial)
        zq_raise<ZQ_ERemovableMediumChanged>(kSource, 152);
}

} // namespace

namespace zq_urllocal {

std::vector<NetworkMount> ParseMountInfo(const std::string& text)
{
    std::vector<NetworkMount> mounts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        std::string field;
        while (fields >> field)
            f.push_back(field);
        const auto dash = std::find(f.begin(), f.end(), std::string("-"));
        if (f.size() < 5 || dash == f.end() || f.end() - dash < 3)
            continue;
        const std::string type = *(dash + 1);
        const std::string source = Unescape(*(dash + 2));
        NetworkMount m;
        m.mountPoint = Unescape(f[4]);
        if (type == "cifs" || type == "smb3" || type == "smbfs") {
            if (source.size() < 3 || (source.compare(0, 2, "//") != 0 && source.compare(0, 2, "\\\\") != 0))
                continue;
            std::string rest = source.substr(2);
            std::replace(rest.begin(), rest.end(), '\\', '/');
            const size_t slash = rest.find('/');
            if (slash == std::string::npos)
                continue;
            m.host = Lower(rest.substr(0, slash));
            m.remotePath = Trimmed(rest.substr(slash + 1));
        } else if (type == "nfs" || type == "nfs4") {
            const size_t colon = source.find(':');
            if (colon == std::string::npos || colon == 0)
                continue;
            m.host = Lower(source.substr(0, colon));
            m.remotePath = Trimmed(source.substr(colon + 1));
        } else {
            continue;
        }
        if (m.remotePath.empty() && type != "nfs" && type != "nfs4")
            continue;
        mounts.push_back(m);
    }
    return mounts;
}

uint32_t MountCacheTimeOut(const char* text)
{
    constexpr uint32_t kDefault = 2000;
    // The value is read into a buffer of 20 characters, terminator included.
    if (!text || std::strlen(text) >= 20)
        return kDefault;
    const long long value = std::strtoll(text, nullptr, 10);
    const long long clamped = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    return uint32_t(int32_t(clamped));
}

MountCache::MountCache(uint32_t timeOut, Reader reader, Ticks ticks)
    : m_timeOut(timeOut), m_reader(std::move(reader)), m_ticks(std::move(ticks)), m_stamp(m_ticks())
{}

std::vector<NetworkMount> MountCache::Mounts()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint32_t now = m_ticks();
    if (m_valid && now - m_stamp >= m_timeOut) {
        m_valid = false;
        m_stamp = now;
    }
    if (!m_valid) {
        m_mounts = m_reader();
        m_valid = m_timeOut != 0;
    }
    return m_mounts;
}

MountCache& TheMountCache()
{
    // Never destroyed: URLs may be turned into names until the very end.
    static MountCache* cache = new MountCache(
        MountCacheTimeOut(std::getenv("LOCALNAME_CACHE_TIMEOUT")),
        [] { return ParseMountInfo(ReadFile("/proc/self/mountinfo")); },
        [] {
            return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
        });
    return *cache;
}

namespace {
// The time-out is read, and the cache stamped, when the program loads.
[[maybe_unused]] const bool g_mountCacheAtLoad = (TheMountCache(), true);
} // namespace

std::vector<NetworkMount> NetworkMounts() { return TheMountCache().Mounts(); }

std::string LocalNameOnMounts(const std::string& host, const std::string& path, const std::vector<NetworkMount>& mounts)
{
    const std::string h = Lower(host);
    const NetworkMount* best = nullptr;
    for (const NetworkMount& m : mounts)
        if (m.host == h && SegmentPrefix(path, m.remotePath, true)
            && (!best || m.remotePath.size() > best->remotePath.size()))
            best = &m; // the deepest export wins
    if (!best)
        return std::string();
    std::string rest = path.substr(best->remotePath.size());
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    std::string result = best->mountPoint;
    if (!rest.empty()) {
        if (result != "/")
            result += '/';
        result += rest;
    }
    return result;
}

bool RemoteNameOfLocal(const std::string& absolute, const std::vector<NetworkMount>& mounts, std::string& host,
                       std::string& path)
{
    const NetworkMount* best = nullptr;
    const std::string relative = Trimmed(absolute);
    for (const NetworkMount& m : mounts)
        if (SegmentPrefix(relative, Trimmed(m.mountPoint), false)
            && (!best || m.mountPoint.size() > best->mountPoint.size()))
            best = &m; // the deepest mount point holds the file
    if (!best)
        return false;
    std::string rest = relative.substr(Trimmed(best->mountPoint).size());
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    host = best->host;
    path = best->remotePath;
    if (!rest.empty())
        path += (path.empty() ? "" : "/") + rest;
    return true;
}

std::string AbsoluteLocalName(const std::string& name)
{
    std::string full = name;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        const std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
        full = base + "/" + name;
    }
    std::vector<std::string> segments;
    std::istringstream parts(full);
    std::string segment;
    while (std::getline(parts, segment, '/')) {
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string out;
    for (const std::string& s : segments)
        out += "/" + s;
    return out.empty() ? "/" : out;
}

std::string LocalHostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == 0)
        return "localhost";
    return name;
}

Medium MediumOf(const std::string& localName)
{
    Medium medium;
    std::string name = localName;
    struct statvfs vfs
    {};
    struct stat st
    {};
    // A file that does not exist yet lives on its nearest existing parent.
    while (statvfs(name.c_str(), &vfs) != 0 || stat(name.c_str(), &st) != 0) {
        const size_t slash = name.find_last_of('/');
        if (slash == std::string::npos || name == "/")
            return medium;
        name = slash == 0 ? "/" : name.substr(0, slash);
    }
    char serial[16];
    std::snprintf(serial, sizeof serial, "%08x", unsigned(vfs.f_fsid & 0xFFFFFFFFu));
    medium.serial = serial;
    const std::string sys =
        "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    std::string flag = ReadFile(sys + "/removable");
    if (flag.empty())
        flag = ReadFile(sys + "/../removable"); // a partition: ask its disk
    medium.removable = !flag.empty() && flag[0] == '1';
    if (medium.removable) {
        std::string devName;
        std::istringstream uevent(ReadFile(sys + "/uevent"));
        std::string line;
        while (std::getline(uevent, line))
            if (line.rfind("DEVNAME=", 0) == 0)
                devName = line.substr(8);
        medium.label = LabelOfDevice("/dev/" + devName);
    }
    return medium;
}

} // namespace zq_urllocal

ZQ_TString ZQ_TURL::GetLocalFileName() const
{
    if (m_scheme.ToLower() != "file")
        zq_raise<ZQ_ENotALocalURL>(kSource, 1351);
    // Drive letters have no meaning here; a peer's Windows path must not
    // quietly become a relative name in the working directory.
    if (IsDriveName(m_path))
        zq_raise<ZQ_ENotALocalURL>(kSource, 1351);
    // An unpacked URL holds its path as it came: normalise it again, so that
    // ".." cannot climb out, and refuse zero units that would cut the name.
    const ZQ_TString path = NormaliseURLPath(m_path);
    for (unsigned i = 0; i < path.Length(); ++i)
        if (path.Units()[i] == 0)
            zq_raise<ZQ_ENotALocalURL>(kSource, 1351);
    const std::string host = zq_urllocal::LocalHostName();
    const ZQ_TString lowerHost = m_host.ToLower();
    const std::string shortHost = host.substr(0, host.find('.'));
    if (lowerHost.IsEmpty() || lowerHost == "localhost" || lowerHost == ZQ_TString(host.c_str()).ToLower()
        || lowerHost == ZQ_TString(shortHost.c_str()).ToLower()) {
        const std::string local = std::string("/") + path.ToUTF8();
        CheckRemovableMedium(local, *this);
        return ZQ_TString(local.c_str());
    }
    const std::string onMount =
        zq_urllocal::LocalNameOnMounts(lowerHost.ToUTF8(), path.ToUTF8(), zq_urllocal::NetworkMounts());
    if (onMount.empty())
        zq_raise<ZQ_ENotALocalURL>(kSource, 1351);
    return ZQ_TString(onMount.c_str());
}

ZQ_TURL ZQ_TURL::LocalToURL(const ZQ_TString& fileName)
{
    const ZQ_TString file("file");
    // A Windows network name from a peer: \\host\share\rest.
    if (fileName.Length() >= 2 && fileName.CharAt(0) == '\\' && fileName.CharAt(1) == '\\') {
        const ZQ_TString t = fileName.Replace(ZQ_TUnicodeChar('\\'), ZQ_TUnicodeChar('/'));
        const int slash = t.Find('/', 2);
        const ZQ_TString host = (slash < 0 ? t.SubString(2) : t.SubString(2, slash - 2)).ToLower();
        return ZQ_TURL(file, host, slash < 0 ? ZQ_TString() : t.SubString(slash + 1), ZQ_TString());
    }
    const std::string absolute = zq_urllocal::AbsoluteLocalName(fileName.ToUTF8());
    std::string host, path;
    if (zq_urllocal::RemoteNameOfLocal(absolute, zq_urllocal::NetworkMounts(), host, path))
        return ZQ_TURL(file, ZQ_TString(host.c_str()), ZQ_TString(path.c_str()), ZQ_TString());
    return ZQ_TURL(file, ZQ_TString(zq_urllocal::LocalHostName().c_str()), ZQ_TString(absolute.c_str()), ZQ_TString());
}

ZQ_TURL& ZQ_TURL::AddVolumeParameters()
{
    if (m_scheme.ToLower() != "file")
        return *this;
    std::string local;
    try {
        local = ZQ_TURL(*this).SetParameterText(ZQ_TString()).GetLocalFileName().ToUTF8();
    } catch (const ZQ_EURLException&) {
        return *this; // not a file of this machine: no medium to record
    }
    const zq_urllocal::Medium medium = zq_urllocal::MediumOf(local);
    if (!medium.removable)
        return *this;
    ZQ_TDict d = GetParameters();
    d["SN"] = ZQ_TString(medium.serial.c_str());
    d["VOLUME"] = ZQ_TString(medium.label.c_str());
    return SetParameters(d);
}
