#pragma once
// Moving finished chart files into place. The files of one chart are written
// into a private staging folder beside the output (made exclusively, with a
// unique name, readable by the user only), so nobody can plant a link at a
// page's name and nothing half written is ever seen at the output's names;
// the folder and whatever is left in it go when the staging ends.
#include <string>
#include <vector>

// Moves a finished chart page into place without replacing a file that
// already stands at the target; false when it cannot.
bool moveChartFile(const std::string& from, const std::string& to);

class ChartStaging
{
public:
    // Stages the chart for outputPath in a new folder in outputPath's folder;
    // ok() is false when that folder cannot be made.
    explicit ChartStaging(const std::string& outputPath);
    ~ChartStaging();
    ChartStaging(const ChartStaging&) = delete;
    ChartStaging& operator=(const ChartStaging&) = delete;

    bool ok() const { return !folder_.empty(); }
    // The chart name to write under: the output's file name plus ".tmp" in
    // the staging folder, so derived names keep the output's stem.
    const std::string& chartName() const { return chartName_; }
    // Moves the first page (stem + "_0.tif") to the output path, never over
    // an existing file, then every other staged file to the output's folder
    // under the output's stem; false when the first page cannot be moved.
    bool publish(const std::string& firstPage);

private:
    std::string outputPath_;
    std::string folder_;
    std::string chartName_;
};
