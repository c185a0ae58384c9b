// Chart inks as the colour library's ink-set inks.
#include "Octavane/Views/OctavaneChartInks.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvInks.h"

#include <string>

std::vector<int> octavaneInksOfChart(const TCgats& chart)
{
    const TCMSLibraryPtr& library = colorLibrary();
    const std::vector<TInk*> handles = TCMS_CGATSGetInks(library, &chart, true);
    std::vector<int> inks;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInks(library, handles))
        inks.push_back(ink.ink);
    for (TInk* handle : handles)
        TInk_Kill(handle);
    // One ink that is no ink-set ink leaves the chart without inks.
    return inks.size() == handles.size() ? inks : std::vector<int>();
}

std::string octavaneInkListText(const std::vector<int>& inks, bool byName)
{
    std::vector<int> known;
    for (int ink : inks)
        if (!octavaneInkName(ink).empty())
            known.push_back(ink);
    return inkListText(known, byName);
}
