// The file search over one folder.
#include "Imported/CommonDefsShared/FileSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("fsearch-" + std::to_string(rd()));
        fs::create_directories(dir / "sub.it8");
        for (const char* name : {"b.it8", "A.IT8", "c.txt", "d.it8.bak", "e.it8"})
            std::ofstream(dir / name) << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> all(const std::string& spec)
    {
        std::vector<std::string> out;
        FSEARCH* s = fsinit(spec.c_str());
        if (!s)
            return {"<none>"};
        while (const char* name = fsearch(s))
            out.push_back(name);
        fsfree(s);
        return out;
    }
    fs::path dir;
};

TEST_F(FileSearch, ListsMatchingFilesInNameOrderWithTheGivenFolder)
{
    std::string d = dir.string();
    EXPECT_EQ(all(d + "/*.it8"), (std::vector<std::string>{d + "/A.IT8", d + "/b.it8", d + "/e.it8"}));
    // A Windows-style separator before the pattern stays in the names.
    EXPECT_EQ(all(d + "\\?.IT8"), (std::vector<std::string>{d + "\\A.IT8", d + "\\b.it8", d + "\\e.it8"}));
    EXPECT_EQ(all(d + "/*.none"), std::vector<std::string>{});
    EXPECT_EQ(all(d + "/missing/*.it8"), std::vector<std::string>{"<none>"});
    EXPECT_EQ(fsinit(nullptr), nullptr);
    EXPECT_EQ(fsearch(nullptr), nullptr);
    fsfree(nullptr);
}

} // namespace
