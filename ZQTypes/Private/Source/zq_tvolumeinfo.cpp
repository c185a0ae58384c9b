// Volume information: the query through the mount table and statvfs, and the
// packed and human-readable forms.
#include "ZQTypes/zq_tvolumeinfo.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_turl.h"
#include "zq_turl_local.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace {

// ClassInfo hands this factory to Declare, so the class has to keep a constructor that takes no
// arguments.
ZQ_TObject* CreateVolumeInfo() { return new ZQ_TVolumeInfo(); }

// The position of a name is its type code: WriteBody indexes with m_type and ReadBody stores the
// position it matched, so reordering the names changes what existing text means.
const char* const kTypeNames[] = {"UNKNOWN", "FIXED", "REMOVABLE", "NETWORK"};

// Both strings stay empty when MountOf finds no matching line, and SetFromPath relies on that when
// it goes on without a mount.
struct Mount
{
    std::string type;
    std::string source;
};

// mountinfo escapes blanks and backslashes as octal.
std::string Unescaped(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The bound lets an escape end the string: for "\040" alone, i + 3 is 3 and the size 4, so
        // "040" is read as octal 32, a blank. A backslash with fewer than three characters after
        // it is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size()) {
            out += char(std::strtol(s.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The mount of the device number, from this process's mount table.
bool MountOf(dev_t device, Mount& mount)
{
    std::ifstream in("/proc/self/mountinfo");
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        std::string field;
        while (fields >> field)
            f.push_back(field);
        // The number of optional fields before the lone "-" varies, so the type and source are
        // located relative to it and not by a fixed index.
        size_t dash = 0;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        // The last test also covers a line without "-", where dash ends up equal to f.size().
        if (f.size() < 5 || f[2] != wanted || dash + 2 >= f.size())
            continue;
        mount.type = f[dash + 1];
        mount.source = Unescaped(f[dash + 2]);
        found = true; // the last of several mounts of one device is the visible one
    }
    return found;
}

// The label of a block device from the udev label links, or empty.
std::string LabelOf(const std::string& device)
{
    char target[PATH_MAX];
    // Sources that are no path, such as "tmpfs" or "server:/share", have no label. Both this path
    // and the links below are resolved to their final target, since one device can be reached
    // under several names.
    if (device.empty() || device[0] != '/' || !realpath(device.c_str(), target))
        return std::string();
    const std::string resolved = target;
    DIR* dir = opendir("/dev/disk/by-label");
    if (!dir)
        return std::string();
    std::string label;
    while (dirent* e = readdir(dir)) {
        const std::string link = std::string("/dev/disk/by-label/") + e->d_name;
        char linked[PATH_MAX];
        // Skips "." and "..", links that no longer resolve, and labels of other devices.
        if (e->d_name[0] == '.' || !realpath(link.c_str(), linked) || resolved != linked)
            continue;
        const std::string n = e->d_name; // udev writes special bytes as \xHH
        for (size_t i = 0; i < n.size(); ++i) {
            // For "\x20" the two digits "20" are read as hexadecimal 32, a blank; i then moves
            // over the rest of the escape.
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

} // namespace

ZQ_TClassInfo* ZQ_TVolumeInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TVolumeInfo", sizeof(ZQ_TVolumeInfo), ZQ_TObject::ClassInfo(),
                                  &CreateVolumeInfo, nullptr,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TVolumeInfo::FindClass(const char* name)
{
    // A null name asks for the class description instead of a part of this object, so the result
    // must not be used as an object pointer.
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TVolumeInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

ZQ_TVolumeInfo::ZQ_TVolumeInfo() = default;

ZQ_TVolumeInfo::ZQ_TVolumeInfo(const ZQ_TURL& url) { SetFromURL(url); }

ZQ_TVolumeInfo::ZQ_TVolumeInfo(const ZQ_TString& path) { SetFromPath(path); }

ZQ_TVolumeInfo::ZQ_TVolumeInfo(const ZQ_TVolumeInfo& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHumanReadable(other), ZQ_TObject(other)
{
    *this = other;
}

ZQ_TVolumeInfo::~ZQ_TVolumeInfo() = default;

ZQ_TVolumeInfo& ZQ_TVolumeInfo::operator=(const ZQ_TVolumeInfo& other)
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_ejected = other.m_ejected;
    m_totalSize = other.m_totalSize;
    m_freeSize = other.m_freeSize;
    m_name = other.m_name;
    m_serialNumber = other.m_serialNumber;
    m_fileSystemName = other.m_fileSystemName;
    return *this;
}

void ZQ_TVolumeInfo::Reset()
{
    m_type = Unknown;
    m_ejected = 1;
    m_totalSize = m_freeSize = 0;
    m_name = ZQ_TString();
    m_serialNumber = ZQ_TString();
    m_fileSystemName = ZQ_TString();
}

// The order of the tests decides: no type name gives Unknown even for a removable device, and a
// network type wins over the removable flag. "nfs" with true is Network, "udf" with false is
// Removable, "ext4" with false is Fixed. Names are compared whole, so a new FUSE variant needs its
// own entry.
int32_t ZQ_TVolumeInfo::TypeOfFileSystem(const char* fileSystemType, bool removableDevice)
{
    // clang-format off
    static const char* const kNetwork[] = {"nfs",  "nfs4",  "cifs",       "smb3",       "smbfs", "ncpfs",
                                           "afs",  "ceph",  "glusterfs",  "9p",         "sshfs", "fuse.sshfs",
                                           // clang-format on
                                           "davfs", "fuse.davfs2", "fuse.glusterfs", "lustre"};
    if (!fileSystemType || !*fileSystemType)
        return Unknown;
    for (const char* n : kNetwork)
        if (std::strcmp(fileSystemType, n) == 0)
            return Network;
    if (removableDevice || std::strcmp(fileSystemType, "iso9660") == 0 || std::strcmp(fileSystemType, "udf") == 0)
        return Removable;
    return Fixed;
}

ZQ_TVolumeInfo& ZQ_TVolumeInfo::SetFromPath(const ZQ_TString& path)
{
    // Clearing first means that each early return below leaves no data of a previously queried
    // volume.
    Reset();
    // A drive letter names no volume here.
    if (path.Length() >= 2 && path.CharAt(1) == ':')
        return *this;
    std::string local = path.IsEmpty() ? std::string("/") : std::string(path.ToUTF8());
    struct stat st;
    // stat follows symbolic links, so a link is described by the volume of its target.
    if (::stat(local.c_str(), &st) != 0)
        return *this;
    Mount mount;
    const bool mounted = MountOf(st.st_dev, mount);
    const zq_urllocal::Medium medium = zq_urllocal::MediumOf(local);
    // Set before statvfs is tried: if that call fails, the type is kept while the volume still
    // counts as ejected with zero sizes.
    m_type = TypeOfFileSystem(mounted ? mount.type.c_str() : "", medium.removable);
    struct statvfs vfs;
    if (::statvfs(local.c_str(), &vfs) != 0)
        return *this;
    m_ejected = 0;
    // Each factor is converted before multiplying, so the product cannot wrap in an integer type.
    // 1000 blocks of 4096 bytes give 4096000.
    m_totalSize = double(vfs.f_blocks) * double(vfs.f_frsize);
    // f_bavail counts the blocks open to unprivileged users, so this can be less than all the
    // unused space.
    m_freeSize = double(vfs.f_bavail) * double(vfs.f_frsize);
    char serial[16];
    // Keeps the low 32 bits as eight hex digits: an id of 0x1234ABCD56 gives "34abcd56".
    std::snprintf(serial, sizeof serial, "%08x", unsigned(vfs.f_fsid & 0xFFFFFFFFu));
    m_serialNumber = ZQ_TString(serial);
    // The label of a removable medium comes first; otherwise the udev links are searched, which
    // yields an empty name when no mount was found.
    m_name = ZQ_TString((medium.removable && !medium.label.empty() ? medium.label : LabelOf(mount.source)).c_str());
    m_fileSystemName = ZQ_TString(mount.type.c_str());
    return *this;
}

ZQ_TVolumeInfo& ZQ_TVolumeInfo::SetFromURL(const ZQ_TURL& url)
{
    ZQ_TString local;
    try {
        // Only the refusal of a non-local URL is turned into an empty result; other exceptions
        // reach the caller.
        local = url.GetLocalFileName();
    } catch (const ZQ_ENotALocalURL&) {
        Reset();
        return *this;
    }
    return SetFromPath(local);
}

bool ZQ_TVolumeInfo::operator==(const ZQ_TVolumeInfo& other) const
{
    // The free size takes no part, so two readings of one volume stay equal when only its free
    // space has changed.
    return m_type == other.m_type && m_ejected == other.m_ejected && m_totalSize == other.m_totalSize
           && m_name == other.m_name && m_serialNumber == other.m_serialNumber
           && m_fileSystemName == other.m_fileSystemName;
}

bool ZQ_TVolumeInfo::Equals(const ZQ_IPackable& other) const
{
    // An object of another class gives a null cast and therefore compares unequal.
    const auto* info = static_cast<const ZQ_TVolumeInfo*>(other.Cast("ZQ_TVolumeInfo"));
    return info && *this == *info;
}

void ZQ_TVolumeInfo::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(uint8_t(m_type)).Pack(uint8_t(m_ejected)).Pack(m_totalSize).Pack(m_freeSize);
    packing.Pack(m_name).Pack(m_serialNumber).Pack(m_fileSystemName);
}

void ZQ_TVolumeInfo::Unpack(ZQ_IUnpacking& unpacking)
{
    // Type and state travel as single bytes, so they are read into locals of that width and
    // widened afterwards. The order must match Pack.
    uint8_t type = 0;
    uint8_t ejected = 0;
    unpacking.Unpack(type).Unpack(ejected).Unpack(m_totalSize).Unpack(m_freeSize);
    unpacking.Unpack(m_name).Unpack(m_serialNumber).Unpack(m_fileSystemName);
    m_type = type;
    m_ejected = ejected;
}

void ZQ_TVolumeInfo::WriteBody(ZQ_THumanReadableStream& stream) const
{
    // Unpack stores whatever byte it reads, such as 7, so the range is checked before the table is
    // indexed.
    if (m_type >= 0 && m_type <= 3) {
        stream.WriteText(kTypeNames[m_type]);
        stream << zq_newline;
    }
    stream.WriteText(m_ejected ? "EJECTED" : "LOADED");
    stream << zq_newline;
    stream << m_freeSize;
    stream.WriteText("/");
    stream << m_totalSize << zq_newline;
    // ReadBody makes the same choice from the state word, so the three texts must be written
    // exactly when that word is LOADED.
    if (!m_ejected)
        stream << m_name << zq_newline << m_serialNumber << zq_newline << m_fileSystemName << zq_newline;
}

bool ZQ_TVolumeInfo::ReadBody(ZQ_THumanReadableStream& stream)
{
    const ZQ_TString whiteSpace(" \t\n\r");
    stream.SkipWhiteSpace();
    const ZQ_TString type = stream.ReadUntil(whiteSpace);
    // Stays -1 when no name matches, which marks the word as a syntax error.
    int32_t code = -1;
    for (int32_t i = 0; i < 4; ++i)
        if (type == kTypeNames[i])
            code = i;
    if (code < 0)
        stream.RaiseSyntaxError();
    m_type = code;
    stream.SkipWhiteSpace();
    const ZQ_TString state = stream.ReadUntil(whiteSpace);
    if (state == "LOADED")
        m_ejected = 0;
    else if (state == "EJECTED")
        m_ejected = 1;
    else
        stream.RaiseSyntaxError();
    // The free size comes before the total, as WriteBody puts it: "4096/8192" means 4096 free of
    // 8192. Blanks before the slash are accepted.
    stream >> m_freeSize;
    stream.SkipWhiteSpace();
    if (char(stream.Read()) != '/')
        stream.RaiseSyntaxError();
    stream >> m_totalSize;
    if (!m_ejected)
        stream >> m_name >> m_serialNumber >> m_fileSystemName;
    return false;
}
