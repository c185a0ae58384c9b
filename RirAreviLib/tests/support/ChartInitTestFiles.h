#pragma once
// Reference files for the chart initialisation tests: n CMYK patches (cyan
// 1 %, 2 %, ...) with optional header lines before the data, written into the
// test's own temporary folder.
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

namespace chartinit_test {

inline std::string writeReference(const chartdata_test::TempFolder& folder, int n,
                                  const std::vector<std::string>& headerLines = {},
                                  const std::string& name = "reference.it8")
{
    std::string text = "CGATS.17\n";
    for (const auto& line : headerLines)
        text += line + "\n";
    text += "NUMBER_OF_SETS " + std::to_string(n)
            + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + " " + std::to_string(i % 100) + " 0 0 0\n";
    return folder.write(name, text + "END_DATA\n");
}

// n Lab patches (L 0, 1, ...), for the Lab writer's charts.
inline std::string writeLabReference(const chartdata_test::TempFolder& folder, int n)
{
    std::string text =
        "NUMBER_OF_SETS " + std::to_string(n) + "\nBEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < n; ++i)
        text += std::to_string(i % 101) + " 0 0\n";
    return folder.write("lab.it8", text + "END_DATA\n");
}

// A chart record as the front end hands it over: page size, instrument,
// quality mode, reference path and the layout switch it always sets.
inline ChartParams chartRecord(int32_t instrumentId, double pageWidth, double pageHeight, const std::string& reference,
                               int32_t qualityMode = 0, int32_t colorMode = 0)
{
    ChartParams params(colorMode);
    params.instrumentId = instrumentId;
    params.pageWidth = pageWidth;
    params.pageHeight = pageHeight;
    params.qualityMode = qualityMode;
    params.refDataName = reference;
    params.autoLayout = true;
    return params;
}

} // namespace chartinit_test
