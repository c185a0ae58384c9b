// The folder a test program's runs share: filled once, copied whole, and
// never used when it is incomplete or changed.
#include "cmake/testmain/ZqScratchFolders.h"
#include "cmake/testmain/ZqSharedFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using zq_test_scratch::SharedFolder;

namespace {

// Creates the folders above the file and replaces what the file held. The stream is a temporary,
// closed at the end of its statement, so the text can be read back at once.
void writeFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty text, so a comparison with the expected text
// fails for it without a check of its own.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a scratch folder for its copies and a name of its own for the shared folder,
// which lies outside the scratch folder and so has to be removed separately.
class SharedFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scratch = zq_test_scratch::MakeFolder("shared-folders-");
        // A name of this case alone, so that no other run meets its folders.
        m_name = "case-" + m_scratch.filename().string();
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw, so what one call cannot delete does not
        // stop the other.
        std::error_code ec;
        // Made just to learn the path, so it needs no filler.
        fs::remove_all(SharedFolder(m_name, {}).sharedPath(), ec);
        fs::remove_all(m_scratch, ec);
    }

    // A small tree with an empty folder, counting its fills.
    SharedFolder::Filler filler()
    {
        // Captures the fixture, so it must not be called once the test has ended. It may run on
        // several threads at once, which is why the counter is atomic.
        return [this](const fs::path& dir, std::string*) {
            ++m_fills;
            writeFile(dir / "cms" / "profiles" / "a.icc", "profile bytes");
            writeFile(dir / "cms" / "a.ini", "type=print\n");
            // Holds no file, so a copy or check that looks at files alone would miss it.
            fs::create_directories(dir / "dgc");
            return true;
        };
    }

    void expectComplete(const fs::path& copy)
    {
        EXPECT_EQ(readFile(copy / "cms" / "profiles" / "a.icc"), "profile bytes");
        EXPECT_EQ(readFile(copy / "cms" / "a.ini"), "type=print\n");
        EXPECT_TRUE(fs::is_directory(copy / "dgc"));
    }

    fs::path m_scratch;
    std::string m_name;
    std::atomic<int> m_fills{0};
};

