// The keyword object database on one SQLite file.
#pragma once

#include "Keywords/SQLObjectDatabase.h"
#include "Keywords/SQLiteDatabase.h"

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <string>

namespace Keywords {

class SQLiteObjectDatabase : public SQLObjectDatabase
{
public:
    SQLiteObjectDatabase(const std::string& path, bool createIfMissing, bool inMemoryCopy,
                         std::chrono::milliseconds busyTimeout = SQLiteDatabase::defaultBusyTimeout);
    ~SQLiteObjectDatabase() override;

    // Opened and initialised (tables created when none exists).
    static boost::shared_ptr<SQLiteObjectDatabase>
    open(const std::string& path, bool createIfMissing,
         std::chrono::milliseconds busyTimeout = SQLiteDatabase::defaultBusyTimeout);
    // A private in-memory copy of the file, never written back.
    static boost::shared_ptr<SQLiteObjectDatabase>
    openInMemoryCopy(const std::string& path,
                     std::chrono::milliseconds busyTimeout = SQLiteDatabase::defaultBusyTimeout);

    SQLiteDatabase& sqliteDatabase() const { return *m_sqliteDatabase; }

    // Moves a damaged file aside, with its journal when there is one, as
    // "<file>.damaged-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... when that name
    // is taken), so that a new database can be made in its place; nothing is
    // deleted. The new name; Error_KeywordsError with the file when it
    // cannot be moved.
    static std::string setAsideFile(const std::string& path);

protected:
    void tablesAbsent(bool& absent) override;

private:
    boost::shared_ptr<SQLiteDatabase> m_sqliteDatabase;
};

} // namespace Keywords
