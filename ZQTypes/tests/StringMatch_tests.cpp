// Pattern matching of strings.
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

namespace {

TEST(StringMatch, MatchesPatternsAsAWhole)
{
    struct Case
    {
        const char* pattern;
        const char* subject;
        bool ignoreCase;
        bool matches;
    } cases[] = {
        {"*.txt", "a.txt", false, true},
        {"*.txt", "a.txt.bak", false, false},
        {"*.txt", ".txt", false, true},
        {"*", "", false, true},
        {"", "", false, true},
        {"", "a", false, false},
        {"a*", "a", false, true},
        {"*a*b", "xxaxxb", false, true},
        {"*a*b", "xxaxxbc", false, false},
        {"[^ab]?", "cx", false, true},
        {"[^ab]?", "ax", false, false},
        {"[^ab]?", "c", false, false},
        {"[ab]", "b", false, true},
        {"[]]", "]", false, true},
        {"[^]]", "]", false, false},
        {"[^]]", "x", false, true},
        {"[a-c]", "b", false, false}, // no ranges
        {"[a-c]", "-", false, true},
        {"[ab", "a", false, false}, // unclosed set matches nothing
        {"(foo|ba*r)x", "barx", false, true},
        {"(foo|ba*r)x", "baaarx", false, true},
        {"(foo|ba*r)x", "foox", false, true},
        {"(foo|ba*r)x", "fooy", false, false},
        {"(a|ab)c", "abc", false, true}, // backtracks into the next alternative
        {"((a|b)c|d)e", "bce", false, true},
        {"((a|b)c|d)e", "de", false, true},
        {"((a|b)c|d)e", "ce", false, false},
        {"(a|[|)])x", ")x", false, true}, // sets are skipped inside groups
        {"(a|\\))x", ")x", false, true},  // so are escaped units
        {"(ab", "ab", false, false},      // unclosed group
        {"a)", "a)", false, false},
        {"a|b", "a", false, false},
        {"a\\*", "a*", false, true},
        {"a\\*", "ab", false, false},
        {"a\\", "a\\", false, true}, // a final backslash is literal
        {"ABC", "abc", true, true},
        {"ABC", "abc", false, false},
        {"[A]b?", "aBc", true, true},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true, true},
        {"a?c",
         "a\xE2\x82\xAC"
         "c",
         false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQ_TString(c.subject).Match(c.pattern, c.ignoreCase), c.matches)
            << "pattern " << c.pattern << " subject " << c.subject;
}

} // namespace
