/*
 * Checks the base behaviour of colour objects: identity and order by key, state read from flag
 * bits, and the record of keywords, description and dates kept in a database. Writes go through
 * the model, which returns 0 for success, 1 for a failed write and 2 for an object that no longer
 * exists. A successful write with notification raises the changed signal; failures leave it
 * silent. An open bridge gives the models their database, and without one writes succeed without
 * effect. The last tests lock the database from a second connection to force failures.
 */
#include "ModelTestSupport.h"

#include "Keywords/Errors.h"
#include "Keywords/SQLiteDatabase.h"

#include <gtest/gtest.h>

using namespace ModelsTest;
using Keywords::ObjectKey;
using Keywords::ObjectMetaData;

TEST(ColorObjectModel, TellsObjectsApartByKey)
{
    auto a = leaf("A"), a2 = leaf("A"), lower = leaf("a");
    // Equal keys make the same object, and then neither comes before the other, as a strict
    // ordering needs. Case counts: "A" and "a" differ, and "A" comes first.
    EXPECT_TRUE(a->isSameObject(*a2));
    EXPECT_FALSE(a->isBefore(a2));
    EXPECT_FALSE(a2->isBefore(a));
    EXPECT_FALSE(a->isSameObject(lower));
    EXPECT_TRUE(a->isBefore(lower));
    // Comparing with null gives false for both questions, so it cannot be used to sort null
    // entries.
    EXPECT_FALSE(a->isSameObject(boost::shared_ptr<const ColorObjectModel>()));
    EXPECT_FALSE(a->isBefore(boost::shared_ptr<const ColorObjectModel>()));
    EXPECT_FALSE(a->lessThan(*a));
    LeafModel general(ObjectKey({"Ink"}, {"Z"}));
    // The class path is compared before the name, which is why "Z" precedes "A" here.
    EXPECT_TRUE(general.isBefore(a)); // a class path that is a prefix comes first
}

TEST(ColorObjectModel, AnswersTheBaseQuestions)
{
    LeafModel m(ObjectKey({"InkBook", "Tressel"}, {"Book"}));
    // A new model starts with flag 0x4 set; the flag arithmetic in the next test counts on it.
    EXPECT_EQ(m.flags(), 4u);
    EXPECT_EQ(m.typeName(), "InkBook/Tressel");
    EXPECT_EQ(m.name(), "Book");
    EXPECT_EQ(m.iconPath(), "");
    EXPECT_EQ(m.bigIconPath(), "");
    EXPECT_TRUE(m.isColorObject());
    EXPECT_FALSE(m.hasChildren());
    EXPECT_TRUE(m.isCopyable());
    EXPECT_FALSE(m.isSelectable());
    EXPECT_TRUE(m.isReferenced());
    EXPECT_FALSE(m.isComplete());
    EXPECT_TRUE(m.referencingObjects().empty());
    // An empty key has neither class path nor name, and both texts come out empty.
    LeafModel empty{ObjectKey()};
    EXPECT_EQ(empty.typeName(), "");
    EXPECT_EQ(empty.name(), "");
}

