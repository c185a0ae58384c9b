/*
 * Exercises the record database from its in-memory form up to several writers sharing one file.
 * Tests that touch the disk work in a folder of their own, and mostly build a database, flush and
 * close it, then compare the raw bytes or open it again. The middle tests drive the parser and the
 * scanner on texts held in memory. The later ones check locking between processes, between threads
 * and within one thread, and that a refused or failed write leaves the old file in place.
 */
#include "Imported/RecordBaseShared/RecordBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the raw bytes, so expected texts are compared without any parsing. A file that cannot be
// opened gives an empty string.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder per test, removed again when the test's scope ends, also after a failed ASSERT. Its
// name is built from the seed and the test name, so a repeated run can meet the same path; the
// constructor therefore clears leftovers first.
struct TempDir
{
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path()
               / ("rdb-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

} // namespace

TEST(RecordBase, WritesHeaderTopicsAndItemsInOrder)
{
    TempDir dir;
    const std::string file = (dir.path / "a.cfg").string();
    RDB* db = rdb_open();
    RDB_RFILE* rf = rdb_create_rfile(db, file.c_str());
    ASSERT_NE(rf, nullptr);
    // The header topic exists as soon as the database does, so its items need no rdb_add_topic
    // before them.
    EXPECT_EQ(rdb_add_item(db, "_internal_", "Number of configs", "1", 0), 0);
    EXPECT_EQ(rdb_add_topic(db, rf, "Proof A", 0), 0);
    EXPECT_EQ(rdb_add_item(db, "Proof A", "ConfigName", "Proof A", 0), 0);
    EXPECT_EQ(rdb_add_item(db, "Proof A", "Empty", "", 0), 0);
    EXPECT_EQ(rdb_add_item(db, "Proof A", "Unset", nullptr, 0), 0);
    EXPECT_EQ(rdb_flush(db), 0);
    rdb_close(db);
    // An empty value and a missing one stay distinct in the file: "Empty =" keeps the equals sign,
    // "Unset" stands alone.
    EXPECT_EQ(slurp(file),
              "#RDB 1\n[_internal_]\nNumber of configs = 1\n[Proof A]\nConfigName = Proof A\nEmpty =\nUnset\n");
    EXPECT_FALSE(fs::exists(file + ".tmp" + std::to_string(::getpid())));
}

TEST(RecordBase, SameNamedTopicsKeepTheirOwnItems)
{
    RDB* db = rdb_open();
    TempDir dir;
    const fs::path file = dir.path / "x";
    RDB_RFILE* rf = rdb_create_rfile(db, file.c_str());
    rdb_add_topic(db, rf, "A", 0);
    rdb_add_item(db, "A", "k", "first", 0);
    rdb_add_topic(db, rf, "A", 0);
    // The name "A" now matches two topics; the item must land in the one added last, leaving
    // "first" alone in the earlier one.
    rdb_add_item(db, "A", "k", "second", 0);
    ASSERT_EQ(rdb_flush(db), 0);
    rdb_close(db);
    EXPECT_EQ(slurp(file), "#RDB 1\n[_internal_]\n[A]\nk = first\n[A]\nk = second\n");
}

TEST(RecordBase, EscapedTextsRoundTrip)
{
    rdb::Document doc;
    // Each text would be misread if written raw: a key starting with "[" looks like a topic, one
    // starting with "#" like the magic line, "=" inside a key would end it early, and a newline
    // would split the value. The leading blank of " lead" must not be taken for the blank after
    // the equals sign.
    doc.topics.push_back({"_internal_", {{"[key=odd", std::string("a\\b\nc ] =")}, {"#x", std::string(" lead")}}});
    // The name holds a "]" that must not close the topic line, and ends in a backslash that must
    // not escape the real closing bracket.
    doc.topics.push_back({"top]ic\\", {{"k", std::nullopt}}});
    const std::string text = rdb::serialize(doc);
    auto back = rdb::parse(text.data(), text.size());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->topics.size(), 2u);
    EXPECT_EQ(back->topics[0].items[0].key, "[key=odd");
    EXPECT_EQ(*back->topics[0].items[0].value, "a\\b\nc ] =");
    EXPECT_EQ(*back->topics[0].items[1].value, " lead");
    EXPECT_EQ(back->topics[1].name, "top]ic\\");
    EXPECT_FALSE(back->topics[1].items[0].value);
    // Writing the parsed document again must give the same bytes, so rewriting a file does not
    // alter its escapes.
    EXPECT_EQ(rdb::serialize(*back), text);
}

