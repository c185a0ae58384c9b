// Lookup of user-visible texts by their upper-case English key, in the
// program's domain "Chromaplan" with "Chromaplan_New" as the second try,
// and the filling of "%1"-style placeholders.
#pragma once

#include <string>
#include <utility>

using Placeholder = std::pair<std::string, std::string>;

std::string localize(const std::string& key, const std::string& domain);
inline std::string localizeKey(const std::string& key) { return localize(key, std::string()); }
// Replaces the first occurrence of the placeholder; logs when there is none.
void locReplace(std::string& text, const Placeholder& placeholder);
std::string localizeReplace1(const std::string& key, const Placeholder& p1, const std::string& domain);
std::string localizeReplace2(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const std::string& domain);
std::string localizeReplace3(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const Placeholder& p3, const std::string& domain);
std::string localizeReplace4(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const Placeholder& p3, const Placeholder& p4, const std::string& domain);
