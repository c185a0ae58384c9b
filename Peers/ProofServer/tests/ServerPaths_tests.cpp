/*
 * Checks how client-supplied paths are confined to a server root, how a file name is cut down to
 * one component, and which folders are made at start. The tests that touch the disk build a
 * ServerPaths over a "root" inside a fresh temporary directory, call createFolders before they use
 * the tree, and delete the directory at the end.
 */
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
    // By its text "escape/x" lies inside the root, but the link leads to a sibling of it, so a
    // check of the text alone would accept it. The second link stays inside the root and reaches
    // the temporary folder under another name.
    fs::create_symlink(tmp / "outside", p.root() / "escape");
    fs::create_directory_symlink(p.temporaries(), p.root() / "link-to-temporaries");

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
        // The server's temporary folder, however it is named.
        {".temporary/x", false, {}},
        {".temporary", false, {}},
        {"$(BACKUP)/../.temporary/x", false, {}},
        {(p.root() / ".temporary" / "x").string(), false, {}},
        {"link-to-temporaries/x", false, {}},
        {".temporary-not/x", true, p.root() / ".temporary-not" / "x"},
        {"$(PAPER)/.temporary/x", true, p.paper() / ".temporary" / "x"},
    };
    for (const auto& c : cases) {
        auto r = p.resolve(c.path);
        EXPECT_EQ(r.has_value(), c.allowed) << c.path;
        // An allowed path that failed to resolve has no value to read, and a refused one has no
        // expected path; both are already reported by the check above.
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
    // The last component here is "..", which would name the parent folder, so it is replaced as a
    // whole.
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

// What a killed writer leaves in the temporary folder is swept at start:
// a link there would lead the sweep, and the writes, elsewhere.
TEST(ServerPaths, RefusesATemporaryFolderThatIsALink)
{
    fs::path tmp = test::makeTempDir("templink");
    fs::create_directories(tmp / "root");
    fs::create_directories(tmp / "elsewhere");
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "root" / ".temporary");
    ServerPaths p(tmp / "root");
    try {
        p.createFolders();
        ADD_FAILURE() << "a linked temporary folder was taken";
    } catch (const std::runtime_error& e) {
        // Filesystem errors also derive from std::runtime_error, so the message is what tells this
        // refusal from an ordinary disk failure.
        EXPECT_NE(std::string(e.what()).find("/root/.temporary' is no folder of the root"), std::string::npos)
            << e.what();
    }
    fs::remove_all(tmp);
}
