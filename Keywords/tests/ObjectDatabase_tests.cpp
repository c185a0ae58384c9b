/*
 * Runs the object database against real SQLite files and checks its answers both through its own
 * interface and, where the stored form matters, by reading rows with plain SQL. Most tests share a
 * fixture that opens a new database in a scratch folder, insert objects under the fixed keys, then
 * change or query them and compare whole records or name sets. They pin down what callers rely on:
 * how paths are stored, which calls throw and which answer false for a missing key, and what a
 * cursor shows after a write. The last test manages its database itself because it has to release
 * it while cursors are open.
 */
#include "Keywords/SQLObjectCursors.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Keywords;
using KeywordsTest::ScratchFolder;

namespace {

const ObjectKey keyA({"Ink", "Tressel"}, {"Book", "A"});
const ObjectKey keyB({"Ink", "Tressel"}, {"Book", "B"});
const ObjectKey missing({"Ink"}, {"nowhere"});

// The dates are the same in each record, so two of them differ just by the arguments. That lets a
// test compare a record read back with a freshly built one.
ObjectMetaData record(const NameSet& keywords, const NameSet& collections, const std::string& description)
{
    ObjectMetaData m;
    m.setKeywords(keywords);
    m.setCollections(collections);
    m.setDescription(description);
    // The last argument is the second of the day: 45296 is 12:34:56, from 12 * 3600 + 34 * 60 +
    // 56.
    m.setCreationDate(DateTime(2013, 4, 9, 45296));
    m.setModificationDate(DateTime(2014, 1, 2, 3));
    return m;
}

// An independent look at the file's rows through SQLite itself.
std::vector<std::string> rawColumn(sqlite3* db, const char* sql)
{
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(s, 0);
        // A NULL column has no text pointer and is returned as an empty string, so the two cannot
        // be told apart in the result.
        out.push_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(s);
    return out;
}

// googletest builds a new fixture object for each test, so no rows carry over from one test to the
// next.
struct DatabaseFixture : ::testing::Test
{
    // Must stay ahead of db: the initializer of db asks it for the path, and members are destroyed
    // in reverse order, so db lets go of the database before the folder object ends.
    ScratchFolder folder;
    boost::shared_ptr<SQLiteObjectDatabase> db = SQLiteObjectDatabase::open(folder.file("k.db"), true);
    // The database's own connection, not a second one, so raw queries need no lock of their own.
    // It must not be closed here.
    sqlite3* raw() const { return db->sqliteDatabase().handle(); }
};

} // namespace

TEST_F(DatabaseFixture, StoresAnObjectInTheFileFormat)
{
    // The last element of the second list is the object's name, the ones before it form the
    // container. "^0" joins path elements and "#" is stored as "^2#", so ("Inks", "My#1") becomes
    // "Inks^0My^2#1", while the name "O'Neil" is stored as it is.
    const ObjectKey key({"InkBook", "Tressel"}, {"Inks", "My#1", "O'Neil"});
    // The quote, the "--" and the "%" would break or change a statement if the text were pasted
    // into the SQL; they must come back unchanged.
    db->insertObject(key, record({"red", "blue"}, {"Proofing"}, "it's -- 50%"));
    EXPECT_EQ(rawColumn(raw(), "SELECT Path FROM Classes"), std::vector<std::string>{"InkBook^0Tressel"});
    EXPECT_EQ(rawColumn(raw(), "SELECT Path FROM Containers"), std::vector<std::string>{"Inks^0My^2#1"});
    EXPECT_EQ(rawColumn(raw(), "SELECT Name FROM Objects"), std::vector<std::string>{"O'Neil"});
    EXPECT_EQ(rawColumn(raw(), "SELECT CreationDate FROM Objects"), std::vector<std::string>{"2013 04 09 45296"});
    EXPECT_EQ(rawColumn(raw(), "SELECT Description FROM Objects"), std::vector<std::string>{"it's -- 50%"});
    ObjectMetaData back;
    db->objectMetaData(key, back);
    EXPECT_EQ(back, record({"red", "blue"}, {"Proofing"}, "it's -- 50%"));
    EXPECT_EQ(back.creationDate().secondsOfDay(), 45296u);
    auto cursor = db->allObjects();
    ASSERT_FALSE(cursor->isAtEnd());
    EXPECT_EQ(cursor->key(), key);
}