TEST(ColorObjectModel, ReadsItsStateFromTheFlags)
{
    struct Case
    {
        std::uint32_t flags;
        bool writeProtected, disabled, missing, incomplete, flag20, recentlyUsable;
    };
    const Case cases[] = {
        {0x1, true, false, false, false, false, false},  {0x2, false, true, false, false, false, false},
        {0x10, false, false, true, false, false, false}, {0x80, false, false, false, true, false, false},
        {0x20, false, false, false, false, true, false}, {0x8, false, false, false, false, false, true},
        {0x11, true, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        LeafModel m(inkKey("x"));
        // Replaces all flags, the initial 0x4 included, so each row tests exactly its own bits. In
        // the last row 0x11 sets 0x1 and 0x10 together, and both states are reported.
        m.setFlags(c.flags);
        EXPECT_EQ(m.isWriteProtected(), c.writeProtected) << c.flags;
        EXPECT_EQ(m.isDisabled(), c.disabled) << c.flags;
        EXPECT_EQ(m.isMissing(), c.missing) << c.flags;
        EXPECT_EQ(m.isIncomplete(), c.incomplete) << c.flags;
        EXPECT_EQ(m.hasFlag0x20(), c.flag20) << c.flags;
        EXPECT_EQ(m.isRecentlyUsable(), c.recentlyUsable) << c.flags;
    }
    LeafModel m(inkKey("x"));
    // Adds the bits of the mask to those already set: 0x4 | 0x41 = 0x45. Clearing 0x4 then leaves
    // 0x41.
    m.setFlag(0x41, true);
    EXPECT_EQ(m.flags(), 0x45u);
    m.setFlag(0x4, false);
    EXPECT_EQ(m.flags(), 0x41u);
    EXPECT_TRUE(m.testFlag(0x40));
}

TEST(ColorObjectModel, LeavesTheDatabaseAloneWhileItIsClosed)
{
    auto m = leaf("A");
    int changes = 0;
    m->changed.connect([&](const ColorObjectModel&) { ++changes; });
    // Both start as true, so the false seen below proves that the calls write them even when
    // nothing is done.
    bool added = true, removed = true;
    EXPECT_EQ(m->addKeywords({"k"}, true, &added), 0);
    EXPECT_EQ(m->removeKeywords({"k"}, true, &removed), 0);
    EXPECT_EQ(m->storeDescription("d", true), 0);
    EXPECT_FALSE(added);
    EXPECT_FALSE(removed);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(m->databaseRecord(), ObjectMetaData());
    EXPECT_EQ(m->keywordsText(), "");
    EXPECT_EQ(m->refreshDatabaseRecord(), 0);
    EXPECT_FALSE(m->isCataloguedInDatabase());
}

TEST(ColorObjectModel, WritesItsRecordAndAnnouncesTheChange)
{
    OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    auto m = leaf("A");
    int changes = 0;
    m->changed.connect([&](const ColorObjectModel&) { ++changes; });
    bool added = false;
    EXPECT_EQ(m->addKeywords({"red", "blue"}, true, &added), 0);
    EXPECT_TRUE(added);
    EXPECT_EQ(changes, 1);
    // The text lists the keywords in sorted order, not in the order they were added.
    EXPECT_EQ(m->keywordsText(), "blue, red");
    EXPECT_FALSE(m->modificationDate().isNull()); // the initial record of the first write
    // The false turns off the notification, so the count stays at 1 although the description is
    // stored.
    EXPECT_EQ(m->storeDescription("desc", false), 0);
    EXPECT_EQ(m->description(), "desc");
    EXPECT_EQ(changes, 1);
    bool removed = false;
    EXPECT_EQ(m->removeKeywords({"red"}, true, &removed), 0);
    EXPECT_TRUE(removed);
    EXPECT_EQ(m->databaseRecord().keywords(), Keywords::NameSet{"blue"});
    ObjectMetaData record;
    record.setKeywords({"x"});
    record.setCollections({"C"});
    // Storing replaces where adding extends: "blue" is gone afterwards and just the new keyword
    // and collection are left.
    EXPECT_EQ(m->storeKeywordsAndCollections(record, true), 0);
    EXPECT_EQ(m->databaseRecord(), record);
    EXPECT_EQ(m->storeModificationDate(Keywords::DateTime(2020, 2, 2, 2), false), 0);
    EXPECT_EQ(m->modificationDate().toStorageString(), "2020 02 02 2");
    EXPECT_EQ(m->storeKeywords({"only"}, false), 0);
    ObjectMetaData stored;
    // Reads past the model's cached record, to prove that the keywords reached the database.
    bridge.db().objectMetaData(m->key(), stored);
    EXPECT_EQ(stored.keywords(), Keywords::NameSet{"only"});
}

TEST(ColorObjectModel, PlaceholdersIgnoreKeywordWrites)
{
    OpenBridge bridge;
    auto m = leaf("placeholder");
    // 0x1 and 0x10 mark the object as write-protected and missing. The write then reports success
    // but creates no record.
    m->setFlags(0x11);
    EXPECT_EQ(m->addKeywords({"k"}, true), 0);
    EXPECT_FALSE(bridge.db().objectExists(m->key()));
    EXPECT_FALSE(m->isCataloguedInDatabase());
}

TEST(ColorObjectModel, ReportsAVanishedObjectWithoutAnnouncingAChange)
{
    // The object disappears while the write runs: the database answers with
    // its missing-key error, here from the step that prepares the record.
    struct VanishingModel : LeafModel
    {
        using LeafModel::LeafModel;
        // Called when the first write prepares a record, so the error arises in the middle of the
        // write.
        void initialMetaData(ObjectMetaData&) const override
        {
            throw Keywords::Error_KeyDoesntExist() << Keywords::Info_ObjectKey(key());
        }
    };
    OpenBridge bridge;
    KeywordsTest::RecordedLog log;
    VanishingModel m(inkKey("gone"));
    int changes = 0;
    m.changed.connect([&](const ColorObjectModel&) { ++changes; });
    bool added = true;
    // 2 tells a vanished object from a failed write, which gives 1. The output flag is reset,
    // although it came in as true.
    EXPECT_EQ(m.addKeywords({"k"}, true, &added), 2);
    EXPECT_FALSE(added);
    EXPECT_EQ(changes, 0);
    ASSERT_FALSE(log.lines.errors.empty());
    EXPECT_EQ(log.lines.errors.back(), "ColorObject no longer exists: gone\n");
    EXPECT_FALSE(bridge.db().objectExists(m.key()));
    // The log size is kept to show that the same failure without notification adds no line.
    const auto before = log.lines.errors.size();
    EXPECT_EQ(m.storeDescription("d", false), 2);
    EXPECT_EQ(log.lines.errors.size(), before); // without notify: no trace
}

TEST(ColorObjectModel, ReportsAFailedWriteAsFailure)
{
    // The short busy time-out lets the blocked write give up after 200 ms.
    OpenBridge bridge(std::chrono::milliseconds(200));
    auto m = leaf("A");
    ASSERT_EQ(m->storeDescription("before", false), 0);
    // Another connection holds the write lock past the busy time-out.
    Keywords::SQLiteDatabase other(bridge.databaseFile(), false, false);
    ASSERT_EQ(other.beginTransaction(), 0);
    // The INSERT makes the other connection take the write lock, which it holds until the
    // rollback.
    ASSERT_EQ(other.execute("INSERT INTO Keywords VALUES ( null , 'lock' )"), 0);
    int changes = 0;
    m->changed.connect([&](const ColorObjectModel&) { ++changes; });
    bool added = true;
    EXPECT_EQ(m->addKeywords({"k"}, true, &added), 1);
    EXPECT_FALSE(added);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(other.rollback(), 0);
    // The same call succeeds once the lock is gone, so the failure left nothing behind that blocks
    // the model.
    EXPECT_EQ(m->addKeywords({"k"}, true, &added), 0);
    EXPECT_TRUE(added);
}

TEST(ColorObjectModel, ReportsACommitBlockedByAReaderAsFailure)
{
    OpenBridge bridge(std::chrono::milliseconds(200));
    auto m = leaf("A");
    ASSERT_EQ(m->storeDescription("before", false), 0);
    // A reader in the middle of a read holds a SHARED lock: the write starts
    // but cannot commit.
    Keywords::SQLiteDatabase reader(bridge.databaseFile(), false, false);
    // A plain BEGIN takes no lock yet; fetching the first row does, and the unfinished query keeps
    // it.
    ASSERT_EQ(reader.execute("BEGIN"), 0);
    auto rows = reader.query("SELECT * FROM Objects");
    ASSERT_FALSE(rows->isAtEnd());
    EXPECT_EQ(m->storeDescription("blocked", false), 1);
    // The query has to end before the COMMIT, as an unfinished read would go on holding its lock.
    rows.reset();
    ASSERT_EQ(reader.execute("COMMIT"), 0);
    EXPECT_EQ(m->description(), "before"); // the cache follows the database
    EXPECT_EQ(m->storeDescription("after", false), 0);
    EXPECT_EQ(m->description(), "after");
}
