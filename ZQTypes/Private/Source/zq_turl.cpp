// The URL value: text form, percent-encoding, parsing, parameters, path
// operations, comparison and the serialised forms.
#include "ZQTypes/zq_turl.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_titerator.h"

#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace {

const char kSource[] = "ZQTypes/Private/Source/zq_turl";

const char kPathSet[] = "*-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

bool InPathSet(unsigned c) { return c != 0 && c < 128 && std::strchr(kPathSet, int(c)) != nullptr; }

int HexDigit(unsigned c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

ZQ_TObject* CreateURL() { return new ZQ_TURL(); }

bool InitializeURL()
{
    zq_SetPackedClass(67, ZQ_TURL::ClassInfo());
    return true;
}

// The first segment (up to the first "/", or all) compared without case, the
// rest with case.
bool SamePath(const ZQ_TString& a, const ZQ_TString& b)
{
    const int sa = a.Find('/');
    const int sb = b.Find('/');
    const ZQ_TString fa = sa < 0 ? a : a.SubString(0, sa);
    const ZQ_TString fb = sb < 0 ? b : b.SubString(0, sb);
    if (fa.ToLower() != fb.ToLower())
        return false;
    if (sa < 0 && sb < 0)
        return true;
    if (sa != sb)
        return false;
    return a.SubString(sa) == b.SubString(sb);
}

} // namespace

ZQ_TClassInfo* ZQ_TURL::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TURL", sizeof(ZQ_TURL), ZQ_TObject::ClassInfo(), &CreateURL,
                                  &InitializeURL,
                                  {ZQ_IHashable::ClassInfo(), ZQ_IPrintable::ClassInfo(), ZQ_IScanable::ClassInfo(),
                                   ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TURL::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TURL") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IHashable::FindClass(name))
        return p;
    if (void* p = ZQ_IPrintable::FindClass(name))
        return p;
    if (void* p = ZQ_IScanable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

// ---------------------------------------------------------------- encoding

ZQ_TString ZQ_TURL::EncodeURLText(const ZQ_TString& text, bool pathSet)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.ToUTF8()); *p; ++p) {
        if (InPathSet(*p) && (pathSet || *p != '/')) {
            out += char(*p);
        } else {
            out += '%';
            out += kHex[*p >> 4];
            out += kHex[*p & 15];
        }
    }
    return ZQ_TString(out.c_str());
}

