// A keyword database file that is damaged or locked by another process:
// the error names the file and the cause, a damaged file can be set aside
// for a new database, and a lock is waited for only as long as asked.
#include "Keywords/Errors.h"
#include "Keywords/SQLiteDatabase.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

using namespace Keywords;
using KeywordsTest::ScratchFolder;

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kShortWait{200};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A database of many objects, so that it spans many pages.
void makeDatabase(const std::string& path)
{
    auto db = SQLiteObjectDatabase::open(path, true);
    TransactionGuard guard(*db);
    for (int i = 0; i < 400; ++i)
        db->insertObject(ObjectKey({"Profile"}, {"object " + std::to_string(i) + std::string(40, 'x')}),
                         ObjectMetaData());
    guard.commit();
}

// Every object, read as the program reads them at start.
std::size_t objectCount(ObjectDatabase& db)
{
    ObjectMetaDataMap all;
    ReadTransactionGuard guard(db);
    db.loadAllObjects(all);
    return all.size();
}

template <class Error>
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return describeError(e);
    } catch (const std::exception& e) {
        return "other error: " + describeError(e);
    }
    return "no error";
}

} // namespace

TEST(DamagedFile, IsReportedWithTheFileAndTheCauseByBothWaysOfOpening)
{
    ScratchFolder folder;
    const std::string good = folder.file("good.db");
    makeDatabase(good);
    const std::string pages = readFile(good);
    ASSERT_GT(pages.size(), 8u * 4096u);
    std::string damagedPages = pages;
    for (std::size_t i = 4096; i < damagedPages.size(); ++i)
        damagedPages[i] = char(i * 7 + 3);
    // clang-format off
    const struct { const char* name; std::string bytes; const char* cause; } cases[] = {
        {"random.db", std::string(9000, '\x5a'), "(file is not a database)"},
        {"header.db", "SQLite format 3" + std::string(1, '\0') + std::string(600, '\xff'), "(file is not a database)"},
        {"pages.db", damagedPages, "(database disk image is malformed)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        writeFile(path, c.bytes);
        const std::string expected = path + ": keyword database file is damaged " + c.cause;
        EXPECT_EQ(errorOf<Error_DatabaseDamaged>([&] {
                      auto copy = SQLiteObjectDatabase::openInMemoryCopy(path, kShortWait);
                      objectCount(*copy);
                  }),
                  expected)
            << c.name;
        EXPECT_EQ(errorOf<Error_DatabaseDamaged>([&] {
                      auto db = SQLiteObjectDatabase::open(path, true, kShortWait);
                      objectCount(*db);
                  }),
                  expected)
            << c.name;
        // Neither way of opening changed the file.
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
    }
}

TEST(DamagedFile, IsSetAsideWhole)
{
    ScratchFolder folder;
    const std::string path = folder.file("keywords.db");
    const std::string bytes(9000, '\x5a');
    writeFile(path, bytes);
    writeFile(path + "-journal", "journal of the damaged file");
    const std::string first = SQLiteObjectDatabase::setAsideFile(path);
    EXPECT_EQ(first.rfind(path + ".damaged-", 0), 0u) << first;
    // "<file>.damaged-YYYYMMDD-HHMMSS"
    EXPECT_EQ(first.size(), path.size() + std::string(".damaged-20261219-101500").size()) << first;
    EXPECT_EQ(readFile(first), bytes);
    EXPECT_EQ(readFile(first + "-journal"), "journal of the damaged file");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-journal"));

    // A new database in its place; one damaged within the same second
    // again is kept beside the first.
    {
        auto db = SQLiteObjectDatabase::open(path, true, kShortWait);
        EXPECT_EQ(objectCount(*db), 0u);
    }
    writeFile(path, "damaged again");
    const std::string second = SQLiteObjectDatabase::setAsideFile(path);
    EXPECT_NE(second, first);
    EXPECT_EQ(readFile(second), "damaged again");
    EXPECT_EQ(readFile(first), bytes);

    // A file that cannot be moved is an error that names it.
    EXPECT_EQ(errorOf<Error_KeywordsError>([&] { SQLiteObjectDatabase::setAsideFile(folder.file("absent.db")); }),
              folder.file("absent.db") + ": keyword database error (cannot be moved aside: No such file or directory)");
}

TEST(LockedFile, IsReportedWithTheFileAfterTheWaitAndOpensOnceReleased)
{
    ScratchFolder folder;
    const std::string path = folder.file("keywords.db");
    makeDatabase(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // A writer in the middle of its commit keeps every reader out.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string expected = path + ": keyword database file is locked by another process (database is locked)";
    for (const bool copy : {true, false}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(errorOf<Error_DatabaseLocked>([&] {
                      auto db = copy ? SQLiteObjectDatabase::openInMemoryCopy(path, kShortWait)
                                     : SQLiteObjectDatabase::open(path, false, kShortWait);
                      objectCount(*db);
                  }),
                  expected)
            << copy;
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, kShortWait - std::chrono::milliseconds(20)) << copy;
        // The short wait, not the default one: a busy machine is late by
        // far less than that.
        EXPECT_LT(waited, SQLiteDatabase::defaultBusyTimeout / 2) << copy;
    }
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    auto copy = SQLiteObjectDatabase::openInMemoryCopy(path, kShortWait);
    EXPECT_EQ(objectCount(*copy), 400u);
    auto db = SQLiteObjectDatabase::open(path, false, kShortWait);
    EXPECT_EQ(objectCount(*db), 400u);
}
