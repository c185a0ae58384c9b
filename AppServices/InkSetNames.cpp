// Ink-set, ink and colour-difference names, and the ink-set relation tables.
#include "AppServices/InkSetNames.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkSets.h"

#include <map>
#include <ostream>

namespace {

struct Relation
{
    int set;
    std::vector<int> inks, containedIn, containing;
};

// clang-format off
const Relation kRelations[] = {
    {0,  {0, 1, 2, 3},             {1},                         {2, 4, 5, 7, 8, 13, 15}},
    {1,  {0, 1, 2},                {},                          {0, 2, 4, 5, 7, 8, 13, 15}},
    {2,  {0, 1, 2, 3, 4},          {1, 0},                      {7, 8, 13, 15}},
    {4,  {0, 1, 2, 3, 5},          {1, 0},                      {7, 8, 13, 15}},
    {5,  {0, 1, 2, 3, 6},          {1, 0},                      {7, 8, 13, 15}},
    {7,  {0, 1, 2, 3, 4, 5},       {1, 0, 2, 4},                {15}},
    {8,  {0, 1, 2, 3, 4, 6},       {1, 0, 2, 5},                {15}},
    {13, {0, 1, 2, 3, 5, 6},       {1, 0, 4, 5},                {15}},
    {15, {0, 1, 2, 3, 4, 5, 6},    {1, 0, 2, 4, 5, 7, 8, 13},   {}},
};

const std::array<double, 3> kInkColors[] = {
    {0, 0.635, 0.769},     {0.91, 0.137, 0.447},  {1, 0.933, 0},
    {0.196, 0.165, 0.161}, {0.965, 0.122, 0.176}, {1, 0.459, 0},
    {0, 0.733, 0.267},     {0.161, 0.094, 0.58},  {0.455, 0.277, 0.686},
};
// clang-format on

// A set the library cannot standardize stands for itself.
int standardized(int inkSet)
{
    const int standard = TIDB_StandardizeInkSetNumber(inkSet);
    return standard < 0 ? inkSet : standard;
}

const Relation* relationOf(int inkSet)
{
    const int standard = standardized(inkSet);
    for (const Relation& r : kRelations)
        if (r.set == standard)
            return &r;
    return nullptr;
}

std::vector<int> withTail(int inkSet, std::vector<int> Relation::*tail)
{
    const Relation* r = relationOf(inkSet);
    std::vector<int> result{standardized(inkSet)};
    if (r)
        result.insert(result.end(), (r->*tail).begin(), (r->*tail).end());
    return result;
}

} // namespace

std::string deltaEMethodName(int method)
{
    static const char* const kNames[] = {"CIELabDE", "DE94", "DE2000", "CMC11", "CMC21"};
    return method >= 0 && method < 5 ? localizeKey(kNames[method]) : std::string();
}

std::string localizedInkAbbreviation(const std::string& letter)
{
    static const std::map<std::string, std::string> kKeys = [] {
        // clang-format off
        std::map<std::string, std::string> keys = {
            {"c", "C (CYAN ABBREVIATION)"},   {"m", "M (MAGENTA ABBREVIATION)"}, {"y", "Y (YELLOW ABBREVIATION)"},
            {"k", "K (BLACK ABBREVIATION)"},  {"r", "R (RED ABBREVIATION)"},     {"g", "G (GREEN ABBREVIATION)"},
            {"b", "B (BLUE ABBREVIATION)"},   {"o", "O (ORANGE ABBREVIATION)"},  {"v", "V (VIOLET ABBREVIATION)"},
        };
        // clang-format on
        const auto lower = keys;
        for (const auto& [l, key] : lower)
            keys[toUpperAscii(l)] = key;
        return keys;
    }();
    const auto it = kKeys.find(letter);
    return it == kKeys.end() ? letter : localizeKey(it->second);
}

std::string inkSetName(int inkSet, int style)
{
    if (inkSet != -1 && style == 0) {
        std::string joined;
        for (const char* l = TIDB_GetInkAbbreviationsInInkSet(inkSet); l && *l; ++l)
            joined += localizedInkAbbreviation(std::string(1, *l));
        return joined;
    }
    if (inkSet != -1 && style == 1) {
        const std::string key = TIDB_InkSetNumberToInkSetName(inkSet);
        if (!key.empty())
            return localizeKey(key);
    }
    return localizeKey("<UNKNOWN>");
}

std::string inkListText(const std::vector<int>& inks, bool byName)
{
    std::string text;
    for (int ink : inks) {
        if (!byName) {
            text += localizedInkAbbreviation(TIDB_GetInkAbbreviationFromInkSetInk(TCMS::InkSetInk{ink}));
        } else {
            if (!text.empty())
                text += ' ';
            text += localizeKey(toUpperAscii(TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{ink})));
        }
    }
    return text;
}

std::string nameOrDefault(const std::string& name) { return name.empty() ? localizeKey("<DEFAULT>") : name; }

std::vector<int> inkSetsContainedIn(int inkSet) { return withTail(inkSet, &Relation::containedIn); }

std::vector<int> inkSetsContaining(int inkSet) { return withTail(inkSet, &Relation::containing); }

std::vector<int> standardizedInkSetInks(const std::vector<int>& inks)
{
    std::vector<int> result;
    for (int ink : inks)
        result.push_back(TIDB_StandardizeInkSetInk(TCMS::InkSetInk{ink}).ink);
    return result;
}

std::vector<int> inkSetInkList(int inkSet)
{
    const Relation* r = relationOf(inkSet);
    return r ? r->inks : std::vector<int>();
}

std::vector<std::array<double, 3>> inkDisplayColors(int inkSet)
{
    const std::vector<TCMS::InkSetInk> inks = TIDB_GetInkSetInksInInkSet(inkSet);
    if (inks.empty())
        logErrorStream() << "Could not get ink abreviations for ink set number: " << inkSet << '\n';
    std::vector<std::array<double, 3>> colors;
    for (const TCMS::InkSetInk& inkSetInk : inks) {
        const int ink = inkSetInk.ink;
        if (ink >= 0 && ink < int(std::size(kInkColors))) {
            colors.push_back(kInkColors[ink]);
        } else {
            colors.push_back({0, 0, 0});
            logErrorStream() << "Unrecognised ink abbreviation in inkset: " << ink << '\n';
        }
    }
    return colors;
}
