// The one check of ink names read from outside, shared by every reader.
#include "Imported/HueCoreShared/InkNameText.h"

#include <cstdio>
#include <sstream>

namespace huecore {

namespace {

// The format characters (Unicode's category Cf, as of Unicode 15).
bool isFormatCharacter(unsigned long code)
{
    static const unsigned long kRanges[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F},
    };
    // Both ends of a range belong to it, so a single character is written as a range with equal
    // ends.
    for (const auto& range : kRanges)
        if (code >= range[0] && code <= range[1])
            return true;
    return false;
}

// C1 (NEL among them), the line and paragraph separators and the format
// characters; C0 and DEL are single bytes, looked for before decoding.
bool isControl(unsigned long code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || isFormatCharacter(code);
}

} // namespace

InkNameFault inkNameFault(const std::string& name)
{
    // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and count
    // as below 0x20. This pass comes first, so a control byte is reported even when the text is
    // also broken UTF-8.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return InkNameFault::Control;
    // A decoded control character is only remembered, because a later bad byte must still win and
    // report NotUtf8.
    bool control = false;
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const auto* end = p + name.size();
    while (p < end) {
        const unsigned char c = *p++;
        int follow = 0;
        unsigned long code = c;
        if (c >= 0x80) {
            // Lead bytes start at 0xC2, since 0xC0 and 0xC1 could only begin overlong forms. A
            // stray continuation byte, 0x80 to 0xBF, falls through to the refusal too.
            if (c >= 0xC2 && c <= 0xDF) {
                follow = 1;
                code = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                follow = 2;
                code = c & 0x0F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                follow = 3;
                code = c & 0x07;
            } else {
                return InkNameFault::NotUtf8;
            }
            // Checked before the loop so that a sequence cut off at the end of the name is not
            // read past its end.
            if (end - p < follow)
                return InkNameFault::NotUtf8;
            for (int i = 0; i < follow; ++i, ++p) {
                if ((*p & 0xC0) != 0x80)
                    return InkNameFault::NotUtf8;
                // Each following byte adds six bits: E2 80 8B goes from 0x2 to 0x80 to 0x200B, a
                // zero-width space.
                code = (code << 6) | (*p & 0x3F);
            }
            // Overlong forms, surrogates and code points past U+10FFFF.
            if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF))
                || (code >= 0xD800 && code <= 0xDFFF))
                return InkNameFault::NotUtf8;
        }
        control = control || isControl(code);
    }
    return control ? InkNameFault::Control : InkNameFault::None;
}

std::string inkNameProblem(const std::string& name)
{
    switch (inkNameFault(name)) {
    case InkNameFault::None: return {};
    case InkNameFault::Control: return "an ink name holds a control character: " + escapedText(name);
    case InkNameFault::NotUtf8: break;
    }
    return "an ink name is not UTF-8 text: " + escapedText(name);
}

std::string inkBookTextProblem(const std::string& bookText)
{
    std::istringstream in(bookText);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ink=", 0) != 0)
            continue;
        const std::size_t first = line.find('|');
        const std::size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        // Not an ink entry: the book reads it as damaged.
        if (second == std::string::npos)
            continue;
        // The name lies between the first two bars: in "ink=a|Red|b" these are at 5 and 9, so
        // three characters are taken from position 6.
        if (std::string problem = inkNameProblem(line.substr(first + 1, second - first - 1)); !problem.empty())
            return problem;
    }
    return std::string();
}

std::string escapedText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped as well, as \x5C, so an escape in the result cannot be confused
        // with the same characters in the original text.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            // Room for the backslash, the x, two digits and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace huecore
