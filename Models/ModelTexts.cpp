#include "Models/ModelTexts.h"

#include "AppServices/TextLookup.h"

std::string modelText(const std::string& key) { return localizeKey(key); }

std::string modelTextOrDefault(const std::string& text) { return nameOrDefault(text); }
