// The model names of printers with a white or a clear ink channel. The white
// list holds the two spellings a model's maker uses on different servers.
#include "vynconnect/InkModels.h"

#include <cstring>
#include <strings.h>

namespace vyn {
namespace {

// Printers with white and clear ink; both lists share these.
constexpr const char* kWhiteAndClear[] = {
    // clang-format off
    "Lumora FlatUV 54",    "Lumora FlatUV 54 GlGl", "Lumora FlatUV 54 WW", "Lumora FlatUV 54 WW Stretchable",
    "Lumora FlatUV 33",    "Lumora FlatUV 33 GlGl", "Lumora FlatUV 33 WW", "Lumora FlatUV 33 WW Stretchable",
    // clang-format on
};

// Printers with white ink only.
constexpr const char* kWhiteOnly[] = {
    "Inkworks Pro WT79 CT",
    "INKWORKS Pro WT79 CT",
    "Inkworks Pro WT79 HT",
    "INKWORKS Pro WT79 HT",
};

} // namespace

bool isWhiteInkModel(const char* model)
{
    if (!model)
        return false;
    for (const char* m : kWhiteOnly)
        if (std::strcmp(m, model) == 0)
            return true;
    for (const char* m : kWhiteAndClear)
        if (std::strcmp(m, model) == 0)
            return true;
    return false;
}

bool isClearInkModel(const char* model)
{
    if (!model)
        return false;
    for (const char* m : kWhiteAndClear)
        if (strcasecmp(m, model) == 0)
            return true;
    return false;
}

} // namespace vyn
