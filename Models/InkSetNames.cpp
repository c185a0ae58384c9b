#include "Models/InkSetNames.h"

#include "Models/ModelTexts.h"

#include "Imported/HueCoreShared/InkSets.h"

namespace {

struct SetName
{
    int set;
    const char* name;
};

// clang-format off
const SetName kSetNames[] = {
    {0, "CMYK"},                    {1, "CMY"},
    {2, "CMYK + ORANGE"},           {4, "CMYK + GREEN"},
    {5, "CMYK + VIOLET"},           {7, "CMYK + ORANGE + GREEN"},
    {8, "CMYK + ORANGE + VIOLET"},  {13, "CMYK + GREEN + VIOLET"},
    {15, "CMYK + ORANGE + GREEN + VIOLET"},
};
// clang-format on

} // namespace

std::string inkSetName(int inkSet, int style)
{
    if (style == 1) {
        for (const auto& s : kSetNames)
            if (s.set == inkSet)
                return modelText(s.name);
    } else if (style == 0) {
        const std::string letters = TIDB_GetInkAbbreviationsInInkSet(inkSet);
        if (!letters.empty()) {
            std::string joined;
            for (char c : letters)
                joined += modelText(std::string(1, c));
            return joined;
        }
    }
    return modelText("<UNKNOWN>");
}

std::vector<int> inkSetInkCodes(int inkSet)
{
    // clang-format off
    static const struct { int set; std::vector<int> codes; } kCodes[] = {
        {0, {0, 1, 2, 3}},          {1, {0, 1, 2}},             {2, {0, 1, 2, 3, 4}},
        {4, {0, 1, 2, 3, 5}},       {5, {0, 1, 2, 3, 6}},       {7, {0, 1, 2, 3, 4, 5}},
        {8, {0, 1, 2, 3, 4, 6}},    {13, {0, 1, 2, 3, 5, 6}},   {15, {0, 1, 2, 3, 4, 5, 6}},
    };
    // clang-format on
    const int standard = TIDB_StandardizeInkSetNumber(inkSet);
    for (const auto& c : kCodes)
        if (c.set == standard)
            return c.codes;
    return {};
}
