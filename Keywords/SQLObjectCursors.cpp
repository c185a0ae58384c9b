// Cursors and mutator of the SQL object database.
#include "Keywords/SQLObjectCursors.h"

#include "Keywords/KeyPathCodec.h"

namespace Keywords {

// Turns SQL rows into the keys, names and groups that the object database's cursors hand out, and
// lets a caller change the object a cursor stands on. The cursors copy the key or name out of the
// row as soon as they reach it, so each step must be followed by a fresh read. The mutator holds
// no object of its own: it takes the cursor's present key on each call and passes the work to the
// database. Only the description and the dates come straight from the cursor's row.
ObjectKey readRowKey(const SQLDatabaseCursor& rows)
{
    std::string classText, containerText, nameText;
    rows.textValue(0, classText);
    rows.textValue(1, containerText);
    rows.textValue(2, nameText);
    std::string objectText = containerText;
    // The separator is added only behind a real container path; an object without a container
    // would otherwise get a path that begins with a separator.
    if (!containerText.empty())
        objectText += keyPathSeparator;
    objectText += nameText;
    return makeObjectKeyFromStoredPaths(classText, objectText);
}

SQLObjectDatabaseDataCursor::SQLObjectDatabaseDataCursor(boost::shared_ptr<SQLDatabaseCursor> rows)
    : m_rows(std::move(rows))
{
    // The row cursor already stands on the first row, so its name is read here and not at the
    // first step. An empty result has to be tested for, because textValue throws at the end.
    if (!m_rows->isAtEnd())
        m_rows->textValue(0, m_value);
}

void SQLObjectDatabaseDataCursor::doNext()
{
    m_rows->next();
    // At the end m_value keeps the last name; only doIsAtEnd tells that it no longer counts.
    if (!m_rows->isAtEnd())
        m_rows->textValue(0, m_value);
}

// The mutator receives this cursor while it is still being built and merely stores the pointer.
// The cursor owns the mutator, so a pointer from doMutator is good only as long as the cursor
// lives.
SQLObjectDatabaseObjectsCursor::SQLObjectDatabaseObjectsCursor(ObjectDatabase* database,
                                                               boost::shared_ptr<SQLDatabaseCursor> rows)
    : m_rows(std::move(rows)), m_mutator(new SQLObjectMutator(this, database))
{
    if (!m_rows->isAtEnd())
        m_current = readRowKey(*m_rows);
}

SQLObjectDatabaseObjectsCursor::~SQLObjectDatabaseObjectsCursor()
{
    m_mutator.reset(); // before the rows it reads
}

void SQLObjectDatabaseObjectsCursor::doNext()
{
    m_rows->next();
    if (!m_rows->isAtEnd())
        m_current = readRowKey(*m_rows);
}

SQLObjectDatabaseObjectsAndDataCursor::SQLObjectDatabaseObjectsAndDataCursor(boost::shared_ptr<SQLDatabaseCursor> rows)
    : m_rows(std::move(rows))
{
    advance();
}

// Gathers one object's rows and stops on the first row of the next object. Rows (A, x), (A, y),
// (B, z) give A with {x, y} while m_rows already stands on B; the next call gives B with {z} and
// meets the end.
void SQLObjectDatabaseObjectsAndDataCursor::advance()
{
    m_values.clear();
    if (m_rows->isAtEnd())
        return;
    m_current = readRowKey(*m_rows);
    std::string name;
    m_rows->textValue(3, name);
    m_values.insert(name);
    m_rows->next();
    for (;;) {
        if (m_rows->isAtEnd()) {
            // The rows are used up, but the caller has not seen this group yet. Without the flag
            // isAtEnd would be true at once and the last object would be lost.
            m_lastGroupPending = true;
            return;
        }
        // Only neighbouring rows are joined, so the query must return the rows of one object
        // together; otherwise the object appears more than once.
        if (readRowKey(*m_rows) != m_current)
            return;
        m_rows->textValue(3, name);
        m_values.insert(name);
        m_rows->next();
    }
}

void SQLObjectDatabaseObjectsAndDataCursor::next()
{
    if (!m_lastGroupPending)
        advance();
    else {
        // The caller is leaving the last group; with the flag down isAtEnd becomes true. The key
        // stays that of the last object.
        m_lastGroupPending = false;
        m_values.clear();
    }
}

ObjectKey SQLObjectMutator::key() const { return m_cursor->key(); }

bool SQLObjectMutator::hasKeyword(const std::string& name) const
{
    return m_database->objectHasKeyword(m_cursor->key(), name);
}

bool SQLObjectMutator::hasKeywords() const { return m_database->hasKeywords(m_cursor->key()); }

bool SQLObjectMutator::isInCollection(const std::string& name) const
{
    return m_database->objectIsInCollection(m_cursor->key(), name);
}

bool SQLObjectMutator::hasCollections() const { return m_database->hasCollections(m_cursor->key()); }

void SQLObjectMutator::setDescription(const std::string& text)
{
    m_database->setObjectDescription(m_cursor->key(), text);
}

void SQLObjectMutator::setCreationDate(const DateTime& date)
{
    m_database->setObjectCreationDate(m_cursor->key(), date);
}

void SQLObjectMutator::setModificationDate(const DateTime& date)
{
    m_database->setObjectModificationDate(m_cursor->key(), date);
}

bool SQLObjectMutator::addKeyword(const std::string& name)
{
    return m_database->addKeywordToObject(m_cursor->key(), name);
}

bool SQLObjectMutator::removeKeyword(const std::string& name)
{
    return m_database->removeKeywordFromObject(m_cursor->key(), name);
}

void SQLObjectMutator::setKeywords(const NameSet& names) { m_database->setObjectKeywords(m_cursor->key(), names); }

bool SQLObjectMutator::addToCollection(const std::string& name)
{
    return m_database->addObjectToCollection(m_cursor->key(), name);
}

bool SQLObjectMutator::removeFromCollection(const std::string& name)
{
    return m_database->removeObjectFromCollection(m_cursor->key(), name);
}

void SQLObjectMutator::setCollections(const NameSet& names)
{
    m_database->setObjectCollections(m_cursor->key(), names);
}

void SQLObjectMutator::setMetaData(const ObjectMetaData& record)
{
    m_database->setObjectMetaData(m_cursor->key(), record);
}

void SQLObjectMutator::keywords(NameSet& out) const { m_database->objectKeywords(m_cursor->key(), out); }

void SQLObjectMutator::collections(NameSet& out) const { m_database->objectCollections(m_cursor->key(), out); }

// The index follows the row layout of the object queries: 3 is the description, 4 the creation
// date and 5 the modification date. Any statement that feeds an objects cursor must keep these
// places.
std::string SQLObjectMutator::column(int index) const
{
    m_cursor->key(); // throws at the end
    std::string text;
    m_cursor->rows().textValue(index, text);
    return text;
}

void SQLObjectMutator::description(std::string& out) const { out = column(3); }

void SQLObjectMutator::creationDate(DateTime& out) const { out = DateTime::fromStorageString(column(4)); }

void SQLObjectMutator::modificationDate(DateTime& out) const { out = DateTime::fromStorageString(column(5)); }

void SQLObjectMutator::metaData(ObjectMetaData& out) const
{
    // Filled apart from the argument, so a read that throws leaves the caller's record as it was.
    ObjectMetaData fresh;
    NameSet names;
    keywords(names);
    fresh.setKeywords(names);
    // Reusing the set relies on the database emptying it before it fills it, as readNames does.
    collections(names);
    fresh.setCollections(names);
    std::string text;
    description(text);
    fresh.setDescription(text);
    DateTime date;
    creationDate(date);
    fresh.setCreationDate(date);
    modificationDate(date);
    fresh.setModificationDate(date);
    out = fresh;
}

} // namespace Keywords
