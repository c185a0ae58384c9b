// SQLite connection, prepared statements with bound values, bounded busy
// waits and the row cursor.
#include "Keywords/SQLiteDatabase.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Keywords/Errors.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace Keywords {

namespace {

constexpr std::chrono::milliseconds busyPause{100};

// A damaged file and a lock held too long are told apart from other
// failures, with the file they concern: the user can act on those.
template <class E>
[[noreturn]] void throwWith(const std::string& path, const char* message)
{
    E e;
    if (message)
        e << Info_SQLiteMessage(message);
    if (!path.empty())
        e << Info_DatabaseFile(path);
    throw e;
}

[[noreturn]] void failWith(int rc, const std::string& path, const char* message)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: throwWith<Error_DatabaseDamaged>(path, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throwWith<Error_DatabaseLocked>(path, message);
    default: throwWith<Error_KeywordsError>(path, message);
    }
}

} // namespace

// The connection and its prepared statements. Statements are prepared once
// per text and reused: values are bound, so the texts repeat.
struct SQLiteConnection
{
    sqlite3* db = nullptr;
    std::string path; // the file, also of an in-memory copy
    std::chrono::milliseconds busyTimeout{SQLiteDatabase::defaultBusyTimeout};
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Idle = std::vector<sqlite3_stmt*>;
    // Node-based: an entry stays where it is while others are added.
    std::unordered_map<std::string, Idle, TextHash, std::equal_to<>> idle;

    ~SQLiteConnection()
    {
        for (auto& entry : idle)
            for (sqlite3_stmt* s : entry.second)
                sqlite3_finalize(s);
        if (db)
            sqlite3_close_v2(db);
    }

    // A statement of this text with the values bound, or null with rc set.
    // Values are copied unless they outlive every step (copyValues false).
    // The statement's idle list is handed out for its release.
    sqlite3_stmt* acquire(std::string_view text, const SQLValues& values, int& rc, Idle*& slot, bool copyValues = true)
    {
        sqlite3_stmt* s = nullptr;
        auto found = idle.find(text);
        if (found == idle.end())
            found = idle.emplace(std::string(text), Idle()).first;
        slot = &found->second;
        if (!slot->empty()) {
            s = slot->back();
            slot->pop_back();
        } else {
            rc = sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &s,
                                    nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(s);
                return nullptr;
            }
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            const SQLValue& v = values[i];
            if (const auto* n = std::get_if<std::int64_t>(&v))
                rc = sqlite3_bind_int64(s, index, *n);
            else if (const auto* t = std::get_if<std::string>(&v))
                rc = sqlite3_bind_text(s, index, t->data(), static_cast<int>(t->size()),
                                       copyValues ? SQLITE_TRANSIENT : SQLITE_STATIC);
            else if (const auto* d = std::get_if<double>(&v))
                rc = sqlite3_bind_double(s, index, *d);
            else
                rc = sqlite3_bind_null(s, index);
            if (rc != SQLITE_OK) {
                release(slot, s);
                return nullptr;
            }
        }
        rc = SQLITE_OK;
        return s;
    }

    void release(Idle* slot, sqlite3_stmt* s)
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (slot->size() < 4)
            slot->push_back(s);
        else
            sqlite3_finalize(s);
    }

    // Steps, waiting in short pauses while another connection holds the
    // lock, up to the busy time-out.
    int step(sqlite3_stmt* s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + busyTimeout;
        for (;;) {
            const int rc = sqlite3_step(s);
            if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
                return rc;
            std::this_thread::sleep_for(busyPause);
        }
    }
};

namespace {

class SQLiteDatabaseCursor : public SQLDatabaseCursor
{
public:
    SQLiteDatabaseCursor(SQLDatabase* database, boost::shared_ptr<SQLiteConnection> connection,
                         SQLiteConnection::Idle* slot, sqlite3_stmt* statement)
        : SQLDatabaseCursor(database), m_connection(std::move(connection)), m_slot(slot), m_statement(statement)
    {
        advance();
    }

    ~SQLiteDatabaseCursor() override { finish(); }

protected:
    bool doIsAtEnd() const override { return m_statement == nullptr; }
    void doNext() override { advance(); }
    int doColumnCount() const override { return m_statement ? sqlite3_column_count(m_statement) : 0; }
    int doIntValue(int column) const override { return m_statement ? sqlite3_column_int(m_statement, column) : 0; }
    double doDoubleValue(int column) const override
    {
        return m_statement ? sqlite3_column_double(m_statement, column) : 0.0;
    }
    void doTextValue(int column, std::string& out) const override
    {
        if (!m_statement)
            return;
        const auto* text = sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        out.assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<std::size_t>(size) : 0);
    }

private:
    void advance()
    {
        if (!m_statement)
            return;
        const int rc = m_connection->step(m_statement);
        if (rc == SQLITE_ROW)
            return;
        finish();
        if (rc != SQLITE_DONE)
            // An error or a lock held too long is not "no rows".
            failWith(sqlite3_extended_errcode(m_connection->db), m_connection->path, sqlite3_errmsg(m_connection->db));
    }