TEST(RecordBase, RefusesTextsLongerThan255Bytes)
{
    RDB* db = rdb_open();
    // The two sides of the limit: 255 bytes is the longest text accepted, 256 the shortest
    // refused.
    const std::string fits(255, 'x'), tooLong(256, 'x');
    EXPECT_EQ(rdb_add_item(db, "_internal_", fits.c_str(), fits.c_str(), 0), 0);
    EXPECT_EQ(rdb_add_item(db, "_internal_", "k", tooLong.c_str(), 0), -1);
    EXPECT_EQ(rdb_add_topic(db, nullptr, tooLong.c_str(), 0), -1);
    EXPECT_EQ(rdb_add_item(db, "missing", "k", "v", 0), -1);
    rdb_close(db);
}

TEST(RecordBase, OpenCreateRemoveAndSearch)
{
    TempDir dir;
    const std::string file = (dir.path / "s.drs").string();
    RDB_RFILE* root = nullptr;
    // rdb_open_push does not create a missing file, whereas rdb_open_create on the next line
    // starts a new database for the same path.
    EXPECT_EQ(rdb_open_push(file.c_str(), &root), nullptr);
    RDB* db = rdb_open_create(file.c_str(), &root);
    ASSERT_NE(db, nullptr);
    rdb_add_topic(db, root, "T1", "");
    rdb_add_item(db, "T1", "a", "1", 0);
    rdb_add_item(db, "T1", "b", "2", 0);
    ASSERT_EQ(rdb_flush(db), 0);
    rdb_close(db);

    db = rdb_open_push(file.c_str(), &root);
    ASSERT_NE(db, nullptr);
    // Two topics, because the header at position 0 is counted along with "T1".
    EXPECT_EQ(rdb_get_nr_topics(db, root), 2);
    EXPECT_STREQ(rdb_posat_topic(db, root, 1), "T1");
    EXPECT_EQ(rdb_get_nr_items(db, "T1"), 2);
    EXPECT_STREQ(rdb_posat_item(db, "T1", 1), "b");
    char buf[4];
    EXPECT_EQ(rdb_search_string(db, "T1", "b", buf, 4), 0);
    EXPECT_STREQ(buf, "2");
    EXPECT_EQ(rdb_topic_present(db, "T1"), 1);
    EXPECT_EQ(rdb_remove_topic(db, root, "T1"), 0);
    // The removal shows at once in the open database, without a flush.
    EXPECT_EQ(rdb_topic_present(db, "T1"), 0);
    rdb_close(db);
}

// Every file in the "bad" folder is a case, so a further damaged sample is covered by putting it
// there. Each must begin like a database, since the scanner is expected to answer -2 (damaged) and
// not 0 (no database).
TEST(RecordBase, DamagedFilesAreNotOpenedAndNeverOverwritten)
{
    TempDir dir;
    const fs::path bad = fs::path(ZQ_TEST_DATA_DIR) / "bad";
    for (const auto& entry : fs::directory_iterator(bad)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = slurp(entry.path());
        std::string error;
        EXPECT_FALSE(rdb::parse(text.data(), text.size(), &error));
        EXPECT_NE(error.find("line "), std::string::npos);
        // Works on a copy, so that an open that did overwrite the file would not destroy the
        // sample itself.
        const fs::path copy = dir.path / entry.path().filename();
        fs::copy_file(entry.path(), copy);
        RDB_RFILE* root = nullptr;
        EXPECT_EQ(rdb_open_create(copy.c_str(), &root), nullptr);
        EXPECT_EQ(slurp(copy), text);
        RDB_CURSOR* cursor = str_rdb_cursor(text.data(), text.size());
        EXPECT_EQ(str_get_nr_of_rdb_topics(cursor), -2);
        EXPECT_STRNE(str_rdb_error(cursor), "");
        str_rdb_cursor_free(cursor);
    }
}

TEST(RecordBase, ScannerWalksHeaderThenTopics)
{
    const std::string text = "#RDB 1\n[_internal_]\nNumber of configs = 2\n[A]\nk = 1\n[B]\nk = 2\nm\n";
    // The cursor refers to the text without copying it, so the string must outlive the cursor.
    RDB_CURSOR* c = str_rdb_cursor(text.data(), text.size());
    EXPECT_EQ(str_get_nr_of_rdb_topics(c), 2);
    char key[256], value[256], name[256];
    EXPECT_EQ(str_search_rdb_item(c, "Number of configs", value), 0);
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(str_search_rdb_item(c, "missing", value), -1);
    // The searches above do not move the walk: the first item read is still the header's first.
    ASSERT_EQ(str_get_next_rdb_item(c, key, value), 0);
    EXPECT_STREQ(key, "Number of configs");
    // The walk stops at the end of the current topic; it does not run on into the items of "A".
    EXPECT_EQ(str_get_next_rdb_item(c, key, value), -1);
    ASSERT_EQ(str_get_next_rdb_topic(c, name), 0);
    EXPECT_STREQ(name, "A");
    // Moving on is allowed while items are unread: "k = 1" of "A" is skipped, and the items that
    // follow come from "B".
    ASSERT_EQ(str_get_next_rdb_topic(c, name), 0);
    EXPECT_STREQ(name, "B");
    ASSERT_EQ(str_get_next_rdb_item(c, key, value), 0);
    ASSERT_EQ(str_get_next_rdb_item(c, key, value), 0);
    EXPECT_STREQ(key, "m");
    EXPECT_STREQ(value, "");
    EXPECT_EQ(str_get_next_rdb_topic(c, name), -1);
    str_rdb_cursor_free(c);

    const std::string lines = "ConfigName:A\n";
    c = str_rdb_cursor(lines.data(), lines.size());
    // Without the magic line the text is simply no database, which gives 0 instead of the -2 for
    // damage.
    EXPECT_EQ(str_get_nr_of_rdb_topics(c), 0);
    str_rdb_cursor_free(c);
}

