// The model names of printers with a white or a clear ink channel. The white
// list holds the two spellings a model's maker uses on different servers.
#include "vynconnect/InkModels.h"

#include <cstring>
#include <strings.h>

namespace vyn {
namespace {

// Printers with white and clear ink; both lists share these.
constexpr const char* kWhiteAndClear[] = {
    "Roland VersaUV LEC-540",    "Roland VersaUV LEC-540 GlGl",
    "Roland VersaUV LEC-540 WW", "Roland VersaUV LEC-540 WW Stretchable",
    "Roland VersaUV LEC-330",    "Roland VersaUV LEC-330 GlGl",
    "Roland VersaUV LEC-330 WW", "Roland VersaUV LEC-330 WW Stretchable",
};

// Printers with white ink only.
constexpr const char* kWhiteOnly[] = {
    "Epson Stylus Pro WT7900/WT7910 (PX-W8000) CT",
    "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) CT",
    "Epson Stylus Pro WT7900/WT7910 (PX-W8000) HT",
    "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) HT",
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