    void finish()
    {
        if (m_statement)
            m_connection->release(m_slot, m_statement);
        m_statement = nullptr;
    }

    boost::shared_ptr<SQLiteConnection> m_connection;
    SQLiteConnection::Idle* m_slot;
    sqlite3_stmt* m_statement;
};

int mapCode(int rc)
{
    if (rc == SQLITE_DONE)
        return SQLDatabase::Done;
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        return SQLDatabase::ConstraintViolated;
    return SQLDatabase::Failed;
}

// SQLite opens a database only by its name, so the one reader cannot hand
// it a descriptor. The file is opened through the reader first and held
// (vetted, -1 when there was none yet); once SQLite has opened the name, the
// file SQLite holds must still be at the name (SQLite's own check, which
// compares the inode it holds with the name's) and the name must still be
// the vetted regular file. A pipe or device put there between the look and
// SQLite's open is then never read or written: SQLite opens it without
// waiting (read and write, no data is read before a statement runs), and
// the connection is closed at once. Only a name switched to and fro twice
// within the moment between these two looks would pass.
bool opensTheVettedFile(sqlite3* db, const std::string& path, int vetted)
{
    int moved = 1;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved)
        return false;
    struct stat now
    {
    }, held{};
    if (::stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode))
        return false;
    return vetted < 0 || (::fstat(vetted, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino);
}

int copyIntoMemory(const std::string& path, int vetted, sqlite3* destination, std::chrono::milliseconds timeout,
                   bool& replaced)
{
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    replaced = rc == SQLITE_OK && !opensTheVettedFile(source, path, vetted);
    if (replaced)
        rc = SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
        if (!backup)
            rc = sqlite3_errcode(destination);
        else {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
                std::this_thread::sleep_for(busyPause);
            } while (std::chrono::steady_clock::now() < deadline);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    sqlite3_close_v2(source);
    return rc;
}

} // namespace

constexpr std::chrono::milliseconds SQLiteDatabase::defaultBusyTimeout;

SQLiteDatabase::SQLiteDatabase(const std::string& path, bool createIfMissing, bool inMemoryCopy,
                               std::chrono::milliseconds busyTimeout)
    : m_connection(new SQLiteConnection)
{
    m_connection->busyTimeout = busyTimeout;
    // SQLite opens whatever is at the name for reading and writing: a pipe
    // there would be waited on, a device read without end.
    std::string why;
    WideFile::RegularFileRead file = WideFile::RegularFileRead::Failed;
    struct Vetted
    {
        int fd;
        ~Vetted()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } vetted{WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, file, why)};
    if (vetted.fd < 0 && file != WideFile::RegularFileRead::Missing)
        failWith(SQLITE_CANTOPEN, path, WideFile::RegularFileProblem(path, file, why).c_str());
    sqlite3* db = nullptr;
    int rc = 0;
    bool replaced = false;
    if (!inMemoryCopy) {
        const int flags = SQLITE_OPEN_READWRITE | (createIfMissing ? SQLITE_OPEN_CREATE : 0);
        rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        replaced = rc == SQLITE_OK && !opensTheVettedFile(db, path, vetted.fd);
    } else {
        rc = sqlite3_open(":memory:", &db);
        if (rc == SQLITE_OK)
            rc = copyIntoMemory(path, vetted.fd, db, busyTimeout, replaced);
    }
    if (replaced) {
        sqlite3_close_v2(db);
        failWith(SQLITE_CANTOPEN, path, ("'" + path + "' was replaced while it was opened").c_str());
    }
    if (rc != SQLITE_OK) {
        // The copy's failure is the source file's, so SQLite's text for the
        // code says more than the in-memory connection's last message.
        const std::string message = inMemoryCopy || !db ? sqlite3_errstr(rc) : sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        failWith(rc, path, message.c_str());
    }
    m_connection->db = db;
    m_connection->path = path;
    // Each nested level is a savepoint, whose undo pages would otherwise go
    // to a temporary file; they are never needed after a crash.
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
}

SQLiteDatabase::~SQLiteDatabase() = default;

void SQLiteDatabase::setBusyTimeout(std::chrono::milliseconds timeout) { m_connection->busyTimeout = timeout; }

std::chrono::milliseconds SQLiteDatabase::busyTimeout() const { return m_connection->busyTimeout; }

sqlite3* SQLiteDatabase::handle() const { return m_connection->db; }