namespace {

// Names in a folder other than the database and its lock file.
std::set<std::string> strayFiles(const fs::path& folder, const std::string& file)
{
    std::set<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != file && name != file + ".lock")
            stray.insert(name);
    }
    return stray;
}

// Each writer adds its own topics, one read/change/flush per round.
void addTopics(const std::string& file, int writer, int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        RDB_RFILE* root = nullptr;
        RDB* db = rdb_open_create(file.c_str(), &root);
        if (!db)
            _exit(2);
        const std::string topic = "W" + std::to_string(writer) + "R" + std::to_string(r);
        rdb_add_topic(db, root, topic.c_str(), "");
        rdb_add_item(db, topic.c_str(), "writer", std::to_string(writer).c_str(), 0);
        const int rc = rdb_flush(db);
        rdb_close(db);
        if (rc != 0)
            _exit(3);
    }
}

} // namespace

TEST(RecordBase, ConcurrentWriterProcessesKeepEachOthersTopics)
{
    TempDir dir;
    const std::string file = (dir.path / "shared.drs").string();
    constexpr int kWriters = 4, kRounds = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            addTopics(file, w, kRounds);
            // _exit skips destructors, so a child does not run the TempDir cleanup and delete the
            // folder its siblings are still writing to.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The status is printed on failure and carries the exit code set in addTopics.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    RDB_RFILE* root = nullptr;
    RDB* db = rdb_open_push(file.c_str(), &root);
    ASSERT_NE(db, nullptr);
    // 1 + 4 * 40 = 161: the header and one topic for each round of each writer. A lost update
    // would make the count smaller.
    EXPECT_EQ(rdb_get_nr_topics(db, root), 1 + kWriters * kRounds);
    for (int w = 0; w < kWriters; ++w)
        for (int r = 0; r < kRounds; ++r)
            EXPECT_EQ(rdb_topic_present(db, ("W" + std::to_string(w) + "R" + std::to_string(r)).c_str()), 1);
    rdb_close(db);
    EXPECT_EQ(strayFiles(dir.path, "shared.drs"), std::set<std::string>{});
}

TEST(RecordBase, ConcurrentWriterThreadsKeepEachOthersTopics)
{
    TempDir dir;
    const std::string file = (dir.path / "threads.drs").string();
    constexpr int kWriters = 4, kRounds = 25;
    std::vector<std::thread> writers;
    // w is captured by value because the loop changes it while the threads run; file outlives
    // them, as they are joined below.
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] { addTopics(file, w, kRounds); });
    for (auto& t : writers)
        t.join();
    RDB_RFILE* root = nullptr;
    RDB* db = rdb_open_push(file.c_str(), &root);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(rdb_get_nr_topics(db, root), 1 + kWriters * kRounds);
    rdb_close(db);
}

