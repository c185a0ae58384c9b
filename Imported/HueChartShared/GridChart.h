// Grid charts of variations: patches that vary up to three channels of one
// colour in steps around its values, and the layout of several charts on
// pages of a sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TChart;

// Everything the last TCMS_GridChartCreate of the process was given, kept
// for whoever asks.
struct TGridChartCall
{
    std::string fileName;
    std::string logoFileName;
    int numChannels = 0;
    std::vector<std::string> inkNames;
    std::vector<std::string> inkBookNames;
    bool hasInkMask = false;
    std::string inkMask;
    std::vector<int> doubleStrikeChannels; // -1 for a channel not on the chart
    double patchLength = 0.0;
    double labelLength = 0.0;
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    double margins[4] = {0.0, 0.0, 0.0, 0.0};
    std::string inkName;
    int numAxes = 0;
    int axisChannels[3] = {-1, -1, -1};
    std::vector<double> values; // 1 = no ink, below 0 a second layer
    int stepsUp[3] = {0, 0, 0};
    int stepsDown[3] = {0, 0, 0};
    double stepFractions[3] = {0.0, 0.0, 0.0};
    int vertical = 0;
    int labelTextSize = 0;
    std::string font;
    std::string title;
};

// One chart per grid. Axis 1 runs along the rows (down the columns when
// vertical is 1), axis 2 across them, and every step of axis 3 gets a grid
// of its own. A step adds stepFraction of ink (lowers the value); steps that
// would leave 0 to 100 % are left out, except that a double-strike channel
// may go to 200 % (value -1). Axes with a channel of -1, or beyond numAxes,
// do not vary. Patch squares of patchLength with a band of labelLength for
// the step labels; a grid must fit the page less its margins. Empty, with a
// reason in error_get(), for counts or lengths that are not sensible, null
// arrays that are needed, or a grid that does not fit.
std::vector<std::shared_ptr<TChart>>
TCMS_GridChartCreate(const char* fileName, const char* logoFileName, int numChannels, const char* const* inkNames,
                     const char* const* inkBookNames, const char* inkMask, int numDoubleStrike,
                     const int* doubleStrikeChannels, const void* reserved, double patchLength, double labelLength,
                     double pageWidth, double pageHeight, double marginLeft, double marginTop, double marginRight,
                     double marginBottom, const char* inkName, int numAxes, const int* axisChannels,
                     const double* values, const int* stepsUp, const int* stepsDown, const double* stepFractions,
                     int vertical, const void* reserved2, int labelTextSize, const char* font, const char* title);

TGridChartCall TCMS_GridChartLastCall();

// Lays the charts out, in order, row by row on pages of the given size inside
// 10 mm margins; a chart larger than a page gets a page of its own size.
// Each page is a chart of one page named after name (" - n" added when there
// are several pages). Empty charts are skipped.
std::vector<std::shared_ptr<TChart>> TCMS_MergedChartNew(const std::vector<std::shared_ptr<TChart>>& charts,
                                                         const std::string& name, double pageWidth, double pageHeight);
// The same for the charts of several colours, one list each, in order.
std::vector<std::shared_ptr<TChart>>
TCMS_MergedChartNew(const std::vector<std::vector<std::shared_ptr<TChart>>>& charts, const std::string& name,
                    double pageWidth, double pageHeight);
