// File information: the value, its packed and human-readable forms, the
// status queries, directory listing, removal and the path services.
#include "ZQTypes/zq_tfileinfo.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tlist.h"
#include "zq_turl_local.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_tfileinfo";

std::atomic<bool> g_utcTimestamps{false};

ZQ_TObject* CreateFileInfo() { return new ZQ_TFileInfo(); }

bool InitializeFileInfo()
{
    zq_SetPackedClass(66, ZQ_TFileInfo::ClassInfo());
    // Any value counts, an empty one too.
    g_utcTimestamps = std::getenv("ZQ_USE_UTC_TIMESTAMPS") != nullptr;
    return true;
}

std::string Utf8(const ZQ_TString& text) { return std::string(text.ToUTF8()); }

ZQ_TString LastSegment(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return ZQ_TString((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
}

ZQ_TUserInfo OwnerOf(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !entry.pw_name)
        return ZQ_TUserInfo();
    return ZQ_TUserInfo(ZQ_TString(entry.pw_name), ZQ_TUserInfo::LocalDomain());
}

// One file time as the class keeps it: milliseconds are the finest part.
ZQ_TTime TimeOf(const timespec& t)
{
    const uint32_t micro = uint32_t(t.tv_nsec / 1000000) * 1000;
    if (g_utcTimestamps) {
        std::tm utc{};
        const time_t seconds = t.tv_sec;
        if (!gmtime_r(&seconds, &utc))
            return ZQ_TTime();
        return ZQ_TTime(ZQ_TTime::UTC, uint16_t(utc.tm_year + 1900), uint8_t(utc.tm_mon + 1), uint8_t(utc.tm_mday),
                        uint8_t(utc.tm_hour), uint8_t(utc.tm_min), uint8_t(utc.tm_sec), micro);
    }
    ZQ_TTime time{int64_t(t.tv_sec)};
    time.SetMicroseconds(micro);
    return time;
}

// Access, modification and change-of-status times; a time the class cannot
// hold (before 1970, after 2106) gives the fixed fall-back for all three.
void SetTimes(const struct stat& st, ZQ_TTime& access, ZQ_TTime& modification, ZQ_TTime& creation)
{
    try {
        ZQ_TTime a = TimeOf(st.st_atim);
        ZQ_TTime m = TimeOf(st.st_mtim);
        ZQ_TTime c = TimeOf(st.st_ctim);
        access = a;
        modification = m;
        creation = c;
    } catch (const ZQ_EIllegalTime&) {
        const ZQ_TTime fallBack(1970, 1, 2, 1, 1, 1, 0);
        access = modification = creation = fallBack;
    }
}

ZQ_TAny URLData(const ZQ_TURL& url) { return ZQ_TAny(static_cast<const ZQ_IPackable&>(url)); }

// Removes the entry name of the directory parent without following a
// symbolic link anywhere; true when it and everything below it are gone.
bool RemoveEntry(int parent, const char* name, bool recursive, int depth)
{
    struct stat st;
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(parent, name, 0) == 0;
    bool all = true;
    // Deeper trees than this are left alone rather than risk the stack.
    if (recursive && depth < 256) {
        const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            return false;
        }
        std::vector<std::string> names;
        while (dirent* e = readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        for (const std::string& child : names)
            all = RemoveEntry(dirfd(dir), child.c_str(), true, depth + 1) && all;
        closedir(dir);
    }
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 && all;
}

// The entries of a directory with their status (not following links), in
// the order the system gives them; false when it cannot be read.
struct Listed
{
    std::string name;
    struct stat status;
};

bool ListDirectory(const std::string& path, std::vector<Listed>& out, bool withStatus)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        Listed entry{};
        entry.name = e->d_name;
        // An entry whose status is asked for and that vanished since the
        // directory was read has none to give: it is passed over.
        if (!withStatus || fstatat(dirfd(dir), e->d_name, &entry.status, AT_SYMLINK_NOFOLLOW) == 0)
            out.push_back(entry);
    }
    closedir(dir);
    return true;
}

} // namespace

