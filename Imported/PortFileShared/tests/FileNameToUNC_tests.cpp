// File URLs and local paths to network names.
#include "Imported/PortFileShared/PortFile.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileNameToUNC, TurnsFileUrlsIntoThePathsTheyName)
{
    // clang-format off
    const struct { const char* path; int result; const char* out; } cases[] = {
        {"file:///srv/hot folder",      0, "/srv/hot folder"},
        {"file:///srv/hot%20folder/",   0, "/srv/hot folder/"},
        {"file://host/share/sub",       0, "\\\\host\\share\\sub"},
        {"file:///a%2",                 1, ""},
        {"file:///a%00b",               1, ""},
        {"file://",                     1, ""},
        {"/srv/hot",                    1, ""},
        {"\\\\host\\share",             1, ""},
        {"http://host/x",               1, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        char buffer[64] = "stale";
        EXPECT_EQ(FileNameToUNC(c.path, buffer, sizeof buffer), c.result) << c.path;
        EXPECT_EQ(std::string(buffer), c.out) << c.path;
    }
    char small[4] = "old";
    EXPECT_EQ(FileNameToUNC("file:///long/path", small, sizeof small), 1);
    EXPECT_EQ(std::string(small), "");
    EXPECT_EQ(FileNameToUNC(nullptr, small, sizeof small), 1);
}
