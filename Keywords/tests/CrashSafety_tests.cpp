// A writer process is killed with SIGKILL at seeded points; the file must
// then pass SQLite's integrity check, hold every reported object whole and
// no partial one, and open again as the bridge opens it.
#include "Keywords/SQLiteDatabase.h"
#include "Keywords/SQLiteObjectDatabase.h"

#include "TestSupport.h"
#include "WriterProcess.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <random>
#include <set>

using namespace Keywords;
using KeywordsTest::ScratchFolder;
using KeywordsTest::Writer;

namespace {

// Uses a connection of its own, apart from the classes under test. Returns the first row of the
// answer, which is "ok" for an intact file, or "no answer" when the statement cannot be prepared
// or yields no row.
std::string integrityCheck(const std::string& path)
{
    sqlite3* db = nullptr;
    // Write access lets SQLite roll back a journal that the killed writer left behind. Without the
    // create flag a missing file is not made.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string result = "no answer";
    // The text belongs to the statement, so it is copied into result before the statement is
    // finalized.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return result;
}

// Must build the same key as keyOf in the writer process, or reported objects would seem to be
// missing.
ObjectKey keyOf(int i) { return ObjectKey({"Ink", "Tressel"}, {"Crash", "object " + std::to_string(i)}); }

// Every stored object carries its three keywords, its collection and its
// description: an object without them was written partially.
void expectOnlyWholeObjects(ObjectDatabase& db, const std::set<int>& reported)
{
    ObjectMetaDataMap all;
    db.loadAllObjects(all);
    // Checked in one direction only: an object may be stored but unreported when the kill falls
    // between its commit and its report.
    for (int i : reported)
        EXPECT_EQ(all.count(keyOf(i)), 1u) << "reported object " << i << " is missing";
    for (const auto& entry : all) {
        const std::string name = entry.first.name();
        // Takes the number back out of the name: "object 17" gives 17, from which the expected
        // record is rebuilt.
        const int i = std::stoi(name.substr(name.find(' ') + 1));
        const ObjectMetaData& m = *entry.second;
        EXPECT_EQ(m.keywords(), (NameSet{"k" + std::to_string(i) + "a", "k" + std::to_string(i) + "b", "shared"}))
            << name;
        EXPECT_EQ(m.collections(), NameSet{"crash"}) << name;
        EXPECT_EQ(m.description(), "description of " + std::to_string(i)) << name;
    }
}

} // namespace

TEST(CrashSafety, KilledWriterLeavesEveryReportedObjectWholeAndNoPartialOne)
{
    ScratchFolder folder;
    const std::string path = folder.file("keywords.db");
    // The fixed seed repeats the drawn counts and delays; where exactly a kill lands still depends
    // on process timing.
    std::mt19937 random(20240611);
    std::set<int> reported;
    int next = 0;
    for (int round = 0; round < 20; ++round) {
        // Numbers start at 0, 1000, 2000 and so on by round, which keeps a new writer from
        // inserting a key that an earlier one committed.
        Writer writer({"rounds", path, std::to_string(next), "1000"});
        ASSERT_TRUE(writer.started());
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 6)(random);
        for (int r = 0; r < reportsBeforeKill; ++r) {
            const std::string line = writer.readLine();
            ASSERT_FALSE(line.empty()) << "writer stopped in round " << round;
            reported.insert(std::stoi(line));
        }
        // Up to 4 ms, against the 2 ms the writer sleeps inside every third transaction, spreads
        // the kills over open transactions, commits and the gaps between them.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        writer.kill();
        next += 1000;

        ASSERT_EQ(integrityCheck(path), "ok") << "round " << round;
        auto db = SQLiteObjectDatabase::open(path, false);
        expectOnlyWholeObjects(*db, reported);
    }
    // Shows that the rounds really tested something: 0 to 6 awaited reports, 3 on average, over 20
    // rounds come to about 60.
    EXPECT_GT(reported.size(), 20u);
    // The bridge's way in: an in-memory copy, then the file itself.
    auto copy = SQLiteObjectDatabase::openInMemoryCopy(path);
    expectOnlyWholeObjects(*copy, reported);
    EXPECT_NO_THROW(SQLiteObjectDatabase::open(path, true));
}

TEST(CrashSafety, KillInsideOneLongTransactionLeavesNoneOfIt)
{
    ScratchFolder folder;
    const std::string path = folder.file("keywords.db");
    {
        Writer writer({"long", path, "0", "100000"});
        ASSERT_TRUE(writer.started());
        // Fifty reports prove that inserts were made inside the open transaction; with 100000
        // requested, the kill comes long before the commit.
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(writer.readLine(), "+");
        writer.kill();
    }
    EXPECT_EQ(integrityCheck(path), "ok");
    auto copy = SQLiteObjectDatabase::openInMemoryCopy(path);
    EXPECT_EQ(copy->objectCount(), 0);
    auto db = SQLiteObjectDatabase::open(path, false);
    EXPECT_EQ(db->objectCount(), 0);
    // Each inserted record carries this keyword, so a leftover name row would show up here even
    // with no object stored.
    EXPECT_FALSE(db->keywordExists("shared"));
}

TEST(CrashSafety, AnotherProcessHoldingTheWriteLockGivesABoundedError)
{
    ScratchFolder folder;
    const std::string path = folder.file("keywords.db");
    // Opened before the other process takes the lock, because opening needs a transaction too.
    auto db = SQLiteObjectDatabase::open(path, true, std::chrono::milliseconds(400));
    Writer holder({"hold", path});
    ASSERT_TRUE(holder.started());
    // Waits until the lock is really held; without this the next calls could succeed.
    ASSERT_EQ(holder.readLine(), "locked");
    // Opening also begins a transaction (schema check): bounded as well.
    EXPECT_THROW(SQLiteObjectDatabase::open(path, false, std::chrono::milliseconds(200)), Error_KeywordsError);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(db->insertObject(keyOf(1), ObjectMetaData()), Error_KeywordsError);
    // Bounded by the database's own 400 ms, not by the default time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, SQLiteDatabase::defaultBusyTimeout / 2);
    // The failed insert must close the level it began, or the later insert would run nested in it.
    EXPECT_EQ(db->transactionDepth(), 0);
    // The system drops a dead process's file locks, so the same connection can write again.
    holder.kill();
    db->insertObject(keyOf(1), ObjectMetaData());
    EXPECT_TRUE(db->objectExists(keyOf(1)));
}
