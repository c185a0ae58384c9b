// Opening the keyword object database on SQLite.
#include "Keywords/SQLiteObjectDatabase.h"

namespace Keywords {

SQLiteObjectDatabase::SQLiteObjectDatabase(const std::string& path, bool createIfMissing, bool inMemoryCopy,
                                           std::chrono::milliseconds busyTimeout)
    : m_sqliteDatabase(new SQLiteDatabase(path, createIfMissing, inMemoryCopy, busyTimeout))
{
    setDatabase(m_sqliteDatabase);
}

SQLiteObjectDatabase::~SQLiteObjectDatabase()
{
    m_sqliteDatabase.reset();
    setDatabase(nullptr);
}

boost::shared_ptr<SQLiteObjectDatabase> SQLiteObjectDatabase::open(const std::string& path, bool createIfMissing,
                                                                   std::chrono::milliseconds busyTimeout)
{
    boost::shared_ptr<SQLiteObjectDatabase> db(new SQLiteObjectDatabase(path, createIfMissing, false, busyTimeout));
    db->initialize();
    return db;
}

boost::shared_ptr<SQLiteObjectDatabase> SQLiteObjectDatabase::openInMemoryCopy(const std::string& path,
                                                                               std::chrono::milliseconds busyTimeout)
{
    boost::shared_ptr<SQLiteObjectDatabase> db(new SQLiteObjectDatabase(path, false, true, busyTimeout));
    db->initialize();
    return db;
}

void SQLiteObjectDatabase::tablesAbsent(bool& absent)
{
    absent = false;
    for (const char* table :
         {"Objects", "Classes", "Containers", "Keywords", "Collections", "KeywordMappings", "CollectionMappings"}) {
        if (sqliteTableExists(m_sqliteDatabase->handle(), table))
            return;
    }
    absent = true;
}

} // namespace Keywords
