// Derived chart file names.
#include "RirAreviLib/core/ChartFileNames.h"

// Builds output names by replacing what follows the stem: "out/chart.txt" with page 2 gives
// "out/chart_2.tif", while "out.v1/chart" has no dot after its slash and stays whole.
std::string chartNameStem(const std::string& name)
{
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

std::string chartPageFileName(const std::string& chartName, int page)
{
    return chartNameStem(chartName) + "_" + std::to_string(page) + ".tif";
}

std::string chartPreviewFileName(const std::string& chartName) { return chartNameStem(chartName) + ".jpg"; }
