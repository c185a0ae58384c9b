// Lookup of user-visible texts by their upper-case English key, in the
// program's domain "Chromaplan" with "Chromaplan_New" as the second try,
// and the filling of "%1"-style placeholders.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

using Placeholder = std::pair<std::string, std::string>;

std::string localize(const std::string& key, const std::string& domain);
inline std::string localizeKey(const std::string& key) { return localize(key, std::string()); }
// Replaces the first occurrence of the placeholder; logs when there is none.
void locReplace(std::string& text, const Placeholder& placeholder);
// A placeholder pair whose value is the value's text: a number in the C
// form, whatever the locale; a text as it is. When the text cannot be made,
// the failure is logged and the value stays empty.
template <typename Value>
Placeholder locReplace(const std::string& placeholder, const Value& value);
std::string localizeReplace1(const std::string& key, const Placeholder& p1, const std::string& domain);
std::string localizeReplace2(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const std::string& domain);
std::string localizeReplace3(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const Placeholder& p3, const std::string& domain);
std::string localizeReplace4(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const Placeholder& p3, const Placeholder& p4, const std::string& domain);

// Writes the error line of a placeholder value that could not be made.
void reportLocReplaceFailure();

template <typename Value>
Placeholder locReplace(const std::string& placeholder, const Value& value)
{
    Placeholder pair(placeholder, std::string());
    try {
        if constexpr (std::is_arithmetic_v<Value>) {
            pair.second = std::to_string(value);
        } else if constexpr (std::is_pointer_v<Value>) {
            if (!value) {
                reportLocReplaceFailure();
                return pair;
            }
            pair.second = value;
        } else {
            pair.second = std::string(value);
        }
    } catch (const std::exception&) {
        reportLocReplaceFailure();
        pair.second.clear();
    }
    return pair;
}
