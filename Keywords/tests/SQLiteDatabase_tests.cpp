#include "Keywords/Errors.h"
#include "cmake/testmain/ZqNotFiles.h"
#include "Keywords/SQLiteDatabase.h"
#include "Keywords/SQLiteObjectDatabase.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Keywords;
using KeywordsTest::ScratchFolder;

namespace {

struct SQLiteFixture : ::testing::Test
{
    ScratchFolder folder;
    SQLiteDatabase db{folder.file("t.db"), true, false, std::chrono::milliseconds(300)};

    void SetUp() override
    {
        ASSERT_EQ(db.execute("CREATE TABLE T ( ID INTEGER PRIMARY KEY , Name TEXT , CONSTRAINT C UNIQUE ( Name ) )"),
                  0);
    }
};

} // namespace

TEST_F(SQLiteFixture, MapsResultsToTheThreeCodes)
{
    struct Case
    {
        const char* text;
        SQLValues values;
        int code;
    };
    const Case cases[] = {
        {"INSERT INTO T VALUES ( null , ? )", {std::string("a")}, 0},
        {"INSERT INTO T VALUES ( null , ? )", {std::string("a")}, 1}, // UNIQUE
        {"SELECT * FROM T", {}, 2},                                   // yields a row
        {"SELEKT nonsense", {}, 2},                                   // syntax
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.execute(c.text, c.values), c.code) << c.text;
}

TEST_F(SQLiteFixture, QueriesThrowOnBadSqlAndEndAtOnceWithoutRows)
{
    EXPECT_THROW(db.query("SELEKT"), Error_KeywordsError);
    auto rows = db.query("SELECT * FROM T");
    EXPECT_TRUE(rows->isAtEnd());
    EXPECT_EQ(rows->columnCount(), 0);
    std::string out = "kept";
    EXPECT_THROW(rows->textValue(0, out), Error_CursorOutOfBounds);
    EXPECT_THROW(rows->intValue(0), Error_CursorOutOfBounds);
    EXPECT_EQ(out, "kept");
    rows->next(); // nothing at the end
    EXPECT_TRUE(rows->isAtEnd());
}

TEST_F(SQLiteFixture, BindsValuesSoQuotesAndCommentsAreData)
{
    const std::string hostile = "O'Neil'); DROP TABLE T; --";
    int id = -1;
    ASSERT_EQ(db.executeInsert("INSERT INTO T VALUES ( null , ? )", {hostile}, id), 0);
    EXPECT_GT(id, 0);
    auto rows = db.query("SELECT Name FROM T WHERE ID = ?", {std::int64_t(id)});
    ASSERT_FALSE(rows->isAtEnd());
    std::string out;
    rows->textValue(0, out);
    EXPECT_EQ(out, hostile);
    auto nulls = db.query("SELECT NULL");
    nulls->textValue(0, out);
    EXPECT_EQ(out, "");
}

TEST_F(SQLiteFixture, RefusesRowIdsBeyond32Bits)
{
    int id = 7;
    EXPECT_EQ(db.executeInsert("INSERT INTO T VALUES ( 2147483647 , 'x' )", {}, id), 0);
    EXPECT_EQ(id, 2147483647);
    EXPECT_EQ(db.executeInsert("INSERT INTO T VALUES ( 2147483648 , 'y' )", {}, id), 2);
    EXPECT_EQ(id, 2147483647);
}

TEST(SQLiteDatabase, OpensOnlyExistingFilesUnlessAskedToCreate)
{
    ScratchFolder folder;
    EXPECT_THROW(SQLiteDatabase(folder.file("missing.db"), false, false), Error_KeywordsError);
    auto created = SQLiteObjectDatabase::open(folder.file("new.db"), true);
    EXPECT_EQ(created->objectCount(), 0);
    auto copy = SQLiteObjectDatabase::openInMemoryCopy(folder.file("absent.db"));
    EXPECT_EQ(copy->objectCount(), 0);
}

// The keywords database lies where the colour settings name it: a pipe, a
// folder or a device there is refused at once, by name and why, however it
// is opened; a link to a database is opened as the database.
TEST(SQLiteDatabase, APipeFolderOrDeviceIsRefusedAtOnceAndALinkToADatabaseIsOpened)
{
    ScratchFolder folder;
    SQLiteObjectDatabase::open(folder.file("real.db"), true);
    std::filesystem::create_symlink(folder.file("real.db"), folder.file("link.db"));
    const auto open = [](const std::filesystem::path& path) {
        std::string said;
        for (const auto& [create, copy] : {std::pair{false, false}, {true, false}, {false, true}}) {
            try {
                SQLiteDatabase database(path.string(), create, copy);
                said += "opened\n";
            } catch (const Error_KeywordsError& e) {
                const std::string* message = boost::get_error_info<Info_SQLiteMessage>(e);
                said += message ? *message + "\n" : std::string("refused\n");
            }
        }
        return said;
    };
    const auto linked = zq_test_scratch::RunGuarded([&] { return open(folder.file("link.db")); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, "opened\nopened\nopened\n");
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(folder.file(""), open)) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(r.run.ended) << "the database was waited on";
        const std::string refused = "'" + r.path.string() + "' is not a regular file\n";
        EXPECT_EQ(r.run.said, refused + refused + refused);
    }
}

