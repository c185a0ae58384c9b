// Charts as the world prints and measures them: a chart's identity (its
// CHART_ID keyword, which the program gives every chart it generates, else
// the file's name without its extension), its samples with their ink values
// (percent, one per device field of the CGATS file), and printing a chart
// file on a device.
#pragma once

#include "Imported/PrintWorld/PrintWorld.h"

#include <optional>
#include <string>
#include <vector>

namespace printworld {

struct ChartTable
{
    std::string id;
    std::vector<std::string> inks;
    std::vector<std::string> samples;
    std::vector<std::vector<double>> values;
    // The page of the chart printed alone (from 1); 0 for the whole chart.
    int page = 0;
};

// A new identity, unique across processes and runs.
std::string newChartId();
// The text with a CHART_ID keyword after its first line (replacing one it
// has).
std::string withChartId(const std::string& cgatsText, const std::string& id);
std::string chartId(const std::string& cgatsText, const std::string& path);
// The text of a chart as the reference of one of its pages printed alone
// (from 1): a CHART_PAGE keyword after its first line (replacing one it
// has). Its reader takes the samples of that page, by the chart's
// PATCHES_PER_PAGE.
std::string withChartPage(const std::string& cgatsText, int page);

// Device fields: every field but SAMPLE_ID, SAMPLE_NAME and the LAB_, XYZ_,
// SPECTRAL_ and D_ fields. A chart naming a CHART_PAGE holds that page's
// samples only. Nothing and a reason for a text that is no chart, or a page
// the chart does not have or does not say how it pages.
std::optional<ChartTable> readChart(const std::string& cgatsText, const std::string& path, std::string* error);
// A chart file, or for a page image (any other extension) the chart's
// reference file beside it: the same name with ".it8".
std::optional<ChartTable> readChartFile(const std::string& path, std::string* error);

// Prints every sample of a chart on the device (the values first go through
// transform when one is given: the printing system's own colour pipeline).
// The sheet recorded, or nothing and a reason.
using InkTransform = std::vector<double> (*)(const std::vector<double>&, void*);
std::optional<PrintedSheet> printChart(World& world, const std::string& device, const ChartTable& chart,
                                       std::string* error, InkTransform transform = nullptr, void* context = nullptr);
// The same as the print of one job (a text naming one run of one job of a
// printing system): however often it is asked for, the chart is printed
// once for that job, and the sheet printed first is the answer.
std::optional<PrintedSheet> printJobChart(World& world, const std::string& device, const ChartTable& chart,
                                          const std::string& job, std::string* error);
std::optional<PrintedSheet> printChartFile(World& world, const std::string& device, const std::string& chartFile,
                                           std::string* error);

// What the instrument reads on one sample of a chart: the latest printed
// sheet of it through its device's model, or blank paper when the chart was
// never printed. A page printed alone lies on a sheet of its own: a sample
// of another page reads from the latest sheet that holds it (a whole chart
// holds every sample). The sheets are those there when the reader was made
// (one measuring run). Making it and reading throw WorldFileError for
// damaged files of the world.
class ChartReader
{
public:
    ChartReader(World& world, std::string chart);
    const std::string& chart() const { return m_chart; }
    bool printed();
    // The sheet read (the latest when the reader last looked).
    const std::optional<PrintedSheet>& sheet() const { return m_sheet; }
    Lab read(const std::string& sample);

private:
    void refresh();
    // The sheet a sample reads from: the latest that holds it, else the
    // latest sheet (where it reads as paper).
    const PrintedSheet& sheetOf(const std::string& sample);
    World& m_world;
    std::string m_chart;
    std::optional<PrintedSheet> m_sheet;
    // The sheets before the latest, newest first; read once a sample is not
    // on a latest sheet of one page.
    std::optional<std::vector<PrintedSheet>> m_older;
};

// What the instrument reads on every sample of a chart file (the latest
// sheet printed of it, blank paper when none) as CGATS text with SAMPLE_ID,
// LAB_L, LAB_A and LAB_B; empty, with a reason, for a file that is no chart
// or a world whose files are damaged.
std::string measuredCgats(World& world, const std::string& chartFile, std::string* error = nullptr);

} // namespace printworld