TEST_F(DatabaseFixture, KeepsOneElementPathsAndEmptyContainersApart)
{
    // The first key has no container element, the second has one that is empty. Together they
    // leave a single container row with an empty path.
    const ObjectKey single({"Profile"}, {"x"});
    const ObjectKey emptyContainer({"Curve"}, {"", "y"});
    db->insertObject(single, ObjectMetaData());
    db->insertObject(emptyContainer, ObjectMetaData());
    EXPECT_EQ(rawColumn(raw(), "SELECT Path FROM Containers"), std::vector<std::string>{""});
    EXPECT_TRUE(db->objectExists(single));
    // The empty container element does not survive: the key reads back as ("y").
    EXPECT_TRUE(db->objectExists(ObjectKey({"Curve"}, {"y"})));
    ObjectMetaDataMap all;
    db->loadAllObjects(all);
    EXPECT_EQ(all.count(ObjectKey({"Curve"}, {"y"})), 1u);
}

TEST_F(DatabaseFixture, RejectsADuplicateKeyAndLeavesNoRowsBehind)
{
    db->insertObject(keyA, ObjectMetaData());
    try {
        // The rejected record brings a new keyword and a new collection. If the insert were not
        // undone as a whole, their names would stay listed, which the checks after the handler
        // would notice.
        db->insertObject(keyA, record({"new"}, {"NewC"}, ""));
        // Without this the test would pass when the duplicate is accepted.
        FAIL();
    } catch (const Error_KeyAlreadyExists& e) {
        ASSERT_NE(errorKey(e), nullptr);
        EXPECT_EQ(*errorKey(e), keyA);
    }
    EXPECT_FALSE(db->keywordExists("new"));
    EXPECT_FALSE(db->collectionExists("NewC"));
    EXPECT_EQ(db->objectCount(), 1);
}

TEST_F(DatabaseFixture, AnswersMissingKeysAsTheInterfaceSays)
{
    // Filled beforehand to show that the call clears its output for a missing key instead of
    // leaving old names in it.
    NameSet names{"stale"};
    db->objectKeywords(missing, names);
    EXPECT_TRUE(names.empty());
    std::string text;
    try {
        db->objectDescription(missing, text);
        FAIL();
    } catch (const Error_KeyDoesntExist& e) {
        EXPECT_EQ(*errorKey(e), missing);
    }
    // Removals and the general "has any" questions answer false for a missing object, whereas
    // setting a field or asking for one particular keyword throws.
    EXPECT_FALSE(db->removeKeywordFromObject(missing, "k"));
    EXPECT_FALSE(db->hasKeywords(missing));
    EXPECT_FALSE(db->removeObject(missing));
    EXPECT_THROW(db->setObjectDescription(missing, "d"), Error_KeyDoesntExist);
    EXPECT_THROW(db->objectHasKeyword(missing, "k"), Error_KeyDoesntExist);
    // No mapping row for an object that does not exist.
    EXPECT_THROW(db->addKeywordToObject(missing, "k"), Error_KeyDoesntExist);
    EXPECT_EQ(rawColumn(raw(), "SELECT ObjectID FROM KeywordMappings").size(), 0u);
    // Finding nothing gives a cursor that is already at its end, not an error; reading the key or
    // the mutator there is what throws.
    auto cursor = db->findObject(missing);
    EXPECT_TRUE(cursor->isAtEnd());
    EXPECT_THROW(cursor->key(), Error_CursorOutOfBounds);
    EXPECT_THROW(cursor->mutator(), Error_CursorOutOfBounds);
}

