// Helpers shared by the keyword database tests: a scratch folder, a log
// recorder, a statement recorder on the SQLite connection.
#pragma once

#include "Imported/FaultJournal/ErrorLogger.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace KeywordsTest {

// A new folder for each object, deleted with everything in it at the end of its life. Declare it
// before whatever opens files in it, so that those are closed first.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable string of
        // its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "kwtest-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct LogRecorder : FaultJournal::ErrorLogger
{
    // Kept apart from the logger so that a test can read the lines without access to the recorder.
    // The mutex guards both lists against writers on different threads.
    struct Lines
    {
        std::mutex mutex;
        std::vector<std::string> errors, infos;
    };
    explicit LogRecorder(Lines& lines) : m_lines(lines) {}
    void writeError(const std::string& m) override
    {
        std::lock_guard<std::mutex> l(m_lines.mutex);
        m_lines.errors.push_back(m);
    }
    void writeInfo(const std::string& m) override
    {
        std::lock_guard<std::mutex> l(m_lines.mutex);
        m_lines.infos.push_back(m);
    }
    // A reference, so the lines must outlive the recorder.
    Lines& m_lines;
};

// Installs a recorder for the lifetime of the object.
class RecordedLog
{
public:
    RecordedLog() { FaultJournal::ErrorLogger::install(new LogRecorder(lines)); }
    // Takes the recorder out before lines is destroyed, since members go after the destructor
    // body.
    ~RecordedLog() { FaultJournal::ErrorLogger::install(nullptr); }
    LogRecorder::Lines lines;
};

// Drops leading and trailing blanks and folds runs into one: ' SELECT  Name ' becomes 'SELECT
// Name'. Blanks inside quoted text are folded too.
inline std::string collapseBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Every statement the connection starts, blanks collapsed.
class StatementTrace
{
public:
    explicit StatementTrace(sqlite3* db) : m_db(db)
    {
        // SQLite keeps this pointer, so the object must stay where it is and end before the
        // connection closes.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    std::vector<std::string> statements;
    void clear() { statements.clear(); }

private:
    static int callback(unsigned, void* self, void* statement, void*)
    {
        // sqlite3_sql gives the text with its placeholders, not the bound values.
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<StatementTrace*>(self)->statements.push_back(collapseBlanks(sql ? sql : ""));
        return 0;
    }
    sqlite3* m_db;
};

} // namespace KeywordsTest
