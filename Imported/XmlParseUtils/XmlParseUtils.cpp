// Strict UTF-8 <-> UTF-16 for the XML library's strings, and the
// Windows-1252 path of old documents.
#include "Imported/XmlParseUtils/XmlParseUtils.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <array>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

// Reads one code point per pass and throws at the first fault, so a caller gets the whole text or
// none of it.
std::u16string decodeUtf8(const char* bytes, std::size_t length)
{
    std::u16string out;
    // The length in bytes is enough room: one to three bytes give one UTF-16 unit, and four bytes
    // give two.
    out.reserve(length);
    std::size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    while (i < length) {
        const unsigned char c = s[i];
        char32_t cp = 0;
        // Number of continuation bytes the lead byte announces. It also picks the smallest allowed
        // value in the table below.
        std::size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // Reached by a continuation byte with no lead before it, 80 to BF, and by F8 to FF,
            // which start nothing.
            throw std::runtime_error("Invalid UTF-8 text");
        }
        // i + extra is the index of the last byte of the sequence, and must lie inside the text
        // before the loop reads it. E2 82 alone has length 2, and 0 + 2 is not below 2, so it
        // throws.
        if (i + extra >= length)
            throw std::runtime_error("Invalid UTF-8 text");
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                throw std::runtime_error("Invalid UTF-8 text");
            // Each continuation byte adds six bits. E2 82 AC starts with 2, then gives 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Indexed by extra, to refuse a character written longer than needed: C0 AF decodes to
        // 0x2F, below the 0x80 that two bytes must reach.
        static constexpr std::array<char32_t, 4> minimum{0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw std::runtime_error("Invalid UTF-8 text");
        if (cp >= 0x10000) {
            // Splits twenty bits over a surrogate pair. U+1F3A8 leaves 0xF3A8, whose upper part
            // 0x3C gives D83C and lower part 0x3A8 gives DFA8.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += extra + 1;
    }
    return out;
}

XMLCh* copyOut(const std::u16string& text, xercesc::MemoryManager* manager)
{
    // The library sets its default manager in Initialize, so with a null manager the library must
    // have been started first.
    if (!manager)
        manager = xercesc::XMLPlatformUtils::fgMemoryManager;
    // One unit more than the text, for the terminating zero that readers of XMLCh strings look
    // for.
    auto* out = static_cast<XMLCh*>(manager->allocate((text.size() + 1) * sizeof(XMLCh)));
    std::memcpy(out, text.data(), text.size() * sizeof(XMLCh));
    out[text.size()] = 0;
    return out;
}

// Writes the shortest form and checks nothing, so callers must pass a code point that is no
// surrogate. U+00FC becomes C3 BC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five unused bytes.
constexpr std::array<char16_t, 32> kCp1252High{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Says whether a UTF-16 unit has a place in Windows-1252. U+20AC does, through the table, but
// U+0080 does not: the page uses that byte for the euro sign.
bool inCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    for (char16_t h : kCp1252High) {
        if (h != 0 && h == c)
            return true;
    }
    return false;
}

} // namespace

XMLCh* XMLFromUtf8(const char* bytes, std::size_t length, xercesc::MemoryManager* manager)
{
    return copyOut(decodeUtf8(bytes, length), manager);
}

XMLCh* XMLFromUtf8String(const std::string& text, xercesc::MemoryManager* manager)
{
    return XMLFromUtf8(text.data(), text.size(), manager);
}

std::string XMLToUtf8String(const XMLCh* text, xercesc::MemoryManager*)
{
    std::string out;
    if (!text)
        return out;
    for (std::size_t i = 0; text[i] != 0; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Reading one unit ahead stays within the string, since the current unit is not the
            // terminator. If the next one is, it is no low surrogate and the text is refused.
            const char32_t low = text[i + 1];
            if (low < 0xDC00 || low > 0xDFFF)
                throw std::runtime_error("Invalid UTF-16 text");
            // D83C DFA8 gives 0x10000 + 0xF000 + 0x3A8, which is U+1F3A8.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            throw std::runtime_error("Invalid UTF-16 text");
        }
        appendUtf8(out, c);
    }
    return out;
}

// Works unit by unit and does not join surrogates. Neither half is in the page, so a character
// beyond U+FFFF becomes two question marks and nothing is thrown.
std::string XMLToCp1252AsUtf8(const XMLCh* text)
{
    std::string out;
    if (!text)
        return out;
    for (std::size_t i = 0; text[i] != 0; ++i)
        appendUtf8(out, inCp1252(text[i]) ? char32_t(text[i]) : U'?');
    return out;
}

XMLCh* XMLFromCp1252OfUtf8(const std::string& text, xercesc::MemoryManager* manager)
{
    // Malformed UTF-8 still throws here. Only well-formed characters that the page lacks become
    // '?'.
    std::u16string wide = decodeUtf8(text.data(), text.size());
    for (auto& c : wide) {
        if (!inCp1252(c))
            c = u'?';
    }
    return copyOut(wide, manager);
}

std::string initializeXmlOnce()
{
    static std::once_flag once;
    static std::string failure;
    // The exception is caught inside the lambda, so call_once counts a failed start as done: later
    // calls do not try again and get the same reason.
    std::call_once(once, [] {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            // Constructed only after Initialize has succeeded, so a library that never started is
            // not stopped at exit.
            static struct Terminator
            {
                ~Terminator() { xercesc::XMLPlatformUtils::Terminate(); }
            } terminator;
        } catch (const xercesc::XMLException& e) {
            failure = XMLToUtf8String(e.getMessage(), nullptr);
            // An empty string tells the caller that the library runs, so a failure without a
            // message needs some text.
            if (failure.empty())
                failure = "the XML library gave no reason";
        }
    });
    return failure;
}
