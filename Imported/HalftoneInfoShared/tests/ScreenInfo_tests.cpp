// Screen information: folder from a logical name, optional dot-name table.
#include "Imported/HalftoneInfoShared/ScreenInfo.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks opening, lookup and closing against a real folder that the fixture builds anew for each
// test and reaches through a logical name. The process id in the folder name keeps test processes
// running at the same time apart, and clearing the folder first removes files left by an aborted
// run.
class ScreenInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) / ("scrinfo-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        deflognam("SCRINFO_TEST_FOLDER", dir.c_str());
    }
    void TearDown() override
    {
        deflognam("SCRINFO_TEST_FOLDER", nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(ScreenInfo, DisplayNamesComeFromTheTableWithoutRegardToCase)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before scrinfo_open reads it.
    std::ofstream(dir / "dotnames.rdb") << "#RDB 1\n[_internal_]\n[dotnames]\nc = Round classic\nE = Ellipse\n";
    SCRINFO* info = scrinfo_open("%SCRINFO_TEST_FOLDER%");
    ASSERT_NE(info, nullptr);
    // Upper case asks for a lower-case key here, and the next line does the reverse.
    EXPECT_STREQ(scrinfo_dotname(info, "C"), "Round classic");
    EXPECT_STREQ(scrinfo_dotname(info, "e"), "Ellipse");
    EXPECT_EQ(scrinfo_dotname(info, "k"), nullptr);
    EXPECT_EQ(scrinfo_close(info), 0);
}

TEST_F(ScreenInfo, FolderWithoutTableHasNoNames)
{
    // A plain path has no percent sign, so it passes through the expansion unchanged.
    SCRINFO* info = scrinfo_open((dir.string()).c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(scrinfo_dotname(info, "c"), nullptr);
    EXPECT_EQ(scrinfo_close(info), 0);
}

TEST_F(ScreenInfo, RefusesUnknownFolderAndDamagedTable)
{
    EXPECT_EQ(scrinfo_open("%SCRINFO_UNSET_NAME%"), nullptr);
    EXPECT_EQ(scrinfo_open((dir / "absent").c_str()), nullptr);
    EXPECT_EQ(scrinfo_open(nullptr), nullptr);
    std::ofstream(dir / "dotnames.rdb") << "#RDB 1\n[dotnames]\nc = x\n"; // header topic missing
    // The folder itself exists here, so the null must come from the table.
    EXPECT_EQ(scrinfo_open("%SCRINFO_TEST_FOLDER%"), nullptr);
    EXPECT_EQ(scrinfo_close(nullptr), -1);
}

} // namespace
