// Chart inks by name, in the model's numbering.
#include "Octavane/Views/OctavaneChartInks.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvInks.h"

#include <cctype>
#include <string>

std::vector<int> octavaneInksOfChart(const TCgats& chart)
{
    std::vector<int> inks;
    bool known = true;
    for (TInk* handle : TCMS_CGATSGetInks(colorLibrary(), &chart, true)) {
        const char* book = nullptr;
        const char* name = nullptr;
        int number = -1;
        if (TInk_GetName(handle, &book, &name) == 0 && name) {
            std::string lowered(name);
            for (char& c : lowered)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            for (int i = 0; i < 9 && number < 0; ++i)
                if (lowered == octavaneInkName(i))
                    number = i;
        }
        known = known && number >= 0;
        inks.push_back(number);
        TInk_Kill(handle);
    }
    return known ? inks : std::vector<int>();
}

std::string octavaneInkListText(const std::vector<int>& inks, bool byName)
{
    // Black is K, as in CMYK.
    static const char* const kLetters[] = {"C", "M", "Y", "K", "R", "O", "G", "B", "V"};
    std::string text;
    for (int ink : inks) {
        std::string name = octavaneInkName(ink);
        if (name.empty())
            continue;
        if (!byName) {
            text += localizedInkAbbreviation(kLetters[ink]);
            continue;
        }
        for (char& c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (!text.empty())
            text += ' ';
        text += localizeKey(name);
    }
    return text;
}