TEST(SQLiteDatabase, LeavesAFileWithSomeTablesUnchanged)
{
    ScratchFolder folder;
    {
        SQLiteDatabase raw(folder.file("k.db"), true, false);
        ASSERT_EQ(raw.execute("CREATE TABLE Keywords ( ID INTEGER PRIMARY KEY , Name TEXT )"), 0);
    }
    auto db = SQLiteObjectDatabase::open(folder.file("k.db"), false);
    EXPECT_TRUE(sqliteTableExists(db->sqliteDatabase(), "Keywords"));
    EXPECT_FALSE(sqliteTableExists(db->sqliteDatabase(), "Objects"));
}

TEST(SQLiteDatabase, GivesUpWaitingForAnotherWriterAfterTheTimeOut)
{
    ScratchFolder folder;
    SQLiteDatabase holder(folder.file("l.db"), true, false);
    ASSERT_EQ(holder.execute("CREATE TABLE T ( A )"), 0);
    SQLiteDatabase waiter(folder.file("l.db"), false, false, std::chrono::milliseconds(300));
    ASSERT_EQ(holder.beginTransaction(), 0);
    ASSERT_EQ(holder.execute("INSERT INTO T VALUES ( 1 )"), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiter.beginTransaction(), 2);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    // The given time-out, not the default one: a busy machine is late by far
    // less than that.
    EXPECT_LT(waited, SQLiteDatabase::defaultBusyTimeout / 2);
    EXPECT_EQ(holder.endTransaction(), 0);
    EXPECT_EQ(waiter.beginTransaction(), 0);
    EXPECT_EQ(waiter.rollback(), 0);
}

TEST(SQLiteDatabase, ReportsABusyReadAsAnErrorNotAsNoRows)
{
    ScratchFolder folder;
    SQLiteDatabase holder(folder.file("r.db"), true, false);
    ASSERT_EQ(holder.execute("CREATE TABLE T ( A )"), 0);
    ASSERT_EQ(holder.execute("INSERT INTO T VALUES ( 1 )"), 0);
    SQLiteDatabase reader(folder.file("r.db"), false, false, std::chrono::milliseconds(200));
    // An exclusive lock keeps readers out, as a writer's commit does.
    ASSERT_EQ(holder.execute("BEGIN EXCLUSIVE"), 0);
    EXPECT_THROW(reader.query("SELECT * FROM T"), Error_KeywordsError);
    ASSERT_EQ(holder.execute("COMMIT"), 0);
    EXPECT_FALSE(reader.query("SELECT * FROM T")->isAtEnd());
}

TEST(SQLStatement, WrapsEveryWordInBlanks)
{
    SQLStatement s;
    s.appendToken(SQLStatement::Select).appendName("Name").appendToken(SQLStatement::From).appendName("Keywords");
    EXPECT_EQ(s.text(), " SELECT  Name  FROM  Keywords ");
    const std::pair<SQLStatement::Token, const char*> tokens[] = {
        // clang-format off
        {SQLStatement::Select, " SELECT "},         {SQLStatement::LeftJoin, " LEFT JOIN "},
        {SQLStatement::NotEqual, " != "},           {SQLStatement::Null, " null "},
        {SQLStatement::Comma, " , "},               {SQLStatement::CreateTable, " CREATE TABLE "},
        // clang-format on
        {SQLStatement::PrimaryKey, " PRIMARY KEY "},
        {SQLStatement::ForeignKey, " FOREIGN KEY "},
        // clang-format off
        {SQLStatement::GroupBy, " GROUP BY "},      {SQLStatement::OrderBy, " ORDER BY "},
        {SQLStatement::Escape, "ESCAPE"},           {SQLStatement::Count, "COUNT"},
        // clang-format on
    };
    for (const auto& t : tokens) {
        SQLStatement one;
        one.appendToken(t.first);
        EXPECT_EQ(one.text(), t.second);
    }
    SQLStatement beyond;
    beyond.appendToken(static_cast<SQLStatement::Token>(39));
    EXPECT_EQ(beyond.text(), "");
    SQLStatement values;
    values.appendValue(std::string("it's")).appendValue(std::int64_t(5));
    EXPECT_EQ(values.text(), " ?  ? ");
    ASSERT_EQ(values.values().size(), 2u);
    EXPECT_EQ(std::get<std::string>(values.values()[0]), "it's");
    EXPECT_EQ(std::get<std::int64_t>(values.values()[1]), 5);
}
