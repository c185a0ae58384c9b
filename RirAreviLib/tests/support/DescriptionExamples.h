#pragma once
// Charts of the description-file tests, from the worked examples, and the
// golden files they must give.
#include <fstream>
#include <sstream>
#include <string>

#include "RirAreviLib/core/ChartParams.h"

namespace description_test {

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string golden(const std::string& name)
{
    return readBytes(std::string(ZQ_TEST_DATA_DIR) + "/description/" + name);
}

// First page 12 columns x 20 rows, patch 7 x 6 mm, margins 10 (top) and 12
// (left), chart 220 x 180 mm: csv-example.csv.
inline ChartParams csvExample(const std::string& chartName)
{
    ChartParams p;
    p.chartName = chartName;
    p.instrumentId = 14;
    p.marginTop = 10.0;
    p.marginLeft = 12.0;
    p.patchSizeX = 7.0;
    p.patchSizeY = 6.0;
    p.pages = {{180.0, 220.0, 12, 20}};
    return p;
}

// 20 rows x 30 columns of 6 x 6 mm, top margin 10, chart 215.9 mm wide:
// control-sequence-example.dcf.
inline ChartParams controlSequenceExample(const std::string& chartName, int32_t id = 26)
{
    ChartParams p;
    p.chartName = chartName;
    p.instrumentId = id;
    p.marginTop = 10.0;
    p.patchSizeX = 6.0;
    p.patchSizeY = 6.0;
    p.originalChartWidth = -1;
    p.pages = {{200.0, 215.9, 30, 20}};
    return p;
}

// Margins 10 / 12.5 / 10 / 12.5, patch 8 x 7, gaps 1.5 and 0, 30 rows x 20
// columns on 280.5 x 215.9 mm: target-description.dcf for a chart chart12.
inline ChartParams targetExample(const std::string& chartName)
{
    ChartParams p;
    p.chartName = chartName;
    p.instrumentId = 17;
    p.marginTop = 10;
    p.marginLeft = 12.5;
    p.marginBottom = 10;
    p.marginRight = 12.5;
    p.patchSizeX = 8;
    p.patchSizeY = 7;
    p.gapSizeX = 1.5;
    p.gapSizeY = 0;
    p.pages = {{280.5, 215.9, 20, 30}};
    return p;
}

// Three pages of 12 columns, 10, 10 and 4 rows; patch 6.25 / 6 mm, gaps
// 0.55 / 1 mm: barbieri-vertical.dcf and barbieri-horizontal.dcf.
inline ChartParams barbieriExample(const std::string& chartName, int32_t id = 28)
{
    ChartParams p;
    p.chartName = chartName;
    p.instrumentId = id;
    p.patchSizeX = 6.25;
    p.gapSizeX = 0.55;
    p.patchSizeY = 6;
    p.gapSizeY = 1;
    p.pages = {{100, 100, 12, 10}, {100, 100, 12, 10}, {40, 100, 12, 4}};
    return p;
}

} // namespace description_test
