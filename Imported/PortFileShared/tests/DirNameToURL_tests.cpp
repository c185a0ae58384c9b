// Network folder names to file URLs.
#include "Imported/PortFileShared/DirNameToURL.h"
#include "Imported/PortFileShared/PortFile.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(DirNameToURL, ConvertsNetworkFolderNames)
{
    struct Case
    {
        const char* dir;
        int result;
        const char* url;
    } cases[] = {
        {"\\\\proofhub\\Strips", 0, "file://proofhub/Strips/"},
        {"\\\\127.0.0.1:50005\\$(CONTROLSTRIP)", 0, "file://127.0.0.1:50005/$(CONTROLSTRIP)/"},
        {"\\\\host\\D:\\Data\\\\Sub\\", 0, "file://host/D:/Data/Sub/"},
        {"//host//a/b", 0, "file://host/a/b/"},
        {"\\\\host\\with space\\50%#?", 0, "file://host/with%20space/50%25%23%3F/"},
        {"\\\\host\\caf\xc3\xa9", 0, "file://host/caf%C3%A9/"},
        {"\\\\host", 0, "file://host/"},
        {"\\\\\\folder", 1, ""},   // no server part
        {"\\host\\folder", 1, ""}, // one separator only
        {"host\\folder", 1, ""},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        char url[128] = "junk";
        EXPECT_EQ(DirNameToURL(c.dir, url, sizeof url), c.result) << c.dir;
        EXPECT_STREQ(url, c.url) << c.dir;
    }
}

TEST(DirNameToURL, RefusesWhatDoesNotFit)
{
    char url[16] = "junk";
    EXPECT_EQ(DirNameToURL("\\\\host\\folder", url, 16), 1); // 20 bytes needed
    EXPECT_STREQ(url, "");
    char exact[20];
    EXPECT_EQ(DirNameToURL("\\\\host\\folder", exact, 19), 1);
    EXPECT_EQ(DirNameToURL("\\\\host\\folder", exact, sizeof exact), 0);
    EXPECT_STREQ(exact, "file://host/folder/");
    EXPECT_EQ(DirNameToURL(nullptr, url, sizeof url), 1);
    EXPECT_EQ(DirNameToURL("\\\\host\\a", nullptr, 10), 1);
    EXPECT_EQ(DirNameToURL("\\\\host\\a", url, 0), 1);
}

} // namespace

TEST(PortFile, NetworkFoldersAreFoundBelowTheShareRoot)
{
    // A folder of this run's own: runs beside it make and remove theirs.
    std::string pattern = (std::filesystem::temp_directory_path() / "pfs-share-root-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "HOST" / "hot_folders" / "prismoracharts");
    ::setenv("ZQ_SHARE_ROOT", root.c_str(), 1);
    EXPECT_TRUE(PFS_isdir("\\\\HOST\\hot_folders\\prismoracharts"));
    EXPECT_FALSE(PFS_isdir("\\\\OTHER\\hot_folders\\prismoracharts"));
    EXPECT_FALSE(PFS_isdir("\\\\HOST\\..\\..\\etc"));
    EXPECT_TRUE(PFS_isdir(root.c_str()));
    ::unsetenv("ZQ_SHARE_ROOT");
    EXPECT_FALSE(PFS_isdir("\\\\HOST\\hot_folders\\prismoracharts"));
    std::filesystem::remove_all(root);
}
