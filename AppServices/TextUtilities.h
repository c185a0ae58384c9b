// Small text functions shared by the GUI, the models and import/export.
// Texts are UTF-8; per-character work happens on UTF-16 units.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

// The first free name among name, name_(2), name_(3), ... (known extensions
// kept at the end); empty when none of the first 100000 candidates is free.
// An empty accept raises boost::bad_function_call ("call to empty
// boost::function").
std::string makeUniqueName(const std::string& name, const std::vector<std::string>& knownExtensions,
                           const std::vector<std::string>& takenNames,
                           const std::function<bool(const std::string&)>& accept);
std::string xmlEscape(const std::string& text, bool spacesToUnderscores);
std::string joinWithCommas(const std::set<std::string>& names);
std::set<std::string> splitCommaList(const std::string& text);
std::string singleQuoted(const std::string& text);
std::string toUpperAscii(const std::string& text);
bool hasOuterWhitespace(const std::string& text);
bool containsAnyOf(const std::string& text, const std::string& set);
std::string replaceAnyOf(const std::string& text, const std::string& set, char replacement);
std::string spaceOut(const std::string& text);
std::string toAsciiText(const std::string& text, char replacement);
std::string normalizedText(const std::string& text);
std::string lastErrorText();
std::u16string utf8ToUtf16(const std::string& text);
int valueIfBelow4(int value, int fallback);
int valueIfBelow2(int value, int fallback);
double complementPercent(double fraction);
bool nearlyEqual(double a, double b, int decimals);
