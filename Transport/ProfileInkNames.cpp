#include "Transport/ProfileInkNames.h"

#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProfileQueries.h"

bool profileInkNames(const TProc* proc, std::vector<std::string>& bookNames, std::vector<std::string>& inkNames)
{
    bookNames.clear();
    inkNames.clear();
    const char* const* books = proc ? TCMS_ProcGetGpN(proc) : nullptr;
    const char* const* inks = proc ? TCMS_ProcGetInkN(proc) : nullptr;
    if (!books || !inks)
        return false;
    const int count = TCMS_ProcGetNrInks(proc);
    for (int i = 0; i < count; ++i) {
        bookNames.push_back(books[i] ? books[i] : "");
        inkNames.push_back(inks[i] ? inks[i] : "");
    }
    return true;
}
