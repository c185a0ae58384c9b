// The program's localized texts for the models, looked up by their key in
// the program's text domains (the key itself when there is no translation).
#pragma once

#include <string>

std::string modelText(const std::string& key);
// The text, or the localized "<DEFAULT>" when it is empty.
std::string modelTextOrDefault(const std::string& text);
// The localized name of a colour-difference method (0 CIE76 .. 4 CMC 2:1).
std::string deltaEMethodName(int method);
