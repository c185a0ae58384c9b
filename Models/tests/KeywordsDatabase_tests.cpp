/*
 * Tests how the keywords database opens, how it reports a file it cannot open, and how models
 * load, cache, store, rename and erase their records through it. The database is one instance for
 * the whole process, so a test that opens it either shuts it down at the end or holds an
 * OpenBridge. Tests of start-up first prepare a file under w/keywords in a scratch folder, often
 * with the lower-level SQLite classes, and then pass that folder to initialize. A record can exist
 * both as a stored row and as a model's cached entry, and several tests make the two differ on
 * purpose.
 */
#include "ModelTestSupport.h"

#include "AppServices/Progress.h"
#include "Keywords/SQLiteDatabase.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"
#include "Keywords/tests/WriterProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>

using namespace ModelsTest;
using Keywords::ObjectKey;
using Keywords::ObjectMetaData;

namespace {

ObjectMetaData withKeywords(const Keywords::NameSet& keywords)
{
    ObjectMetaData m;
    m.setKeywords(keywords);
    return m;
}

} // namespace

TEST(KeywordsDatabase, IsClosedUntilInitialized)
{
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
    KeywordsDatabase::shutdown(); // harmless
    // Written as try and catch because the message is checked too; FAIL() reports the case in
    // which nothing is thrown.
    try {
        KeywordsDatabase::instance();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "KeywordsDatabase is not initialized");
    }
}

TEST(KeywordsDatabase, CreatesTheFoldersAndTheSchemaOnce)
{
    KeywordsTest::ScratchFolder folder;
    KeywordsTest::RecordedLog log;
    Progress progress;
    // The folder is given with a trailing slash here and without one in other tests; both forms
    // must lead to the same layout below it.
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string() + "/", &progress));
    EXPECT_EQ(progress.value(), 100.0);
    for (const char* f : {"w", "w/keywords", "w/keywords/inkbooks"})
        EXPECT_TRUE(std::filesystem::is_directory(folder.path() / f)) << f;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "w/keywords/keywords.db"));
    Keywords::ObjectDatabase* first = KeywordsDatabase::instance().database();
    // Once open, a further call succeeds but ignores its folder, so the database pointer stays the
    // same.
    EXPECT_TRUE(KeywordsDatabase::initialize("/elsewhere", nullptr));
    EXPECT_EQ(KeywordsDatabase::instance().database(), first);
    ASSERT_FALSE(log.lines.infos.empty());
    EXPECT_EQ(log.lines.infos.front(), "Initializing Keywords Database, folder = " + folder.path().string() + "/\n");
    KeywordsDatabase::shutdown();
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
}

TEST(KeywordsDatabase, ReportsAFileItCannotOpen)
{
    KeywordsTest::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "w/keywords");
    // Plain text lacks the header SQLite expects, so the file is reported as damaged and is not
    // overwritten with a new database.
    std::ofstream(folder.file("w/keywords/keywords.db")) << "this is not a database file, only text";
    KeywordsTest::RecordedLog log;
    EXPECT_FALSE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
    ASSERT_FALSE(log.lines.errors.empty());
    const std::string file = folder.file("w/keywords/keywords.db");
    // The log line is the failure reason with a prefix and a line end added; the reason alone is
    // checked below.
    EXPECT_EQ(log.lines.errors.back(), "Could not initialize KeywordsDatabase: " + file
                                           + ": keyword database file is damaged (file is not a database)\n");
    const KeywordsDatabase::OpenFailure failure = KeywordsDatabase::lastOpenFailure();
    EXPECT_EQ(failure.kind, KeywordsDatabase::OpenFailure::Damaged);
    EXPECT_EQ(failure.file, file);
    EXPECT_EQ(failure.reason, file + ": keyword database file is damaged (file is not a database)");

    // Set aside whole, a new database opens in its place.
    std::string error;
    const std::string aside = KeywordsDatabase::setAsideDatabaseFile(folder.path().string(), error);
    // Only the start of the new name is fixed: the old path followed by ".damaged-". A position of
    // 0 from rfind means that the name begins with it.
    EXPECT_EQ(aside.rfind(file + ".damaged-", 0), 0u) << aside;
    EXPECT_TRUE(error.empty()) << error;
    std::ifstream kept(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "this is not a database file, only text");
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    // A successful start also clears the failure remembered from the earlier attempt.
    EXPECT_EQ(KeywordsDatabase::lastOpenFailure().kind, KeywordsDatabase::OpenFailure::None);
    KeywordsDatabase::shutdown();
    // Nothing left to set aside: the reason says so.
    std::filesystem::remove(file);
    // The error text is an output argument: empty after the successful move above, and filled now
    // that the file is gone and the returned path is empty.
    EXPECT_TRUE(KeywordsDatabase::setAsideDatabaseFile(folder.path().string(), error).empty());
    EXPECT_EQ(error, file + ": keyword database error (cannot be moved aside: No such file or directory)");
}

