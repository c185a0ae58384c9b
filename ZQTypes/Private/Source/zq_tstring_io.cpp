// The string's formatting, hash, packed form, printed form and reading from
// streams.
#include "ZQTypes/zq_tstring.h"

#include "ZQTypes/Private/Source/zq_tstring_buffer.h"
#include "ZQTypes/Private/Source/zq_utf8.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"

#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>

using namespace zq_tstring;

ZQ_TString ZQ_TString::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    try {
        ZQ_TString result = FormatV(format, arguments);
        va_end(arguments);
        return result;
    } catch (...) {
        va_end(arguments);
        throw;
    }
}

ZQ_TString ZQ_TString::FormatV(const char* format, va_list arguments)
{
    if (!format)
        return ZQ_TString();
    constexpr int kLimit = 8192;
    char buffer[kLimit];
    const int n = std::vsnprintf(buffer, kLimit, format, arguments);
    if (n < 0 || n >= kLimit)
        zq_raise<ZQ_EStringFormatException>(kSource, 1344);
    return ZQ_TString(buffer, static_cast<unsigned>(n));
}

uint32_t ZQ_TString::Hash(uint32_t shift) const
{
    shift &= 31;
    uint32_t h = 0;
    for (unsigned i = 0; i < m_length; ++i)
        h = ((h * 65521u) << shift) + m_buffer[i];
    return h;
}

void ZQ_TString::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(static_cast<uint32_t>(m_length));
    const unsigned bytes = m_length * 2;
    // Keys and most texts are short: their units are turned on the stack.
    constexpr unsigned kOnStack = 512;
    unsigned char onStack[kOnStack];
    std::unique_ptr<unsigned char, void* (*)(void*)> block(
        bytes > kOnStack ? static_cast<unsigned char*>(zq_malloc(bytes)) : nullptr, &zq_free);
    unsigned char* out = block ? block.get() : onStack;
    for (unsigned i = 0; i < m_length; ++i) {
        out[2 * i] = static_cast<unsigned char>(m_buffer[i] >> 8);
        out[2 * i + 1] = static_cast<unsigned char>(m_buffer[i] & 0xFF);
    }
    packing.PackBytes(out, bytes);
}

void ZQ_TString::Unpack(ZQ_IUnpacking& unpacking)
{
    try {
        uint32_t n = 0;
        unpacking.Unpack(n);
        // The count comes from the peer: nothing is allocated for units the
        // stream cannot deliver.
        zq_RequireUnpackable(unpacking, 5 + uint64_t(n) * 2);
        const unsigned needed = CapacityFor(n);
        if (m_capacity < needed) {
            char16_t* fresh = Allocate(needed);
            FreeBuffer();
            m_buffer = fresh;
            m_capacity = needed;
        }
        unpacking.UnpackBytes(m_buffer, n * 2);
        auto* bytes = reinterpret_cast<unsigned char*>(m_buffer);
        for (uint32_t i = 0; i < n; ++i)
            m_buffer[i] = static_cast<char16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
        m_length = n;
        m_buffer[n] = 0;
    } catch (...) {
        // A failed unpack leaves the empty string, never half-read units.
        m_length = 0;
        m_buffer[0] = 0;
        throw;
    }
}

ZQ_IPackable* ZQ_TString::Clone() const { return new ZQ_TString(*this); }

bool ZQ_TString::Equals(const ZQ_IPackable& other) const
{
    // Keys are compared with keys, strings nearly always: a string is
    // reached without the cast by name, which gives the same string.
    const auto* s = typeid(other) == typeid(ZQ_TString)
                        ? static_cast<const ZQ_TString*>(dynamic_cast<const void*>(&other))
                        : static_cast<const ZQ_TString*>(other.Cast("ZQ_TString"));
    return s && m_length == s->m_length && CompareUnits(s->m_buffer, s->m_length, false) == 0;
}

std::ostream& ZQ_TString::Print(std::ostream& stream) const { return stream << ToUTF8(); }

std::istream& ZQ_TString::Scan(std::istream& stream)
{
    static const ZQ_TString* lineFeed = new ZQ_TString("\n");
    ReadUntil(stream, *lineFeed);
    return stream;
}

