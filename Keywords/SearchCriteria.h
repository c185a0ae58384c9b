// A search request over the keyword database: eight lists, alternatives
// within a list, every non-empty list required. Strings are LIKE patterns
// with "$" as the escape character.
#pragma once

#include "Keywords/DateTime.h"
#include "Keywords/ObjectKey.h"

#include <string>
#include <vector>

namespace Keywords {

class SearchCriteria
{
public:
    const std::vector<std::string>& keywords() const { return m_keywords; }
    const std::vector<std::string>& collections() const { return m_collections; }
    const std::vector<ObjectKeyPath>& classPaths() const { return m_classPaths; }
    const std::vector<std::string>& names() const { return m_names; }
    const std::vector<ObjectKeyPath>& containerPaths() const { return m_containerPaths; }
    const std::vector<DateRange>& creationDateRanges() const { return m_creationDateRanges; }
    const std::vector<DateRange>& modificationDateRanges() const { return m_modificationDateRanges; }
    const std::vector<std::string>& descriptions() const { return m_descriptions; }

    void addKeyword(const std::string& v) { m_keywords.push_back(v); }
    void addCollection(const std::string& v) { m_collections.push_back(v); }
    void addClassPath(const ObjectKeyPath& v) { m_classPaths.push_back(v); }
    void addName(const std::string& v) { m_names.push_back(v); }
    void addContainerPath(const ObjectKeyPath& v) { m_containerPaths.push_back(v); }
    void addCreationDateRange(const DateRange& v) { m_creationDateRanges.push_back(v); }
    void addModificationDateRange(const DateRange& v) { m_modificationDateRanges.push_back(v); }
    void addDescription(const std::string& v) { m_descriptions.push_back(v); }

    bool isEmpty() const;
    friend bool operator==(const SearchCriteria& a, const SearchCriteria& b);
    friend bool operator!=(const SearchCriteria& a, const SearchCriteria& b) { return !(a == b); }

private:
    std::vector<std::string> m_keywords;
    std::vector<std::string> m_collections;
    std::vector<ObjectKeyPath> m_classPaths;
    std::vector<std::string> m_names;
    std::vector<ObjectKeyPath> m_containerPaths;
    std::vector<DateRange> m_creationDateRanges;
    std::vector<DateRange> m_modificationDateRanges;
    std::vector<std::string> m_descriptions;
};

// "$" -> "$$", "%" -> "$%", "_" -> "$_".
std::string escapeLikePattern(const std::string& text);
std::vector<std::string> escapeLikePatterns(const std::vector<std::string>& texts);
// Drops the escapes; a "$" before another character or at the end is
// dropped with one error-log entry.
std::string unescapeLikePattern(const std::string& text);
std::vector<std::string> unescapeLikePatterns(const std::vector<std::string>& texts);
// A "%" or "_" that is the first byte or not preceded by "$".
bool hasUnescapedWildcard(const std::string& text);

} // namespace Keywords
