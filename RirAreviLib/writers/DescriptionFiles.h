#pragma once
// Description files that the software of some instruments reads beside the
// chart pages: the CSV chart file, the device-control sequence, the IT8.7/3
// target description and the Barbieri chart files. Each is built as text
// first (lines ended by CR LF, as that software expects), then written whole.
#include <cstdint>
#include <string>

#include "RirAreviLib/core/ChartParams.h"

// Position bars of the CSV chart file, in millimetres.
struct CsvChartBars
{
    double smallBarHeight = 5.0; // bar above the patch rows
    double largeBarHeight = 7.0; // bar below the patch rows
    double barInset = 5.0;       // each bar stops this short of the patch area's edges
    double barGap = 1.5;         // between a bar and the patch rows
};

// Bar and row markers of the device-control sequence, in whole millimetres.
struct ControlSequenceDistances
{
    int32_t barHeight = 6;
    int32_t barToFirstRowGap = 6;
    int32_t markerWidth = 5;
    int32_t markerGap = 5;
};

enum class BarbieriVariant {
    Vertical,
    Horizontal
};

// The file texts. Each describes the first page layout (the Barbieri files
// also count the pages) and needs one: the CSV, control-sequence and
// Barbieri builders return an empty text without a page layout, the target
// description throws std::out_of_range. The CSV file can name at most 62
// columns by letter; more are refused with eInvalidPageSize.
std::string csvChartText(const ChartParams& params, const CsvChartBars& bars);
std::string controlSequenceText(const ChartParams& params, const ControlSequenceDistances& distances);
std::string targetDescriptionText(const ChartParams& params);
std::string barbieriChartText(const ChartParams& params, BarbieriVariant variant);

// The chart name's stem (cut at a dot of its last path component) with the
// extension, e.g. ".csv".
std::string descriptionFileName(const std::string& chartName, const char* extension);
// The stem's last path component; '/' and '\' both separate.
std::string targetDescriptor(const std::string& chartName);

// Writes text as the whole file, replacing an older one. A file that cannot
// be created or written is left out without a report (a partly written one
// is removed); a file that is the chart's reference file is never replaced
// (eChartNameIsReference is thrown before anything is written).
void writeDescriptionFile(const std::string& fileName, const std::string& text, const std::string& referenceName);

// "The chart should have a different name or be in a different location as
// the selected IT8 reference file."
constexpr int32_t kChartNameIsReferenceCode = -2354;

// Number formats of the files: "%g" (six significant digits) and fixed
// with three decimals, independent of the process locale.
std::string formatGeneral(double value);
std::string formatFixed3(double value);
