#include "Peers/ProofServer/ServerPaths.h"

#include "ProofServerTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace proofsim;

TEST(ServerPaths, ConfinesClientPathsToTheRoot)
{
    fs::path tmp = test::makeTempDir("paths");
    ServerPaths p(tmp / "root");
    p.createFolders();
    fs::create_directories(tmp / "outside");
    fs::create_symlink(tmp / "outside", p.root() / "escape");

    struct Case
    {
        std::string path;
        bool allowed;
        fs::path expected;
    } cases[] = {
        {"$(BACKUP)/server.bak", true, p.backup() / "server.bak"},
        {"$(PREVIEW)\\a\\b.jpg", true, p.preview() / "a" / "b.jpg"},
        {"$(PAPER)/x.icc", true, p.paper() / "x.icc"},
        {"output/job.tif", true, p.output() / "job.tif"},
        {(p.backup() / "abs.bak").string(), true, p.backup() / "abs.bak"},
        {"$(BACKUP)/../../outside/x", false, {}},
        {"../outside/x", false, {}},
        {"/etc/passwd", false, {}},
        {"escape/x", false, {}},
        {"", false, {}},
        {"$(BACKUP)/..", false, {}},
    };
    for (const auto& c : cases) {
        auto r = p.resolve(c.path);
        EXPECT_EQ(r.has_value(), c.allowed) << c.path;
        if (r && c.allowed) {
            EXPECT_EQ(*r, c.expected) << c.path;
        }
    }
    fs::remove_all(tmp);
}

TEST(ServerPaths, SafeFileNameKeepsTheLastComponentOnly)
{
    EXPECT_EQ(safeFileName("C:\\jobs\\chart page1.tif"), "chart page1.tif");
    EXPECT_EQ(safeFileName("/a/b/c.tsv"), "c.tsv");
    EXPECT_EQ(safeFileName("a/.."), "_");
    EXPECT_EQ(safeFileName("bad:name?.jpg"), "bad_name_.jpg");
}

TEST(ServerPaths, CreatesTheCharacterisationFoldersOfBothVersions)
{
    fs::path tmp = test::makeTempDir("charfolders");
    ServerPaths p(tmp / "root");
    p.createFolders();
    for (const char* version : {"Fogra_MKCheck10", "Fogra_MKCheck11"})
        EXPECT_TRUE(fs::is_directory(p.install() / "IT8_CharacterizationData" / version)) << version;
    fs::remove_all(tmp);
}