TEST_F(SharedFolders, FilledOnceBesideTheProgramAndCopiedWholeForEveryRun)
{
    SharedFolder first(m_name, filler());
    const fs::path shared = first.sharedPath();
    ASSERT_FALSE(shared.empty());
    // The shared folder lies two levels below the folder of the running program.
    EXPECT_EQ(shared.parent_path().parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
    ASSERT_TRUE(first.copyTo(m_scratch / "one", nullptr));
    EXPECT_EQ(first.source(), shared);
    ASSERT_TRUE(first.copyTo(m_scratch / "two", nullptr));
    // Another run of the program finds the folder filled.
    SharedFolder later(m_name, filler());
    // The filler given here must not run: the count of fills below stays at 1.
    ASSERT_TRUE(later.copyTo(m_scratch / "three", nullptr));
    EXPECT_EQ(later.source(), shared);
    EXPECT_EQ(m_fills, 1);
    for (const char* copy : {"one", "two", "three"})
        expectComplete(m_scratch / copy);
    // A test changing its copy changes no other copy.
    writeFile(m_scratch / "one" / "cms" / "a.ini", "changed");
    ASSERT_TRUE(later.copyTo(m_scratch / "four", nullptr));
    expectComplete(m_scratch / "four");
}

// Each case damages a filled folder in one way. The next run must notice it, fill a folder of its
// own and still deliver a complete copy.
TEST_F(SharedFolders, AnIncompleteOrChangedFolderIsNotUsed)
{
    const struct
    {
        const char* what;
        std::function<void(const fs::path& shared)> damage;
    } cases[] = {
        {"a file removed", [](const fs::path& s) { fs::remove(s / "tree" / "cms" / "a.ini"); }},
        {"a file cut short", [](const fs::path& s) { writeFile(s / "tree" / "cms" / "profiles" / "a.icc", "pro"); }},
        {"an empty folder removed", [](const fs::path& s) { fs::remove(s / "tree" / "dgc"); }},
        {"a file added", [](const fs::path& s) { writeFile(s / "tree" / "cms" / "b.ini", "x"); }},
        {"the list removed", [](const fs::path& s) { fs::remove(s / "list.txt"); }},
        {"the list emptied", [](const fs::path& s) { writeFile(s / "list.txt", ""); }},
        {"the tree removed", [](const fs::path& s) { fs::remove_all(s / "tree"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // In a block of its own, so that this object is gone before the damage, as if an
            // earlier run had ended.
            SharedFolder filling(m_name, filler());
            ASSERT_TRUE(filling.copyTo(m_scratch / "first", nullptr));
        }
        SharedFolder run(m_name, filler());
        const fs::path shared = run.sharedPath();
        c.damage(shared);
        // Counts from here, so that the one fill expected below is the one made after the damage.
        m_fills = 0;
        std::string error;
        const bool copied = run.copyTo(m_scratch / "copy", &error);
        ASSERT_TRUE(copied) << error;
        expectComplete(m_scratch / "copy");
        EXPECT_EQ(m_fills, 1);
        // The damaged folder is passed over, not copied from.
        EXPECT_NE(run.source(), shared);
        // Its own folder serves its later copies.
        ASSERT_TRUE(run.copyTo(m_scratch / "again", nullptr));
        expectComplete(m_scratch / "again");
        EXPECT_EQ(m_fills, 1);
        fs::remove_all(m_scratch / "first");
        fs::remove_all(m_scratch / "copy");
        fs::remove_all(m_scratch / "again");
        // The damaged folder goes as well, so that the next case starts with a fresh fill.
        fs::remove_all(shared);
    }
}

// The filler writes a file before it fails, so there is something to clean up, and its own message
// has to reach the caller.
TEST_F(SharedFolders, AFailedFillIsReportedAndLeavesNothingBehind)
{
    SharedFolder run(m_name, [](const fs::path& dir, std::string* error) {
        writeFile(dir / "half.ini", "half");
        *error = "no disk left";
        return false;
    });
    std::string error;
    EXPECT_FALSE(run.copyTo(m_scratch / "copy", &error));
    EXPECT_EQ(error, "no disk left");
    EXPECT_FALSE(fs::exists(m_scratch / "copy"));
    const fs::path shared = run.sharedPath();
    EXPECT_FALSE(fs::exists(shared));
    // Looks for anything beginning with the name of this case, which also finds a partly filled
    // folder under a longer name.
    for (const auto& entry : fs::directory_iterator(shared.parent_path()))
        EXPECT_EQ(entry.path().filename().string().rfind(m_name, 0), std::string::npos) << entry.path();
}

TEST_F(SharedFolders, FoldersOfOlderBuildsGoAndRecentPartsStay)
{
    SharedFolder run(m_name, filler());
    const fs::path shared = run.sharedPath();
    // The same name with another ending, as a different build of the program would leave it.
    const fs::path older = shared.parent_path() / (m_name + "-1-2-3-4.000000005");
    const fs::path oldPart = shared.parent_path() / (m_name + "-1-2-3-4.000000005.part-abcdef");
    const fs::path recentPart = shared.string() + ".part-ghijkl";
    for (const fs::path& p : {older, oldPart, recentPart})
        writeFile(p / "tree" / "x", "x");
    // Set after the files were written, since creating something in a folder renews its time. Two
    // hours make this part old, while the other one keeps the present time.
    fs::last_write_time(oldPart, fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(run.copyTo(m_scratch / "copy", nullptr));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_FALSE(fs::exists(oldPart));
    EXPECT_TRUE(fs::exists(recentPart));
    // TearDown() removes the shared folder alone, so this part has to be deleted here.
    fs::remove_all(recentPart);
}

TEST_F(SharedFolders, RunsFillingAtOnceAllGetCompleteCopies)
{
    // The pause makes the fills overlap, so that the runs compete for the same folder. The filler
    // is copied into the lambda, which the threads share.
    const auto slowFiller = [fill = filler()](const fs::path& dir, std::string* error) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fill(dir, error);
    };
    // How many of the four fill is left open; what counts is that all of them get a copy.
    constexpr int kRuns = 4;
    std::vector<std::thread> runs;
    std::atomic<int> copied{0};
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] {
            // One object for each thread, as separate runs of the program would have; just the
            // name is shared.
            SharedFolder run(m_name, slowFiller);
            if (run.copyTo(m_scratch / ("copy" + std::to_string(i)), nullptr))
                ++copied;
        });
    // The copies are examined after all threads have ended.
    for (std::thread& t : runs)
        t.join();
    EXPECT_EQ(copied, kRuns);
    for (int i = 0; i < kRuns; ++i)
        expectComplete(m_scratch / ("copy" + std::to_string(i)));
    // One folder is kept; the other runs' parts are gone.
    const fs::path shared = SharedFolder(m_name, {}).sharedPath();
    // The list must be there in the folder that stays, since a folder without it is not used.
    EXPECT_TRUE(fs::exists(shared / "list.txt"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(shared.parent_path()))
        kept += entry.path().filename().string().rfind(m_name, 0) == 0 ? 1 : 0;
    EXPECT_EQ(kept, 1);
}

} // namespace
