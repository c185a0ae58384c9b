/*
 * Reads a press's ink data from the keys kept as plain text in its other list, and lists the press
 * identifiers. The key readers pass the press they looked up straight to otherKey, which takes
 * null, so an unknown press and a missing key end alike. Nothing is cached: each call parses the
 * text again.
 */
#include "Imported/HueDfeLinkShared/PressInks.h"

#include "Imported/HueDfeLinkShared/PressList.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

// The first match wins when a key repeats. The pointer leads into the press and is valid only as
// long as that entry.
const std::string* otherKey(const CMSDFE_Press* press, const char* key)
{
    if (!press)
        return nullptr;
    for (const auto& [k, v] : press->other)
        if (k == key)
            return &v;
    return nullptr;
}

} // namespace

std::vector<std::pair<std::string, std::string>> CMSDFE_GetInkSet(CMSDFE_Link* link, int pressId, int cmsId)
{
    std::vector<std::pair<std::string, std::string>> inks;
    const std::string* text = otherKey(CMSDFE_PressById(link, pressId, cmsId), "inkset");
    if (!text)
        return inks;
    std::istringstream in(*text);
    std::string item;
    while (std::getline(in, item, ';')) {
        const auto colon = item.find(':');
        // "Demo:Cyan;Black" gives (Demo, Cyan) and then Black with an empty book. Only the first
        // colon splits.
        if (colon == std::string::npos)
            inks.emplace_back(std::string(), item);
        else
            inks.emplace_back(item.substr(0, colon), item.substr(colon + 1));
    }
    return inks;
}

int CMSDFE_GetInkSetNumber(CMSDFE_Link* link, int pressId, int cmsId)
{
    const std::string* text = otherKey(CMSDFE_PressById(link, pressId, cmsId), "inksetnumber");
    if (!text || text->empty())
        return -1;
    // strtol leaves errno alone on success, so an older error would pass for an overflow.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text->c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < INT_MIN || n > INT_MAX)
        return -1;
    return static_cast<int>(n);
}

std::string CMSDFE_GetRefinement(CMSDFE_Link* link, int pressId, int cmsId)
{
    const std::string* text = otherKey(CMSDFE_PressById(link, pressId, cmsId), "refinement");
    return text ? *text : std::string();
}

std::vector<int> CMSDFE_GetListOfPresses(CMSDFE_Link* link)
{
    std::vector<int> ids;
    if (const CMSDFE_PressList* list = CMSDFE_Presses(link))
        for (const auto& p : list->presses)
            ids.push_back(p.id);
    return ids;
}
