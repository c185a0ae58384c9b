#include "AppServices/LoggingFolder.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "Preferences/GeneralPreferences.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class LoggingFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { LoggingFolderSetting::reset(); }
    void TearDown() override
    {
        ::unsetenv(kDataFolderVariable);
        LoggingFolderSetting::reset();
        setExtraLogging(false);
        error_hand_set_callback(nullptr);
    }
    TempFolder dir;
};

TEST_F(LoggingFolderTest, ConfiguredFolderIsReturnedAsItIs)
{
    setLoggingFolder(dir.str("not/there"));
    std::string error = "untouched";
    EXPECT_EQ(loggingFolder(&error), dir.str("not/there"));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "not"));
}

TEST_F(LoggingFolderTest, DefaultFolderComesFromTheDataFolderVariable)
{
    std::string error;
    EXPECT_EQ(loggingFolder(&error), "");
    EXPECT_EQ(error, "FAILED TO GET APPLICATION ENVIRONMENT VARIABLE: ZQ_DATA_CHROMAPLAN_V142");
    EXPECT_EQ(loggingFolder(nullptr), "");

    ::setenv(kDataFolderVariable, dir.str().c_str(), 1);
    EXPECT_EQ(loggingFolder(&error), dir.str("logging"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "logging"));
    EXPECT_EQ(loggingFolder(nullptr), dir.str("logging"));
    EXPECT_EQ(applicationTempFolder(), dir.str("tmp"));

    ::setenv(kDataFolderVariable, dir.str("missing/deeper").c_str(), 1);
    error.clear();
    EXPECT_EQ(loggingFolder(&error), "");
    EXPECT_EQ(error, "FAILED TO CREATE LOGGING FOLDER: " + dir.str("missing/deeper/logging"));
    EXPECT_EQ(applicationTempFolder(), "");
}

TEST_F(LoggingFolderTest, ExtraLoggingForwardsLibraryErrorsWhileTheSettingExists)
{
    ScopedRecordingLogger logger;
    setExtraLogging(true);
    setExtraLogging(true);
    EXPECT_TRUE(GeneralPreferences::instance()->enableExtraLogging());
    loggingFolderSetting();
    error_set("library complaint");
    ASSERT_EQ(logger.log.infos.size(), 1u);
    EXPECT_EQ(logger.log.infos[0], "library complaint");

    LoggingFolderSetting::reset();
    error_set("after the end"); // dropped: the setting is gone
    EXPECT_EQ(logger.log.infos.size(), 1u);

    loggingFolderSetting();
    setExtraLogging(false);
    error_set("not forwarded");
    EXPECT_EQ(logger.log.infos.size(), 1u);
}

TEST_F(LoggingFolderTest, FileSpecificationsGiveTheirFullPath)
{
    const std::string path = dir.str("x");
    EXPECT_EQ(fileSpecFullPath(Kestrix::FileSpec(std::u16string(path.begin(), path.end()))), path);
    EXPECT_EQ(fileSpecFullPath(Kestrix::FileSpec()), "");
}

} // namespace
