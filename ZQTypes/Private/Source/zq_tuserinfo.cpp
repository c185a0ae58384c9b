// User information from the password database; the domain of a local account
// is the host's name.
#include "ZQTypes/zq_tuserinfo.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char kFile[] = "ZQTypes/Private/Source/zq_tuserinfo";

ZQ_TObject* CreateUserInfo() { return new ZQ_TUserInfo(); }

bool InitializeUserInfo()
{
    zq_SetPackedClass(68, ZQ_TUserInfo::ClassInfo());
    return true;
}

// One password-database entry; false when there is none.
template <class Lookup>
bool ReadEntry(Lookup lookup, std::string& name, std::string& gecos)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = lookup(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found)
            return false;
        name = entry.pw_name ? entry.pw_name : "";
        gecos = entry.pw_gecos ? entry.pw_gecos : "";
        return true;
    }
}

bool ReadByName(const std::string& user, std::string& gecos)
{
    std::string name;
    return ReadEntry([&](passwd* e, char* b, size_t n, passwd** r) { return getpwnam_r(user.c_str(), e, b, n, r); },
                     name, gecos);
}

} // namespace

ZQ_TClassInfo* ZQ_TUserInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(
        false, "ZQ_TUserInfo", sizeof(ZQ_TUserInfo), ZQ_TObject::ClassInfo(), &CreateUserInfo, &InitializeUserInfo,
        {ZQ_IHashable::ClassInfo(), ZQ_IHumanReadable::ClassInfo(), ZQ_IPrintable::ClassInfo()});
}

void* ZQ_TUserInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TUserInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IHashable::FindClass(name))
        return p;
    if (void* p = ZQ_IHumanReadable::FindClass(name))
        return p;
    return ZQ_IPrintable::FindClass(name);
}

ZQ_TUserInfo::ZQ_TUserInfo(const ZQ_TString& user, const ZQ_TString& domain) : m_user(user), m_domain(domain) {}

ZQ_TUserInfo::ZQ_TUserInfo(const ZQ_TUserInfo& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHashable(other), ZQ_IHumanReadable(other), ZQ_IPrintable(other),
      ZQ_TObject(other), m_user(other.m_user), m_domain(other.m_domain), m_fullName(other.m_fullName),
      m_comment(other.m_comment)
{}

ZQ_TString ZQ_TUserInfo::LocalDomain()
{
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || !name[0])
        return ZQ_TString("localhost");
    return ZQ_TString(name);
}

ZQ_TUserInfo ZQ_TUserInfo::CurrentUser()
{
    std::string name, gecos;
    const uid_t uid = geteuid();
    if (!ReadEntry([&](passwd* e, char* b, size_t n, passwd** r) { return getpwuid_r(uid, e, b, n, r); }, name, gecos)
        || name.empty())
        return ZQ_TUserInfo();
    return ZQ_TUserInfo(ZQ_TString(name.c_str()), LocalDomain());
}

ZQ_TUserInfo& ZQ_TUserInfo::Assign(const ZQ_TUserInfo& other)
{
    if (this == &other)
        return *this;
    m_user = other.m_user;
    m_domain = other.m_domain;
    m_fullName = other.m_fullName;
    m_comment = other.m_comment;
    return *this;
}

ZQ_TUserInfo& ZQ_TUserInfo::LookUpDetails()
{
    if (m_user.IsEmpty())
        zq_raise<ZQ_ENoSuchUser>(kFile, 281);
    const ZQ_TString computer = LocalDomain().ToUpper();
    if (m_domain.IsEmpty()) {
        // The workstation's domain is the host's name here.
        m_domain = LocalDomain();
        if (m_domain.IsEmpty())
            zq_raise<ZQ_ENoSuchDomain>(kFile, 237);
    }
    const ZQ_TString domain = m_domain.ToUpper();
    if (domain == ZQ_TString("BUILTIN")) {
        m_domain = computer;
        return *this;
    }
    std::string gecos;
    // Accounts of other domains come through the name service too, when it
    // knows them; there is no separate controller to ask.
    if (!ReadByName(m_user.ToUTF8(), gecos))
        zq_raise<ZQ_ENoSuchUser>(kFile, domain == computer ? 250 : 263);
    // GECOS: full name, then comma-separated office and telephone fields.
    const size_t comma = gecos.find(',');
    std::string full = gecos.substr(0, comma);
    std::string comment = comma == std::string::npos ? std::string() : gecos.substr(comma + 1);
    while (!comment.empty() && comment.back() == ',')
        comment.pop_back();
    m_fullName = ZQ_TString(full.c_str());
    m_comment = ZQ_TString(comment.c_str());
    return *this;
}

bool ZQ_TUserInfo::operator==(const ZQ_TUserInfo& other) const
{
    return m_user.ToLower() == other.m_user.ToLower() && m_domain.ToLower() == other.m_domain.ToLower();
}

ZQ_TString ZQ_TUserInfo::ToText() const
{
    if (m_domain.IsEmpty())
        return m_user;
    ZQ_TString text(m_user);
    text += "@";
    text += m_domain;
    return text;
}

ZQ_TUserInfo ZQ_TUserInfo::FromText(const ZQ_TString& text)
{
    const int at = text.Find('@');
    if (at < 0)
        return ZQ_TUserInfo(text, ZQ_TString());
    return ZQ_TUserInfo(text.SubString(0, at), text.SubString(at + 1));
}

uint32_t ZQ_TUserInfo::Hash(uint32_t shift) const
{
    return m_domain.ToLower().Hash(shift) + m_user.ToLower().Hash(shift);
}

void ZQ_TUserInfo::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(m_user).Pack(m_domain).Pack(m_fullName).Pack(m_comment);
}

void ZQ_TUserInfo::Unpack(ZQ_IUnpacking& unpacking)
{
    unpacking.Unpack(m_user).Unpack(m_domain).Unpack(m_fullName).Unpack(m_comment);
}

bool ZQ_TUserInfo::Equals(const ZQ_IPackable& other) const
{
    const auto* u = static_cast<const ZQ_TUserInfo*>(other.Cast("ZQ_TUserInfo"));
    return u && *this == *u;
}

std::ostream& ZQ_TUserInfo::Print(std::ostream& stream) const
{
    m_user.Print(stream);
    if (!m_domain.IsEmpty()) {
        stream << "@";
        m_domain.Print(stream);
    }
    return stream;
}

void ZQ_TUserInfo::WriteBody(ZQ_THumanReadableStream& stream) const { stream << ToText(); }

bool ZQ_TUserInfo::ReadBody(ZQ_THumanReadableStream& stream)
{
    ZQ_TString text;
    stream >> text;
    Assign(FromText(text));
    return false;
}
