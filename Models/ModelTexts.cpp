#include "Models/ModelTexts.h"

#include "Imported/KestrixShared/Kestrix.h"

#include <vector>

namespace {

std::string lookUp(const std::string& key, const std::string& domain)
{
    const std::u16string text = Kestrix::Localization::GetString(key, domain, std::string());
    std::vector<char> buffer(text.size() * 3 + 1);
    Kestrix::Uni16CharToUTF8(text.c_str(), buffer.data(), buffer.size());
    return buffer.data();
}

} // namespace

std::string modelText(const std::string& key)
{
    if (key.empty())
        return std::string();
    const std::string text = lookUp(key, "Chromaplan");
    return text == key ? lookUp(key, "Chromaplan_New") : text;
}

std::string modelTextOrDefault(const std::string& text)
{
    return text.empty() ? modelText("<DEFAULT>") : text;
}
