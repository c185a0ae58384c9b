// Process ink names of an ink set from the colour library.
#include "IncompleteWork/ProcessInkNames.h"

#include "Imported/HueCoreShared/InkBooks.h"

#include <cctype>

std::vector<std::string> processInkNamesOfInkSet(int inkSet)
{
    std::vector<std::string> names;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(inkSet)) {
        std::string name = TIDB_GetInkNameFromInkSetInk(ink);
        if (!name.empty())
            name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        names.push_back(name);
    }
    return names;
}