TEST(RecordBase, ALockIsTakenAgainByItsOwnThreadAndWaitedForByOthers)
{
    TempDir dir;
    const std::string file = (dir.path / "l.drs").string();
    std::atomic<bool> otherHasIt{false};
    // Declared outside the block so that it can be joined after the outer lock is gone.
    std::thread other;
    {
        const rdb::FileLock outer(file);
        ASSERT_TRUE(outer.held());
        {
            const rdb::FileLock inner(file); // would wait for itself if flock were taken twice
            EXPECT_TRUE(inner.held());
        }
        other = std::thread([&] {
            const rdb::FileLock lock(file);
            otherHasIt = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Also shows that the end of inner did not give up the lock that outer still holds.
        EXPECT_FALSE(otherHasIt.load());
        // A flush of a database opened here takes the same lock again.
        RDB_RFILE* root = nullptr;
        RDB* db = rdb_open_create(file.c_str(), &root);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(rdb_flush(db), 0);
        rdb_close(db);
        // Closing the database must likewise leave the outer hold in place.
        EXPECT_FALSE(otherHasIt.load());
    }
    // The join has to follow the block: inside it, this thread would wait for one that is itself
    // waiting for outer.
    other.join();
    EXPECT_TRUE(otherHasIt.load());
}

TEST(RecordBase, ReadsAWholeFileOrSaysWhyNot)
{
    TempDir dir;
    // Starts non-empty to show that a failed read clears the text instead of leaving old content
    // behind.
    std::string text = "old";
    EXPECT_EQ(rdb::readFile((dir.path / "none").string(), text), rdb::ReadResult::missing);
    EXPECT_EQ(text, "");
    EXPECT_EQ(rdb::readFile(dir.path.string(), text), rdb::ReadResult::failed);
    const fs::path big = dir.path / "big";
    {
        std::ofstream out(big, std::ios::binary);
        // Seeking to the limit and writing one byte makes the file 16777217 bytes long, one more
        // than the 16777216 allowed, without writing the bytes before it.
        out.seekp(static_cast<std::streamoff>(rdb::kMaxFileBytes));
        out.put('x');
    }
    EXPECT_EQ(rdb::readFile(big.string(), text), rdb::ReadResult::tooLarge);
    const std::string content(70000, 'a');
    // replaceFile takes any bytes; it does not ask for a valid database.
    ASSERT_EQ(rdb::replaceFile((dir.path / "f").string(), content), 0);
    EXPECT_EQ(rdb::readFile((dir.path / "f").string(), text), rdb::ReadResult::ok);
    EXPECT_EQ(text, content);
}

TEST(RecordBase, AReplaceLeavesNoTemporaryFileAndKeepsTheOldFileOnFailure)
{
    TempDir dir;
    const fs::path file = dir.path / "r.drs";
    ASSERT_EQ(rdb::replaceFile(file.string(), "one"), 0);
    ASSERT_EQ(rdb::replaceFile(file.string(), "two"), 0);
    EXPECT_EQ(slurp(file), "two");
    EXPECT_EQ(strayFiles(dir.path, "r.drs"), std::set<std::string>{});
    // A target that is a folder cannot be replaced; no temporary is left.
    fs::create_directories(dir.path / "sub");
    EXPECT_EQ(rdb::replaceFile((dir.path / "sub").string(), "x"), -1);
    // "sub" is the folder made above, so it is the one extra name expected; a leftover temporary
    // file would appear beside it.
    EXPECT_EQ(strayFiles(dir.path, "r.drs"), std::set<std::string>{"sub"});
    // With no folder there is nowhere to create the temporary file, so the call fails before any
    // rename.
    EXPECT_EQ(rdb::replaceFile((dir.path / "nofolder" / "x").string(), "x"), -1);
}

TEST(RecordBase, AFileOnlyReadGetsNoLockAndAStaleFlushReplacesNothing)
{
    TempDir dir;
    const fs::path file = dir.path / "read-only.drs";
    {
        // Written by a plain stream, so no lock file comes with it. The stream is a temporary that
        // closes at the end of the statement, which puts the text on disk before the open below.
        std::ofstream(file, std::ios::binary) << "#RDB 1\n[_internal_]\n[T]\nk = v\n";
    }
    RDB_RFILE* root = nullptr;
    RDB* reader = rdb_open_push(file.c_str(), &root);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(rdb_get_nr_topics(reader, root), 2);
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
    // Another writer changes the file while this handle, opened without
    // the lock, still holds what it read: its flush must not undo that.
    RDB* writer = rdb_open_create(file.c_str(), &root);
    ASSERT_NE(writer, nullptr);
    rdb_add_topic(writer, root, "Other", "");
    ASSERT_EQ(rdb_flush(writer), 0);
    rdb_close(writer);
    const std::string changed = slurp(file);
    rdb_add_topic(reader, root, "Mine", "");
    // The file now holds "Other", which this handle has not read; writing its own state would drop
    // that topic, so the flush is refused.
    EXPECT_EQ(rdb_flush(reader), -1);
    rdb_close(reader);
    EXPECT_EQ(slurp(file), changed);
    // Once written here the file has a lock file, and later opens hold it.
    EXPECT_TRUE(fs::exists(file.string() + ".lock"));
    reader = rdb_open_push(file.c_str(), &root);
    ASSERT_NE(reader, nullptr);
    rdb_add_topic(reader, root, "Mine", "");
    // This handle read the current file and holds its lock, so the same change now goes through.
    EXPECT_EQ(rdb_flush(reader), 0);
    rdb_close(reader);
    EXPECT_NE(slurp(file).find("[Mine]"), std::string::npos);
}
