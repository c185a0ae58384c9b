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

protected:
    void tablesAbsent(bool& absent) override;

private:
    boost::shared_ptr<SQLiteDatabase> m_sqliteDatabase;
};

} // namespace Keywords
