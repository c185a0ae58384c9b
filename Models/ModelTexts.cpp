#include "Models/ModelTexts.h"

#include "AppServices/TextLookup.h"

std::string modelTextOrDefault(const std::string& text) { return nameOrDefault(text); }