TEST(KeywordsDatabase, ReportsDamageThatTheLoadAtStartDoesNotRead)
{
    KeywordsTest::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "w/keywords");
    const std::string file = folder.file("w/keywords/keywords.db");
    int indexPage = 0;
    {
        auto db = Keywords::SQLiteObjectDatabase::open(file, true);
        // One transaction covers all 300 inserts, which would otherwise be committed one by one.
        // The block then ends, so the database is closed before the file is edited as bytes.
        Keywords::TransactionGuard guard(*db);
        for (int i = 0; i < 300; ++i)
            db->insertObject(inkKey("ink " + std::to_string(i) + std::string(60, 'x')), ObjectMetaData());
        guard.commit();
        // SQLite lists each index in sqlite_master together with the number of its root page,
        // which is the page to be destroyed.
        auto rows =
            db->sqliteDatabase().query("SELECT rootpage FROM sqlite_master WHERE type='index' AND tbl_name='Objects'");
        ASSERT_FALSE(rows->isAtEnd());
        indexPage = rows->intValue(0);
    }
    // One page of the objects' index zeroed, as a torn write leaves it.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The SQLite header keeps the page size in bytes 16 and 17, high byte first: 0x10 and 0x00
    // give 16 * 256 = 4096. The casts keep bytes above 0x7F from turning negative.
    const std::size_t pageSize =
        (std::size_t(static_cast<unsigned char>(bytes[16])) << 8) | static_cast<unsigned char>(bytes[17]);
    // Page 1 holds the file header and the schema, so no index starts there; this also catches a
    // page number that was never set. The next check keeps the fill inside the string.
    ASSERT_GT(indexPage, 1);
    ASSERT_LE(std::size_t(indexPage) * pageSize, bytes.size());
    // Pages are numbered from 1, so page 5 of 4096 bytes starts at offset 4 * 4096 = 16384.
    std::fill_n(bytes.begin() + std::ptrdiff_t((indexPage - 1) * pageSize), pageSize, '\0');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    {
        // Every object still loads: the load reads the tables, not the index.
        auto copy = Keywords::SQLiteObjectDatabase::openInMemoryCopy(file);
        Keywords::ObjectMetaDataMap all;
        copy->loadAllObjects(all);
        EXPECT_EQ(all.size(), 300u);
    }

    KeywordsTest::RecordedLog log;
    // Loading all objects has just succeeded on this same file, so the refusal has to come from a
    // check that reads the index as well.
    EXPECT_FALSE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
    const KeywordsDatabase::OpenFailure failure = KeywordsDatabase::lastOpenFailure();
    EXPECT_EQ(failure.kind, KeywordsDatabase::OpenFailure::Damaged);
    EXPECT_EQ(failure.file, file);
    // Compared only up to the bracket, because the detail after it is SQLite's own text.
    EXPECT_EQ(failure.reason.rfind(file + ": keyword database file is damaged (", 0), 0u) << failure.reason;
    // The file is left as it was, for the user to keep aside.
    std::ifstream kept(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
}

TEST(KeywordsDatabase, ReportsAFileLockedByAnotherProcess)
{
    KeywordsTest::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "w/keywords");
    const std::string file = folder.file("w/keywords/keywords.db");
    // The returned database is dropped at once; the call serves only to create a valid file.
    Keywords::SQLiteObjectDatabase::open(file, true);
    // A second connection stands in for the other process, as SQLite locks apply between
    // connections too. The exclusive transaction lasts until the COMMIT below.
    Keywords::SQLiteDatabase holder(file, false, false);
    ASSERT_EQ(holder.execute("BEGIN EXCLUSIVE"), 0);
    KeywordsTest::RecordedLog log;
    // The short wait of 200 ms keeps the test quick, since the lock is not released while this
    // call runs.
    EXPECT_FALSE(KeywordsDatabase::initialize(folder.path().string(), nullptr, std::chrono::milliseconds(200)));
    const KeywordsDatabase::OpenFailure failure = KeywordsDatabase::lastOpenFailure();
    EXPECT_EQ(failure.kind, KeywordsDatabase::OpenFailure::Locked);
    EXPECT_EQ(failure.reason, file + ": keyword database file is locked by another process (database is locked)");
    ASSERT_EQ(holder.execute("COMMIT"), 0);
    // The same call succeeds once the lock is gone, so a locked file is a passing state and needs
    // no setting aside.
    EXPECT_TRUE(KeywordsDatabase::initialize(folder.path().string(), nullptr, std::chrono::milliseconds(200)));
    KeywordsDatabase::shutdown();
}

TEST(KeywordsDatabase, LoadsStoredRecordsForTheModelsOfTheirKeys)
{
    KeywordsTest::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "w/keywords");
    {
        auto db = Keywords::SQLiteObjectDatabase::open(folder.file("w/keywords/keywords.db"), true);
        // Stored before initialize, because the records that models receive without a refresh are
        // those loaded at start-up.
        db->insertObject(inkKey("A"), withKeywords({"a", "b"}));
    }
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    {
        // Both models end with this block; the check after it needs the first one gone.
        auto a = leaf("A");
        EXPECT_EQ(a->databaseRecord().keywords(), (Keywords::NameSet{"a", "b"}));
        auto other = leaf("B");
        EXPECT_EQ(other->databaseRecord(), ObjectMetaData()); // not stored at start-up
    }
    // The entry went with its model; a new model finds none until it refreshes.
    auto again = leaf("A");
    EXPECT_TRUE(again->databaseRecord().keywords().empty());
    again->refreshDatabaseRecord();
    EXPECT_EQ(again->databaseRecord().keywords(), (Keywords::NameSet{"a", "b"}));
    KeywordsDatabase::shutdown();
}

