// One UTF-16 code unit with the library's own classification and case
// tables, which cover five pages of the Basic Multilingual Plane and never
// depend on the locale.
#pragma once

#include <cstdint>

enum : uint8_t {
    ZQ_CHAR_UPPER = 1,
    ZQ_CHAR_LOWER = 2,
    ZQ_CHAR_PUNCT = 4,
    ZQ_CHAR_SPACE = 8,
    ZQ_CHAR_DIGIT = 64,
};

uint8_t zq_charclass(uint16_t unit, uint8_t mask);
bool zq_isupper(uint16_t unit);
bool zq_islower(uint16_t unit);
bool zq_ispunct(uint16_t unit);
bool zq_isspace(uint16_t unit);
bool zq_isdigit(uint16_t unit);
uint16_t zq_toupper(uint16_t unit);
uint16_t zq_tolower(uint16_t unit);
// The UTF-8 form of one unit in a temporary of the ring (1 to 3 bytes and a
// terminating zero); the caller does not free it.
const char* zq_utf8char(uint16_t unit);

class ZQ_TUnicodeChar
{
public:
    constexpr ZQ_TUnicodeChar() = default;
    constexpr ZQ_TUnicodeChar(uint16_t unit) : m_unit(static_cast<char16_t>(unit)) {}
    // Integer units keep their low 16 bits.
    constexpr ZQ_TUnicodeChar(int unit) : m_unit(static_cast<char16_t>(unit)) {}
    constexpr ZQ_TUnicodeChar(unsigned unit) : m_unit(static_cast<char16_t>(unit)) {}
    constexpr ZQ_TUnicodeChar(char16_t unit) : m_unit(unit) {}
    // Wide characters above the BMP cannot be one unit; they keep the low 16 bits.
    constexpr ZQ_TUnicodeChar(wchar_t c) : m_unit(static_cast<char16_t>(c)) {}
    // Widened as a signed 8-bit value: 0x80 to 0xFF become 0xFF80 to 0xFFFF.
    constexpr ZQ_TUnicodeChar(char c) : m_unit(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))))
    {}

    // The first character of a multibyte text in the current locale; 0 for
    // null, empty or unconvertible text.
    static ZQ_TUnicodeChar FromMultiByte(const char* text);
    // The first character of UTF-8 text; 0 for empty text; raises
    // ZQ_EIllegalUTF8Character on an invalid sequence.
    static ZQ_TUnicodeChar FromUTF8(const char* text);

    const char* ToUTF8() const { return zq_utf8char(m_unit); }
    const char* ToUTF8() { return zq_utf8char(m_unit); }

    bool IsUpper() const { return zq_isupper(m_unit); }
    bool IsLower() const { return zq_islower(m_unit); }
    bool IsDigit() const { return zq_isdigit(m_unit); }
    bool IsPunct() const { return zq_ispunct(m_unit); }
    bool IsSpace() const { return zq_isspace(m_unit); }
    ZQ_TUnicodeChar ToUpper() const { return ZQ_TUnicodeChar(zq_toupper(m_unit)); }
    ZQ_TUnicodeChar ToLower() const { return ZQ_TUnicodeChar(zq_tolower(m_unit)); }

    constexpr uint16_t Unit() const { return m_unit; }
    constexpr operator uint16_t() const { return m_unit; }
    ZQ_TUnicodeChar& operator=(uint16_t unit)
    {
        m_unit = static_cast<char16_t>(unit);
        return *this;
    }

private:
    // char16_t, the string's unit type, so that a character can stand for a
    // unit inside a string's buffer.
    char16_t m_unit = 0;
};

static_assert(sizeof(ZQ_TUnicodeChar) == 2);
