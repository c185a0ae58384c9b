/*
 * Checks the transaction levels of the object database and the tables it creates. The outermost
 * level is a real SQLite transaction and inner ones are savepoints, so most tests open levels,
 * make a change or a failure inside, and then look at the depth and at which objects survived. A
 * statement trace on the connection shows what was sent, and direct sqlite3 calls check the stored
 * schema and lock state independently of the classes under test.
 */
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Keywords;
using KeywordsTest::ScratchFolder;
using KeywordsTest::StatementTrace;

namespace {

// Both keys share class and container and differ in the name, so the objects are separate rows
// that use the same parent rows.
const ObjectKey keyA({"Ink"}, {"Book", "A"});
const ObjectKey keyB({"Ink"}, {"Book", "B"});

// Keeps the statements that control transactions or create something, in their order. The text of
// a CREATE TABLE is cut before ' (', so 'CREATE TABLE Keywords ( ID ...' becomes 'CREATE TABLE
// Keywords'. This relies on the trace having removed leading blanks.
std::vector<std::string> transactionStatements(const std::vector<std::string>& all)
{
    std::vector<std::string> out;
    for (const auto& s : all)
        if (s.rfind("BEGIN", 0) == 0 || s.rfind("END", 0) == 0 || s.rfind("ROLLBACK", 0) == 0
            || s.rfind("SAVEPOINT", 0) == 0 || s.rfind("RELEASE", 0) == 0 || s.rfind("CREATE", 0) == 0)
            out.push_back(s.rfind("CREATE TABLE", 0) == 0 ? s.substr(0, s.find(" (")) : s);
    return out;
}

// The order of members matters: the trace starts after open has made the tables, so it does not
// hold their creation, and it ends before the database closes.
struct TransactionFixture : ::testing::Test
{
    ScratchFolder folder;
    boost::shared_ptr<SQLiteObjectDatabase> db = SQLiteObjectDatabase::open(folder.file("t.db"), true);
    StatementTrace trace{db->sqliteDatabase().handle()};
};

} // namespace

TEST(Schema, CreatesTheSevenTablesInOneTransaction)
{
    ScratchFolder folder;
    // Trace from the first statement: open the connection without initialising.
    SQLiteObjectDatabase db(folder.file("s.db"), true, false);
    StatementTrace trace(db.sqliteDatabase().handle());
    db.initialize();
    // The order of the tables is part of the check, and all of them must lie between one BEGIN and
    // one END.
    const std::vector<std::string> expected = {"BEGIN IMMEDIATE TRANSACTION",
                                               "CREATE TABLE Keywords",
                                               "CREATE TABLE Collections",
                                               "CREATE TABLE Classes",
                                               "CREATE TABLE Containers",
                                               "CREATE TABLE KeywordMappings",
                                               "CREATE TABLE CollectionMappings",
                                               "CREATE TABLE Objects",
                                               "END TRANSACTION"};
    EXPECT_EQ(transactionStatements(trace.statements), expected);
    trace.clear();
    // A second call finds the tables in place and creates nothing, so initialising again does no
    // harm to a complete file.
    db.initialize();
    EXPECT_EQ(transactionStatements(trace.statements),
              (std::vector<std::string>{"BEGIN IMMEDIATE TRANSACTION", "END TRANSACTION"}));
    // Plain tables only: nothing beyond the seven and their key indexes.
    sqlite3_stmt* s = nullptr;
    // Goes to sqlite_master directly. The indexes SQLite makes by itself for UNIQUE and PRIMARY
    // KEY are named sqlite_autoindex_ and are not counted.
    sqlite3_prepare_v2(db.sqliteDatabase().handle(),
                       "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view','trigger') OR "
                       "(type='index' AND name NOT LIKE 'sqlite_autoindex_%')",
                       -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0);
    sqlite3_finalize(s);
}

