// The move uses renameat2 with RENAME_NOREPLACE; on file systems without it,
// a hard link plus unlink gives the same no-replace guarantee.
#include "RirAreviLib/frontend/ChartFileMove.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "RirAreviLib/core/ChartFileNames.h"

namespace fs = std::filesystem;

bool moveChartFile(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

ChartStaging::ChartStaging(const std::string& outputPath) : outputPath_(outputPath)
{
    const fs::path output(outputPath);
    const std::string name = output.filename().string();
    if (name.empty() || name == "." || name == "..")
        return;
    fs::path parent = output.parent_path();
    if (parent.empty())
        parent = ".";
    std::string pattern = (parent / ".chart-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    folder_ = pattern;
    chartName_ = (fs::path(folder_) / name).string() + ".tmp";
}

ChartStaging::~ChartStaging()
{
    if (folder_.empty())
        return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

bool ChartStaging::publish(const std::string& firstPage)
{
    if (folder_.empty() || !moveChartFile(firstPage, outputPath_))
        return false;
    // The other pages and description files take the output's stem in its
    // folder, as if the chart had been written there.
    const std::string stagedStem = fs::path(chartNameStem(chartName_)).filename().string();
    const fs::path outputFolder = fs::path(outputPath_).parent_path();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        const std::string file = e.path().filename().string();
        if (file.compare(0, stagedStem.size(), stagedStem) != 0)
            continue;
        const fs::path target =
            outputFolder / (fs::path(outputPath_).filename().string() + file.substr(stagedStem.size()));
        std::error_code moveError;
        fs::rename(e.path(), target, moveError);
    }
    return true;
}
