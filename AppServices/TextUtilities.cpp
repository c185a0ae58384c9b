// Unique names, XML escaping, comma lists and small conversions.
#include "AppServices/TextUtilities.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/WideFileShared/WideFile.h"

#include <boost/function/function_base.hpp>

#include <cctype>

namespace {

constexpr int kMaxUniqueNameCandidates = 100000;

bool endsWithNoCase(const std::string& text, const std::string& end)
{
    return end.size() < text.size() && strcmp_ci(text.c_str() + (text.size() - end.size()), end.c_str()) == 0;
}

std::string utf16ToUtf8(const std::u16string& text) { return WideFile::UnicodeToUtf8(text); }

} // namespace

std::string makeUniqueName(const std::string& name, const std::vector<std::string>& knownExtensions,
                           const std::vector<std::string>& takenNames,
                           const std::function<bool(const std::string&)>& accept)
{
    std::string base = name;
    std::string extension;
    for (const auto& ext : knownExtensions) {
        if (endsWithNoCase(name, ext)) {
            extension = name.substr(name.size() - ext.size());
            base = name.substr(0, name.size() - ext.size());
            break;
        }
    }
    // Cut a counter suffix "_(digits)".
    if (base.size() > 4 && base.back() == ')') {
        std::size_t i = base.size() - 1;
        std::size_t digits = 0;
        while (i >= 3 && std::isdigit(static_cast<unsigned char>(base[i - 1]))) {
            --i;
            ++digits;
        }
        if (digits > 0 && i >= 2 && base[i - 1] == '(' && base[i - 2] == '_')
            base.resize(i - 2);
    }
    for (int n = 1; n <= kMaxUniqueNameCandidates; ++n) {
        const std::string candidate = n == 1 ? base + extension : base + "_(" + std::to_string(n) + ")" + extension;
        bool taken = false;
        for (const auto& t : takenNames) {
            if (strcmp_ci(candidate.c_str(), t.c_str()) == 0) {
                taken = true;
                break;
            }
        }
        if (taken)
            continue;
        if (!accept)
            throw boost::bad_function_call();
        if (accept(candidate))
            return candidate;
    }
    return std::string();
}

std::string xmlEscape(const std::string& text, bool spacesToUnderscores)
{
    std::string out;
    for (const char16_t u : WideFile::Utf8ToUnicode(text)) {
        if (u < 128) {
            const char c = static_cast<char>(u);
            if (spacesToUnderscores && (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'))
                out += '_';
            else if (c == '"')
                out += "&quot;";
            else if (c == '&')
                out += "&amp;";
            else if (c == '\'')
                out += "&apos;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        } else {
            out += "&#" + std::to_string(static_cast<unsigned>(u)) + ";";
        }
    }
    return out;
}

std::string joinWithCommas(const std::set<std::string>& names)
{
    std::string out;
    for (const auto& n : names) {
        if (!out.empty())
            out += ", ";
        out += n;
    }
    return out;
}

std::set<std::string> splitCommaList(const std::string& text)
{
    std::set<std::string> result;
    std::vector<std::string> pieces;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && i + 1 < text.size()) {
            pieces.push_back(current);
            current.clear();
            if (text[i + 1] == ' ')
                ++i;
        } else {
            current += text[i]; // a final comma stays on the last piece
        }
    }
    pieces.push_back(current);
    for (const auto& p : pieces) {
        const std::string n = normalizedText(p);
        if (!n.empty())
            result.insert(n);
    }
    return result;
}

std::string singleQuoted(const std::string& text) { return "'" + text + "'"; }

std::string toUpperAscii(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool hasOuterWhitespace(const std::string& text)
{
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (ws(text.front()) || ws(text.back()));
}

bool containsAnyOf(const std::string& text, const std::string& set)
{
    const std::u16string s = utf8ToUtf16(set);
    for (const char16_t u : utf8ToUtf16(text))
        if (s.find(u) != std::u16string::npos)
            return true;
    return false;
}

std::string replaceAnyOf(const std::string& text, const std::string& set, char replacement)
{
    const std::u16string s = utf8ToUtf16(set);
    std::u16string t = utf8ToUtf16(text);
    for (char16_t& u : t)
        if (s.find(u) != std::u16string::npos)
            u = static_cast<char16_t>(static_cast<unsigned char>(replacement));
    return utf16ToUtf8(t);
}

std::string spaceOut(const std::string& text)
{
    const std::u16string t = utf8ToUtf16(text);
    std::u16string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i > 0)
            out += u' ';
        out += t[i];
    }
    return utf16ToUtf8(out);
}

std::string toAsciiText(const std::string& text, char replacement)
{
    std::string out;
    for (const char16_t u : utf8ToUtf16(text))
        out += u < 128 ? static_cast<char>(u) : replacement;
    return out;
}

std::string normalizedText(const std::string& text)
{
    std::string copy = text;
    return normstr_wc(copy.data());
}

std::string lastErrorText()
{
    const char* e = error_get();
    return e ? std::string(e) : std::string();
}

std::u16string utf8ToUtf16(const std::string& text) { return WideFile::Utf8ToUnicode(text); }

int valueIfBelow4(int value, int fallback) { return static_cast<unsigned>(value) < 4u ? value : fallback; }

int valueIfBelow2(int value, int fallback) { return static_cast<unsigned>(value) < 2u ? value : fallback; }

double complementPercent(double fraction) { return (1.0 - fraction) * 100.0; }

bool nearlyEqual(double a, double b, int decimals)
{
    if (decimals == 0)
        return a == b;
    const double d = a - b;
    const double t = decimals < 0 ? 0.001 : 1.0 / (10.0 * decimals);
    return (d < 0 && d > -t) || (d >= 0 && d < t);
}
