// Two-domain text lookup through the localisation service.
#include "AppServices/TextLookup.h"

#include "AppServices/LogStreams.h"
#include "Imported/KestrixShared/Kestrix.h"

#include <ostream>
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

std::string localize(const std::string& key, const std::string& domain)
{
    if (key.empty())
        return std::string();
    const std::string text = lookUp(key, domain.empty() ? "Chromaplan" : domain);
    if (text == key)
        return lookUp(key, "Chromaplan_New");
    return text;
}

void reportLocReplaceFailure() { logErrorStream() << "lexical_cast failed in locReplace()\n"; }

void locReplace(std::string& text, const Placeholder& placeholder)
{
    const auto pos = placeholder.first.empty() ? std::string::npos : text.find(placeholder.first);
    if (pos == std::string::npos) {
        logErrorStream() << "key not found in locReplace(): " << placeholder.first << '\n';
        return;
    }
    text.replace(pos, placeholder.first.size(), placeholder.second);
}

std::string localizeReplace1(const std::string& key, const Placeholder& p1, const std::string& domain)
{
    std::string t = localize(key, domain);
    locReplace(t, p1);
    return t;
}

std::string localizeReplace2(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const std::string& domain)
{
    std::string t = localizeReplace1(key, p1, domain);
    locReplace(t, p2);
    return t;
}

std::string localizeReplace3(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const Placeholder& p3, const std::string& domain)
{
    std::string t = localizeReplace2(key, p1, p2, domain);
    locReplace(t, p3);
    return t;
}

std::string localizeReplace4(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                             const Placeholder& p3, const Placeholder& p4, const std::string& domain)
{
    std::string t = localizeReplace3(key, p1, p2, p3, domain);
    locReplace(t, p4);
    return t;
}
