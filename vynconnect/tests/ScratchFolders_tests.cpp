// The scratch folders of a test process go when it ends, also after a failed
// case, and a child it forks leaves its parent's folders alone.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ownProgram()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

} // namespace

// Run only by the case below, in a process of its own: makes folders, fails.
TEST(ScratchFolders, DISABLED_ChildMakesFoldersAndFails)
{
    vyntest::prepareEnvironment();
    const fs::path own = vyntest::tempDir("child");
    std::ofstream(own / "inside.txt") << "kept until the process ends";
    std::printf("FOLDER %s\nFOLDER %s\n", own.c_str(), std::getenv("ZQ_PLATFORM_ROOT"));
    std::fflush(stdout);
    FAIL() << "fails on purpose";
}

TEST(ScratchFolders, GoWhenTheProcessEndsAfterAFailedCase)
{
    const std::string command = "'" + ownProgram()
                                + "' --gtest_also_run_disabled_tests"
                                  " --gtest_filter=ScratchFolders.DISABLED_ChildMakesFoldersAndFails 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::vector<fs::path> folders;
    char line[4096];
    while (std::fgets(line, sizeof line, child)) {
        std::string text(line);
        if (text.rfind("FOLDER ", 0) == 0)
            folders.emplace_back(text.substr(7, text.find_last_not_of("\r\n") - 6));
    }
    const int status = ::pclose(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << "the child's case failed";
    ASSERT_EQ(folders.size(), 2u);
    for (const auto& folder : folders) {
        EXPECT_EQ(folder.parent_path(), fs::temp_directory_path()) << folder;
        EXPECT_FALSE(fs::exists(folder)) << folder;
    }
}

TEST(ScratchFolders, AForkedChildThatExitsLeavesItsParentsFolders)
{
    const fs::path mine = vyntest::tempDir("parent");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        std::exit(0); // runs the exit handlers in the child
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(fs::is_directory(mine));
}
