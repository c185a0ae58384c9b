// Opening the keyword object database on SQLite.
#include "Keywords/SQLiteObjectDatabase.h"

#include "Keywords/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace Keywords {

SQLiteObjectDatabase::SQLiteObjectDatabase(const std::string& path, bool createIfMissing, bool inMemoryCopy,
                                           std::chrono::milliseconds busyTimeout)
    : m_sqliteDatabase(new SQLiteDatabase(path, createIfMissing, inMemoryCopy, busyTimeout))
{
    // The base class gets the same connection that m_sqliteDatabase keeps under its concrete type,
    // which helpers such as sqliteTableExists need. If opening throws, this line is never reached.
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
    // Runs on the finished object, so virtual calls reach this class's overrides such as
    // tablesAbsent. If it throws, db destroys the object.
    db->initialize();
    return db;
}

boost::shared_ptr<SQLiteObjectDatabase> SQLiteObjectDatabase::openInMemoryCopy(const std::string& path,
                                                                               std::chrono::milliseconds busyTimeout)
{
    boost::shared_ptr<SQLiteObjectDatabase> db(new SQLiteObjectDatabase(path, false, true, busyTimeout));
    // Whatever this writes stays in the memory copy.
    db->initialize();
    return db;
}

std::string SQLiteObjectDatabase::setAsideFile(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string aside = base;
    std::error_code ec;
    // rename replaces an existing target without asking, so both the file's and the journal's new
    // names must be free. symlink_status makes a dangling link count as taken too. Each try starts
    // from base: "-2", then "-3", not "-2-3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec))
                    || std::filesystem::exists(std::filesystem::symlink_status(aside + "-journal", ec));
         ++n)
        aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Error_KeywordsError e;
        e << Info_DatabaseFile(path)
          << Info_SQLiteMessage(std::string("cannot be moved aside: ") + std::strerror(errno));
        throw e;
    }
    // A hot journal belongs to the damaged file, never to the new one.
    const std::string journal = path + "-journal";
    // SQLite finds a journal by its database's name, so the two must keep matching names.
    if (std::filesystem::exists(std::filesystem::symlink_status(journal, ec))
        && std::rename(journal.c_str(), (aside + "-journal").c_str()) != 0) {
        // Saved first, because the rename back can overwrite errno.
        const int error = errno;
        // Tries to reunite the database with the journal that stayed behind.
        std::rename(aside.c_str(), path.c_str());
        Error_KeywordsError e;
        e << Info_DatabaseFile(journal)
          << Info_SQLiteMessage(std::string("cannot be moved aside: ") + std::strerror(error));
        throw e;
    }
    return aside;
}

void SQLiteObjectDatabase::tablesAbsent(bool& absent)
{
    // Stays false if a lookup below throws.
    absent = false;
    for (const char* table :
         {"Objects", "Classes", "Containers", "Keywords", "Collections", "KeywordMappings", "CollectionMappings"}) {
        // One table is enough: with only "Keywords" present, the fourth lookup returns and absent
        // stays false.
        if (sqliteTableExists(*m_sqliteDatabase, table))
            return;
    }
    absent = true;
}

} // namespace Keywords