// The file format's seven tables, each as its creating statement is kept in
// the file, constraint names included. Files made by other installations
// hold exactly these texts.
const char* const kStoredSchema[][2] = {
    {"Keywords",
     "CREATE TABLE Keywords ( ID INTEGER PRIMARY KEY , Name TEXT , CONSTRAINT KeywordConstraint UNIQUE ( Name ) )"},
    {"Collections", "CREATE TABLE Collections ( ID INTEGER PRIMARY KEY , Name TEXT , CONSTRAINT CollectionConstraint "
                    "UNIQUE ( Name ) )"},
    {"Classes",
     "CREATE TABLE Classes ( ID INTEGER PRIMARY KEY , Path TEXT , CONSTRAINT ClassConstraint UNIQUE ( Path ) )"},
    {"Containers",
     "CREATE TABLE Containers ( ID INTEGER PRIMARY KEY , Path TEXT , CONSTRAINT ContainerConstraint UNIQUE ( Path ) )"},
    {"KeywordMappings",
     "CREATE TABLE KeywordMappings ( ObjectID INTEGER , KeywordID INTEGER , PRIMARY KEY ( ObjectID , KeywordID ) , "
     "FOREIGN KEY ( ObjectID ) REFERENCES Objects ( ID ) FOREIGN KEY ( KeywordID ) REFERENCES Keywords ( ID ) )"},
    {"CollectionMappings",
     "CREATE TABLE CollectionMappings ( ObjectID INTEGER , CollectionID INTEGER , PRIMARY KEY ( ObjectID , "
     "CollectionID ) , FOREIGN KEY ( ObjectID ) REFERENCES Objects ( ID ) FOREIGN KEY ( CollectionID ) REFERENCES "
     "Collections ( ID ) )"},
    {"Objects", "CREATE TABLE Objects ( ID INTEGER PRIMARY KEY , ClassID INTEGER , ContainerID INTEGER , Name TEXT , "
                "Description TEXT , CreationDate TEXT , ModificationDate TEXT , CONSTRAINT ObjectConstraint UNIQUE ( "
                "ClassID , ContainerID , Name ) )"},
};

// Reads name and creating text of each table. Ordering by rowid gives the order of creation in a
// new file, so comparing the lists compares that order as well.
std::vector<std::pair<std::string, std::string>> storedTables(sqlite3* db)
{
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid", -1, &s,
                                 nullptr),
              SQLITE_OK);
    // The column pointers hold until the next step, so both texts are copied into strings here.
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    return out;
}

std::vector<std::pair<std::string, std::string>> expectedTables()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& t : kStoredSchema)
        out.emplace_back(t[0], t[1]);
    return out;
}

// SQLite stores a CREATE statement's text much as it was sent, so a doubled blank or a renamed
// constraint would make this fail. The texts are compared without collapsing blanks.
TEST(Schema, NewFileKeepsTheSevenStatementsAsWritten)
{
    ScratchFolder folder;
    auto db = SQLiteObjectDatabase::open(folder.file("n.db"), true);
    EXPECT_EQ(storedTables(db->sqliteDatabase().handle()), expectedTables());
}

