/*
 * Runs the SQLite connection class, its cursor and the statement builder against real database
 * files in scratch folders. Tests on the fixture start with a table T already made, while the
 * plain tests open their own connections, sometimes two on one file so that one blocks the other.
 * Executing reports through the codes 0, 1 and 2, whereas opening and querying throw
 * Error_KeywordsError. One test puts its own file system under SQLite and steers it through static
 * members, so these have to be set before the connection is opened.
 */
#include "Keywords/Errors.h"
#include "cmake/testmain/ZqNotFiles.h"
#include "Keywords/SQLiteDatabase.h"
#include "Keywords/SQLiteObjectDatabase.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Keywords;
using KeywordsTest::ScratchFolder;

namespace {

// The folder is declared before the connection, so it is made first and removed last, after the
// connection has closed its file.
struct SQLiteFixture : ::testing::Test
{
    ScratchFolder folder;
    // The arguments after the path are create, copy and the busy time-out. The file does not exist
    // yet, so create has to be true.
    SQLiteDatabase db{folder.file("t.db"), true, false, std::chrono::milliseconds(300)};

    // An ASSERT that fails here keeps the test body from running, so no test works on a missing
    // table. The UNIQUE constraint on Name is what lets a test provoke code 1.
    void SetUp() override
    {
        ASSERT_EQ(db.execute("CREATE TABLE T ( ID INTEGER PRIMARY KEY , Name TEXT , CONSTRAINT C UNIQUE ( Name ) )"),
                  0);
    }
};

// SQLite's file system with one change: as SQLite opens the database at
// target, a pipe takes its name first (the name swapped between the
// reader's look and SQLite's open), and, when back is set, the database
// takes the name again at once after (swapped to and fro).
struct SwappingFileSystem
{
    // The file system that does the actual work. It has to be set before SQLite calls open, which
    // passes every request on to it.
    static inline sqlite3_vfs* real = nullptr;
    // The members are static because SQLite calls xOpen through a plain function pointer. target
    // is the watched name and pipe the name of what is put there, which may also be a device. file
    // is a second hard link that keeps the database alive while target names something else, and
    // spare is a passing name used during the swap.
    static inline std::string target, pipe, file, spare;
    static inline bool back = false;

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags)
    {
        // SQLite also opens journals and temporary files through this function, and a temporary
        // file may come with a null name. The flag and the null test let those through unswapped.
        // The comparison is of text, so target must be spelled exactly as SQLite passes the path.
        const bool swapped = (flags & SQLITE_OPEN_MAIN_DB) && name && target == name;
        if (swapped)
            putAtTarget(pipe);
        // The real file system is passed as the first argument, not the registered copy, so that
        // it works with its own structure.
        const int rc = real->xOpen(real, name, handle, flags, outFlags);
        // After this the handle still refers to what was put there while the name leads to the
        // database again, so looking at the name alone would find nothing changed.
        if (swapped && back)
            putAtTarget(file);
        return rc;
    }
    // Replaces target in one step, so the name is never absent. Renaming from itself would use it
    // up, and it is needed again for the next case, so a fresh hard link is made and renamed
    // instead.
    static void putAtTarget(const std::string& from)
    {
        // link fails if spare already exists, which is why each call must end with spare gone.
        EXPECT_EQ(::link(from.c_str(), spare.c_str()), 0) << from << ": " << std::strerror(errno);
        EXPECT_EQ(::rename(spare.c_str(), target.c_str()), 0);
        // A rename onto another name of the same file leaves both names.
        ::unlink(spare.c_str());
    }
};

} // namespace

