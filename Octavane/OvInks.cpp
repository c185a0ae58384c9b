// Ink numbers of the extended-gamut model against the colour library's.
#include "Octavane/OvInks.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"

#include <array>

namespace {

const std::array<const char*, 9> kNames = {"cyan",   "magenta", "yellow", "black", "red",
                                           "orange", "green",   "blue",   "violet"};

int inkOfName(const std::string& name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return int(i);
    return -1;
}

} // namespace

std::vector<int> octavaneInksOfInkSet(int inkSet)
{
    std::vector<int> inks;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(inkSet)) {
        const int number = inkOfName(TIDB_GetInkNameFromInkSetInk(ink));
        if (number >= 0)
            inks.push_back(number);
    }
    return inks;
}

int octavaneInkOfInk(const boost::shared_ptr<InkModel>& ink)
{
    if (!ink || ink->bookName() != "process")
        return -1;
    return inkOfName(ink->inkName());
}

std::vector<int> octavaneInksOfInks(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    std::vector<int> numbers;
    for (const auto& ink : inks)
        numbers.push_back(octavaneInkOfInk(ink));
    return numbers;
}

std::string octavaneInkBook(int ink) { return ink >= 0 && ink < int(kNames.size()) ? "process" : ""; }

std::string octavaneInkName(int ink) { return ink >= 0 && ink < int(kNames.size()) ? kNames[size_t(ink)] : ""; }

int standardizeOctavaneInk(int ink)
{
    if (ink == 5)
        return 4;
    if (ink == 8)
        return 7;
    return ink;
}

std::vector<boost::shared_ptr<InkModel>> inkModelsOfInkSet(int inkSet) { return inksOfInkSet(inkSet); }
