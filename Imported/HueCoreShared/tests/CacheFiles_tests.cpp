/*
 * These tests drive the cache file store through its public functions and compare the results with
 * the exact bytes on disk. They cover the order and escaping of entries, typed lookups with a
 * limited buffer, refusal of malformed files and a flush that fails. Each test works in a folder
 * of its own, made before it and removed after it. A store is created, changed in memory, flushed
 * and killed, and is then checked either by reading the file or by opening it again.
 */
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CacheFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CacheFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run in parallel out of each other's
        // files. Leftovers under the same name are removed first, so the folder starts empty.
        dir = fs::temp_directory_path()
              / ("cachefile-" + std::to_string(::getpid()) + "-"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that cannot be opened reads as empty text, so a missing file shows up as a failed
    // comparison.
    std::string read(const fs::path& p) const
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const fs::path& p, const std::string& text) const { std::ofstream(p) << text; }

    fs::path dir;
};

TEST_F(CacheFileTest, KeepsTopicsAndKeysInCreationOrderAndEscapesTexts)
{
    const fs::path file = dir / "s.cis";
    TCacheFile* store = TCMS_CacheFileNew(file.c_str(), 1);
    ASSERT_TRUE(store);
    EXPECT_EQ(TCMS_CacheFileCreateTopic(store, "B"), 0);
    TCMS_CacheFileChangeString(store, "B", "Ink_0", "a=b [c]\\\nd", false, true);
    TCMS_CacheFileChangeInt(store, "B", "NrValues_0", -3);
    TCMS_CacheFileCreateTopic(store, "A");
    TCMS_CacheFileChangeString(store, "B", "Ink_0", "again", false, true); // keeps its place
    // Changes stay in memory until the flush, so no file may exist yet.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(TCMS_CacheFileFlush(store), 0);
    TCMS_CacheFileKill(store);
    // The second text replaced the first without moving Ink_0 behind NrValues_0, and topic A,
    // created last, is written even though it is empty.
    EXPECT_EQ(read(file), "#TCMSCACHE 1\n[B]\nInk_0=s:again\nNrValues_0=i:-3\n[A]\n");

    // Opening with 1 starts an empty store although the file exists: topics B and A are gone from
    // the text expected below.
    store = TCMS_CacheFileNew(file.c_str(), 1);
    TCMS_CacheFileChangeString(store, "[x]", "k=", "a=b [c]\\\nd\r", false, false);
    ASSERT_EQ(TCMS_CacheFileFlush(store), 0);
    TCMS_CacheFileKill(store);
    // Brackets, equals signs and backslashes get a backslash, and line breaks become \n and \r, so
    // each entry stays on one line: the key "k=" is stored as "k\=".
    EXPECT_EQ(read(file), "#TCMSCACHE 1\n[\\[x\\]]\nk\\==s:a\\=b \\[c\\]\\\\\\nd\\r\n");
    store = TCMS_CacheFileNew(file.c_str(), 0);
    ASSERT_TRUE(store);
    char text[32];
    ASSERT_EQ(TCMS_CacheFileSearchString(store, "[x]", "k=", text, 32, false, false), 0);
    EXPECT_STREQ(text, "a=b [c]\\\nd\r");
    TCMS_CacheFileKill(store);
}

TEST_F(CacheFileTest, SearchFindsOnlyKeysOfTheRightTypeThatFit)
{
    const fs::path file = dir / "s.cis";
    write(file, "#TCMSCACHE 1\n[T]\ns=s:12345\ni=i:7\n");
    TCacheFile* store = TCMS_CacheFileNew(file.c_str(), 0);
    ASSERT_TRUE(store);
    char text[8] = "keep";
    int number = 99;
    // clang-format off
    const struct { const char* topic; const char* key; int capacity; int result; } texts[] = {
        {"T", "s", 6,  0},
        {"T", "s", 5,  1}, // no room for the terminator: never cut
        {"T", "i", 8,  1}, // an integer
        {"T", "x", 8,  1},
        {"U", "s", 8,  1},
    };
    // clang-format on
    for (const auto& t : texts) {
        // Set again for each case, so that a failed search can be seen to leave the buffer alone.
        std::strcpy(text, "keep");
        EXPECT_EQ(TCMS_CacheFileSearchString(store, t.topic, t.key, text, t.capacity, false, true), t.result)
            << t.key << ' ' << t.capacity;
        EXPECT_STREQ(text, t.result == 0 ? "12345" : "keep");
    }
    EXPECT_EQ(TCMS_CacheFileSearchInt(store, "T", "i", &number), 0);
    EXPECT_EQ(number, 7);
    EXPECT_NE(TCMS_CacheFileSearchInt(store, "T", "s", &number), 0);
    // Still the value of the successful search: a key of the wrong type must not change the
    // output.
    EXPECT_EQ(number, 7);
    TCMS_CacheFileKill(store);
}

TEST_F(CacheFileTest, UnreadableOrMalformedFilesGiveNoStore)
{
    // clang-format off
    const struct { const char* name; const char* text; } bad[] = {
        {"empty",      ""},
        {"no header",  "[T]\nk=s:x\n"},
        {"orphan key", "#TCMSCACHE 1\nk=s:x\n"},
        {"no type",    "#TCMSCACHE 1\n[T]\nk=x\n"},
        {"bad int",    "#TCMSCACHE 1\n[T]\nk=i:12x\n"},
        {"huge int",   "#TCMSCACHE 1\n[T]\nk=i:99999999999\n"},
        {"bad escape", "#TCMSCACHE 1\n[T]\nk=s:a\\q\n"},
        {"open topic", "#TCMSCACHE 1\n[T\n"},
    };
    // clang-format on
    for (const auto& b : bad) {
        const fs::path file = dir / b.name;
        write(file, b.text);
        EXPECT_FALSE(TCMS_CacheFileNew(file.c_str(), 0)) << b.name;
        // The message is checked as well, so a file refused for some other reason would not pass.
        EXPECT_NE(std::string(error_get()).find("not a cache file"), std::string::npos) << b.name;
    }
    EXPECT_FALSE(TCMS_CacheFileNew((dir / "missing").c_str(), 0));
    EXPECT_FALSE(TCMS_CacheFileNew(nullptr, 0));
}

TEST_F(CacheFileTest, FailedFlushLeavesWhatWasThereAndNoTemporaryFile)
{
    // A folder in the file's place: the final rename fails, as it would on
    // a full disk, after the temporary file was written.
    const fs::path file = dir / "s.cis";
    fs::create_directories(file);
    write(file / "inside", "old");
    TCacheFile* store = TCMS_CacheFileNew(file.c_str(), 1);
    TCMS_CacheFileChangeInt(store, "T", "k", 1);
    EXPECT_NE(TCMS_CacheFileFlush(store), 0);
    EXPECT_NE(std::string(error_get()).find("could not write cache file"), std::string::npos);
    TCMS_CacheFileKill(store);
    EXPECT_EQ(read(file / "inside"), "old");
    // Counting the entries of the folder shows that only s.cis is left, whatever name the
    // temporary file had.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace
