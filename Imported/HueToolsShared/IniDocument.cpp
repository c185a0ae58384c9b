// INI parsing and writing that preserves everything it does not change.
#include "Imported/HueToolsShared/IniDocument.h"

#include <map>
#include <tuple>

namespace HueTools {
namespace {

// Strips blanks and tabs only; parse has already taken off the line ending. Blanks inside the text
// stay, and a string of nothing but blanks becomes empty.
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Only A to Z are folded, independent of the locale; other bytes, such as those of UTF-8 letters,
// must match exactly.
bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Must fold just as sameName does, or repeats would disagree with value and setValue about which
// names are equal.
std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

// Replaces whatever the document held before. Lines ahead of the first header belong to the
// section with the empty name.
void IniDocument::parse(const std::string& text)
{
    m_lines.clear();
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(pos, end - pos);
        // Stepping past the line break means that a final one adds no extra line: "a=1\n" gives
        // one line, just as "a=1" does.
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line line;
        line.raw = raw;
        const std::string t = trimmed(raw);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            section = trimmed(t.substr(1, t.size() - 2));
            line.isHeader = true;
            line.section = section;
        } else {
            line.section = section;
            const auto eq = t.find('=');
            // The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c". A
            // line that starts with '=' has no key and is kept as raw text.
            if (!t.empty() && t[0] != ';' && t[0] != '#' && eq != std::string::npos && eq > 0) {
                line.key = trimmed(t.substr(0, eq));
                line.value = trimmed(t.substr(eq + 1));
            }
        }
        m_lines.push_back(std::move(line));
    }
}

// Key lines are rebuilt from key and value, without blanks around the '='; all others are written
// from raw. Each line ends in '\n', also where the text read had "\r\n" or no final break.
std::string IniDocument::serialize() const
{
    std::string out;
    for (const Line& l : m_lines) {
        if (!l.key.empty())
            out += l.key + '=' + l.value;
        else
            out += l.raw;
        out += '\n';
    }
    return out;
}

// An absent key gives nullopt, while a key with nothing after its '=' gives an empty string.
std::optional<std::string> IniDocument::value(const std::string& section, const std::string& key) const
{
    const int line = lineOf(section, key);
    if (line == 0)
        return std::nullopt;
    return m_lines[std::size_t(line - 1)].value;
}

int IniDocument::lineOf(const std::string& section, const std::string& key) const
{
    // Searching from the end makes the last of several equal keys win. The index i is one ahead of
    // the line looked at, so it is already the line number counted from 1.
    for (std::size_t i = m_lines.size(); i > 0; --i) {
        const Line& l = m_lines[i - 1];
        if (!l.key.empty() && sameName(l.section, section) && sameName(l.key, key))
            return int(i);
    }
    return 0;
}

std::vector<IniDocument::Repeat> IniDocument::repeats() const
{
    std::vector<Repeat> out;
    // By kind, section and key in lower case: the first line of each.
    std::map<std::tuple<bool, std::string, std::string>, int> first;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (!l.isHeader && l.key.empty())
            continue;
        const auto [at, isNew] =
            first.emplace(std::make_tuple(l.isHeader, lowered(l.section), lowered(l.key)), int(i + 1));
        if (!isNew)
            out.push_back(Repeat{l.section, l.key, l.value, int(i + 1), at->second});
    }
    return out;
}

void IniDocument::setValue(const std::string& section, const std::string& key, const std::string& value)
{
    // This start value is never used for inserting: a section that was found has set it to its
    // header line or a later one.
    std::size_t lastOfSection = m_lines.size();
    bool sectionFound = false;
    bool keyFound = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line& l = m_lines[i];
        if (!sameName(l.section, section))
            continue;
        if (!l.key.empty() && sameName(l.key, key)) {
            l.value = value;
            keyFound = true;
            continue;
        }
        sectionFound = sectionFound || l.isHeader;
        // Insert after the last key line, so trailing blank lines stay last.
        if (l.isHeader || !l.key.empty())
            lastOfSection = i;
    }
    if (keyFound)
        return;
    Line line;
    line.section = section;
    line.key = key;
    line.value = value;
    if (!sectionFound) {
        // An empty document begins directly with the header, and a blank last line is not doubled.
        if (!m_lines.empty() && !trimmed(m_lines.back().raw).empty())
            m_lines.push_back(Line{});
        Line header;
        header.raw = '[' + section + ']';
        header.section = section;
        header.isHeader = true;
        m_lines.push_back(header);
        m_lines.push_back(line);
        return;
    }
    // Lines of a section that begins again count too, so the new key goes into its last stretch
    // that has a header or key line.
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastOfSection) + 1, line);
}

} // namespace HueTools
