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

    // Section and key names compare without regard to ASCII case. A section
    // that begins again goes on where it left off; of a key given twice in
    // a section, the later line is the one read.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    // Sets the value on every line of the key, so that the file reads the
    // same whichever of them a reader takes.
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    // The line (from 1) the key is read from; 0 when it is absent.
    int lineOf(const std::string& section, const std::string& key) const;

    // A section header, or a key line, that the file has had before.
    struct Repeat
    {
        std::string section; // as the repeated line names it
        std::string key;     // empty for a section header
        std::string value;   // a key's value on the repeated line
        int line = 0;        // the repeated line (from 1)
        int firstLine = 0;   // the first line of that section or key
    };
    // In the order of the file.
    std::vector<Repeat> repeats() const;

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
