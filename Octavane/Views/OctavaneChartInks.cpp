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

std::vector<int> octavaneInksOfChart(const TCgats& chart) { return inkSetInksOfChart(chart); }

std::string octavaneInkListText(const std::vector<int>& inks, bool byName)
{
    std::vector<int> known;
    for (int ink : inks)
        if (!octavaneInkName(ink).empty())
            known.push_back(ink);
    return inkListText(known, byName);
}
