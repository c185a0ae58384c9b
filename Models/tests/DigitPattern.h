// Checks of generated names that carry a date or a counter: a pattern spells
// the name out with '#' for each decimal digit. A plain loop, where a regular
// expression would make each unit compile the whole regex engine.
#pragma once

#include <string>

namespace ModelsTest {

// True when text is as long as pattern and matches it character by
// character, '#' standing for any of 0-9.
inline bool matchesDigitPattern(const std::string& text, const std::string& pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '#' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

} // namespace ModelsTest