// A file made outside the program with the stored schema and rows in their
// stored text forms opens, reads back and takes changes, schema untouched.
TEST(Schema, OpensAFileMadeWithTheStoredSchema)
{
    ScratchFolder folder;
    const std::string path = folder.file("made.db");
    {
        // Uses sqlite3 itself, so the file owes nothing to the code that is to read it.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        for (const auto& t : kStoredSchema)
            ASSERT_EQ(sqlite3_exec(raw, t[1], nullptr, nullptr, nullptr), SQLITE_OK) << t[0];
        ASSERT_EQ(sqlite3_exec(raw,
                               "INSERT INTO Keywords VALUES (1, 'red');"
                               "INSERT INTO Collections VALUES (1, 'Proofing');"
                               "INSERT INTO Classes VALUES (1, 'InkBook^0Tressel');"
                               "INSERT INTO Containers VALUES (1, 'Inks^0My^2#1');"
                               "INSERT INTO Objects VALUES (1, 1, 1, 'O''Neil', 'a book', '2013 04 09 45296', '');"
                               "INSERT INTO KeywordMappings VALUES (1, 1);"
                               "INSERT INTO CollectionMappings VALUES (1, 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the database is opened, so that no second connection is left on the file.
        sqlite3_close(raw);
    }
    auto db = SQLiteObjectDatabase::open(path, false);
    // The stored paths map onto this key: '^0' parts the elements, and 'My^2#1' reads as 'My#1',
    // with '^2' for the # and '#1' for the digit. The last element is the object's name and is
    // kept in the Objects row, not in the container path.
    const ObjectKey key({"InkBook", "Tressel"}, {"Inks", "My#1", "O'Neil"});
    ObjectMetaData back;
    db->objectMetaData(key, back);
    EXPECT_EQ(back.keywords(), NameSet{"red"});
    EXPECT_EQ(back.collections(), NameSet{"Proofing"});
    EXPECT_EQ(back.description(), "a book");
    EXPECT_EQ(back.creationDate(), DateTime(2013, 4, 9, 45296));
    // An empty date text in the file reads back as a null date.
    EXPECT_TRUE(back.modificationDate().isNull());
    EXPECT_FALSE(db->addKeyword("red")); // the stored uniqueness holds
    EXPECT_TRUE(db->addKeywordToObject(key, "blue"));
    // Compared after the keyword was added, so that changing rows is shown to leave the table
    // definitions alone.
    EXPECT_EQ(storedTables(db->sqliteDatabase().handle()), expectedTables());
}

// The first begin sends BEGIN IMMEDIATE, which takes the write lock at once; the second opens the
// savepoint kwlevel1. Each end closes the innermost level still open, and the file is committed by
// the last one.
TEST_F(TransactionFixture, SendsOnlyTheOutermostBeginAndEnd)
{
    db->beginTransaction();
    db->beginTransaction();
    db->endTransaction();
    EXPECT_EQ(db->transactionDepth(), 1);
    db->endTransaction();
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(transactionStatements(trace.statements),
              (std::vector<std::string>{"BEGIN IMMEDIATE TRANSACTION", "SAVEPOINT kwlevel1",
                                        "RELEASE SAVEPOINT kwlevel1", "END TRANSACTION"}));
    trace.clear();
    // With no level open, ending and rolling back send nothing and the depth stays at 0 instead of
    // going negative.
    db->endTransaction();
    EXPECT_EQ(db->rollbackTransaction(), 0);
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_TRUE(trace.statements.empty());
}

// rollbackTransaction returns the depth that remains. At depth 2 it gives 1 and undoes B alone,
// leaving A for the outer end to commit; at depth 1 it gives 0 and undoes the whole transaction.
TEST_F(TransactionFixture, InnerRollbackUndoesOnlyItsOwnLevel)
{
    db->beginTransaction();
    db->insertObject(keyA, ObjectMetaData());
    db->beginTransaction();
    db->insertObject(keyB, ObjectMetaData());
    EXPECT_EQ(db->rollbackTransaction(), 1);
    db->endTransaction();
    EXPECT_TRUE(db->objectExists(keyA));
    EXPECT_FALSE(db->objectExists(keyB));
    db->beginTransaction();
    db->insertObject(keyB, ObjectMetaData());
    EXPECT_EQ(db->rollbackTransaction(), 0);
    EXPECT_FALSE(db->objectExists(keyB));
}

// A failed insert must not take the caller's earlier work with it: 'kept' is committed, while the
// keyword that came with the failing record leaves no trace.
TEST_F(TransactionFixture, FailingOperationUndoesItsLevelInsideTheCallersTransaction)
{
    db->insertObject(keyA, ObjectMetaData());
    db->beginTransaction();
    db->addKeyword("kept");
    // The duplicate insert adds a class row and keyword rows before it fails.
    ObjectMetaData record;
    record.addKeyword("fresh");
    EXPECT_THROW(db->insertObject(keyA, record), Error_KeyAlreadyExists);
    EXPECT_EQ(db->transactionDepth(), 1);
    db->endTransaction();
    EXPECT_TRUE(db->keywordExists("kept"));
    EXPECT_FALSE(db->keywordExists("fresh"));
}

// A guard that goes out of scope without commit rolls back. After commit it is inactive, so both a
// direct rollback and its destructor do nothing.
TEST_F(TransactionFixture, GuardRollsBackUnlessCommitted)
{
    {
        TransactionGuard guard(*db);
        db->insertObject(keyA, ObjectMetaData());
    }
    EXPECT_FALSE(db->objectExists(keyA));
    // The first guard's rollback is in the trace and would spoil the check below that none was
    // sent.
    trace.clear();
    {
        TransactionGuard guard(*db);
        db->insertObject(keyA, ObjectMetaData());
        guard.commit();
        EXPECT_FALSE(guard.isActive());
        EXPECT_EQ(guard.rollback(), 0);
    }
    EXPECT_TRUE(db->objectExists(keyA));
    for (const auto& s : trace.statements)
        EXPECT_NE(s, "ROLLBACK");
    {
        // The read guard opens a level as well and gives it back at the end of its scope without a
        // commit.
        ReadTransactionGuard read(*db);
        EXPECT_EQ(db->transactionDepth(), 1);
    }
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(TransactionFixture, FailedCommitIsReportedAndLeavesNoTransactionOpen)
{
    // The failing commit waits this long for the lock, so a short time keeps the test quick.
    db->sqliteDatabase().setBusyTimeout(std::chrono::milliseconds(200));
    // Another connection in the middle of a read holds a SHARED lock, which
    // keeps the commit from writing the file.
    SQLiteDatabase reader(folder.file("t.db"), false, false);
    // A row has to exist, because the reader's cursor holds its lock while it stands on a row and
    // has not reached the end.
    db->insertObject(keyA, ObjectMetaData());
    ASSERT_EQ(reader.execute("BEGIN"), 0);
    auto rows = reader.query("SELECT * FROM Objects");
    ASSERT_FALSE(rows->isAtEnd());
    {
        TransactionGuard guard(*db);
        db->insertObject(keyB, ObjectMetaData());
        // The exception leaves the guard's block intact, and the guard's destructor runs after it
        // without adding a second failure.
        EXPECT_THROW(guard.commit(), Error_KeywordsError);
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    // Asks SQLite itself: a value other than 0 means that no transaction is open there. The depth
    // alone would not show a BEGIN left behind.
    EXPECT_NE(sqlite3_get_autocommit(db->sqliteDatabase().handle()), 0);
    // The cursor goes first, since an unfinished SELECT keeps its read lock even past COMMIT.
    rows.reset();
    ASSERT_EQ(reader.execute("COMMIT"), 0);
    EXPECT_FALSE(db->objectExists(keyB));
    db->insertObject(keyB, ObjectMetaData());
    EXPECT_TRUE(db->objectExists(keyB));
}

// The trigger is temporary, so it belongs to this connection and is not kept in the file. ABORT
// undoes just the statement it stops, so the rows written earlier by the same insertObject remain
// until a level is rolled back.
TEST_F(TransactionFixture, OperationFailingAfterChangingRowsMakesTheEnclosingLevelFail)
{
    // A keyword row that cannot be written makes insertObject fail after it
    // has already added the class, container and object rows.
    ASSERT_EQ(sqlite3_exec(db->sqliteDatabase().handle(),
                           "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Keywords WHEN NEW.Name = 'refused' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ObjectMetaData refused;
    refused.addKeyword("refused");
    const ObjectKey fresh({"NewClass"}, {"Container", "x"});

    // At depth 1 there is no savepoint to return to, so the failure dooms the whole transaction:
    // ending it throws, and A is lost together with the half-made object.
    db->beginTransaction();
    db->insertObject(keyA, ObjectMetaData());
    EXPECT_THROW(db->insertObject(fresh, refused), Error_KeywordsError);
    EXPECT_THROW(db->endTransaction(), Error_KeywordsError); // cannot commit half an operation
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_FALSE(db->objectExists(fresh));
    EXPECT_FALSE(db->objectExists(keyA));

    // Inside a savepoint the failure is confined to that level.
    db->beginTransaction();
    db->insertObject(keyA, ObjectMetaData());
    db->beginTransaction();
    EXPECT_THROW(db->insertObject(fresh, refused), Error_KeywordsError);
    // Rolling back the savepoint removes the partial rows and clears the failure, so the outer end
    // can commit A.
    EXPECT_EQ(db->rollbackTransaction(), 1);
    db->endTransaction();
    EXPECT_TRUE(db->objectExists(keyA));
    EXPECT_FALSE(db->objectExists(fresh));

    // A failure that changed nothing leaves the caller's work committable.
    db->beginTransaction();
    db->insertObject(keyB, ObjectMetaData());
    // The key is already taken, which is reported as its own kind of error and does not stop the
    // outer transaction from committing B.
    EXPECT_THROW(db->insertObject(keyA, ObjectMetaData()), Error_KeyAlreadyExists);
    EXPECT_NO_THROW(db->endTransaction());
    EXPECT_TRUE(db->objectExists(keyB));
}