// Code 0 is success, 1 a broken constraint and 2 any other outcome tried here, including a valid
// SELECT, since execute does not accept a statement that yields a row.
TEST_F(SQLiteFixture, MapsResultsToTheThreeCodes)
{
    struct Case
    {
        const char* text;
        SQLValues values;
        int code;
    };
    // The order matters: the second INSERT breaks the constraint because the first has already
    // stored 'a'. The null given for ID makes SQLite choose the row id.
    const Case cases[] = {
        {"INSERT INTO T VALUES ( null , ? )", {std::string("a")}, 0},
        {"INSERT INTO T VALUES ( null , ? )", {std::string("a")}, 1}, // UNIQUE
        {"SELECT * FROM T", {}, 2},                                   // yields a row
        {"SELEKT nonsense", {}, 2},                                   // syntax
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.execute(c.text, c.values), c.code) << c.text;
}

// A query stands on its first row as soon as it returns, so an empty result is at its end without
// a call of next.
TEST_F(SQLiteFixture, QueriesThrowOnBadSqlAndEndAtOnceWithoutRows)
{
    EXPECT_THROW(db.query("SELEKT"), Error_KeywordsError);
    auto rows = db.query("SELECT * FROM T");
    EXPECT_TRUE(rows->isAtEnd());
    // The count is 0 at the end although T has two columns, so it cannot be used to learn the
    // shape of an empty result.
    EXPECT_EQ(rows->columnCount(), 0);
    // The marker shows that a read which throws leaves the caller's string alone.
    std::string out = "kept";
    EXPECT_THROW(rows->textValue(0, out), Error_CursorOutOfBounds);
    EXPECT_THROW(rows->intValue(0), Error_CursorOutOfBounds);
    EXPECT_EQ(out, "kept");
    rows->next(); // nothing at the end
    EXPECT_TRUE(rows->isAtEnd());
}

// The text would end the literal and drop the table if it were pasted into the statement. Reading
// it back unchanged through the new row id shows that it travelled as a value.
TEST_F(SQLiteFixture, BindsValuesSoQuotesAndCommentsAreData)
{
    const std::string hostile = "O'Neil'); DROP TABLE T; --";
    // Starts below every id the test accepts, so a call that left it unset would be noticed.
    int id = -1;
    ASSERT_EQ(db.executeInsert("INSERT INTO T VALUES ( null , ? )", {hostile}, id), 0);
    EXPECT_GT(id, 0);
    auto rows = db.query("SELECT Name FROM T WHERE ID = ?", {std::int64_t(id)});
    ASSERT_FALSE(rows->isAtEnd());
    std::string out;
    rows->textValue(0, out);
    EXPECT_EQ(out, hostile);
    // A NULL column reads as an empty string and does overwrite the output, which still held the
    // text from the query before.
    auto nulls = db.query("SELECT NULL");
    nulls->textValue(0, out);
    EXPECT_EQ(out, "");
}

// Row ids are 64 bits wide in SQLite but are handed out as int. 2147483647 is the largest that
// fits and comes back with code 0; 2147483648 gives code 2 and leaves id at its former value.
TEST_F(SQLiteFixture, RefusesRowIdsBeyond32Bits)
{
    int id = 7;
    EXPECT_EQ(db.executeInsert("INSERT INTO T VALUES ( 2147483647 , 'x' )", {}, id), 0);
    EXPECT_EQ(id, 2147483647);
    EXPECT_EQ(db.executeInsert("INSERT INTO T VALUES ( 2147483648 , 'y' )", {}, id), 2);
    EXPECT_EQ(id, 2147483647);
}

// The two lookups report a miss differently. sqliteColumnIndex returns 0 and sets the index to -1,
// for an unknown table too, so callers must test the index. sqliteColumnType returns 1 and leaves
// the type as it was.
TEST_F(SQLiteFixture, FindsAColumnsPositionAndDeclaredType)
{
    // 7 is neither a column of T nor the -1 for a miss, so a result that was never written would
    // show.
    int index = 7;
    EXPECT_EQ(sqliteColumnIndex(db, "T", "Name", index), 0);
    // Positions count from 0: ID is 0 and Name is 1.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sqliteColumnIndex(db, "T", "name", index), 0); // names match exactly
    EXPECT_EQ(index, -1);
    EXPECT_EQ(sqliteColumnIndex(db, "NoSuchTable", "ID", index), 0);
    EXPECT_EQ(index, -1);
    std::string type = "kept";
    EXPECT_EQ(sqliteColumnType(db, "T", 0, type), 0);
    EXPECT_EQ(type, "INTEGER");
    EXPECT_EQ(sqliteColumnType(db, "T", 1, type), 0);
    EXPECT_EQ(type, "TEXT");
    EXPECT_EQ(sqliteColumnType(db, "T", 2, type), 1); // the table has two columns
    EXPECT_EQ(type, "TEXT");
}

