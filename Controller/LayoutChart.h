// A chart layout's measurement chart: the layout's display name, instrument,
// ink set, patch count and grid of each page, and the chart page that holds
// the largest grid at the instrument's default patch. The layout models ask
// it for a generated layout's chart size.
#pragma once

#include "Imported/HueMeasureShared/Layouts.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

struct TChart;

struct LayoutChart
{
    std::string layoutName;
    std::string guiName;
    std::string spectrophotometer;
    int inkSet = -1;
    int patchCount = 0;
    TLayoutPatternList pages;
    // Empty when no chart could be made for the instrument and grid.
    boost::shared_ptr<TChart> chart;
};

// Null when there is no layout of that name.
boost::shared_ptr<LayoutChart> loadLayoutChart(const std::string& layoutName);
// The chart of the layout, or empty; what the colour-settings control
// installs as the layout models' chart provider.
boost::shared_ptr<TChart> layoutChartProvider(const std::string& layoutName);
