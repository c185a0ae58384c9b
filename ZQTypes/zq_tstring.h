// The text value of the base library: UTF-16 code units, built from UTF-8,
// wide text, single characters or a printf-style format. Indexes never fail:
// negative values count from the end, out-of-range values are clamped or give
// -1, the zero character or the empty string. Operations that produce text
// return a new value and leave the receiver unchanged.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_format.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_iscanable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tunicodechar.h"

#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>

class ZQ_TString : public ZQ_TObject,
                   public virtual ZQ_IHashable,
                   public virtual ZQ_IPrintable,
                   public virtual ZQ_IScanable,
                   public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TString)
public:
    // "Up to the terminating zero" for the counts of the text constructors.
    static constexpr unsigned All = 0xFFFFFFFFu;

    ZQ_TString();
    explicit ZQ_TString(ZQ_TUnicodeChar c);
    // The empty string with room for reserve units.
    explicit ZQ_TString(unsigned reserve);
    // UTF-8 text; count limits the bytes read. Invalid UTF-8 raises
    // ZQ_EIllegalUTF8Character. Null gives the empty string.
    ZQ_TString(const char* text, unsigned count = All);
    ZQ_TString(const unsigned char* text, unsigned count = All);
    // Wide text (32-bit on this platform: characters above the BMP become
    // surrogate pairs).
    ZQ_TString(const wchar_t* text, unsigned count = All);
    // Units, up to count or the first zero unit.
    ZQ_TString(const ZQ_TUnicodeChar* units, unsigned count);
    ZQ_TString(const char16_t* units, unsigned count = All);
    ZQ_TString(const ZQ_TString& other);
    ZQ_TString(ZQ_TString&& other) noexcept;
    ~ZQ_TString() override;

    // Strings are made and freed by the dozen in every remote call: their
    // objects come from a per-thread cache of blocks.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size);

    // printf-style formatting into at most 8191 bytes of UTF-8; a null format
    // gives the empty string, a failure or longer output raises
    // ZQ_EStringFormatException. Never pass outside text as the format.
    static ZQ_TString Format(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);
    static ZQ_TString FormatV(const char* format, va_list arguments) ZQ_PRINTF_FORMAT(1, 0);
    // The same with the format held in a string (taken as its UTF-8 text).
    // Templates only so that a literal format still picks the overload the
    // compiler checks against its arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    template <typename Text, typename... Arguments>
    requires std::same_as<Text, ZQ_TString>
    static ZQ_TString Format(Text format, Arguments... arguments) { return Format(format.ToUTF8(), arguments...); }
    template <typename Text>
    requires std::same_as<Text, ZQ_TString>
    static ZQ_TString Format(const Text& format, std::int32_t argument) { return Format(format.ToUTF8(), argument); }