TEST(SQLiteDatabase, OpensOnlyExistingFilesUnlessAskedToCreate)
{
    ScratchFolder folder;
    // With create false a missing file is an error, and no empty database is made in its place.
    EXPECT_THROW(SQLiteDatabase(folder.file("missing.db"), false, false), Error_KeywordsError);
    auto created = SQLiteObjectDatabase::open(folder.file("new.db"), true);
    EXPECT_EQ(created->objectCount(), 0);
    // An in-memory copy of an absent file is no error: it starts as an empty database whose tables
    // can already be counted.
    auto copy = SQLiteObjectDatabase::openInMemoryCopy(folder.file("absent.db"));
    EXPECT_EQ(copy->objectCount(), 0);
}

// The keywords database lies where the colour settings name it: a pipe, a
// folder or a device there is refused at once, by name and why, however it
// is opened; a link to a database is opened as the database.
TEST(SQLiteDatabase, APipeFolderOrDeviceIsRefusedAtOnceAndALinkToADatabaseIsOpened)
{
    ScratchFolder folder;
    // The returned object is dropped at once; the call is there to leave a real database file for
    // the link to point at.
    SQLiteObjectDatabase::open(folder.file("real.db"), true);
    std::filesystem::create_symlink(folder.file("real.db"), folder.file("link.db"));
    // Opens the path in three ways, as an existing file, with create and as a copy, and adds one
    // line of text for each. Three equal lines therefore mean that all three ways behave alike.
    const auto open = [](const std::filesystem::path& path) {
        std::string said;
        for (const auto& [create, copy] : {std::pair{false, false}, {true, false}, {false, true}}) {
            try {
                SQLiteDatabase database(path.string(), create, copy);
                said += "opened\n";
            } catch (const Error_KeywordsError& e) {
                // The message is optional information on the exception, so the pointer is null
                // when none was attached and a plain word is used.
                const std::string* message = boost::get_error_info<Info_SQLiteMessage>(e);
                said += message ? *message + "\n" : std::string("refused\n");
            }
        }
        return said;
    };
    // ended tells whether the run came to its end, and said is the text the lambda returned. The
    // guard is needed because opening a pipe can block until another process opens its other end.
    const auto linked = zq_test_scratch::RunGuarded([&] { return open(folder.file("link.db")); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, "opened\nopened\nopened\n");
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(folder.file(""), open)) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(r.run.ended) << "the database was waited on";
        // The message must name the path that was asked for, and must be the same for each of the
        // three ways of opening.
        const std::string refused = "'" + r.path.string() + "' is not a regular file\n";
        EXPECT_EQ(r.run.said, refused + refused + refused);
    }
}

