// The extended-gamut model's inks are the colour library's ink-set inks.
#include "Octavane/OvInks.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"

namespace {

// The library's ink of that process-ink name, or -1.
int inkOfName(const std::string& name)
{
    for (int ink = 0;; ++ink) {
        const std::string known = TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{ink});
        if (known.empty())
            return -1;
        if (known == name)
            return ink;
    }
}

} // namespace

std::vector<int> octavaneInksOfInkSet(int inkSet)
{
    std::vector<int> inks;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(inkSet))
        inks.push_back(ink.ink);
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

std::string octavaneInkBook(int ink) { return TIDB_GetInkBookFromInkSetInk(TCMS::InkSetInk{ink}); }

std::string octavaneInkName(int ink) { return TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{ink}); }

std::string octavaneInkLetter(int ink) { return TIDB_GetInkAbbreviationFromInkSetInk(TCMS::InkSetInk{ink}); }

int standardizeOctavaneInk(int ink) { return TIDB_StandardizeInkSetInk(TCMS::InkSetInk{ink}).ink; }

std::vector<int> inkSetInksOfChart(const TCgats& chart)
{
    const TCMSLibraryPtr& library = colorLibrary();
    const std::vector<TInk*> handles = TCMS_CGATSGetInks(library, &chart, true);
    std::vector<int> inks;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInks(library, handles))
        inks.push_back(ink.ink);
    for (TInk* handle : handles)
        TInk_Kill(handle);
    return inks.size() == handles.size() ? inks : std::vector<int>();
}

std::vector<boost::shared_ptr<InkModel>> inkModelsOfInkSet(int inkSet) { return inksOfInkSet(inkSet); }
