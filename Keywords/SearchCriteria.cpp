// Search requests and the dollar escaping of LIKE patterns.
#include "Keywords/SearchCriteria.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <ostream>

namespace Keywords {

// Looks at the lists, not at their contents: a request holding one empty string is already not
// empty.
bool SearchCriteria::isEmpty() const
{
    return m_keywords.empty() && m_collections.empty() && m_classPaths.empty() && m_names.empty()
           && m_containerPaths.empty() && m_creationDateRanges.empty() && m_modificationDateRanges.empty()
           && m_descriptions.empty();
}

// Lists compare element by element in the order of adding, so {"a", "b"} and {"b", "a"} make
// unequal requests although they ask for the same alternatives.
bool operator==(const SearchCriteria& a, const SearchCriteria& b)
{
    return a.m_keywords == b.m_keywords && a.m_collections == b.m_collections && a.m_classPaths == b.m_classPaths
           && a.m_names == b.m_names && a.m_containerPaths == b.m_containerPaths
           && a.m_creationDateRanges == b.m_creationDateRanges
           && a.m_modificationDateRanges == b.m_modificationDateRanges && a.m_descriptions == b.m_descriptions;
}

// Works byte by byte: "5%_$" becomes "5$%$_$$". The escape character is escaped too, otherwise
// unescapeLikePattern could not tell a literal "$" from the start of an escape.
std::string escapeLikePattern(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '$' || c == '%' || c == '_')
            out += '$';
        out += c;
    }
    return out;
}

namespace {

// Keeps number and order, so result i belongs to texts[i].
std::vector<std::string> eachOf(const std::vector<std::string>& texts, std::string (*f)(const std::string&))
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& t : texts)
        out.push_back(f(t));
    return out;
}

} // namespace

std::vector<std::string> escapeLikePatterns(const std::vector<std::string>& texts)
{
    return eachOf(texts, escapeLikePattern);
}

std::string unescapeLikePattern(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '$') {
            out += c;
            continue;
        }
        // Tested before text[i + 1] is taken as the escaped character. "ab$" gives "ab".
        if (i + 1 == text.size()) {
            FaultJournal::ErrorLogger::instance().errorStream()
                << "No character forllowing escape character($) in string: " << text << '\n';
            break;
        }
        const char next = text[i + 1];
        if (next == '$' || next == '%' || next == '_') {
            out += next;
            // Steps over the byte just taken; otherwise the second "$" of "$$" would start another
            // escape.
            ++i;
        } else {
            // The index stays put, so the next round copies the following character as plain text:
            // "a$b" gives "ab".
            FaultJournal::ErrorLogger::instance().errorStream()
                << "Invalid character after escape($) character in string: " << text << '\n';
        }
    }
    return out;
}

std::vector<std::string> unescapeLikePatterns(const std::vector<std::string>& texts)
{
    return eachOf(texts, unescapeLikePattern);
}

bool hasUnescapedWildcard(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == '%' || text[i] == '_') && (i == 0 || text[i - 1] != '$'))
            return true;
    }
    return false;
}

} // namespace Keywords
