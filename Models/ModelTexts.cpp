#include "Models/ModelTexts.h"

#include "AppServices/TextLookup.h"

std::string modelText(const std::string& key) { return localizeKey(key); }

std::string modelTextOrDefault(const std::string& text) { return text.empty() ? modelText("<DEFAULT>") : text; }

std::string deltaEMethodName(int method)
{
    static const char* const kNames[] = {"CIELabDE", "DE94", "DE2000", "CMC11", "CMC21"};
    return method >= 0 && method < 5 ? modelText(kNames[method]) : std::string();
}