TEST_F(DatabaseFixture, AttachesAndDetachesNames)
{
    db->insertObject(keyA, ObjectMetaData());
    EXPECT_TRUE(db->addKeywordToObject(keyA, "red"));
    // The result tells whether something changed: the second attachment of the same keyword is
    // accepted but reports false.
    EXPECT_FALSE(db->addKeywordToObject(keyA, "red"));
    EXPECT_TRUE(db->objectHasKeyword(keyA, "red"));
    EXPECT_TRUE(db->hasKeywords(keyA));
    EXPECT_FALSE(db->removeKeywordFromObject(keyA, "blue"));
    EXPECT_TRUE(db->addObjectToCollection(keyA, "Proofing"));
    EXPECT_TRUE(db->objectIsInCollection(keyA, "Proofing"));
    EXPECT_TRUE(db->removeObjectFromCollection(keyA, "Proofing"));
    EXPECT_FALSE(db->hasCollections(keyA));
    EXPECT_TRUE(db->collectionExists("Proofing")); // the name stays listed
    EXPECT_TRUE(db->removeKeywordFromObject(keyA, "red"));
    EXPECT_TRUE(db->keywordExists("red"));
    // Being listed and being used are separate: after the last detachment the name still exists
    // but no object carries it.
    EXPECT_FALSE(db->isKeywordUsed("red"));
}

TEST_F(DatabaseFixture, ManagesTheKeywordAndCollectionLists)
{
    db->insertObject(keyA, record({"red"}, {"Proofing"}, ""));
    EXPECT_FALSE(db->addKeyword("red"));
    EXPECT_TRUE(db->addKeyword("green"));
    EXPECT_TRUE(db->isKeywordUsed("red"));
    EXPECT_FALSE(db->isKeywordUsed("green"));
    // Objects keep their attachment through a renaming and show the new name at once.
    EXPECT_TRUE(db->renameKeyword("red", "crimson"));
    EXPECT_TRUE(db->objectHasKeyword(keyA, "crimson"));
    EXPECT_FALSE(db->renameKeyword("nothing", "x"));
    // "green" is taken. Renaming onto an existing name throws instead of merging the two, and
    // "crimson" keeps its name.
    EXPECT_THROW(db->renameKeyword("crimson", "green"), Error_KeywordsError);
    EXPECT_TRUE(db->keywordExists("crimson"));
    // Removing a name from the list also detaches it from the objects that carried it, so keyA has
    // no keywords left.
    EXPECT_TRUE(db->removeKeyword("crimson"));
    EXPECT_FALSE(db->hasKeywords(keyA));
    EXPECT_FALSE(db->removeKeyword("crimson"));
    // A set, so the comparison does not depend on the order in which the cursor delivers names.
    NameSet listed;
    for (auto c = db->keywords(); !c->isAtEnd(); c->next())
        listed.insert(c->value());
    EXPECT_EQ(listed, NameSet{"green"});
    EXPECT_TRUE(db->renameCollection("Proofing", "Press"));
    EXPECT_TRUE(db->isCollectionUsed("Press"));
    EXPECT_TRUE(db->addCollection("Empty"));
    EXPECT_FALSE(db->addCollection("Empty"));
    listed.clear();
    for (auto c = db->collections(); !c->isAtEnd(); c->next())
        listed.insert(c->value());
    EXPECT_EQ(listed, (NameSet{"Empty", "Press"}));
    EXPECT_TRUE(db->removeCollection("Press"));
    EXPECT_FALSE(db->hasCollections(keyA));
}

TEST_F(DatabaseFixture, RemovesAnObjectWithItsMappingsButKeepsTheNames)
{
    db->insertObject(keyA, record({"red"}, {"Proofing"}, ""));
    EXPECT_TRUE(db->removeObject(keyA));
    EXPECT_EQ(db->objectCount(), 0);
    EXPECT_TRUE(db->keywordExists("red"));
    EXPECT_TRUE(db->collectionExists("Proofing"));
    // Mapping rows must go with the object, while the keyword, the collection and the class path
    // stay behind.
    EXPECT_EQ(rawColumn(raw(), "SELECT ObjectID FROM KeywordMappings").size(), 0u);
    EXPECT_EQ(rawColumn(raw(), "SELECT Path FROM Classes").size(), 1u);
}

