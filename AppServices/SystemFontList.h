// The one sorted list of the names of the fonts installed on the system:
// the first name of every TrueType, Type1, CFF and OpenType-CFF font file,
// once per file, in ascending byte order. The chart-font preference checks
// its stored name against it.
#pragma once

#include <string>
#include <vector>

class SystemFontList
{
public:
    // Rebuilds the list from the font library's cache; failures of the
    // libraries reach the caller, with the names found so far kept.
    void refresh();
    const std::vector<std::string>& names() const { return m_names; }
    bool contains(const std::string& name) const;
    std::string firstName() const;

private:
    std::vector<std::string> m_names;
};

// The process's list, empty until its first refresh.
SystemFontList& systemFontList();
