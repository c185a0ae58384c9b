/*
 * Exercises the chart log through its open, write and close calls. They share one open log between
 * them and take no handle, so each test has to end with the log closed or the next would start
 * with it open.
 */
#include "Imported/HueChartShared/ChartLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string tempFolder()
{
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/chartlog-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made ? made : "";
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChartLog, AppendsLinesToAPrivateFileUntilClosed)
{
    const std::string folder = tempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/chart.log";
    ASSERT_EQ(TCMS_ChartOpenLogFile(path.c_str()), 0);
    TCMS_ChartLog("first");
    // Opening again keeps what is there and closes the earlier handle.
    ASSERT_EQ(TCMS_ChartOpenLogFile(path.c_str()), 0);
    TCMS_ChartLog("second");
    TCMS_ChartCloseLogFile();
    // Logging or closing with no open log must do nothing.
    TCMS_ChartLog("after close");
    TCMS_ChartCloseLogFile();
    EXPECT_FALSE(TCMS_ChartLogIsOpen());
    EXPECT_EQ(readAll(path), "first\nsecond\n");
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masks the group and other bits: mode 0600 gives 0, while 0644 would leave 044.
    EXPECT_EQ(st.st_mode & 077, 0u);
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

TEST(ChartLog, AFileThatCannotBeOpenedIsReported)
{
    const std::string folder = tempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string target = folder + "/target";
    const std::string link = folder + "/link.log";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // An empty path, a missing folder and a link whose target does not exist; following the link
    // would create the target.
    for (const std::string& path : {std::string(), folder + "/missing/chart.log", link}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(TCMS_ChartOpenLogFile(path.c_str()), -1);
        EXPECT_FALSE(TCMS_ChartLogIsOpen());
    }
    EXPECT_NE(::access(target.c_str(), F_OK), 0) << "a link is never followed";
    ::unlink(link.c_str());
    ::rmdir(folder.c_str());
}

} // namespace