void SQLiteDatabase::quickCheck()
{
    // A page the check cannot even read ends the query with the damage.
    auto rows = query("PRAGMA quick_check");
    std::string finding;
    if (!rows->isAtEnd())
        rows->textValue(0, finding);
    if (finding != "ok")
        throwWith<Error_DatabaseDamaged>(m_connection->path,
                                         finding.empty() ? "the quick check gave no answer" : finding.c_str());
}

void SQLiteDatabase::raiseLastFailure() const
{
    failWith(sqlite3_extended_errcode(m_connection->db), m_connection->path, sqlite3_errmsg(m_connection->db));
}

int SQLiteDatabase::stepOnce(std::string_view text)
{
    int rc = 0;
    SQLiteConnection::Idle* slot = nullptr;
    sqlite3_stmt* s = m_connection->acquire(text, {}, rc, slot);
    if (!s)
        return rc;
    rc = m_connection->step(s);
    m_connection->release(slot, s);
    return rc;
}

boost::shared_ptr<SQLDatabaseCursor> SQLiteDatabase::doQuery(std::string_view text, const SQLValues& values)
{
    int rc = 0;
    SQLiteConnection::Idle* slot = nullptr;
    sqlite3_stmt* s = m_connection->acquire(text, values, rc, slot);
    if (!s)
        failWith(rc, m_connection->path, sqlite3_errmsg(m_connection->db));
    return boost::shared_ptr<SQLDatabaseCursor>(new SQLiteDatabaseCursor(this, m_connection, slot, s));
}

int SQLiteDatabase::doExecute(std::string_view text, const SQLValues& values)
{
    int rc = 0;
    // The values live until the statement is reset below: no copies.
    SQLiteConnection::Idle* slot = nullptr;
    sqlite3_stmt* s = m_connection->acquire(text, values, rc, slot, false);
    if (!s)
        return mapCode(rc);
    rc = m_connection->step(s);
    m_connection->release(slot, s);
    return mapCode(rc);
}

int SQLiteDatabase::doExecuteInsert(std::string_view text, const SQLValues& values, int& rowId)
{
    const int code = doExecute(text, values);
    if (code != Done)
        return code;
    const sqlite3_int64 id = sqlite3_last_insert_rowid(m_connection->db);
    if (id > 2147483647)
        return Failed;
    rowId = static_cast<int>(id);
    return Done;
}

int SQLiteDatabase::doBeginTransaction() { return mapCode(stepOnce("BEGIN IMMEDIATE TRANSACTION")); }

int SQLiteDatabase::doEndTransaction() { return mapCode(stepOnce("END TRANSACTION")); }

int SQLiteDatabase::doRollback() { return mapCode(stepOnce("ROLLBACK")); }

bool SQLiteDatabase::doInTransaction() const { return sqlite3_get_autocommit(m_connection->db) == 0; }

long long SQLiteDatabase::doTotalChanges() const { return sqlite3_total_changes64(m_connection->db); }

bool sqliteTableExists(SQLiteDatabase& database, const std::string& table)
{
    // A schema that cannot be read throws: it is no reason to make tables.
    return !database.query("SELECT name FROM sqlite_master WHERE type='table' AND name=?", {table})->isAtEnd();
}

namespace {

// The pragma of a table's columns, prepared on the raw connection; null
// with rc set when it cannot be prepared.
sqlite3_stmt* tableInfo(SQLiteDatabase& database, const std::string& table, int& rc)
{
    std::string quoted = "\"";
    for (const char c : table)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    const std::string text = "pragma table_info(" + quoted + ")";
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(database.handle(), text.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

} // namespace

int sqliteColumnIndex(SQLiteDatabase& database, const std::string& table, const std::string& column, int& index)
{
    index = -1;
    int rc = SQLITE_OK;
    sqlite3_stmt* statement = tableInfo(database, table, rc);
    if (!statement)
        return rc;
    for (int row = 0; sqlite3_step(statement) == SQLITE_ROW; ++row) {
        const auto* name = sqlite3_column_text(statement, 1);
        if (name && column == reinterpret_cast<const char*>(name)) {
            index = row;
            break;
        }
    }
    sqlite3_finalize(statement);
    return SQLITE_OK;
}

int sqliteColumnType(SQLiteDatabase& database, const std::string& table, int index, std::string& type)
{
    int rc = SQLITE_OK;
    sqlite3_stmt* statement = tableInfo(database, table, rc);
    if (!statement)
        return rc;
    int result = 1;
    for (int row = 0; sqlite3_step(statement) == SQLITE_ROW;) {
        if (sqlite3_column_type(statement, 2) == SQLITE_NULL)
            continue;
        if (row++ == index) {
            type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            result = 0;
            break;
        }
    }
    sqlite3_finalize(statement);
    return result;
}

} // namespace Keywords
