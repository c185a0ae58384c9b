// The string value: construction, assignment, appending, comparison,
// searching, replacing and case conversion.
#include "ZQTypes/zq_tstring.h"

#include "ZQTypes/Private/Source/zq_bigendianunits.h"
#include "ZQTypes/Private/Source/zq_blockcache.h"
#include "ZQTypes/Private/Source/zq_tstring_buffer.h"
#include "ZQTypes/Private/Source/zq_utf8.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_packedclasses.h"

#include <cstring>
#include <cwchar>
#include <utility>

using namespace zq_tstring;

namespace zq_tstring {

unsigned CapacityFor(unsigned n)
{
    // Byte sizes must stay within the allocator's 32-bit sizes.
    if (n > 0x7FFFFF00u)
        zq_raise<ZQ_EOutOfMemory>("ZQTypes/Private/Source/zq_memalloc", 25);
    if (n <= 2048)
        return (n + 16) & ~15u;
    return (n + 64) & ~63u;
}

char16_t* Allocate(unsigned units) { return static_cast<char16_t*>(zq_malloc(units * 2)); }

char16_t* Resize(char16_t* block, unsigned units) { return static_cast<char16_t*>(zq_realloc(block, units * 2)); }

void Free(char16_t* block) { zq_free(block); }

unsigned WideLength(const wchar_t* text) { return text ? static_cast<unsigned>(std::wcslen(text)) : 0; }

} // namespace zq_tstring

