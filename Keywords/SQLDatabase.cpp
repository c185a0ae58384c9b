// The SQL connection interface's checks and the statement builder.
#include "Keywords/SQLDatabase.h"

#include "Keywords/Errors.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace Keywords {

// Guards the row cursor's reads and builds statements whose values travel apart from their text.
// The public cursor calls test for the end first and only then pass to the virtual do methods. The
// builder grows a text and a value list in step: the n-th question mark belongs to the n-th value,
// so both must reach the database together.
SQLDatabaseCursor::~SQLDatabaseCursor() = default;

void SQLDatabaseCursor::next()
{
    if (!doIsAtEnd())
        doNext();
}

int SQLDatabaseCursor::intValue(int column) const
{
    if (doIsAtEnd())
        throw Error_CursorOutOfBounds();
    return doIntValue(column);
}

double SQLDatabaseCursor::doubleValue(int column) const
{
    if (doIsAtEnd())
        throw Error_CursorOutOfBounds();
    return doDoubleValue(column);
}

void SQLDatabaseCursor::textValue(int column, std::string& out) const
{
    if (doIsAtEnd())
        throw Error_CursorOutOfBounds();
    doTextValue(column, out);
}

SQLDatabase::~SQLDatabase() = default;

void SQLDatabase::raiseLastFailure() const { throw Error_KeywordsError(); }

SQLStatement& SQLStatement::appendToken(Token token)
{
    // Indexed by the number of the Token, so the order must match the enum: Where is 4 and
    // texts[4] is " WHERE ".
    static const char* const texts[] = {
        " SELECT ",     " INSERT INTO ", " JOIN ",     " LEFT JOIN ", " WHERE ",       " UPDATE ",
        " ON ",         " = ",           " != ",       " > ",         " >= ",          " < ",
        " <= ",         " VALUES ",      " null ",     " FROM ",      " DELETE ",      " OR ",
        " AND ",        " , ",           " SET ",      " ( ",         " ) ",           " CREATE TABLE ",
        " CONSTRAINT ", " UNIQUE ",      " INTEGER ",  " TEXT ",      " PRIMARY KEY ", " FOREIGN KEY ",
        " REFERENCES ", " LIKE ",        " GROUP BY ", " DISTINCT ",  " ALTER TABLE ", " ADD ",
        " ORDER BY ",   "ESCAPE",        "COUNT"};
    const auto index = static_cast<unsigned>(token);
    // A negative token turns into a huge unsigned number, so one test covers both ends of the
    // range; a token outside it appends nothing.
    if (index < sizeof texts / sizeof texts[0])
        m_text << texts[index];
    return *this;
}

SQLStatement& SQLStatement::appendName(const char* name)
{
    m_text << ' ' << name << ' ';
    return *this;
}

SQLStatement& SQLStatement::appendText(const std::string& value)
{
    m_text << " ? ";
    m_values.emplace_back(value);
    return *this;
}

SQLStatement& SQLStatement::appendInt(std::int64_t value)
{
    m_text << " ? ";
    m_values.emplace_back(value);
    return *this;
}

SQLStatement& SQLStatement::appendDouble(double value)
{
    // Not finite: bound as it is (SQLite stores NULL for NaN).
    if (std::isfinite(value)) {
        // The value is written out and read back at the stream's default precision: 1234567
        // becomes 1.23457e+06 and is bound as 1234570. The classic locale keeps the decimal point
        // the same whatever the global locale is.
        std::ostringstream form;
        form.imbue(std::locale::classic());
        form << value;
        std::istringstream back(form.str());
        back.imbue(std::locale::classic());
        back >> value;
    }
    m_text << " ? ";
    m_values.emplace_back(value);
    return *this;
}

} // namespace Keywords