#pragma GCC diagnostic pop

    static const ZQ_TString& Empty();

    bool IsEmpty() const { return m_length == 0; }

    ZQ_TString operator+(wchar_t c) const;
    ZQ_TString operator+(char c) const;
    ZQ_TString operator+(const ZQ_TUnicodeChar& c) const;
    ZQ_TString operator+(const wchar_t* text) const;
    ZQ_TString operator+(const unsigned char* text) const;
    ZQ_TString operator+(const char* text) const;
    ZQ_TString operator+(const ZQ_TString& other) const;

    ZQ_TString& operator=(wchar_t c);
    ZQ_TString& operator=(char c);
    ZQ_TString& operator=(const ZQ_TUnicodeChar& c);
    ZQ_TString& operator=(const wchar_t* text);
    ZQ_TString& operator=(const unsigned char* text);
    ZQ_TString& operator=(const char* text);
    ZQ_TString& operator=(const ZQ_TString& other);
    ZQ_TString& operator=(ZQ_TString&& other) noexcept;

    ZQ_TString& operator+=(wchar_t c);
    ZQ_TString& operator+=(char c);
    ZQ_TString& operator+=(const ZQ_TUnicodeChar& c);
    ZQ_TString& operator+=(const wchar_t* text);
    ZQ_TString& operator+=(const unsigned char* text);
    ZQ_TString& operator+=(const char* text);
    ZQ_TString& operator+=(const ZQ_TString& other);

    // Exact, case-sensitive comparisons (Compare without ignoring case); a
    // null pointer compares as the empty string.
    bool operator==(const wchar_t* text) const;
    bool operator==(const unsigned char* text) const;
    bool operator==(const char* text) const;
    bool operator==(const ZQ_TString& other) const;
    bool operator!=(const wchar_t* text) const;
    bool operator!=(const unsigned char* text) const;
    bool operator!=(const char* text) const;
    bool operator!=(const ZQ_TString& other) const;
    bool operator<=(const wchar_t* text) const;
    bool operator<=(const unsigned char* text) const;
    bool operator<=(const char* text) const;
    bool operator<=(const ZQ_TString& other) const;
    bool operator>=(const wchar_t* text) const;
    bool operator>=(const unsigned char* text) const;
    bool operator>=(const char* text) const;
    bool operator>=(const ZQ_TString& other) const;
    bool operator<(const wchar_t* text) const;
    bool operator<(const unsigned char* text) const;
    bool operator<(const char* text) const;
    bool operator<(const ZQ_TString& other) const;
    bool operator>(const wchar_t* text) const;
    bool operator>(const unsigned char* text) const;
    bool operator>(const char* text) const;
    bool operator>(const ZQ_TString& other) const;

    // The text as UTF-8 (up to the first zero unit) in a temporary of the
    // ring; the caller does not free it.
    const char* ToUTF8() const;
    const char* ToUTF8();
    // The text as zero-terminated wide text in a temporary of the ring.
    const wchar_t* ToWide() const;
    // The zero-terminated units, valid until the string changes, is moved
    // from or ends (short text lives inside the object itself).
    const char16_t* Units() const { return m_buffer; }
    // A new string of count units given high byte first, as the packed form
    // holds them; the caller has seen that none of them is zero.
    static ZQ_TString* FromBigEndianUnits(const unsigned char* bytes, unsigned count);
    // The same units in place of this string's text, when a new string of
    // them would have the capacity this one has (so that nothing tells the
    // two apart); false, with the text unchanged, otherwise.
    bool TakeBigEndianUnits(const unsigned char* bytes, unsigned count);

    ZQ_TUnicodeChar CharAt(int index) const;
    // A valid index gives a writable reference into the text; any other a
    // reference to a per-thread zero unit.
    ZQ_TUnicodeChar& operator[](int index);
    unsigned Length() const { return m_length; }
    unsigned Capacity() const { return m_capacity; }
    ZQ_TString& Truncate(unsigned length);

    bool Match(const ZQ_TString& pattern, bool ignoreCase = false) const;
    // -1, 0 or 1.
    int Compare(const ZQ_TString& other, bool ignoreCase = false) const;
    ZQ_TString SubString(int start, int count = -1) const;

    int Find(wchar_t c, int start = 0, bool reverse = false) const;
    int Find(char c, int start = 0, bool reverse = false) const;
    int Find(const ZQ_TUnicodeChar& c, int start = 0, bool reverse = false) const;
    int Find(const unsigned char* needle, int start = 0) const;
    int Find(const char* needle, int start = 0) const;
    int Find(const ZQ_TString& needle, int start = 0) const;
    int FindAnyOf(const ZQ_TString& set, int start = 0, bool reverse = false) const;

    // A maximum count of 0 or below means no limit; a zero "to" unit drops
    // the matching units.
    ZQ_TString Replace(ZQ_TUnicodeChar from, ZQ_TUnicodeChar to, int maxCount = 0, int start = 0) const;
    ZQ_TString Replace(const unsigned char* from, const unsigned char* to, unsigned maxCount = 0, int start = 0) const;
    ZQ_TString Replace(const char* from, const char* to, unsigned maxCount = 0, int start = 0) const;
    ZQ_TString Replace(const ZQ_TString& from, const ZQ_TString& to, unsigned maxCount = 0, int start = 0) const;
    ZQ_TString ReplaceRange(int start, int count, const ZQ_TString& text) const;
    ZQ_TString Translate(const ZQ_TString& from, const ZQ_TString& to, int maxCount = 0, int start = 0) const;

    ZQ_TString ToLower() const;
    ZQ_TString ToUpper() const;
    ZQ_TString& MakeLower();
    ZQ_TString& MakeUpper();

    // Replaces the text by what the stream gives up to a delimiter, a zero
    // byte, the end or a failure; the delimiter is consumed and dropped.
    ZQ_TString& ReadUntil(std::istream& stream, const ZQ_TString& delimiters);
    // The same from a C file; false only when the end of the file was reached.
    bool ReadUntil(std::FILE* file, const ZQ_TString& delimiters);

    // ZQ_IPackable: the unit count, then the units high byte first.
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override;
    bool Equals(const ZQ_IPackable& other) const override;
    // ZQ_IHashable: h = ((h * 65521) << shift) + unit over every unit.
    uint32_t Hash(uint32_t shift) const override;
    std::ostream& Print(std::ostream& stream) const override;
    std::istream& Scan(std::istream& stream) override;
    // Written and read as the body alone, without class name or braces.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    void WriteTo(ZQ_THumanReadableStream& stream) const override { WriteBody(stream); }
    void ReadFrom(ZQ_THumanReadableStream& stream) override { ReadBody(stream); }

private:
    // Text that fits the smallest capacity lives inside the object: keys and
    // most values read from a peer then cost no buffer of their own.
    static constexpr unsigned kInlineUnits = 16;

    struct NoInit
    {};
    ZQ_TString(NoInit, unsigned length); // buffer for length units, text unset

    bool IsInline() const { return m_buffer == m_inline; }
    // The buffer for the capacity rule applied to length: the inline units
    // or a new block; the text is unset.
    void TakeBufferFor(unsigned length);
    void FreeBuffer();
    void SwapTexts(ZQ_TString& other) noexcept;
    void AssignUnits(const char16_t* units, unsigned length);
    void AppendUnits(const char16_t* units, unsigned length);
    int CompareUnits(const char16_t* units, unsigned length, bool ignoreCase) const;

    unsigned m_length = 0;
    unsigned m_capacity = kInlineUnits;
    char16_t* m_buffer = m_inline;
    char16_t m_inline[kInlineUnits];
};
