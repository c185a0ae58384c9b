// The human-readable stream: scalar forms, characters, packable blocks, the
// generic reader and the default framing of human-readable objects. Numbers
// are formatted and parsed in the "C" conventions of a per-call locale, so
// the process locale seen by other threads is never touched.
#include "ZQTypes/zq_thumanreadablestream.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tpackage.h"

#include <algorithm>
#include <cinttypes>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_thumanreadablestream";
const char* const kWhiteSpace = " \t\n\r";

ZQ_TObject* CreateHumanReadableStream() { return new ZQ_THumanReadableStream(); }

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// "%f" in the "C" conventions on this thread only.
std::string FixedC(double value)
{
    const locale_t previous = uselocale(CLocale());
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, "%f", value);
    std::string out;
    if (n >= int(sizeof buffer)) {
        out.resize(size_t(n) + 1);
        std::snprintf(out.data(), out.size(), "%f", value);
        out.resize(size_t(n));
    } else if (n > 0) {
        out.assign(buffer, size_t(n));
    }
    uselocale(previous);
    return out;
}

thread_local int t_depth = 0;

struct DepthGuard
{
    explicit DepthGuard(ZQ_THumanReadableStream& s)
    {
        if (++t_depth > ZQ_THumanReadableStream::MaxDepth) {
            --t_depth;
            s.RaiseSyntaxError();
        }
    }
    ~DepthGuard() { --t_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

int HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The integer suffix: an optional U, then optionally one of B, S, L, X.
bool IsIntegerSuffix(const char* rest)
{
    if (*rest == 'u' || *rest == 'U')
        ++rest;
    if (*rest && std::strchr("bslxBSLX", *rest))
        ++rest;
    return *rest == '\0';
}

} // namespace

ZQ_TClassInfo* ZQ_THumanReadableStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_THumanReadableStream", sizeof(ZQ_THumanReadableStream),
                                  ZQ_TObject::ClassInfo(), &CreateHumanReadableStream, nullptr,
                                  {ZQ_IStream::ClassInfo()});
}

