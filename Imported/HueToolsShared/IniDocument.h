// A small INI document that keeps the file's lines, comments and order, so
// that a rewrite changes only the values that were set.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace HueTools {

class IniDocument
{
public:
    // Parses text; never fails (lines it does not understand are kept as they are).
    void parse(const std::string& text);
    std::string serialize() const;

    // Section and key names compare without regard to ASCII case.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    // The line (from 1) the key is read from; 0 when it is absent.
    int lineOf(const std::string& section, const std::string& key) const;

private:
    struct Line
    {
        std::string raw;     // the line as read, for comments and unknown lines
        std::string section; // section this line belongs to
        std::string key;     // empty unless a key line
        std::string value;
        bool isHeader = false;
    };
    std::vector<Line> m_lines;
};

} // namespace HueTools