TEST_F(DatabaseFixture, ReplacesRecordFields)
{
    db->insertObject(keyA, record({"a"}, {"c1"}, "old"));
    // Replaces instead of merging: "a" disappears from the keywords, and the empty set takes the
    // object out of "c1".
    db->setObjectMetaData(keyA, record({"b", "c"}, {}, "new"));
    ObjectMetaData back;
    db->objectMetaData(keyA, back);
    EXPECT_EQ(back, record({"b", "c"}, {}, "new"));
    db->setObjectKeywords(keyA, {"z"});
    db->setObjectCollections(keyA, {"y"});
    db->setObjectDescription(keyA, "d");
    // A null date is a value that can be stored: it clears the earlier date and reads back as
    // null.
    db->setObjectCreationDate(keyA, DateTime());
    db->setObjectModificationDate(keyA, DateTime(2020, 1, 1, 1));
    db->objectMetaData(keyA, back);
    EXPECT_EQ(back.keywords(), NameSet{"z"});
    EXPECT_EQ(back.collections(), NameSet{"y"});
    EXPECT_EQ(back.description(), "d");
    EXPECT_TRUE(back.creationDate().isNull());
    DateTime date;
    db->objectModificationDate(keyA, date);
    // Month and day are padded to two digits, the seconds are not.
    EXPECT_EQ(date.toStorageString(), "2020 01 01 1");
}

TEST_F(DatabaseFixture, MutatorReadsTheRowItStandsOnAndWritesThrough)
{
    db->insertObject(keyA, record({"a"}, {}, "old"));
    auto cursor = db->findObject(keyA);
    // The description comes from the row the cursor has already read, so it stays "old" after the
    // write below. Keywords are different: one added through the mutator shows up in its next
    // answer.
    ObjectMutator* m = cursor->mutator();
    m->setDescription("new");
    std::string text;
    m->description(text);
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(m->addKeyword("b"));
    // Filled with foreign values to show that metaData overwrites the whole record, including
    // collections, for which the object has none.
    ObjectMetaData stale = record({"x", "y"}, {"q"}, "");
    m->metaData(stale);
    EXPECT_EQ(stale.keywords(), (NameSet{"a", "b"}));
    EXPECT_TRUE(stale.collections().empty());
    // A new cursor reads the row again and sees the written text. The temporary cursor lives until
    // the end of the statement, long enough for the mutator taken from it.
    db->findObject(keyA)->mutator()->description(text);
    EXPECT_EQ(text, "new");
    const auto constCursor = db->findObjectConst(keyA);
    NameSet names;
    constCursor->mutator().keywords(names);
    EXPECT_EQ(names, (NameSet{"a", "b"}));
    cursor->next();
    EXPECT_TRUE(cursor->isAtEnd());
}

TEST_F(DatabaseFixture, GroupsNamesPerObjectAndSkipsObjectsWithoutNames)
{
    db->insertObject(keyA, record({"a", "b"}, {}, ""));
    db->insertObject(keyB, record({"c"}, {"K"}, ""));
    // Has neither keywords nor collections, so neither of the two grouping cursors may stop at it.
    db->insertObject(ObjectKey({"Ink"}, {"none"}), ObjectMetaData());
    auto cursor = db->allObjectsWithKeywords();
    ASSERT_FALSE(cursor->isAtEnd());
    EXPECT_EQ(cursor->key(), keyA);
    // Two keywords of one object arrive as one step with a set of two, not as two steps.
    EXPECT_EQ(cursor->values(), (NameSet{"a", "b"}));
    cursor->next();
    ASSERT_FALSE(cursor->isAtEnd());
    EXPECT_EQ(cursor->key(), keyB);
    EXPECT_EQ(cursor->values(), NameSet{"c"});
    cursor->next();
    EXPECT_TRUE(cursor->isAtEnd());
    // keyA has no collection, so this cursor must start directly at keyB.
    auto collections = db->allObjectsWithCollections();
    ASSERT_FALSE(collections->isAtEnd());
    EXPECT_EQ(collections->key(), keyB);
}