void* ZQ_THumanReadableStream::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_THumanReadableStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_THumanReadableStream::ZQ_THumanReadableStream(ZQ_IStream* stream) : m_text(stream) {}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::Bind(ZQ_IStream* stream)
{
    if (stream == static_cast<ZQ_IStream*>(this))
        return *this;
    m_text.Bind(stream);
    m_indent = 0;
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::UnreadChar(uint16_t c)
{
    m_text.UnreadChar(c);
    return *this;
}
ZQ_THumanReadableStream& ZQ_THumanReadableStream::UnreadBytes(const char* p, uint32_t n)
{
    m_text.UnreadBytes(p, n);
    return *this;
}
ZQ_THumanReadableStream& ZQ_THumanReadableStream::UnreadByte(char c)
{
    m_text.UnreadByte(c);
    return *this;
}
ZQ_THumanReadableStream& ZQ_THumanReadableStream::WriteText(const char* text)
{
    m_text.WriteText(text);
    return *this;
}

uint32_t ZQ_THumanReadableStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    return m_text.Read(buffer, minimum, maximum);
}
ZQ_IStream& ZQ_THumanReadableStream::Read(void* buffer, uint32_t length)
{
    m_text.Read(buffer, length);
    return *this;
}
ZQ_IStream& ZQ_THumanReadableStream::Write(const void* data, uint32_t length)
{
    m_text.Write(data, length);
    return *this;
}
ZQ_IStream& ZQ_THumanReadableStream::Write(uint8_t value)
{
    m_text.Write(value);
    return *this;
}
ZQ_IStream& ZQ_THumanReadableStream::Mark(uint32_t index, uint32_t limit)
{
    m_text.Mark(index, limit);
    return *this;
}
ZQ_IStream& ZQ_THumanReadableStream::Unmark(uint32_t index)
{
    m_text.Unmark(index);
    return *this;
}
ZQ_IStream& ZQ_THumanReadableStream::Reset(uint32_t index)
{
    m_text.Reset(index);
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::Indent()
{
    m_indent += 2;
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::Outdent()
{
    m_indent = m_indent < 2 ? 0 : m_indent - 2;
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::WriteIndentation()
{
    static const char kBlanks[] = "                                        ";
    uint32_t left = m_indent;
    while (left > 0) {
        const uint32_t run = left < 40 ? left : 40;
        m_text.Write(kBlanks, run);
        left -= run;
    }
    return *this;
}

void ZQ_THumanReadableStream::SkipWhiteSpace()
{
    try {
        m_text.ReadWhile(kWhiteSpace);
    } catch (const ZQ_EStreamEndReached&) {
    }
}

void ZQ_THumanReadableStream::RaiseSyntaxError()
{
    zq_raise<ZQ_EHRSyntaxError>(kSource, 726, ZQ_TString::Format(" at line %u", GetLine()));
}

void ZQ_THumanReadableStream::Expect(char c)
{
    SkipWhiteSpace();
    if (char(Read()) != c)
        RaiseSyntaxError();
}

// ---------------------------------------------------------------- writers

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(const ZQ_IHumanReadable& object)
{
    object.WriteTo(*this);
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(const char* text)
{
    return *this << static_cast<const ZQ_IHumanReadable&>(ZQ_TString(text));
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(double value) { return WriteText(FixedC(value).c_str()); }

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(float value)
{
    return WriteText((FixedC(double(value)) + "S").c_str());
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(char value)
{
    const unsigned char c = static_cast<unsigned char>(value);
    char text[8];
    switch (c) {
    case 8: std::strcpy(text, "'\\b'"); break;
    case 9: std::strcpy(text, "'\\t'"); break;
    case 10: std::strcpy(text, "'\\n'"); break;
    case 13: std::strcpy(text, "'\\r'"); break;
    case 39: std::strcpy(text, "'\\''"); break;
    case 92: std::strcpy(text, "'\\\\'"); break;
    default:
        if (c >= 32 && c <= 126)
            std::snprintf(text, sizeof text, "'%c'", c);
        else
            std::snprintf(text, sizeof text, "'\\%03o'", c);
    }
    return WriteText(text);
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(bool value) { return WriteText(value ? "TRUE" : "FALSE"); }

#define ZQ_HR_WRITE(TYPE, FORMAT, CAST)                                                                                \
    ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator<<(TYPE value)                                           \
    {                                                                                                                  \
        char text[32];                                                                                                 \
        std::snprintf(text, sizeof text, FORMAT, CAST(value));                                                         \
        return WriteText(text);                                                                                        \
    }

ZQ_HR_WRITE(uint64_t, "%" PRIu64 "UX", uint64_t)
ZQ_HR_WRITE(uint32_t, "%uU", unsigned)
ZQ_HR_WRITE(uint16_t, "%uUS", unsigned)
ZQ_HR_WRITE(uint8_t, "%uUB", unsigned)
ZQ_HR_WRITE(int64_t, "%" PRId64 "X", int64_t)
ZQ_HR_WRITE(int32_t, "%d", int)
ZQ_HR_WRITE(int16_t, "%dS", int)
ZQ_HR_WRITE(int8_t, "%dB", int)

#undef ZQ_HR_WRITE

ZQ_THumanReadableStream& ZQ_THumanReadableStream::WritePackable(const ZQ_IPackable& object)
{
    ZQ_TPackage package;
    package.Pack(object);
    WriteText("ZQ_IPackable {");
    Indent();
    const unsigned char* bytes = package.GetData();
    for (uint32_t i = 0; i < package.GetSize(); ++i) {
        if (i % 64 == 0) {
            WriteText("\n");
            WriteIndentation();
        }
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        WriteText(pair);
    }
    WriteIndentation();
    WriteText("\n");
    Outdent();
    WriteIndentation();
    return WriteText("}");
}

// ---------------------------------------------------------------- typed readers

ZQ_TString ZQ_THumanReadableStream::Token(const char* set) { return m_text.ReadWhileNoCase(ZQ_TString(set)); }

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(ZQ_IHumanReadable& object)
{
    DepthGuard depth(*this);
    object.ReadFrom(*this);
    return *this;
}

#define ZQ_HR_READ_SMALL(TYPE, SET, CONVERT)                                                                           \
    ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(TYPE& value)                                          \
    {                                                                                                                  \
        const ZQ_TString token = Token(SET);                                                                           \
        const char* text = token.ToUTF8();                                                                             \
        char* end = nullptr;                                                                                           \
        const auto number = CONVERT(text, &end, 0);                                                                    \
        if (end == text) {                                                                                             \
            value = 0;                                                                                                 \
            return *this;                                                                                              \
        }                                                                                                              \
        if (!IsIntegerSuffix(end))                                                                                     \
            RaiseSyntaxError();                                                                                        \
        value = static_cast<TYPE>(number);                                                                             \
        return *this;                                                                                                  \
    }

namespace {
// The conversions of the text form are 32 bits wide whatever a long is: a
// number beyond them stops at their limit before it is cut to the target.
int32_t Strtol32(const char* text, char** end, int base)
{
    return int32_t(std::clamp<long long>(std::strtoll(text, end, base), INT32_MIN, INT32_MAX));
}
uint32_t Strtoul32(const char* text, char** end, int base)
{
    return uint32_t(std::min<unsigned long long>(std::strtoull(text, end, base), UINT32_MAX));
}
} // namespace

ZQ_HR_READ_SMALL(int8_t, "+-0123456789ubslx", Strtol32)
ZQ_HR_READ_SMALL(int16_t, "+-0123456789ubslx", Strtol32)
ZQ_HR_READ_SMALL(int32_t, "+-0123456789ubslx", Strtol32)
ZQ_HR_READ_SMALL(uint8_t, "+0123456789ubslx", Strtoul32)
ZQ_HR_READ_SMALL(uint16_t, "+0123456789ubslx", Strtoul32)
ZQ_HR_READ_SMALL(uint32_t, "+0123456789ubslx", Strtoul32)

#undef ZQ_HR_READ_SMALL

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(int64_t& value)
{
    const ZQ_TString token = Token("+-0123456789ubslx");
    const char* text = token.ToUTF8();
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text || !IsIntegerSuffix(end))
        RaiseSyntaxError();
    value = number;
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(uint64_t& value)
{
    const ZQ_TString token = Token("+-0123456789ubslx");
    const char* text = token.ToUTF8();
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text, &end, 10);
    if (end == text || !IsIntegerSuffix(end))
        RaiseSyntaxError();
    value = number;
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(double& value)
{
    const ZQ_TString token = Token("+-.0123456789els");
    const char* text = token.ToUTF8();
    char* end = nullptr;
    const double number = strtod_l(text, &end, CLocale());
    if (end == text) {
        value = 0;
        return *this;
    }
    if (*end && std::strchr("lsLS", *end))
        ++end;
    if (*end)
        RaiseSyntaxError();
    value = number;
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(float& value)
{
    double d = 0;
    *this >> d;
    value = float(d);
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(bool& value)
{
    const ZQ_TString token = Token("truefals").ToUpper();
    if (token == "TRUE")
        value = true;
    else if (token == "FALSE")
        value = false;
    else
        RaiseSyntaxError();
    return *this;
}

ZQ_THumanReadableStream& ZQ_THumanReadableStream::operator>>(char& value)
{
    Expect('\'');
    char c = char(Read());
    if (c == '\\') {
        const char e = char(Read());
        switch (e) {
        case '\'': c = 39; break;
        case '\\': c = 92; break;
        case 'b': c = 8; break;
        case 'n': c = 10; break;
        case 'r': c = 13; break;
        case 't': c = 9; break;
        default: {
            if (e < '0' || e > '7')
                RaiseSyntaxError();
            unsigned v = unsigned(e - '0');
            for (int i = 0; i < 2; ++i) {
                const char d = char(Read());
                if (d < '0' || d > '7')
                    RaiseSyntaxError();
                v = v * 8 + unsigned(d - '0');
            }
            c = char(v & 0xFF);
        }
        }
    }
    if (char(Read()) != '\'')
        RaiseSyntaxError();
    value = c;
    return *this;
}

// ---------------------------------------------------------------- generic reader

ZQ_IHumanReadable* ZQ_THumanReadableStream::ReadObject()
{
    DepthGuard depth(*this);
    SkipWhiteSpace();
    const char first = char(Read());
    UnreadByte(first);
    if (first == '"') {
        ZQ_TString text;
        *this >> text;
        return new ZQ_TString(text);
    }
    if (first == '\'') {
        char c = 0;
        *this >> c;
        return new ZQ_TAny(c);
    }
    if (first == '+' || first == '-' || first == '.' || (first >= '0' && first <= '9'))
        return ReadNumber();
    return ReadWord();
}

ZQ_IHumanReadable* ZQ_THumanReadableStream::ReadNumber()
{
    const ZQ_TString token = Token("+-.0123456789eubslx");
    const std::string text = token.ToUTF8();
    if (text.find('.') != std::string::npos || text.find('e') != std::string::npos) {
        char* end = nullptr;
        const double number = strtod_l(text.c_str(), &end, CLocale());
        if (end == text.c_str())
            RaiseSyntaxError();
        const std::string rest = end;
        if (rest.empty() || rest == "l" || rest == "L")
            return new ZQ_TAny(number);
        if (rest == "s" || rest == "S")
            return new ZQ_TAny(float(number));
        RaiseSyntaxError();
    }
    size_t digits = 0;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    const size_t start = digits;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == start)
        RaiseSyntaxError();
    const std::string number = text.substr(0, digits);
    std::string suffix = text.substr(digits);
    for (char& c : suffix)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    auto signed32 = [&] {
        const long long v = std::strtoll(number.c_str(), nullptr, 10);
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
    };
    auto unsigned64 = [&] { return uint64_t(std::strtoull(number.c_str(), nullptr, 10)); };
    if (suffix.empty() || suffix == "L")
        return new ZQ_TAny(int32_t(signed32()));
    if (suffix == "B")
        return new ZQ_TAny(int8_t(signed32()));
    if (suffix == "S")
        return new ZQ_TAny(int16_t(signed32()));
    if (suffix == "X")
        return new ZQ_TAny(int64_t(std::strtoll(number.c_str(), nullptr, 10)));
    if (suffix == "U" || suffix == "UL")
        return new ZQ_TAny(uint32_t(unsigned64()));
    if (suffix == "UB")
        return new ZQ_TAny(uint8_t(unsigned64()));
    if (suffix == "US")
        return new ZQ_TAny(uint16_t(unsigned64()));
    if (suffix == "UX")
        return new ZQ_TAny(unsigned64());
    RaiseSyntaxError();
}

ZQ_IHumanReadable* ZQ_THumanReadableStream::ReadWord()
{
    const ZQ_TString word = Token("0123456789_abcdefghijklmnopqrstuvwxyz");
    const ZQ_TString lower = word.ToLower();
    if (lower == "true" || lower == "false")
        return new ZQ_TAny(lower == "true");
    if (lower == "illegal")
        return new ZQ_TAny(ZQ_TAny::Illegal());
    if (lower == "null")
        return new ZQ_TAny(ZQ_TAny::Null());
    if (lower == "zq_ipackable") {
        Expect('{');
        std::vector<unsigned char> bytes;
        for (;;) {
            SkipWhiteSpace();
            const int high = std::tolower(Read());
            if (high == '}')
                break;
            const int low = Read();
            if (HexValue(high) < 0 || HexValue(low) < 0)
                RaiseSyntaxError();
            bytes.push_back(static_cast<unsigned char>(HexValue(high) * 16 + HexValue(low)));
        }
        ZQ_TPackage package;
        package.SetData(bytes.data(), uint32_t(bytes.size()));
        auto* value = new ZQ_TAny();
        try {
            value->Adopt(package.GetObject());
        } catch (...) {
            delete value;
            throw;
        }
        return value;
    }
    if (word.IsEmpty())
        RaiseSyntaxError();
    Expect('{');
    ZQ_TClassInfo* record = ZQ_TClassInfo::Find(word.ToUTF8());
    if (!record || !record->GetFactory())
        RaiseSyntaxError();
    // Only packable classes are made from text; nothing else is constructed.
    if (!zq_IsPackableClass(record))
        zq_raise<ZQ_EIllegalCast>(
            kSource, __LINE__,
            ZQ_TString::Format("Illegal cast from \"%s\" to \"%s\"", record->GetName(), "ZQ_IPackable"));
    std::unique_ptr<ZQ_TObject> object(record->CreateInstance());
    if (!object)
        RaiseSyntaxError();
    auto* readable = static_cast<ZQ_IHumanReadable*>(object->Cast("ZQ_IHumanReadable"));
    if (!readable)
        RaiseSyntaxError();
    if (!readable->ReadBody(*this))
        Expect('}');
    object.release();
    return readable;
}

// ---------------------------------------------------------------- manipulators

ZQ_THumanReadableStream& zq_flush(ZQ_THumanReadableStream& s)
{
    s.Flush();
    return s;
}

ZQ_THumanReadableStream& zq_endl(ZQ_THumanReadableStream& s)
{
    s.WriteText("\n");
    s.Flush();
    return s;
}

ZQ_THumanReadableStream& zq_indent(ZQ_THumanReadableStream& s) { return s.Indent(); }
ZQ_THumanReadableStream& zq_outdent(ZQ_THumanReadableStream& s) { return s.Outdent(); }
ZQ_THumanReadableStream& zq_indentation(ZQ_THumanReadableStream& s) { return s.WriteIndentation(); }

ZQ_THumanReadableStream& zq_newline(ZQ_THumanReadableStream& s)
{
    s.WriteText("\n");
    return s.WriteIndentation();
}

// ---------------------------------------------------------------- default framing

void ZQ_IHumanReadable::WriteTo(ZQ_THumanReadableStream& s) const
{
    s.WriteText(GetClassName());
    if (IsMultiLine()) {
        s.WriteText(" {\n");
        s.Indent();
        s.WriteIndentation();
        WriteBody(s);
        s.WriteText("\n");
        s.Outdent();
        s.WriteIndentation();
        s.WriteText("}");
    } else {
        s.WriteText(" { ");
        s.Indent();
        WriteBody(s);
        s.Outdent();
        s.WriteText(" }");
    }
}

void ZQ_IHumanReadable::ReadFrom(ZQ_THumanReadableStream& s)
{
    const ZQ_TString name = s.ReadUntil(ZQ_TString(" \t\n\r{"));
    if (name != GetClassName())
        s.RaiseSyntaxError();
    s.SkipWhiteSpace();
    if (char(s.Read()) != '{')
        s.RaiseSyntaxError();
    if (!ReadBody(s)) {
        s.SkipWhiteSpace();
        if (char(s.Read()) != '}')
            s.RaiseSyntaxError();
    }
}
