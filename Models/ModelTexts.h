// The program's localized texts for the models, looked up by their key in
// the program's text domains (the key itself when there is no translation).
#pragma once

#include "AppServices/InkSetNames.h"

#include <string>

// The text, or the localized "<DEFAULT>" when it is empty.
std::string modelTextOrDefault(const std::string& text);
