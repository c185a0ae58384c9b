// The SQL connection on one SQLite file (or on an in-memory copy of one).
// Waiting for another process's lock is bounded: after the busy time-out
// the operation fails with Error_DatabaseLocked instead of waiting forever.
#pragma once

#include "Keywords/SQLDatabase.h"

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <string>
#include <string_view>

struct sqlite3;

namespace Keywords {

struct SQLiteConnection;

class SQLiteDatabase : public SQLDatabase
{
public:
    static constexpr std::chrono::milliseconds defaultBusyTimeout{30000};

    // Opens the file (created when missing and createIfMissing), or, with
    // inMemoryCopy, copies the whole file into a private in-memory database
    // that is never written back. Throws Error_KeywordsError: for a file
    // that is no database or is damaged Error_DatabaseDamaged, for a lock
    // held past the busy time-out Error_DatabaseLocked, each with the file.
    SQLiteDatabase(const std::string& path, bool createIfMissing, bool inMemoryCopy,
                   std::chrono::milliseconds busyTimeout = defaultBusyTimeout);
    ~SQLiteDatabase() override;

    void setBusyTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds busyTimeout() const;
    // Prepares, steps once and finalizes; SQLite's own result code.
    int stepOnce(std::string_view text);
    sqlite3* handle() const;
    // SQLite's own quick check of every page, also of those a full read of
    // the tables never visits (indexes, free pages). Error_DatabaseDamaged
    // with the file and SQLite's first finding when it is not "ok".
    void quickCheck();
    [[noreturn]] void raiseLastFailure() const override;

protected:
    boost::shared_ptr<SQLDatabaseCursor> doQuery(std::string_view text, const SQLValues& values) override;
    int doExecute(std::string_view text, const SQLValues& values) override;
    int doExecuteInsert(std::string_view text, const SQLValues& values, int& rowId) override;
    int doBeginTransaction() override;
    int doEndTransaction() override;
    int doRollback() override;
    bool doInTransaction() const override;
    long long doTotalChanges() const override;

private:
    // Cursors share the connection, so it closes only after the last of them.
    boost::shared_ptr<SQLiteConnection> m_connection;
};

// Whether the database has a table of this name (the name is bound);
// throws Error_KeywordsError when the schema cannot be read.
bool sqliteTableExists(SQLiteDatabase& database, const std::string& table);

// Schema inspection through "pragma table_info" (the table name is quoted
// as an identifier). sqliteColumnIndex sets index to the 0-based position
// of the column of exactly this name, or -1; sqliteColumnType copies the
// declared type of the column at index (counting only columns with a type
// entry) and returns 1 when the table has fewer columns. Both return
// SQLite's code of preparing the pragma, 0 on success.
int sqliteColumnIndex(SQLiteDatabase& database, const std::string& table, const std::string& column, int& index);
int sqliteColumnType(SQLiteDatabase& database, const std::string& table, int index, std::string& type);

} // namespace Keywords