// The grouping cursor joins neighbouring rows with the same key and does not look further. The
// rows A, B, A therefore give three groups, and the last holds just "z", not "x" and "z". A query
// feeding this cursor has to deliver the rows of one object together if it wants one group per
// object.
TEST_F(DatabaseFixture, SplitsNonConsecutiveRowsOfOneObject)
{
    db->insertObject(keyA, ObjectMetaData());
    db->insertObject(keyB, ObjectMetaData());
    // Rows A, B, A straight from a query, as the grouping cursor sees them.
    auto rows = db->sqliteDatabase().query(
        "SELECT 'Ink^0Tressel', 'Book', 'A', 'x' UNION ALL SELECT 'Ink^0Tressel', 'Book', 'B', 'y' "
        "UNION ALL SELECT 'Ink^0Tressel', 'Book', 'A', 'z'");
    // Positioned on its first group once constructed, so the loop reads before it steps.
    SQLObjectDatabaseObjectsAndDataCursor cursor(rows);
    std::vector<std::pair<ObjectKey, NameSet>> seen;
    for (; !cursor.isAtEnd(); cursor.next())
        seen.emplace_back(cursor.key(), cursor.values());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, keyA);
    EXPECT_EQ(seen[1].first, keyB);
    EXPECT_EQ(seen[2].first, keyA);
    EXPECT_EQ(seen[2].second, NameSet{"z"});
}

TEST_F(DatabaseFixture, LoadsEveryObjectWithItsRecord)
{
    db->insertObject(keyA, record({"a", "b"}, {"c"}, "first"));
    db->insertObject(keyB, ObjectMetaData());
    ObjectMetaDataMap all;
    // An entry put in beforehand must be gone afterwards: loading replaces the map's contents,
    // which leaves 2 entries and not 3.
    all[missing] = boost::shared_ptr<ObjectMetaData>(new ObjectMetaData);
    db->loadAllObjects(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(*all.at(keyA), record({"a", "b"}, {"c"}, "first"));
    EXPECT_TRUE(all.at(keyB)->keywords().empty());
}

TEST_F(DatabaseFixture, VisitsObjects)
{
    struct Counter : ObjectVisitor
    {
        int count = 0;
        void visit(ObjectMutator* m) override
        {
            ++count;
            // Writes while the visit is still running, so the walk over the objects has to cope
            // with changes to the one it stands on.
            m->addKeyword("seen");
        }
    } counter;
    db->insertObject(keyA, ObjectMetaData());
    db->insertObject(keyB, ObjectMetaData());
    EXPECT_TRUE(db->visitAllObjects(counter));
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(db->visitObject(keyA, counter));
    EXPECT_EQ(counter.count, 3);
    // A missing key gives false without calling the visitor, which is why the count stays at 3.
    EXPECT_FALSE(db->visitObject(missing, counter));
    EXPECT_EQ(counter.count, 3);
    EXPECT_TRUE(db->objectHasKeyword(keyB, "seen"));
}

TEST(ObjectDatabase, CursorsKeepTheConnectionUntilTheyAreGone)
{
    ScratchFolder folder;
    auto db = SQLiteObjectDatabase::open(folder.file("c.db"), true);
    db->insertObject(keyA, ObjectMetaData());
    db->insertObject(keyB, ObjectMetaData());
    // Held open across the reset below although nothing is read from it.
    auto cursor = db->keywords();
    auto objects = db->allObjects();
    // Gives up the test's own reference, leaving the cursors to keep the connection open.
    db.reset();
    // The rows cursor still reads; its mutator would need the database.
    ASSERT_FALSE(objects->isAtEnd());
    // Two objects were inserted, so one step must arrive at the second, which shows that rows can
    // still be fetched.
    objects->next();
    EXPECT_FALSE(objects->isAtEnd());
}