TEST(KeywordsDatabase, InsertsOnlyNewObjectsButCachesTheGivenRecord)
{
    OpenBridge bridge;
    auto a = leaf("A");
    KeywordsDatabase& kd = KeywordsDatabase::instance();
    EXPECT_TRUE(kd.insertObject(a.get(), withKeywords({"first"})));
    // The second insert also returns true but leaves the stored row alone. Afterwards the database
    // has "first" while the model's cached record has "second".
    EXPECT_TRUE(kd.insertObject(a.get(), withKeywords({"second"})));
    ObjectMetaData stored;
    bridge.db().objectMetaData(a->key(), stored);
    EXPECT_EQ(stored.keywords(), Keywords::NameSet{"first"});
    EXPECT_EQ(a->databaseRecord().keywords(), Keywords::NameSet{"second"});
}

TEST(KeywordsDatabase, ErasesStoredObjectsOnly)
{
    OpenBridge bridge;
    KeywordsTest::RecordedLog log;
    auto a = leaf("A");
    KeywordsDatabase& kd = KeywordsDatabase::instance();
    // Erasing an object that is not stored returns false and is no error, so nothing may be logged
    // as one.
    EXPECT_FALSE(kd.eraseObject(a->key()));
    EXPECT_TRUE(log.lines.errors.empty());
    kd.insertObject(a.get(), ObjectMetaData());
    EXPECT_TRUE(kd.eraseObject(a->key()));
    EXPECT_FALSE(bridge.db().objectExists(a->key()));
}

TEST(KeywordsDatabase, LogsARefreshOfAnObjectThatIsNotStored)
{
    OpenBridge bridge;
    KeywordsTest::RecordedLog log;
    auto a = leaf("Nowhere");
    // The true asks for a fresh read from the database. An object not found there gives an empty
    // record and an information line, not an exception.
    EXPECT_EQ(KeywordsDatabase::instance().objectMetaData(a.get(), true), ObjectMetaData());
    ASSERT_FALSE(log.lines.infos.empty());
    EXPECT_EQ(log.lines.infos.back(), "Could not find color object in database: Nowhere\n");
}

TEST(KeywordsDatabase, RenameKeepsKeywordsItNeverCached)
{
    // A subclass is used so that the test can call renameInDatabase() directly, without the steps
    // a real model adds around it.
    struct RenamingModel : LeafModel
    {
        using LeafModel::LeafModel;
        bool rename(const ObjectKey& to) { return renameInDatabase(to); }
    };
    OpenBridge bridge;
    // The record is stored by one model, renamed through a second one whose
    // cache entry is empty.
    auto writer = leaf("Old");
    ASSERT_EQ(writer->addKeywords({"kept"}, false), 0);
    RenamingModel second(inkKey("Old"));
    EXPECT_TRUE(second.databaseRecord().keywords().empty());
    // The rename has to carry over the stored record. If it wrote this model's empty cached one,
    // the keyword "kept" would be lost.
    EXPECT_TRUE(second.rename(inkKey("New")));
    EXPECT_EQ(second.key(), inkKey("New"));
    EXPECT_FALSE(bridge.db().objectExists(inkKey("Old")));
    ObjectMetaData stored;
    bridge.db().objectMetaData(inkKey("New"), stored);
    EXPECT_EQ(stored.keywords(), Keywords::NameSet{"kept"});
    // The rename also fills the cache, which was empty before, so the model now shows the keyword
    // without a refresh.
    EXPECT_EQ(second.databaseRecord().keywords(), Keywords::NameSet{"kept"});
}

TEST(KeywordsDatabase, OpensAFileWhoseWriterWasKilledInsideATransaction)
{
    KeywordsTest::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "w/keywords");
    const std::string file = folder.file("w/keywords/keywords.db");
    {
        KeywordsTest::Writer committed({"rounds", file, "0", "3"});
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(committed.readLine(), std::to_string(i));
    }
    {
        KeywordsTest::Writer writer({"long", file, "100", "100000"});
        // Reading 20 marks first makes sure the writer is well into its work when it is killed.
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(writer.readLine(), "+");
        writer.kill(); // leaves a hot journal behind
    }
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    // SQLite rolls back the unfinished transaction from the journal when the file is next read, so
    // only the three objects of the first writer remain.
    EXPECT_EQ(KeywordsDatabase::instance().database()->objectCount(), 3);
    const ObjectKey first({"Ink", "Tressel"}, {"Crash", "object 0"});
    LeafModel model(first);
    EXPECT_EQ(model.databaseRecord().description(), "description of 0");
    KeywordsDatabase::shutdown();
}