ZQ_TString ZQ_TURL::DecodeURLText(const ZQ_TString& text)
{
    std::string bytes;
    const unsigned n = text.Length();
    const char16_t* u = text.Units();
    for (unsigned i = 0; i < n; ++i) {
        const unsigned c = u[i];
        if (c == '%') {
            const int hi = i + 1 < n ? HexDigit(u[i + 1]) : -1;
            const int lo = i + 2 < n ? HexDigit(u[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                bytes += char(hi * 16 + lo);
                i += 2;
            } else {
                bytes += '%';
            }
        } else if (c == '+') {
            bytes += ' ';
        } else if (InPathSet(c) || c == '?') {
            bytes += char(c);
        } else {
            zq_raise<ZQ_EIllegalURLEncoding>(kSource, 1826);
        }
    }
    // A decoded zero byte would cut the text short; keep it as a unit.
    return ZQ_TString(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
}

ZQ_TString ZQ_TURL::NormaliseURLPath(const ZQ_TString& path)
{
    ZQ_TString out;
    const int n = int(path.Length());
    int start = 0;
    while (start <= n) {
        int end = path.Find('/', start);
        if (end < 0)
            end = n;
        const ZQ_TString segment = path.SubString(start, end - start);
        start = end + 1;
        if (segment.IsEmpty() || segment == ".")
            continue;
        if (segment == "..") {
            if (out.IsEmpty())
                zq_raise<ZQ_EURLTopReached>(kSource, 130);
            const int last = out.Find('/', -1, true);
            out.Truncate(last < 0 ? 0 : unsigned(last));
            continue;
        }
        if (!out.IsEmpty())
            out += '/';
        out += segment;
    }
    return out;
}

// ---------------------------------------------------------------- construction

ZQ_TURL::ZQ_TURL() = default;

ZQ_TURL::ZQ_TURL(const ZQ_TString& text) { SetText(text); }

ZQ_TURL::ZQ_TURL(const ZQ_TURL& other)
    : ZQ_TObject(other), m_scheme(other.m_scheme), m_user(other.m_user), m_password(other.m_password),
      m_host(other.m_host), m_port(other.m_port), m_path(other.m_path), m_parameters(other.m_parameters)
{}

ZQ_TURL::ZQ_TURL(const ZQ_TURL& base, const ZQ_TString& relative) : ZQ_TURL(base)
{
    const int n = int(relative.Length());
    int start = 0;
    while (start <= n) {
        int end = relative.Find('/', start);
        if (end < 0)
            end = n;
        const ZQ_TString segment = relative.SubString(start, end - start);
        start = end + 1;
        if (segment == ".")
            continue;
        if (segment == "..")
            *this = GetParent();
        else if (segment.IsEmpty()) {
            SetDirectory(ZQ_TString());
            SetFileName(ZQ_TString());
        } else
            *this = GetChild(segment);
    }
}

ZQ_TURL::ZQ_TURL(const ZQ_TString& scheme, const ZQ_TString& host, const ZQ_TString& path, const ZQ_TString& parameters,
                 unsigned port, const ZQ_TString& user, const ZQ_TString& password)
{
    SetParameterText(parameters);
    m_scheme = scheme;
    m_host = host;
    m_port = port;
    m_path = NormaliseURLPath(path);
    m_user = user;
    m_password = password;
}

ZQ_TURL::~ZQ_TURL() = default;

ZQ_TURL& ZQ_TURL::operator=(const ZQ_TURL& other)
{
    if (this != &other) {
        m_scheme = other.m_scheme;
        m_user = other.m_user;
        m_password = other.m_password;
        m_host = other.m_host;
        m_port = other.m_port;
        m_path = other.m_path;
        m_parameters = other.m_parameters;
    }
    return *this;
}

// ---------------------------------------------------------------- text form

ZQ_TString ZQ_TURL::TextForm(bool withPassword) const
{
    ZQ_TString text = EncodeURLText(m_scheme, true);
    text += "://";
    if (!m_user.IsEmpty()) {
        text += EncodeURLText(m_user, true);
        if (withPassword && !m_password.IsEmpty()) {
            text += ':';
            text += EncodeURLText(m_password, true);
        }
        text += '@';
    }
    text += EncodeURLText(m_host, true);
    if (m_port != 0)
        text += ZQ_TString::Format(":%u", m_port);
    text += '/';
    text += EncodeURLText(m_path, true);
    if (!m_parameters.IsEmpty()) {
        text += '?';
        text += m_parameters;
    }
    return text;
}

ZQ_TString ZQ_TURL::GetText() const { return TextForm(true); }

ZQ_TURL& ZQ_TURL::SetText(const ZQ_TString& text)
{
    const int c = text.Find(':');
    const int length = int(text.Length());
    if (c < 0 || c + 2 >= length || text.CharAt(c + 1) != '/' || text.CharAt(c + 2) != '/')
        zq_raise<ZQ_EIllegalURLName>(kSource, 235);
    const ZQ_TString scheme = DecodeURLText(text.SubString(0, c));
    int a = c + 3;
    ZQ_TString user, password;
    const int at = text.Find('@', a);
    if (at >= 0) {
        const int slash = text.Find('/', a);
        if (slash > at) {
            const int colon = text.Find(':', a);
            if (colon >= 0 && colon < at) {
                user = DecodeURLText(text.SubString(a, colon - a));
                password = DecodeURLText(text.SubString(colon + 1, at - colon - 1));
            } else {
                user = DecodeURLText(text.SubString(a, at - a));
            }
            a = at + 1;
        }
    }
    const int p = text.Find(':', a);
    const int s = text.Find('/', a);
    ZQ_TString host;
    unsigned port = 0;
    if (p < 0) {
        host = DecodeURLText(s < 0 ? text.SubString(a) : text.SubString(a, s - a));
    } else {
        if (s < p)
            zq_raise<ZQ_EIllegalURLName>(kSource, 272);
        host = DecodeURLText(text.SubString(a, p - a));
        const ZQ_TString portText = text.SubString(p + 1, s - p - 1);
        port = unsigned(std::strtoul(portText.ToUTF8(), nullptr, 0));
    }
    // Without a "/" the search starts at the beginning: the whole text is
    // then the path, and its scheme ":" fails the decoding.
    const int q = text.Find('?', s + 1);
    ZQ_TString path, parameters;
    if (q < 0) {
        path = DecodeURLText(text.SubString(s + 1));
    } else {
        path = DecodeURLText(text.SubString(s + 1, q - s - 1));
        parameters = text.SubString(q + 1);
        if (parameters.Find('/') >= 0)
            zq_raise<ZQ_EIllegalURLName>(kSource, 292);
    }
    SetParameterText(parameters);
    SetScheme(scheme);
    SetHost(host);
    SetPort(port);
    SetPath(path);
    SetUser(user);
    SetPassword(password);
    return *this;
}

// ---------------------------------------------------------------- parameters

ZQ_TDict ZQ_TURL::GetParameters() const
{
    ZQ_TDict dict;
    const int n = int(m_parameters.Length());
    if (n == 0)
        return dict;
    int start = 0;
    while (start <= n) {
        int end = m_parameters.Find('&', start);
        if (end < 0)
            end = n;
        const ZQ_TString item = m_parameters.SubString(start, end - start);
        start = end + 1;
        const int eq = item.Find('=');
        if (eq < 0) {
            const ZQ_TString key = DecodeURLText(item);
            dict[key];
        } else {
            const ZQ_TString key = DecodeURLText(item.SubString(0, eq));
            dict[key] = DecodeURLText(item.SubString(eq + 1));
        }
    }
    return dict;
}

bool ZQ_TURL::FindParameter(const ZQ_TString& name, ZQ_TString& value) const
{
    const int n = int(m_parameters.Length());
    if (n == 0)
        return false;
    int start = 0;
    while (start <= n) {
        int end = m_parameters.Find('&', start);
        if (end < 0)
            end = n;
        const ZQ_TString item = m_parameters.SubString(start, end - start);
        start = end + 1;
        const int eq = item.Find('=');
        if (DecodeURLText(eq < 0 ? item : item.SubString(0, eq)) != name)
            continue;
        value = eq < 0 ? ZQ_TString() : DecodeURLText(item.SubString(eq + 1));
        return true;
    }
    return false;
}

ZQ_TString ZQ_TURL::GetParameter(const ZQ_TString& name) const
{
    ZQ_TString value;
    if (!FindParameter(name, value))
        zq_raise<ZQ_EURLParameterNotSet>(kSource, 393, ZQ_TString(), ZQ_TAny(name));
    return value;
}

ZQ_TURL& ZQ_TURL::SetScheme(const ZQ_TString& scheme)
{
    m_scheme = scheme;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetUser(const ZQ_TString& user)
{
    m_user = user;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetPassword(const ZQ_TString& password)
{
    m_password = password;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetHost(const ZQ_TString& host)
{
    m_host = host;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetPort(unsigned port)
{
    m_port = port;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetPath(const ZQ_TString& path)
{
    m_path = NormaliseURLPath(path);
    return *this;
}

ZQ_TURL& ZQ_TURL::SetParameterText(const ZQ_TString& text)
{
    if (text.Find('/') >= 0)
        zq_raise<ZQ_EIllegalURLParams>(kSource, 434);
    m_parameters = text;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetParameters(const ZQ_TDict& parameters)
{
    ZQ_TString text;
    for (ZQ_TConstIterator it(&parameters); !it.IsDone(); it.Next()) {
        const ZQ_TString* key = static_cast<const ZQ_TString*>(it.CurrentKey().CheckedCast("ZQ_TString", kSource, 445));
        if (!text.IsEmpty())
            text += '&';
        text += EncodeURLText(*key, false);
        // Only a held string gives a value; numbers and bare names stay names.
        const ZQ_TString* value = static_cast<const ZQ_TString*>(it.Current().Cast("ZQ_TString"));
        if (value) {
            text += '=';
            text += EncodeURLText(*value, false);
        }
    }
    m_parameters = text;
    return *this;
}

ZQ_TURL& ZQ_TURL::SetParameter(const ZQ_TString& name, const ZQ_TString& value)
{
    ZQ_TDict dict = GetParameters();
    dict[name] = value;
    return SetParameters(dict);
}

// ---------------------------------------------------------------- paths

ZQ_TURL ZQ_TURL::GetParent() const
{
    if (m_path.IsEmpty())
        zq_raise<ZQ_EURLTopReached>(kSource, 466);
    ZQ_TURL parent(*this);
    const int last = m_path.Find('/', -1, true);
    parent.m_path.Truncate(last < 0 ? 0 : unsigned(last));
    return parent;
}

ZQ_TURL ZQ_TURL::GetChild(const ZQ_TString& name) const
{
    ZQ_TURL child(*this);
    child.m_path = NormaliseURLPath(m_path + "/" + name);
    return child;
}

ZQ_TString ZQ_TURL::GetRelativePath(const ZQ_TURL& target) const
{
    if (m_scheme.ToLower() != target.m_scheme.ToLower() || m_host.ToLower() != target.m_host.ToLower()
        || m_port != target.m_port)
        zq_raise<ZQ_EURLIsNoRelative>(kSource, 490);
    const ZQ_TString& a = m_path;
    const ZQ_TString& b = target.m_path;
    const int la = int(a.Length());
    const int lb = int(b.Length());
    int i = 0;
    while (i < la && i < lb && a.Units()[i] == b.Units()[i])
        ++i;
    if (i == la) {
        if (i == lb)
            return ZQ_TString(".");
        if (b.Units()[i] == '/')
            return i + 1 == lb ? ZQ_TString(".") : b.SubString(i + 1);
    }
    if (i == 0)
        return ZQ_TString("/") + b;
    int k = -1;
    if (i == lb && i < la && a.Units()[i] == '/') {
        k = i;
    } else {
        for (int j = i - 1; j > 0; --j)
            if (a.Units()[j] == '/') {
                k = j;
                break;
            }
    }
    if (k < 0)
        zq_raise<ZQ_EURLIsNoRelative>(kSource, 522);
    ZQ_TString result;
    for (int j = k + 1; j < la; ++j)
        if (a.Units()[j] == '/')
            result += "../";
    result += "../";
    result += b.SubString(k + 1);
    return result;
}

bool ZQ_TURL::Contains(const ZQ_TURL& other) const
{
    if (m_scheme.ToLower() != other.m_scheme.ToLower() || m_host.ToLower() != other.m_host.ToLower()
        || m_port != other.m_port)
        return false;
    const unsigned n = m_path.Length();
    const ZQ_TString& o = other.m_path;
    if (o.Length() < n)
        return false;
    if (n != 0 && o.Length() > n && o.Units()[n] != '/')
        return false;
    if (n == 0)
        return true; // the root holds every path
    return SamePath(m_path, o.SubString(0, int(n)));
}

ZQ_TString ZQ_TURL::GetDirectory() const
{
    if (m_path.IsEmpty())
        zq_raise<ZQ_EURLTopReached>(kSource, 567);
    const int l = m_path.Find('/', -1, true);
    return l < 0 ? ZQ_TString() : m_path.SubString(0, l);
}

ZQ_TString ZQ_TURL::GetFileName() const
{
    if (m_path.IsEmpty())
        return ZQ_TString();
    const int l = m_path.Find('/', -1, true);
    return m_path.SubString(l + 1);
}

ZQ_TString ZQ_TURL::GetName() const
{
    if (m_path.IsEmpty())
        return ZQ_TString();
    const int l = m_path.Find('/', -1, true);
    const int d = m_path.Find('.', -1, true);
    if (l < d)
        return m_path.SubString(l + 1, d - l - 1);
    return GetFileName();
}

ZQ_TString ZQ_TURL::GetExtension() const
{
    if (m_path.IsEmpty())
        return ZQ_TString();
    const int l = m_path.Find('/', -1, true);
    const int d = m_path.Find('.', -1, true);
    return l < d ? m_path.SubString(d) : ZQ_TString();
}

ZQ_TURL& ZQ_TURL::SetDirectory(const ZQ_TString& directory)
{
    m_path = NormaliseURLPath(directory + "/" + GetFileName());
    return *this;
}

ZQ_TURL& ZQ_TURL::SetFileName(const ZQ_TString& fileName)
{
    if (fileName.Find('/') >= 0)
        zq_raise<ZQ_EIllegalURLFileName>(kSource, 612);
    m_path = NormaliseURLPath(GetDirectory() + "/" + fileName);
    return *this;
}

ZQ_TURL& ZQ_TURL::SetName(const ZQ_TString& name)
{
    if (name.Find('/') >= 0)
        zq_raise<ZQ_EIllegalURLFileName>(kSource, 619);
    m_path = NormaliseURLPath(GetDirectory() + "/" + name + GetExtension());
    return *this;
}

ZQ_TURL& ZQ_TURL::SetExtension(const ZQ_TString& extension)
{
    if (extension.Find('/') >= 0 || extension.Find('.', 1) >= 0)
        zq_raise<ZQ_EIllegalURLExtension>(kSource, 627);
    ZQ_TString path = GetDirectory() + "/" + GetName();
    if (!extension.IsEmpty() && extension.CharAt(0) == '.')
        path += extension;
    else
        path += ZQ_TString(".") + extension;
    m_path = path;
    return *this;
}

// ---------------------------------------------------------------- comparison

bool ZQ_TURL::operator==(const ZQ_TURL& other) const
{
    return m_scheme.ToLower() == other.m_scheme.ToLower() && m_host.ToLower() == other.m_host.ToLower()
           && m_user == other.m_user && m_password == other.m_password && m_port == other.m_port
           && m_parameters == other.m_parameters && SamePath(m_path, other.m_path);
}

bool ZQ_TURL::Equals(const ZQ_IPackable& other) const
{
    const ZQ_TURL* url = static_cast<const ZQ_TURL*>(other.Cast("ZQ_TURL"));
    return url && *this == *url;
}

uint32_t ZQ_TURL::Hash(uint32_t shift) const
{
    // The first segment compares without case, so it hashes in lower case:
    // equal URLs must hash alike.
    const int first = m_path.Find('/');
    const ZQ_TString path =
        first < 0 ? m_path.ToLower() : m_path.SubString(0, first).ToLower() + m_path.SubString(first);
    return m_password.Hash(shift) + m_user.Hash(shift) + path.Hash(shift) + m_parameters.Hash(shift)
           + m_host.ToLower().Hash(shift) + m_scheme.ToLower().Hash(shift) + m_port;
}

// ---------------------------------------------------------------- streams

void ZQ_TURL::ReadFrom(std::istream& stream, const ZQ_TString& delimiters)
{
    ZQ_TString text;
    text.ReadUntil(stream, delimiters);
    SetText(text);
}

bool ZQ_TURL::ReadFrom(std::FILE* file, const ZQ_TString& delimiters)
{
    ZQ_TString text;
    const bool result = text.ReadUntil(file, delimiters);
    SetText(text);
    return result;
}

void ZQ_TURL::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(m_scheme);
    packing.Pack(m_user);
    packing.Pack(m_password);
    packing.Pack(m_host);
    packing.Pack(uint32_t(m_port));
    packing.Pack(m_path);
    packing.Pack(m_parameters);
}

void ZQ_TURL::Unpack(ZQ_IUnpacking& unpacking)
{
    unpacking.Unpack(m_scheme);
    unpacking.Unpack(m_user);
    unpacking.Unpack(m_password);
    unpacking.Unpack(m_host);
    unpacking.Unpack(m_port);
    unpacking.Unpack(m_path);
    unpacking.Unpack(m_parameters);
}

std::ostream& ZQ_TURL::Print(std::ostream& stream) const { return TextForm(false).Print(stream); }

std::istream& ZQ_TURL::Scan(std::istream& stream)
{
    ReadFrom(stream, ZQ_TString("\n"));
    return stream;
}

// The human-readable form is read back (ReadBody): it keeps the password,
// which only the printed form leaves out.
void ZQ_TURL::WriteBody(ZQ_THumanReadableStream& stream) const { stream << GetText(); }

bool ZQ_TURL::ReadBody(ZQ_THumanReadableStream& stream)
{
    static const ZQ_TString kWhite(" \t\n\r");
    stream.ReadWhile(kWhite);
    char c = 0;
    stream.Read(&c, 1);
    stream.UnreadByte(c);
    ZQ_TString text;
    if (c == '"') {
        stream >> text;
        SetText(text);
        return false;
    }
    if (stream.ReadUntil(kWhite).ToUpper() != "LOCAL")
        stream.RaiseSyntaxError();
    stream.ReadWhile(kWhite);
    stream >> text;
    *this = LocalToURL(text);
    return false;
}