namespace {

// True when the bytes are the unfinished start of a two- or three-byte
// sequence, which more bytes may complete.
bool IsSequenceStart(const char* bytes, unsigned length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if (length == 0)
        return true;
    const unsigned needed = (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : 0;
    if (needed == 0 || length >= needed)
        return false;
    for (unsigned i = 1; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return false;
    return true;
}

// Appends the complete UTF-8 sequences at the start of the chunk; gives the
// bytes used. Bytes that cannot begin a sequence raise.
unsigned AppendComplete(ZQ_TString& target, const char* chunk, unsigned length)
{
    uint32_t consumed = 0;
    zq_utf8::CountStrict(chunk, length, consumed);
    if (!IsSequenceStart(chunk + consumed, length - consumed))
        zq_raise<ZQ_EIllegalUTF8Character>(kSource, 365);
    target += ZQ_TString(chunk, consumed);
    return consumed;
}

bool IsDelimiter(const ZQ_TString& delimiters, char byte) { return delimiters.Find(byte, 0, false) != -1; }

} // namespace

ZQ_TString& ZQ_TString::ReadUntil(std::istream& stream, const ZQ_TString& delimiters)
{
    Truncate(0);
    char chunk[256];
    unsigned held = 0;
    for (;;) {
        const int c = stream.get();
        if (c == std::char_traits<char>::eof() || !stream.good())
            break;
        const char byte = static_cast<char>(c);
        if (byte == '\0' || IsDelimiter(delimiters, byte))
            break;
        chunk[held++] = byte;
        if (held == 255) {
            const unsigned used = AppendComplete(*this, chunk, held);
            std::memmove(chunk, chunk + used, held - used);
            held -= used;
        }
    }
    // What is left must decode completely.
    if (held)
        *this += ZQ_TString(chunk, held);
    return *this;
}

bool ZQ_TString::ReadUntil(std::FILE* file, const ZQ_TString& delimiters)
{
    Truncate(0);
    char sequence[3];
    unsigned held = 0;
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            if (held)
                *this += ZQ_TString(sequence, held);
            return false;
        }
        if (c == 0) {
            if (held)
                *this += ZQ_TString(sequence, held);
            return true;
        }
        sequence[held++] = static_cast<char>(c);
        const auto* p = reinterpret_cast<const unsigned char*>(sequence);
        if (zq_utf8::SequenceLength(p, p + held) == 0) {
            if (IsSequenceStart(sequence, held))
                continue;
            zq_raise<ZQ_EIllegalUTF8Character>(kSource, 365);
        }
        const ZQ_TString character(sequence, held);
        held = 0;
        // The delimiter that ends the reading is consumed and not kept.
        if (delimiters.Find(character.CharAt(0), 0, false) != -1)
            return true;
        *this += character;
    }
}

// ---------------------------------------------------------------- human-readable form

void ZQ_TString::WriteBody(ZQ_THumanReadableStream& stream) const
{
    stream.WriteText("\"");
    for (const char* p = ToUTF8(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case 8: stream.WriteText("\\b"); break;
        case 9: stream.WriteText("\\t"); break;
        case 10: stream.WriteText("\\n"); break;
        case 13: stream.WriteText("\\r"); break;
        case '"': stream.WriteText("\\\""); break;
        case '\\': stream.WriteText("\\\\"); break;
        default:
            if (c >= 0x20 && c <= 0x7E) {
                stream.Write(uint8_t(c));
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\%03o", c);
                stream.WriteText(escape);
            }
        }
    }
    stream.WriteText("\"");
}

bool ZQ_TString::ReadBody(ZQ_THumanReadableStream& stream)
{
    stream.SkipWhiteSpace();
    if (char(stream.Read()) != '"')
        stream.RaiseSyntaxError();
    std::string bytes;
    for (;;) {
        char c = char(stream.Read());
        if (c == '"')
            break;
        if (c != '\\') {
            bytes += c;
            continue;
        }
        c = char(stream.Read());
        if (c >= '0' && c <= '7') {
            unsigned value = unsigned(c - '0');
            for (int i = 0; i < 2; ++i) {
                const char d = char(stream.Read());
                if (d < '0' || d > '7') {
                    stream.UnreadByte(d);
                    break;
                }
                value = value * 8 + unsigned(d - '0');
            }
            bytes += char(value & 0xFF);
            continue;
        }
        switch (c) {
        case 'b': bytes += '\b'; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        case 'u': {
            unsigned value = 0;
            for (int i = 0; i < 4; ++i) {
                const char d = char(stream.Read());
                const int v = (d >= '0' && d <= '9')   ? d - '0'
                              : (d >= 'a' && d <= 'f') ? d - 'a' + 10
                              : (d >= 'A' && d <= 'F') ? d - 'A' + 10
                                                       : -1;
                if (v < 0) {
                    // An incomplete escape keeps the digits read so far.
                    stream.UnreadByte(d);
                    break;
                }
                value = value * 16 + unsigned(v);
            }
            char utf8[3];
            bytes.append(utf8, zq_utf8::Encode(uint16_t(value), utf8));
            break;
        }
        default: bytes += c;
        }
    }
    *this = ZQ_TString(bytes.data(), unsigned(bytes.size()));
    return true;
}
