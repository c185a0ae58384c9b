#include "ModelTestSupport.h"

#include "AppServices/Progress.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/tests/WriterProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string() + "/", &progress));
    EXPECT_EQ(progress.value(), 100.0);
    for (const char* f : {"w", "w/keywords", "w/keywords/inkbooks"})
        EXPECT_TRUE(std::filesystem::is_directory(folder.path() / f)) << f;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "w/keywords/keywords.db"));
    Keywords::ObjectDatabase* first = KeywordsDatabase::instance().database();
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
    std::ofstream(folder.file("w/keywords/keywords.db")) << "this is not a database file, only text";
    KeywordsTest::RecordedLog log;
    EXPECT_FALSE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
    ASSERT_FALSE(log.lines.errors.empty());
    EXPECT_EQ(log.lines.errors.back().rfind("Could not initialize KeywordsDatabase: ", 0), 0u);
}

TEST(KeywordsDatabase, LoadsStoredRecordsForTheModelsOfTheirKeys)
{
    KeywordsTest::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "w/keywords");
    {
        auto db = Keywords::SQLiteObjectDatabase::open(folder.file("w/keywords/keywords.db"), true);
        db->insertObject(inkKey("A"), withKeywords({"a", "b"}));
    }
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    {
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
    EXPECT_EQ(KeywordsDatabase::instance().objectMetaData(a.get(), true), ObjectMetaData());
    ASSERT_FALSE(log.lines.infos.empty());
    EXPECT_EQ(log.lines.infos.back(), "Could not find color object in database: Nowhere\n");
}

TEST(KeywordsDatabase, RenameKeepsKeywordsItNeverCached)
{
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
    EXPECT_TRUE(second.rename(inkKey("New")));
    EXPECT_EQ(second.key(), inkKey("New"));
    EXPECT_FALSE(bridge.db().objectExists(inkKey("Old")));
    ObjectMetaData stored;
    bridge.db().objectMetaData(inkKey("New"), stored);
    EXPECT_EQ(stored.keywords(), Keywords::NameSet{"kept"});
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
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(writer.readLine(), "+");
        writer.kill(); // leaves a hot journal behind
    }
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().string(), nullptr));
    EXPECT_EQ(KeywordsDatabase::instance().database()->objectCount(), 3);
    const ObjectKey first({"Ink", "Tressel"}, {"Crash", "object 0"});
    LeafModel model(first);
    EXPECT_EQ(model.databaseRecord().description(), "description of 0");
    KeywordsDatabase::shutdown();
}
