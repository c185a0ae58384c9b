// The swatch chart of ink-book inks: strips of patches, one patch per ink,
// laid out for a press's largest printable sheet and written as PDF pages.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TChart;

// Everything TCMS_InkBookChartNew was given, kept for whoever asks (the
// chart itself and the last call of the process).
struct TInkBookChartCall
{
    std::string chartPath;
    std::string logoFileName;
    int numOutputInks = 0;
    std::vector<std::string> outputInkNames;
    std::vector<std::string> outputInkBookNames;
    bool hasInkMask = false;
    std::string inkMask;
    int numDoubleStrike = 0;
    std::vector<int> doubleStrikeChannels;
    std::vector<std::string> abbreviations;
    int numPatches = 0;
    int numStrips = 0;
    int patchesPerStrip = 0;
    int showInkBookLayout = 0;
    int columnAndPageNumbers = 0;
    int showPatchNames = 0;
    int outputValues = 0;
    int markOutOfGamut = 0;
    int expectedDeltaE = 0;
    std::vector<bool> patchPresent; // false for an empty slot
    std::vector<std::string> patchNames;
    std::vector<std::vector<double>> patchValues;
    std::vector<int> inGamut;
    std::vector<double> expectedDeltaEs;
    bool hasStripLabels = false;
    std::vector<std::pair<int, int>> stripLabels;
    double patchWidth = 0.0;
    double patchHeight = 0.0;
    double labelHeight = 0.0;
    double maxWidth = 0.0;
    double maxHeight = 0.0;
    double margins[4] = {0.0, 0.0, 0.0, 0.0};
    bool hasExtra = false;
    int styleCount = 0;
    std::string font;
    bool stepAndRepeat = false;
};

// Strips run top to bottom, side by side; patch widthxheight and the label
// band are the three style values (millimetres). A patch without a name or
// values is an empty slot. Arrays are read as long as their counts say
// (output inks, double-strike channels, patches, strips); a null list is
// empty. Null with a reason in error_get() for counts that are negative,
// a patch without numOutputInks values, or sizes that are not positive.
std::shared_ptr<TChart> TCMS_InkBookChartNew(
    const char* chartPath, const char* logoFileName, int numOutputInks, const char* const* outputInkNames,
    const char* const* outputInkBookNames, const char* inkMask, int numDoubleStrike, const int* doubleStrikeChannels,
    const char* const* abbreviations, int numPatches, int numStrips, int patchesPerStrip, int showInkBookLayout,
    int columnAndPageNumbers, int showPatchNames, int outputValues, int markOutOfGamut, int expectedDeltaE,
    const char* const* patchNames, const double* const* patchValues, const int* inGamut, const double* expectedDeltaEs,
    const int (*stripLabels)[2], double patchWidth, double patchHeight, double labelHeight, double maxWidth,
    double maxHeight, double marginLeft, double marginTop, double marginRight, double marginBottom, const double* extra,
    int styleCount, const char* font, bool stepAndRepeat);

// The arguments of the process's last TCMS_InkBookChartNew call.
TInkBookChartCall TCMS_InkBookChartLastCall();
const TInkBookChartCall* TCMS_InkBookChartGetCall(const TChart* chart);

// 0 fine; 2 a strip does not fit the largest printable size (a negative
// size is no limit); -1 without a chart.
int TCMS_ChartGetError(const TChart* chart);
// Writes one PDF file per sheet, "<chart path>_<n>.pdf", through a temporary
// name; a chart of patches (grid charts, merged pages) writes one PDF per page
// under the names of TCMS_ChartGetFileList. 0 when all were written; else non-zero with error_get(), and the
// files of this call are removed.
int TCMS_ChartWrite(TChart* chart, const TCMSLibraryPtr& library, bool preview, const std::vector<int>& pages);
// The files the last TCMS_ChartWrite wrote, in sheet order.
std::vector<std::string> TCMS_ChartGetFileList(const TChart* chart);
// Pages and the media size (millimetres) of a PDF file this library wrote;
// 0, or -1 for a file that is not one.
int TCMS_ChartFileGetSize(const char* path, int* pages, double* width, double* height);
