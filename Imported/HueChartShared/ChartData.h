// What a chart holds: its size and, for a chart read from a reference file,
// the device values of its patches and their places on the pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TInkBookChartCall;

struct TChartPatch
{
    int page = 0;
    double x = 0.0; // from the patch area's top-left corner, mm
    double y = 0.0;
    std::vector<double> values; // 1 = no ink
};

// A text placed on a page, from the patch area's top-left corner (mm): the
// title of each chart a merged page holds, above its grid.
struct TChartLabel
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0; // of the chart it names; the text is fitted into it
    std::string text;
};

struct TChart
{
    double width = 0.0;
    double height = 0.0;
    double patchWidth = 0.0;
    double patchHeight = 0.0;
    double margin = 0.0;
    int channels = 0;
    int pages = 0;
    std::string title;
    // Where the pages are written: a path without ".pdf"; the title when
    // empty. A merged page is named by its caller, its text is its charts'.
    std::string fileName;
    std::vector<TChartLabel> labels;
    std::vector<std::string> inkNames; // one per channel, when known
    std::vector<TChartPatch> patches;
    // An ink-book chart: its arguments, strips per sheet, its error code and
    // the files written from it.
    std::shared_ptr<const TInkBookChartCall> inkBook;
    int stripsPerSheet = 0;
    int error = 0;
    std::vector<std::string> files;
};
