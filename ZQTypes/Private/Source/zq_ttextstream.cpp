// The text stream.
#include "ZQTypes/zq_ttextstream.h"

#include "ZQTypes/Private/Source/zq_utf8.h"
#include "ZQTypes/zq_exceptions.h"

#include <cstring>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_ttextstream";

ZQ_TObject* CreateTextStream() { return new ZQ_TTextStream(); }

} // namespace

ZQ_TClassInfo* ZQ_TTextStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TTextStream", sizeof(ZQ_TTextStream), ZQ_TObject::ClassInfo(),
                                  &CreateTextStream, nullptr, {ZQ_IStream::ClassInfo()});
}

void* ZQ_TTextStream::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TTextStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_TTextStream::ZQ_TTextStream(ZQ_IStream* stream) { Bind(stream); }

ZQ_TTextStream& ZQ_TTextStream::Bind(ZQ_IStream* stream)
{
    if (stream == static_cast<ZQ_IStream*>(this))
        return *this;
    m_stream = stream;
    m_line = 0;
    m_pushBack.Clear();
    return *this;
}

ZQ_IStream& ZQ_TTextStream::Bound()
{
    if (!m_stream)
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    return *m_stream;
}

void ZQ_TTextStream::CountLines(const void* bytes, uint32_t n)
{
    const auto* p = static_cast<const char*>(bytes);
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] == '\n')
            ++m_line;
}

ZQ_TTextStream& ZQ_TTextStream::UnreadByte(char c)
{
    m_pushBack.Push(uint8_t(c));
    if (c == '\n' && m_line > 0)
        --m_line;
    return *this;
}

ZQ_TTextStream& ZQ_TTextStream::UnreadBytes(const char* p, uint32_t n)
{
    for (uint32_t i = n; i > 0; --i)
        UnreadByte(p[i - 1]);
    return *this;
}

ZQ_TTextStream& ZQ_TTextStream::UnreadChar(uint16_t c)
{
    if (c == 0)
        return *this;
    char bytes[3];
    return UnreadBytes(bytes, zq_utf8::Encode(c, bytes));
}

uint8_t ZQ_TTextStream::Read()
{
    ZQ_IStream& s = Bound();
    const uint8_t b = m_pushBack.Empty() ? s.Read() : m_pushBack.Pop();
    if (b == '\n')
        ++m_line;
    return b;
}

ZQ_IStream& ZQ_TTextStream::Read(void* buffer, uint32_t length)
{
    ZQ_IStream& s = Bound();
    auto* out = static_cast<char*>(buffer);
    const uint32_t taken = m_pushBack.Take(out, length);
    if (taken < length)
        s.Read(out + taken, length - taken);
    CountLines(out, length);
    return *this;
}

uint32_t ZQ_TTextStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    ZQ_IStream& s = Bound();
    auto* out = static_cast<char*>(buffer);
    uint32_t taken = m_pushBack.Take(out, maximum);
    if (taken < maximum)
        taken += s.Read(out + taken, minimum > taken ? minimum - taken : 0, maximum - taken);
    CountLines(out, taken);
    return taken;
}

bool ZQ_TTextStream::Skip(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        Read();
    return true;
}

uint16_t ZQ_TTextStream::ReadChar(uint16_t& c)
{
    c = ReadChar();
    return c;
}

uint16_t ZQ_TTextStream::ReadChar()
{
    const uint8_t b1 = Read();
    if (b1 < 0x80)
        return b1;
    const uint8_t b2 = Read();
    const bool b2Continues = (b2 & 0xC0) == 0x80;
    if ((b1 & 0xE0) == 0xC0 && b2Continues)
        return uint16_t(((b1 & 0x1F) << 6) | (b2 & 0x3F));
    if ((b1 & 0xF0) == 0xE0 && b2Continues) {
        const uint8_t b3 = Read();
        if ((b3 & 0xC0) == 0x80)
            return uint16_t(((b1 & 0x0F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F));
        UnreadByte(char(b3));
    }
    UnreadByte(char(b2));
    return b1;
}

ZQ_TString ZQ_TTextStream::ReadToken(uint32_t max, const ZQ_TString& set, Mode mode)
{
    ZQ_TString result;
    const ZQ_TString lowered = mode == Mode::WhileNoCase ? set.ToLower() : ZQ_TString();
    for (;;) {
        uint16_t c;
        try {
            c = ReadChar();
        } catch (const ZQ_EStreamEndReached&) {
            if (!result.IsEmpty())
                return result;
            throw;
        }
        if (c == 0) {
            if (!result.IsEmpty())
                return result;
            continue;
        }
        bool belongs;
        switch (mode) {
        case Mode::Until: belongs = set.Find(ZQ_TUnicodeChar(c)) == -1; break;
        case Mode::While: belongs = set.Find(ZQ_TUnicodeChar(c)) != -1; break;
        default: belongs = lowered.Find(ZQ_TUnicodeChar(zq_tolower(c))) != -1; break;
        }
        if (belongs) {
            result += ZQ_TUnicodeChar(c);
            if (result.Length() >= max)
                return result;
            continue;
        }
        if (result.IsEmpty() && zq_isspace(c))
            continue;
        UnreadChar(c);
        return result;
    }
}

ZQ_TString ZQ_TTextStream::ReadUntil(uint32_t max, const ZQ_TString& delimiters)
{
    return ReadToken(max, delimiters, Mode::Until);
}

ZQ_TString ZQ_TTextStream::ReadWhile(uint32_t max, const ZQ_TString& set) { return ReadToken(max, set, Mode::While); }

ZQ_TString ZQ_TTextStream::ReadWhileNoCase(uint32_t max, const ZQ_TString& set)
{
    return ReadToken(max, set, Mode::WhileNoCase);
}

ZQ_TTextStream& ZQ_TTextStream::WriteText(const char* text)
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    const uint32_t n = uint32_t(std::strlen(text));
    CountLines(text, n);
    s.Write(text, n);
    return *this;
}

bool ZQ_TTextStream::Close()
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    return s.Close();
}

bool ZQ_TTextStream::Flush() { return Bound().Flush(); }

uint32_t ZQ_TTextStream::Available()
{
    const uint64_t n = uint64_t(Bound().Available()) + m_pushBack.Size();
    return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

ZQ_IStream& ZQ_TTextStream::Write(const void* data, uint32_t length)
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    CountLines(data, length);
    s.Write(data, length);
    return *this;
}

ZQ_IStream& ZQ_TTextStream::Write(uint8_t value)
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    if (value == '\n')
        ++m_line;
    s.Write(value);
    return *this;
}

ZQ_IStream& ZQ_TTextStream::Mark(uint32_t index, uint32_t limit)
{
    Bound().Mark(index, limit);
    return *this;
}

ZQ_IStream& ZQ_TTextStream::Unmark(uint32_t index)
{
    Bound().Unmark(index);
    return *this;
}

ZQ_IStream& ZQ_TTextStream::Reset(uint32_t index)
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    s.Reset(index);
    m_line = 0;
    return *this;
}

uint32_t ZQ_TTextStream::Tell() { return Bound().Tell(); }

uint32_t ZQ_TTextStream::Seek(uint32_t position)
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    m_line = 0;
    return s.Seek(position);
}
