// A small SQL connection interface, its row cursor and the statement builder
// with which the object database assembles its statements. Values never
// enter a statement's text: each is a "?" bound when the statement runs.
#pragma once

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Keywords {

// A bound value: SQL NULL, an integer or a text.
using SQLValue = std::variant<std::monostate, std::int64_t, std::string, double>;
using SQLValues = std::vector<SQLValue>;

class SQLDatabase;

class SQLDatabaseCursor : boost::noncopyable
{
public:
    explicit SQLDatabaseCursor(SQLDatabase* database) : m_database(database) {}
    virtual ~SQLDatabaseCursor();

    bool isAtEnd() const { return doIsAtEnd(); }
    // Nothing at the end. A failed or busy step throws Error_KeywordsError
    // instead of passing for the end of the rows.
    void next();
    int columnCount() const { return doColumnCount(); }
    // Throw Error_CursorOutOfBounds at the end.
    int intValue(int column) const;
    double doubleValue(int column) const;
    void textValue(int column, std::string& out) const;
    SQLDatabase* database() const { return m_database; }

protected:
    virtual bool doIsAtEnd() const = 0;
    virtual void doNext() = 0;
    virtual int doColumnCount() const = 0;
    virtual int doIntValue(int column) const = 0;
    virtual double doDoubleValue(int column) const = 0;
    virtual void doTextValue(int column, std::string& out) const = 0;

private:
    SQLDatabase* m_database;
};

// Result codes of changes: 0 done, 1 a constraint was violated, 2 other failure.
class SQLDatabase : boost::noncopyable
{
public:
    enum ResultCode {
        Done = 0,
        ConstraintViolated = 1,
        Failed = 2
    };

    virtual ~SQLDatabase();

    // A cursor on the first row; Error_KeywordsError when the statement
    // cannot be prepared or its first step fails.
    boost::shared_ptr<SQLDatabaseCursor> query(std::string_view text, const SQLValues& values = {})
    {
        return doQuery(text, values);
    }
    int execute(std::string_view text, const SQLValues& values = {}) { return doExecute(text, values); }
    // On 0, rowId is the new row's id; an id beyond 32 bits gives 2.
    int executeInsert(std::string_view text, const SQLValues& values, int& rowId)
    {
        return doExecuteInsert(text, values, rowId);
    }
    int beginTransaction() { return doBeginTransaction(); }
    int endTransaction() { return doEndTransaction(); }
    int rollback() { return doRollback(); }
    // Whether the connection holds an open transaction.
    bool inTransaction() const { return doInTransaction(); }
    // Rows changed through this connection since it was opened.
    long long totalChanges() const { return doTotalChanges(); }
    // Throws the error of the last call that failed: Error_KeywordsError,
    // or a kind the engine tells apart (a damaged file, a lock held too
    // long) with the file concerned.
    [[noreturn]] virtual void raiseLastFailure() const;

protected:
    virtual boost::shared_ptr<SQLDatabaseCursor> doQuery(std::string_view text, const SQLValues& values) = 0;
    virtual int doExecute(std::string_view text, const SQLValues& values) = 0;
    virtual int doExecuteInsert(std::string_view text, const SQLValues& values, int& rowId) = 0;
    virtual int doBeginTransaction() = 0;
    virtual int doEndTransaction() = 0;
    virtual int doRollback() = 0;
    virtual bool doInTransaction() const = 0;
    virtual long long doTotalChanges() const = 0;
};

class SQLStatement
{
public:
    enum Token {
        Select,
        InsertInto,
        Join,
        LeftJoin,
        Where,
        Update,
        On,
        Equal,
        NotEqual,
        Greater,
        GreaterOrEqual,
        Less,
        LessOrEqual,
        Values,
        Null,
        From,
        Delete,
        Or,
        And,
        Comma,
        Set,
        OpenParenthesis,
        CloseParenthesis,
        CreateTable,
        Constraint,
        Unique,
        Integer,
        Text,
        PrimaryKey,
        ForeignKey,
        References,
        Like,
        GroupBy,
        Distinct,
        AlterTable,
        Add,
        OrderBy,
        Escape,
        Count
    };

    SQLStatement& appendToken(Token token);
    // Table and column names, "*", and the escape literal: never input.
    SQLStatement& appendName(const char* name);
    // Values are never spliced into the text: each appends " ? " and the
    // value is bound when the statement runs, so no input can change the SQL.
    SQLStatement& appendText(const std::string& value);
    SQLStatement& appendInt(std::int64_t value);
    // Bound as the number six significant digits give, the value a statement
    // written with the stream's default number form would have stored.
    SQLStatement& appendDouble(double value);
    std::string text() const { return m_text.str(); }
    const SQLValues& values() const { return m_values; }

private:
    std::ostringstream m_text;
    SQLValues m_values;
};

} // namespace Keywords