// SQLite can only be given a name. A device put there after the reader
// looked (here /dev/zero, which SQLite takes for an empty database and
// writes into) is found once SQLite has opened it, and the
// connection is closed before anything is read or written; so is one that
// SQLite opened while the name was swapped to and fro. A pipe SQLite itself
// refuses, without waiting on it.
TEST(SQLiteDatabase, ADatabaseSwappedForADeviceOrAPipeAsSQLiteOpensItIsRefused)
{
    ScratchFolder folder;
    // The path is compared as text with the name SQLite hands to the file system. Resolving links
    // in the temporary folder's path first keeps the two spellings equal; otherwise the swap might
    // not take place.
    const std::filesystem::path root = std::filesystem::canonical(folder.path());
    const std::string path = (root / "k.db").string();
    {
        // The inner block closes this connection before the names are moved about. The table has
        // to exist so that an INSERT which did reach the database would succeed and be seen.
        SQLiteDatabase raw(path, true, false);
        ASSERT_EQ(raw.execute("CREATE TABLE Keywords ( ID INTEGER PRIMARY KEY , Name TEXT )"), 0);
    }
    SwappingFileSystem::target = path;
    SwappingFileSystem::file = (root / "k.db.file").string();
    SwappingFileSystem::spare = (root / "k.db.spare").string();
    // Without this second name, the first rename over path would remove the last link to the
    // database.
    ASSERT_EQ(::link(path.c_str(), SwappingFileSystem::file.c_str()), 0);
    const std::string device = (root / "k.db.device").string(), pipe = (root / "k.db.pipe").string();
    // The device /dev/zero is, made anew; only a user who may make devices
    // can.
    const bool deviceMade = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Both device cases expect this text, even the one where the name leads to the database again
    // by the time SQLite returns.
    const std::string replaced = "'" + path + "' was replaced while it was opened\n";
    // clang-format off
    const struct { const char* what; std::string placed; bool back; std::string said; } cases[] = {
        {"a device",            device, false, replaced},
        {"a device, and back",  device, true,  replaced},
        {"a pipe",              pipe,   false, "disk I/O error\n"},
        {"a pipe, and back",    pipe,   true,  "disk I/O error\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The device cases are passed over when mknod failed, and the pipe cases still run.
        if (c.placed == device && !deviceMade) {
            std::printf("%s: no device can be made here\n", c.what);
            continue;
        }
        SwappingFileSystem::pipe = c.placed;
        SwappingFileSystem::back = c.back;
        const auto run = zq_test_scratch::RunGuarded([&] {
            // The copy keeps the remaining settings of the default file system, among them the
            // size of the file handle, so the real xOpen can fill the handles SQLite allocates for
            // it. Registering with 1 makes the copy the default, which connections that name no
            // file system then use.
            SwappingFileSystem::real = sqlite3_vfs_find(nullptr);
            sqlite3_vfs swapping = *SwappingFileSystem::real;
            swapping.zName = "swapping";
            swapping.xOpen = &SwappingFileSystem::open;
            sqlite3_vfs_register(&swapping, 1);
            std::string said;
            for (const auto& [create, copy] : {std::pair{false, false}, {true, false}, {false, true}}) {
                // Each open finds the database at the name.
                SwappingFileSystem::putAtTarget(SwappingFileSystem::file);
                try {
                    // Both texts below stand for a connection that should have been refused:
                    // 'written' if the INSERT succeeded as well, 'opened' if it did not. Neither
                    // matches an expected line.
                    SQLiteDatabase database(path, create, copy);
                    said +=
                        database.execute("INSERT INTO Keywords VALUES ( null , 'x' )") == 0 ? "written\n" : "opened\n";
                } catch (const Error_KeywordsError& e) {
                    const std::string* message = boost::get_error_info<Info_SQLiteMessage>(e);
                    said += message ? *message + "\n" : std::string("refused\n");
                }
            }
            // SQLite keeps the pointer to this local structure, so it has to be withdrawn before
            // the lambda returns. The connections are closed by then, as each lives in its own try
            // block.
            sqlite3_vfs_unregister(&swapping);
            return said;
        });
        EXPECT_TRUE(run.ended) << "the database was waited on";
        EXPECT_EQ(run.said, c.said + c.said + c.said);
    }
    // The database itself is as it was.
    SwappingFileSystem::putAtTarget(SwappingFileSystem::file);
    // With create false, a lost database would make this throw instead of being replaced by an
    // empty one that passes the row check.
    auto db = SQLiteObjectDatabase::open(path, false);
    EXPECT_TRUE(sqliteTableExists(db->sqliteDatabase(), "Keywords"));
    EXPECT_TRUE(db->sqliteDatabase().query("SELECT * FROM Keywords")->isAtEnd());
}

// The file holds Keywords but not Objects, and opening it with create false does not add what it
// lacks.
TEST(SQLiteDatabase, LeavesAFileWithSomeTablesUnchanged)
{
    ScratchFolder folder;
    {
        // The block closes the raw connection before the file is opened again.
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
    // The short time-out keeps the test quick and can be told apart from the default one.
    SQLiteDatabase waiter(folder.file("l.db"), false, false, std::chrono::milliseconds(300));
    // The holder keeps its write transaction open across the waiter's attempt, which therefore has
    // to wait and ends with code 2.
    ASSERT_EQ(holder.beginTransaction(), 0);
    ASSERT_EQ(holder.execute("INSERT INTO T VALUES ( 1 )"), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiter.beginTransaction(), 2);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bound lies a little under the 300 ms asked for, to allow for the coarse steps in which a
    // wait may be measured.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    // The given time-out, not the default one: a busy machine is late by far
    // less than that.
    EXPECT_LT(waited, SQLiteDatabase::defaultBusyTimeout / 2);
    EXPECT_EQ(holder.endTransaction(), 0);
    // The attempt that timed out left no transaction behind, so the same connection can begin anew
    // once the lock is free.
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
    // The first row is fetched inside query, so the lock is met there and thrown. A cursor at its
    // end would instead look like an empty table.
    EXPECT_THROW(reader.query("SELECT * FROM T"), Error_KeywordsError);
    ASSERT_EQ(holder.execute("COMMIT"), 0);
    EXPECT_FALSE(reader.query("SELECT * FROM T")->isAtEnd());
}

// Each word brings a blank on both sides, so two neighbours are parted by two blanks and no caller
// has to add any. Escape and Count are the exceptions among the tokens tried: they come bare.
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
    // A number that stands for no token adds nothing, not even blanks.
    beyond.appendToken(static_cast<SQLStatement::Token>(39));
    EXPECT_EQ(beyond.text(), "");
    SQLStatement values;
    // Each value leaves a placeholder in the text and goes to the list in the order of the calls.
    // Doubles are cut to six significant digits on the way, so 3.14159265 is kept as 3.14159.
    values.appendText(std::string("it's")).appendInt(std::int64_t(5)).appendDouble(3.14159265);
    EXPECT_EQ(values.text(), " ?  ?  ? ");
    // Stops the test here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(values.values().size(), 3u);
    EXPECT_EQ(std::get<std::string>(values.values()[0]), "it's");
    EXPECT_EQ(std::get<std::int64_t>(values.values()[1]), 5);
    EXPECT_EQ(std::get<double>(values.values()[2]), 3.14159);
}

TEST_F(SQLiteFixture, StoresAppendedValuesBoundNotSpliced)
{
    ASSERT_EQ(db.execute("CREATE TABLE Bound ( name TEXT , n INTEGER , x REAL )"), 0);
    SQLStatement insert;
    // appendName places its text in the statement as it stands, so it suits fixed SQL, while the
    // three values go in as placeholders.
    insert.appendName("INSERT INTO Bound VALUES (")
        .appendText("a'); DROP TABLE t; --")
        .appendToken(SQLStatement::Comma)
        .appendInt(-7)
        .appendToken(SQLStatement::Comma)
        .appendDouble(1234567.0)
        .appendToken(SQLStatement::CloseParenthesis);
    // Text and values must come from the same statement, as placeholders are matched to values by
    // position.
    ASSERT_EQ(db.execute(insert.text(), insert.values()), 0);
    auto row = db.query("SELECT name , n , x FROM Bound");
    ASSERT_FALSE(row->isAtEnd());
    std::string name;
    row->textValue(0, name);
    EXPECT_EQ(name, "a'); DROP TABLE t; --");
    EXPECT_EQ(row->intValue(1), -7);
    // Six significant digits: 1234567 is stored as 1.23457e+06.
    EXPECT_EQ(row->doubleValue(2), 1234570.0);
}