ZQ_TClassInfo* ZQ_TFileInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TFileInfo", sizeof(ZQ_TFileInfo), ZQ_TObject::ClassInfo(), &CreateFileInfo,
                                  &InitializeFileInfo, {ZQ_IPackable::ClassInfo(), ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TFileInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TFileInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

ZQ_TFileInfo::ZQ_TFileInfo() = default;

ZQ_TFileInfo::ZQ_TFileInfo(const ZQ_TURL& url, bool skipOwner) { SetFromURL(url, skipOwner); }

ZQ_TFileInfo::ZQ_TFileInfo(const ZQ_TString& path, bool skipOwner) { SetFromPath(path, skipOwner); }

ZQ_TFileInfo::ZQ_TFileInfo(const ZQ_TString& directory, const ZQ_TString& name, bool skipOwner)
{
    if (!directory.IsEmpty() && directory.CharAt(-1) == '/')
        SetFromPath(directory + name, skipOwner);
    else
        SetFromPath(directory + "/" + name, skipOwner);
}

ZQ_TFileInfo::ZQ_TFileInfo(const ZQ_TFileInfo& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHumanReadable(other), ZQ_TObject(other), m_isFile(other.m_isFile),
      m_url(other.m_url), m_owner(other.m_owner), m_size(other.m_size), m_accessTime(other.m_accessTime),
      m_modificationTime(other.m_modificationTime), m_creationTime(other.m_creationTime),
      m_attributes(other.m_attributes)
{}

ZQ_TFileInfo::~ZQ_TFileInfo() = default;

ZQ_TFileInfo& ZQ_TFileInfo::operator=(const ZQ_TFileInfo& other)
{
    if (this == &other)
        return *this;
    m_isFile = other.m_isFile;
    m_url = other.m_url;
    m_owner = other.m_owner;
    m_size = other.m_size;
    m_accessTime = other.m_accessTime;
    m_modificationTime = other.m_modificationTime;
    m_creationTime = other.m_creationTime;
    m_attributes = other.m_attributes;
    return *this;
}

ZQ_TFileInfo& ZQ_TFileInfo::operator=(const ZQ_TString& path) { return SetFromPath(path, false); }
ZQ_TFileInfo& ZQ_TFileInfo::operator=(const ZQ_TURL& url) { return SetFromURL(url, false); }

ZQ_TFileInfo& ZQ_TFileInfo::SetFromPath(const ZQ_TString& path, bool skipOwner)
{
    const ZQ_TString text(path); // path may be one of our own fields
    if (text.SubString(0, 5) == "file:")
        m_url = ZQ_TURL(text);
    else
        m_url = ZQ_TURL::LocalToURL(text);
    const std::string local = Utf8(m_url.GetLocalFileName());
    struct stat st;
    if (::stat(local.c_str(), &st) != 0)
        zq_raise<ZQ_ECouldNotGetFileInfo>(kSource, __LINE__, ZQ_TString(),
                                          ZQ_TAny(static_cast<const ZQ_IPackable&>(text)));
    m_isFile = S_ISDIR(st.st_mode) ? 0 : 1;
    m_size = double(st.st_size);
    SetTimes(st, m_accessTime, m_modificationTime, m_creationTime);
    m_owner = skipOwner ? ZQ_TUserInfo() : OwnerOf(st.st_uid);
    return *this;
}

ZQ_TFileInfo& ZQ_TFileInfo::SetFromURL(const ZQ_TURL& url, bool skipOwner)
{
    m_url = ZQ_TURL(url);
    const std::string local = Utf8(m_url.GetLocalFileName());
    struct stat st;
    if (::lstat(local.c_str(), &st) != 0)
        zq_raise<ZQ_ECouldNotGetFileInfo>(kSource, __LINE__, ZQ_TString(), URLData(m_url));
    m_isFile = S_ISDIR(st.st_mode) ? 0 : 1;
    m_size = double(st.st_size);
    const ZQ_TString name = LastSegment(local);
    m_attributes = (!name.IsEmpty() && name.CharAt(0) == '.') ? ZQ_TString("hidden") : ZQ_TString();
    SetTimes(st, m_accessTime, m_modificationTime, m_creationTime);
    m_owner = skipOwner ? ZQ_TUserInfo() : OwnerOf(st.st_uid);
    return *this;
}

bool ZQ_TFileInfo::operator==(const ZQ_TFileInfo& other) const
{
    return m_isFile == other.m_isFile && m_url == other.m_url && m_owner == other.m_owner && m_size == other.m_size
           && m_accessTime == other.m_accessTime && m_modificationTime == other.m_modificationTime
           && m_creationTime == other.m_creationTime && m_attributes == other.m_attributes;
}

uint32_t ZQ_TFileInfo::GetChangeStamp() const
{
    // The size is taken modulo 2^32 first (as an unsigned 32-bit number).
    const double clamped = m_size < 0 ? 0 : m_size >= 18446744073709551615.0 ? 0 : m_size;
    const uint32_t s = uint32_t(uint64_t(clamped)) % 1000000u;
    const uint32_t t = m_modificationTime.GetSeconds(); // whole seconds since second 0
    return (s + t) % 999999999u;
}

ZQ_TList& ZQ_TFileInfo::ListNames(ZQ_TList& out) const
{
    if (m_isFile)
        zq_raise<ZQ_ENotADirectory>(kSource, __LINE__, ZQ_TString(), URLData(m_url));
    std::vector<Listed> entries;
    if (!ListDirectory(Utf8(m_url.GetLocalFileName()), entries, false))
        zq_raise<ZQ_ENotADirectory>(kSource, __LINE__, ZQ_TString(), URLData(m_url));
    for (const Listed& e : entries)
        out.Append(ZQ_TAny(e.name.c_str()));
    return out;
}

ZQ_TList ZQ_TFileInfo::ListNames() const
{
    ZQ_TList out;
    ListNames(out);
    return out;
}

ZQ_TList& ZQ_TFileInfo::ListInfos(ZQ_TList& out, bool skipOwner) const
{
    if (m_isFile)
        zq_raise<ZQ_ENotADirectory>(kSource, __LINE__, ZQ_TString(), URLData(m_url));
    std::vector<Listed> entries;
    if (!ListDirectory(Utf8(m_url.GetLocalFileName()), entries, true))
        zq_raise<ZQ_ENotADirectory>(kSource, __LINE__, ZQ_TString(), URLData(m_url));
    for (const Listed& e : entries) {
        ZQ_TFileInfo info;
        info.m_isFile = S_ISDIR(e.status.st_mode) ? 0 : 1;
        info.m_url = m_url.ChildURL(ZQ_TString(e.name.c_str()));
        info.m_owner = skipOwner ? ZQ_TUserInfo() : OwnerOf(e.status.st_uid);
        info.m_size = double(e.status.st_size);
        info.m_attributes = e.name[0] == '.' ? ZQ_TString("hidden") : ZQ_TString();
        SetTimes(e.status, info.m_accessTime, info.m_modificationTime, info.m_creationTime);
        out.Append(ZQ_TAny(static_cast<const ZQ_IPackable&>(info)));
    }
    return out;
}

ZQ_TList ZQ_TFileInfo::ListInfos(bool skipOwner) const
{
    ZQ_TList out;
    ListInfos(out, skipOwner);
    return out;
}

ZQ_TFileInfo& ZQ_TFileInfo::SetIsFile(int32_t isFile)
{
    m_isFile = isFile;
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetURL(const ZQ_TURL& url)
{
    m_url = ZQ_TURL(url);
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetOwner(const ZQ_TUserInfo& owner)
{
    m_owner = owner;
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetSize(double size)
{
    m_size = size;
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetAccessTime(const ZQ_TTime& time)
{
    m_accessTime = time;
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetModificationTime(const ZQ_TTime& time)
{
    m_modificationTime = time;
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetCreationTime(const ZQ_TTime& time)
{
    m_creationTime = time;
    return *this;
}
ZQ_TFileInfo& ZQ_TFileInfo::SetAttributes(const ZQ_TString& attributes)
{
    m_attributes = ZQ_TString(attributes);
    return *this;
}

bool ZQ_TFileInfo::Remove(bool recursive)
{
    std::string local;
    try {
        local = Utf8(m_url.GetLocalFileName());
    } catch (const ZQ_EException&) {
        return false; // no local file to remove
    }
    if (local.empty() || local == "/")
        return false;
    // The kind is read from the file system now, never from the fields (which
    // may come from a peer), so that a link to a directory is only unlinked.
    return RemoveEntry(AT_FDCWD, local.c_str(), recursive, 0);
}

bool ZQ_TFileInfo::Exists(const ZQ_TURL& url)
{
    try {
        return Exists(url.GetLocalFileName());
    } catch (const ZQ_EException&) {
        return false;
    }
}

bool ZQ_TFileInfo::Exists(const ZQ_TString& path)
{
    struct stat st;
    return ::lstat(Utf8(path).c_str(), &st) == 0;
}

bool ZQ_TFileInfo::MakeDirectory(const ZQ_TURL& url)
{
    try {
        return MakeDirectory(url.GetLocalFileName());
    } catch (const ZQ_EException&) {
        return false;
    }
}

bool ZQ_TFileInfo::MakeDirectory(const ZQ_TString& path) { return ::mkdir(Utf8(path).c_str(), 0777) == 0; }

ZQ_TString ZQ_TFileInfo::GetFullPath(const ZQ_TString& path)
{
    const std::string full = zq_urllocal::AbsoluteLocalName(Utf8(path));
    if (full.size() >= 4096)
        return ZQ_TString();
    return ZQ_TString(full.c_str());
}

ZQ_TURL ZQ_TFileInfo::GetAbsoluteURL(const ZQ_TURL& url)
{
    return ZQ_TURL::LocalToURL(GetFullPath(url.GetLocalFileName()));
}

bool ZQ_TFileInfo::UsesUTCTimestamps() { return g_utcTimestamps; }

bool ZQ_TFileInfo::Equals(const ZQ_IPackable& other) const
{
    const auto* info = static_cast<const ZQ_TFileInfo*>(other.Cast("ZQ_TFileInfo"));
    return info && *this == *info;
}

void ZQ_TFileInfo::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(uint8_t(m_isFile));
    packing.Pack(m_url).Pack(m_owner).Pack(m_size);
    packing.Pack(m_accessTime).Pack(m_modificationTime).Pack(m_creationTime).Pack(m_attributes);
}

void ZQ_TFileInfo::Unpack(ZQ_IUnpacking& unpacking)
{
    uint8_t isFile = 0;
    unpacking.Unpack(isFile);
    unpacking.Unpack(m_url).Unpack(m_owner).Unpack(m_size);
    unpacking.Unpack(m_accessTime).Unpack(m_modificationTime).Unpack(m_creationTime).Unpack(m_attributes);
    m_isFile = isFile;
}

void ZQ_TFileInfo::WriteBody(ZQ_THumanReadableStream& stream) const
{
    stream.WriteText(m_isFile ? "FILE " : "DIR  ");
    stream << m_url << zq_newline;
    stream.WriteText("OWNER ");
    stream << m_owner;
    stream.WriteText("( ");
    stream.Indent();
    stream << m_size << zq_newline;
    stream << m_accessTime << zq_newline;
    stream << m_modificationTime << zq_newline;
    stream << m_creationTime << zq_newline;
    stream << m_attributes;
    stream.Outdent();
    stream << zq_newline;
    stream.WriteText(")");
}

bool ZQ_TFileInfo::ReadBody(ZQ_THumanReadableStream& stream)
{
    const ZQ_TString whiteSpace(" \t\n\r");
    const ZQ_TString kind = stream.ReadUntil(whiteSpace);
    if (kind == "DIR")
        m_isFile = 0;
    else if (kind == "FILE")
        m_isFile = 1;
    else
        stream.RaiseSyntaxError();
    stream >> m_url;
    stream.SkipWhiteSpace();
    char c = char(stream.Read());
    if (c == 'O') {
        stream.UnreadByte(c);
        if (stream.ReadUntil(whiteSpace) != "OWNER")
            stream.RaiseSyntaxError();
        stream >> m_owner;
        stream.SkipWhiteSpace();
        c = char(stream.Read());
    }
    if (c == '}')
        return true;
    if (c != '(')
        stream.RaiseSyntaxError();
    stream >> m_size >> m_accessTime >> m_modificationTime >> m_creationTime >> m_attributes;
    stream.SkipWhiteSpace();
    if (char(stream.Read()) != ')')
        stream.RaiseSyntaxError();
    return false;
}