namespace {

ZQ_TObject* CreateString() { return new ZQ_TString(); }

bool InitializeString()
{
    zq_SetPackedClass(65, ZQ_TString::ClassInfo());
    return true;
}

[[noreturn]] void RaiseIllegalUTF8() { zq_raise<ZQ_EIllegalUTF8Character>(kSource, 365); }

// Decoded UTF-8 in a temporary string; invalid text raises before anything
// of the caller changes.
ZQ_TString FromUTF8(const char* text) { return ZQ_TString(text); }

// A negative start counts from the end and is then raised to 0.
int ClampedStart(int start, int length)
{
    if (start < 0)
        start += length;
    return start < 0 ? 0 : start;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

ZQ_TClassInfo* ZQ_TString::ClassInfo()
{
    static ZQ_TClassInfo* const record = ZQ_TClassInfo::Declare(
        false, "ZQ_TString", sizeof(ZQ_TString), ZQ_TObject::ClassInfo(), &CreateString, &InitializeString,
        {ZQ_IHashable::ClassInfo(), ZQ_IPrintable::ClassInfo(), ZQ_IScanable::ClassInfo(),
         ZQ_IHumanReadable::ClassInfo()});
    return record;
}

void* ZQ_TString::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TString") == 0)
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

const ZQ_TString& ZQ_TString::Empty()
{
    static const ZQ_TString* empty = new ZQ_TString();
    return *empty;
}

// ---------------------------------------------------------------- construction

void ZQ_TString::TakeBufferFor(unsigned length)
{
    const unsigned capacity = CapacityFor(length);
    m_buffer = capacity <= kInlineUnits ? m_inline : Allocate(capacity);
    m_capacity = capacity <= kInlineUnits ? kInlineUnits : capacity;
}

void ZQ_TString::FreeBuffer()
{
    if (!IsInline())
        Free(m_buffer);
    m_buffer = m_inline;
    m_capacity = kInlineUnits;
}

ZQ_TString::ZQ_TString(NoInit, unsigned length)
{
    TakeBufferFor(length);
    m_buffer[0] = 0;
}

ZQ_TString::ZQ_TString() : ZQ_TString(NoInit{}, 0) {}

ZQ_TString::ZQ_TString(ZQ_TUnicodeChar c) : ZQ_TString(NoInit{}, 1)
{
    m_buffer[0] = static_cast<char16_t>(c.Unit());
    m_buffer[1] = 0;
    m_length = 1;
}

ZQ_TString::ZQ_TString(unsigned reserve) : ZQ_TString(NoInit{}, reserve) {}

ZQ_TString::ZQ_TString(const char* text, unsigned count)
{
    if (!text)
        count = 0;
    const int64_t units = count == 0 ? 0 : zq_utf8::Count(text, count);
    if (units < 0)
        RaiseIllegalUTF8();
    TakeBufferFor(static_cast<unsigned>(units));
    if (units > 0)
        zq_utf8::Decode(text, static_cast<uint32_t>(units), m_buffer);
    m_length = static_cast<unsigned>(units);
    m_buffer[m_length] = 0;
}

ZQ_TString::ZQ_TString(const unsigned char* text, unsigned count)
    : ZQ_TString(reinterpret_cast<const char*>(text), count)
{}

ZQ_TString::ZQ_TString(const wchar_t* text, unsigned count)
{
    unsigned n = WideLength(text);
    if (count < n)
        n = count;
    unsigned units = 0;
    for (unsigned i = 0; i < n; ++i)
        units += (static_cast<uint32_t>(text[i]) > 0xFFFF) ? 2 : 1;
    TakeBufferFor(units);
    unsigned k = 0;
    for (unsigned i = 0; i < n; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            c -= 0x10000;
            m_buffer[k++] = static_cast<char16_t>(0xD800 | (c >> 10));
            m_buffer[k++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else if (c > 0xFFFF) {
            m_buffer[k++] = 0xFFFD; // not a Unicode character: replacement pair slot
            m_buffer[k++] = 0xFFFD;
        } else {
            m_buffer[k++] = static_cast<char16_t>(c);
        }
    }
    m_length = units;
    m_buffer[m_length] = 0;
}

ZQ_TString::ZQ_TString(const char16_t* units, unsigned count)
{
    unsigned n = 0;
    if (units)
        while (n < count && units[n] != 0)
            ++n;
    TakeBufferFor(n);
    if (n)
        std::memcpy(m_buffer, units, n * 2);
    m_length = n;
    m_buffer[n] = 0;
}

ZQ_TString* ZQ_TString::FromBigEndianUnits(const unsigned char* bytes, unsigned count)
{
    auto* text = new ZQ_TString(NoInit{}, count);
    zq_units::SwapUnits(text->m_buffer, bytes, count);
    text->m_length = count;
    text->m_buffer[count] = 0;
    return text;
}

[[gnu::hot]] bool ZQ_TString::TakeBigEndianUnits(const unsigned char* bytes, unsigned count)
{
    const unsigned capacity = CapacityFor(count);
    if ((capacity <= kInlineUnits ? kInlineUnits : capacity) != m_capacity || (capacity <= kInlineUnits) != IsInline())
        return false;
    zq_units::SwapUnits(m_buffer, bytes, count);
    m_length = count;
    m_buffer[count] = 0;
    return true;
}

ZQ_TString::ZQ_TString(const ZQ_TUnicodeChar* units, unsigned count)
    : ZQ_TString(reinterpret_cast<const char16_t*>(units), count)
{}

ZQ_TString::ZQ_TString(const ZQ_TString& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHashable(other), ZQ_IPrintable(other), ZQ_IScanable(other),
      ZQ_IHumanReadable(other), ZQ_TObject(other), m_length(other.m_length)
{
    TakeBufferFor(m_length);
    std::memcpy(m_buffer, other.m_buffer, (m_length + 1) * 2);
}

ZQ_TString::ZQ_TString(ZQ_TString&& other) noexcept
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHashable(other), ZQ_IPrintable(other), ZQ_IScanable(other),
      ZQ_IHumanReadable(other), ZQ_TObject(other), m_length(other.m_length)
{
    // A block changes hands; inline text is copied. The moved-from string
    // is the empty string.
    if (other.IsInline()) {
        std::memcpy(m_inline, other.m_inline, (m_length + 1) * 2);
    } else {
        m_buffer = other.m_buffer;
        m_capacity = other.m_capacity;
        other.m_buffer = other.m_inline;
        other.m_capacity = kInlineUnits;
    }
    other.m_length = 0;
    other.m_inline[0] = 0;
}

ZQ_TString::~ZQ_TString()
{
    if (!IsInline())
        Free(m_buffer);
}

// A class derived from the string has objects of another size: those come
// from the allocator.
void* ZQ_TString::operator new(std::size_t size)
{
    return size == sizeof(ZQ_TString) ? zq_BlockCache<sizeof(ZQ_TString)>::Take() : ::operator new(size);
}

void ZQ_TString::operator delete(void* object, std::size_t size)
{
    if (size == sizeof(ZQ_TString))
        zq_BlockCache<sizeof(ZQ_TString)>::Give(object);
    else
        ::operator delete(object);
}

// ---------------------------------------------------------------- helpers

void ZQ_TString::AssignUnits(const char16_t* units, unsigned length)
{
    const unsigned needed = CapacityFor(length);
    if (m_capacity < needed) {
        // Never inline here: the inline units are the smallest capacity.
        char16_t* fresh = Allocate(needed);
        FreeBuffer();
        m_buffer = fresh;
        m_capacity = needed;
    }
    if (length)
        std::memmove(m_buffer, units, length * 2);
    m_length = length;
    m_buffer[length] = 0;
}

void ZQ_TString::AppendUnits(const char16_t* units, unsigned length)
{
    if (length > 0x7FFFFF00u - m_length)
        zq_raise<ZQ_EOutOfMemory>("ZQTypes/Private/Source/zq_memalloc", 47);
    const unsigned newLength = m_length + length;
    const unsigned needed = CapacityFor(newLength);
    if (m_capacity < needed) {
        if (IsInline()) {
            // The inline units stay where they are, so units that lie in
            // them are still there to copy.
            char16_t* grown = Allocate(needed);
            std::memcpy(grown, m_inline, m_length * 2);
            m_buffer = grown;
        } else {
            // The appended units may lie in this very block.
            const bool self = units >= m_buffer && units < m_buffer + m_length;
            const size_t offset = self ? static_cast<size_t>(units - m_buffer) : 0;
            m_buffer = Resize(m_buffer, needed);
            if (self)
                units = m_buffer + offset;
        }
        m_capacity = needed;
    }
    if (length)
        std::memmove(m_buffer + m_length, units, length * 2);
    m_length = newLength;
    m_buffer[m_length] = 0;
}

int ZQ_TString::CompareUnits(const char16_t* units, unsigned length, bool ignoreCase) const
{
    const unsigned n = m_length < length ? m_length : length;
    for (unsigned i = 0; i < n; ++i) {
        uint16_t a = m_buffer[i];
        uint16_t b = units[i];
        if (ignoreCase) {
            a = zq_toupper(a);
            b = zq_toupper(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_length == length)
        return 0;
    return m_length < length ? -1 : 1;
}

// ---------------------------------------------------------------- operator+

ZQ_TString ZQ_TString::operator+(wchar_t c) const { return *this + ZQ_TUnicodeChar(c); }
ZQ_TString ZQ_TString::operator+(char c) const { return *this + ZQ_TUnicodeChar(c); }

ZQ_TString ZQ_TString::operator+(const ZQ_TUnicodeChar& c) const
{
    ZQ_TString result(NoInit{}, m_length + 1);
    result.AssignUnits(m_buffer, m_length);
    const char16_t unit = static_cast<char16_t>(c.Unit());
    result.AppendUnits(&unit, 1);
    return result;
}

ZQ_TString ZQ_TString::operator+(const wchar_t* text) const { return *this + ZQ_TString(text); }
ZQ_TString ZQ_TString::operator+(const unsigned char* text) const { return *this + ZQ_TString(text); }
ZQ_TString ZQ_TString::operator+(const char* text) const { return *this + FromUTF8(text); }

ZQ_TString ZQ_TString::operator+(const ZQ_TString& other) const
{
    ZQ_TString result(NoInit{}, m_length + other.m_length);
    result.AssignUnits(m_buffer, m_length);
    result.AppendUnits(other.m_buffer, other.m_length);
    return result;
}

// ---------------------------------------------------------------- operator=

ZQ_TString& ZQ_TString::operator=(wchar_t c) { return *this = ZQ_TUnicodeChar(c); }
ZQ_TString& ZQ_TString::operator=(char c) { return *this = ZQ_TUnicodeChar(c); }

ZQ_TString& ZQ_TString::operator=(const ZQ_TUnicodeChar& c)
{
    const char16_t unit = static_cast<char16_t>(c.Unit());
    AssignUnits(&unit, 1);
    return *this;
}

// Copied from the temporary rather than swapped with it, so that the buffer
// never shrinks.
ZQ_TString& ZQ_TString::operator=(const wchar_t* text)
{
    const ZQ_TString value(text);
    return *this = value;
}

ZQ_TString& ZQ_TString::operator=(const unsigned char* text)
{
    const ZQ_TString value(text);
    return *this = value;
}

ZQ_TString& ZQ_TString::operator=(const char* text)
{
    const ZQ_TString value = FromUTF8(text);
    return *this = value;
}

ZQ_TString& ZQ_TString::operator=(const ZQ_TString& other)
{
    if (this != &other)
        AssignUnits(other.m_buffer, other.m_length);
    return *this;
}

ZQ_TString& ZQ_TString::operator=(ZQ_TString&& other) noexcept
{
    if (this != &other)
        SwapTexts(other);
    return *this;
}

void ZQ_TString::SwapTexts(ZQ_TString& other) noexcept
{
    // Blocks change hands; inline text is copied into the other's inline
    // units, each buffer pointer then following its text.
    char16_t held[kInlineUnits];
    const bool mineInline = IsInline();
    const bool otherInline = other.IsInline();
    if (mineInline)
        std::memcpy(held, m_inline, (m_length + 1) * 2);
    if (otherInline)
        std::memcpy(m_inline, other.m_inline, (other.m_length + 1) * 2);
    if (mineInline)
        std::memcpy(other.m_inline, held, (m_length + 1) * 2);
    char16_t* const mine = m_buffer;
    m_buffer = otherInline ? m_inline : other.m_buffer;
    other.m_buffer = mineInline ? other.m_inline : mine;
    std::swap(m_length, other.m_length);
    std::swap(m_capacity, other.m_capacity);
}

// ---------------------------------------------------------------- operator+=

ZQ_TString& ZQ_TString::operator+=(wchar_t c) { return *this += ZQ_TUnicodeChar(c); }
ZQ_TString& ZQ_TString::operator+=(char c) { return *this += ZQ_TUnicodeChar(c); }

ZQ_TString& ZQ_TString::operator+=(const ZQ_TUnicodeChar& c)
{
    const char16_t unit = static_cast<char16_t>(c.Unit());
    AppendUnits(&unit, 1);
    return *this;
}

ZQ_TString& ZQ_TString::operator+=(const wchar_t* text) { return *this += ZQ_TString(text); }
ZQ_TString& ZQ_TString::operator+=(const unsigned char* text) { return *this += ZQ_TString(text); }
ZQ_TString& ZQ_TString::operator+=(const char* text) { return *this += FromUTF8(text); }

ZQ_TString& ZQ_TString::operator+=(const ZQ_TString& other)
{
    AppendUnits(other.m_buffer, other.m_length);
    return *this;
}

// ---------------------------------------------------------------- comparisons

#define ZQ_TSTRING_COMPARISONS(OP, TEST)                                                                               \
    bool ZQ_TString::operator OP(const wchar_t* text) const                                                            \
    {                                                                                                                  \
        const int c = Compare(ZQ_TString(text));                                                                       \
        return TEST;                                                                                                   \
    }                                                                                                                  \
    bool ZQ_TString::operator OP(const unsigned char* text) const                                                      \
    {                                                                                                                  \
        const int c = Compare(ZQ_TString(text));                                                                       \
        return TEST;                                                                                                   \
    }                                                                                                                  \
    bool ZQ_TString::operator OP(const char* text) const                                                               \
    {                                                                                                                  \
        const int c = Compare(FromUTF8(text));                                                                         \
        return TEST;                                                                                                   \
    }                                                                                                                  \
    bool ZQ_TString::operator OP(const ZQ_TString& other) const                                                        \
    {                                                                                                                  \
        const int c = Compare(other);                                                                                  \
        return TEST;                                                                                                   \
    }

ZQ_TSTRING_COMPARISONS(==, c == 0)
ZQ_TSTRING_COMPARISONS(!=, c != 0)
ZQ_TSTRING_COMPARISONS(<=, c < 1)
ZQ_TSTRING_COMPARISONS(>=, c >= 0)
ZQ_TSTRING_COMPARISONS(<, c < 0)
ZQ_TSTRING_COMPARISONS(>, c > 0)

#undef ZQ_TSTRING_COMPARISONS

int ZQ_TString::Compare(const ZQ_TString& other, bool ignoreCase) const
{
    return Sign(CompareUnits(other.m_buffer, other.m_length, ignoreCase));
}

// ---------------------------------------------------------------- conversions

const char* ZQ_TString::ToUTF8() const { return const_cast<ZQ_TString*>(this)->ToUTF8(); }

const char* ZQ_TString::ToUTF8()
{
    size_t size = 1;
    unsigned n = 0;
    while (n < m_length && m_buffer[n] != 0)
        size += zq_utf8::EncodedLength(m_buffer[n++]);
    char* out = zq_tempbuf(static_cast<unsigned>(size));
    char* p = out;
    for (unsigned i = 0; i < n; ++i)
        p += zq_utf8::Encode(m_buffer[i], p);
    *p = '\0';
    return out;
}

const wchar_t* ZQ_TString::ToWide() const
{
    auto* out = reinterpret_cast<wchar_t*>(zq_tempbuf((m_length + 1) * sizeof(wchar_t)));
    unsigned k = 0;
    for (unsigned i = 0; i < m_length; ++i) {
        const uint32_t u = m_buffer[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < m_length && m_buffer[i + 1] >= 0xDC00 && m_buffer[i + 1] < 0xE000) {
            out[k++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (m_buffer[i + 1] - 0xDC00u));
            ++i;
        } else {
            out[k++] = static_cast<wchar_t>(u);
        }
    }
    out[k] = 0;
    return out;
}

// ---------------------------------------------------------------- indexing

ZQ_TUnicodeChar ZQ_TString::CharAt(int index) const
{
    if (index < 0)
        index += static_cast<int>(m_length);
    if (index < 0 || static_cast<unsigned>(index) >= m_length)
        return ZQ_TUnicodeChar();
    return ZQ_TUnicodeChar(m_buffer[index]);
}

ZQ_TUnicodeChar& ZQ_TString::operator[](int index)
{
    if (index < 0)
        index += static_cast<int>(m_length);
    if (index < 0 || static_cast<unsigned>(index) >= m_length) {
        // Per thread, so that writes through an out-of-range index by one
        // thread never show up in another.
        thread_local ZQ_TUnicodeChar outside;
        outside = 0;
        return outside;
    }
    return reinterpret_cast<ZQ_TUnicodeChar*>(m_buffer)[index];
}

ZQ_TString& ZQ_TString::Truncate(unsigned length)
{
    if (length < m_length) {
        m_length = length;
        m_buffer[length] = 0;
    }
    return *this;
}

ZQ_TString ZQ_TString::SubString(int start, int count) const
{
    const int length = static_cast<int>(m_length);
    start = ClampedStart(start, length);
    if (start >= length)
        return ZQ_TString();
    if (count < 0 || count > length - start)
        count = length - start;
    return ZQ_TString(m_buffer + start, static_cast<unsigned>(count));
}

// ---------------------------------------------------------------- searching

int ZQ_TString::Find(wchar_t c, int start, bool reverse) const { return Find(ZQ_TUnicodeChar(c), start, reverse); }

int ZQ_TString::Find(char c, int start, bool reverse) const { return Find(ZQ_TUnicodeChar(c), start, reverse); }

int ZQ_TString::Find(const ZQ_TUnicodeChar& c, int start, bool reverse) const
{
    const int length = static_cast<int>(m_length);
    const char16_t unit = static_cast<char16_t>(c.Unit());
    if (start < 0)
        start += length;
    if (!reverse) {
        if (unit == 0)
            return length;
        for (int i = start < 0 ? 0 : start; i < length; ++i)
            if (m_buffer[i] == unit)
                return i;
        return -1;
    }
    if (unit == 0)
        return -1;
    if (start >= length)
        start = length - 1;
    for (int i = start; i >= 0; --i)
        if (m_buffer[i] == unit)
            return i;
    return -1;
}

int ZQ_TString::Find(const unsigned char* needle, int start) const { return Find(ZQ_TString(needle), start); }

int ZQ_TString::Find(const char* needle, int start) const { return Find(FromUTF8(needle), start); }

int ZQ_TString::Find(const ZQ_TString& needle, int start) const
{
    const int length = static_cast<int>(m_length);
    start = ClampedStart(start, length);
    const int last = length - static_cast<int>(needle.m_length);
    if (start > last)
        return -1;
    for (int p = start; p <= last; ++p) {
        unsigned k = 0;
        for (; k < needle.m_length; ++k) {
            const char16_t a = m_buffer[p + k];
            const char16_t b = needle.m_buffer[k];
            if (a != b || a == 0)
                break;
        }
        if (k == needle.m_length || (m_buffer[p + k] == 0 && needle.m_buffer[k] == 0))
            return p;
    }
    return -1;
}

int ZQ_TString::FindAnyOf(const ZQ_TString& set, int start, bool reverse) const
{
    const int length = static_cast<int>(m_length);
    if (start < 0)
        start += length;
    if (!reverse) {
        if (set.IsEmpty())
            return length;
        for (int i = start < 0 ? 0 : start; i < length; ++i)
            if (set.Find(ZQ_TUnicodeChar(m_buffer[i]), 0, false) != -1)
                return i;
        return -1;
    }
    if (set.IsEmpty())
        return -1;
    if (start > length - 1)
        start = length - 1;
    for (int i = start; i >= 0; --i)
        if (set.Find(ZQ_TUnicodeChar(m_buffer[i]), 0, false) != -1)
            return i;
    return -1;
}

// ---------------------------------------------------------------- replacing

// Replacing one unit is translating with one-unit sets; a zero "to" gives an
// empty set, which drops the unit.
ZQ_TString ZQ_TString::Replace(ZQ_TUnicodeChar from, ZQ_TUnicodeChar to, int maxCount, int start) const
{
    if (from.Unit() == 0)
        return *this;
    return Translate(ZQ_TString(from), to.Unit() ? ZQ_TString(to) : ZQ_TString(), maxCount, start);
}

ZQ_TString ZQ_TString::Translate(const ZQ_TString& from, const ZQ_TString& to, int maxCount, int start) const
{
    if (IsEmpty() || from.IsEmpty())
        return *this;
    const int length = static_cast<int>(m_length);
    start = ClampedStart(start, length);
    if (start >= length)
        return *this;
    ZQ_TString result(NoInit{}, m_length);
    result.AssignUnits(m_buffer, static_cast<unsigned>(start));
    int count = 0;
    int i = start;
    for (; i < length; ++i) {
        if (maxCount > 0 && count >= maxCount)
            break;
        const char16_t u = m_buffer[i];
        const int k = from.Find(ZQ_TUnicodeChar(u), 0, false);
        if (k == -1) {
            result.AppendUnits(&u, 1);
            continue;
        }
        ++count;
        if (static_cast<unsigned>(k) < to.m_length)
            result.AppendUnits(to.m_buffer + k, 1);
    }
    result.AppendUnits(m_buffer + i, static_cast<unsigned>(length - i));
    return result;
}

ZQ_TString ZQ_TString::Replace(const unsigned char* from, const unsigned char* to, unsigned maxCount, int start) const
{
    return Replace(ZQ_TString(from), ZQ_TString(to), maxCount, start);
}

ZQ_TString ZQ_TString::Replace(const char* from, const char* to, unsigned maxCount, int start) const
{
    return Replace(FromUTF8(from), FromUTF8(to), maxCount, start);
}

ZQ_TString ZQ_TString::Replace(const ZQ_TString& from, const ZQ_TString& to, unsigned maxCount, int start) const
{
    const int length = static_cast<int>(m_length);
    start = ClampedStart(start, length);
    if (IsEmpty() || from.IsEmpty() || start >= length)
        return *this;
    ZQ_TString result(NoInit{}, m_length);
    int copied = 0;
    int search = start;
    unsigned count = 0;
    for (;;) {
        if (maxCount != 0 && count >= maxCount)
            break;
        const int k = Find(from, search);
        if (k == -1)
            break;
        result.AppendUnits(m_buffer + copied, static_cast<unsigned>(k - copied));
        result.AppendUnits(to.m_buffer, to.m_length);
        copied = search = k + static_cast<int>(from.m_length);
        ++count;
    }
    result.AppendUnits(m_buffer + copied, static_cast<unsigned>(length - copied));
    return result;
}

ZQ_TString ZQ_TString::ReplaceRange(int start, int count, const ZQ_TString& text) const
{
    if (IsEmpty())
        return text;
    const int length = static_cast<int>(m_length);
    start = ClampedStart(start, length);
    if (start >= length)
        return *this + text;
    if (count < 0 || count > length - start)
        count = length - start;
    if (count == 0 && text.IsEmpty())
        return *this;
    ZQ_TString result(NoInit{}, m_length - static_cast<unsigned>(count) + text.m_length);
    result.AssignUnits(m_buffer, static_cast<unsigned>(start));
    result.AppendUnits(text.m_buffer, text.m_length);
    result.AppendUnits(m_buffer + start + count, static_cast<unsigned>(length - start - count));
    return result;
}

// ---------------------------------------------------------------- case

ZQ_TString ZQ_TString::ToLower() const
{
    ZQ_TString result(*this);
    return std::move(result.MakeLower());
}

ZQ_TString ZQ_TString::ToUpper() const
{
    ZQ_TString result(*this);
    return std::move(result.MakeUpper());
}

ZQ_TString& ZQ_TString::MakeLower()
{
    for (unsigned i = 0; i < m_length; ++i)
        m_buffer[i] = static_cast<char16_t>(zq_tolower(m_buffer[i]));
    return *this;
}

ZQ_TString& ZQ_TString::MakeUpper()
{
    for (unsigned i = 0; i < m_length; ++i)
        m_buffer[i] = static_cast<char16_t>(zq_toupper(m_buffer[i]));
    return *this;
}
