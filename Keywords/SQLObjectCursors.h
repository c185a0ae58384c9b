// The object database's cursors over SQL rows and the mutator of the object
// a cursor stands on. Row layouts: names in column 0; objects as class path
// text, container path text, name text, then description and two date texts
// or one keyword or collection name.
#pragma once

#include "Keywords/ObjectDatabase.h"
#include "Keywords/SQLDatabase.h"

#include <boost/shared_ptr.hpp>

namespace Keywords {

// The key of the cursor's current row, from its first three columns.
ObjectKey readRowKey(const SQLDatabaseCursor& rows);

class SQLObjectDatabaseDataCursor : public DataCursor
{
public:
    explicit SQLObjectDatabaseDataCursor(boost::shared_ptr<SQLDatabaseCursor> rows);

protected:
    bool doIsAtEnd() const override { return m_rows->isAtEnd(); }
    void doNext() override;
    const std::string& doValue() const override { return m_value; }

private:
    boost::shared_ptr<SQLDatabaseCursor> m_rows;
    std::string m_value;
};

class SQLObjectDatabaseObjectsCursor;

class SQLObjectMutator : public ObjectMutator
{
public:
    SQLObjectMutator(SQLObjectDatabaseObjectsCursor* cursor, ObjectDatabase* database)
        : m_cursor(cursor), m_database(database)
    {}

    ObjectKey key() const override;
    bool hasKeyword(const std::string& name) const override;
    bool hasKeywords() const override;
    bool isInCollection(const std::string& name) const override;
    bool hasCollections() const override;
    void setDescription(const std::string& text) override;
    void setCreationDate(const DateTime& date) override;
    void setModificationDate(const DateTime& date) override;
    bool addKeyword(const std::string& name) override;
    bool removeKeyword(const std::string& name) override;
    void setKeywords(const NameSet& names) override;
    bool addToCollection(const std::string& name) override;
    bool removeFromCollection(const std::string& name) override;
    void setCollections(const NameSet& names) override;
    void setMetaData(const ObjectMetaData& record) override;
    void keywords(NameSet& out) const override;
    void collections(NameSet& out) const override;
    void description(std::string& out) const override;
    void creationDate(DateTime& out) const override;
    void modificationDate(DateTime& out) const override;
    void metaData(ObjectMetaData& out) const override;

private:
    std::string column(int index) const;

    SQLObjectDatabaseObjectsCursor* m_cursor;
    ObjectDatabase* m_database;
};

class SQLObjectDatabaseObjectsCursor : public ObjectsCursor
{
public:
    SQLObjectDatabaseObjectsCursor(ObjectDatabase* database, boost::shared_ptr<SQLDatabaseCursor> rows);
    ~SQLObjectDatabaseObjectsCursor() override;
    const SQLDatabaseCursor& rows() const { return *m_rows; }

protected:
    bool doIsAtEnd() const override { return m_rows->isAtEnd(); }
    void doNext() override;
    const ObjectKey& doKey() const override { return m_current; }
    ObjectMutator* doMutator() override { return m_mutator.get(); }

private:
    boost::shared_ptr<SQLDatabaseCursor> m_rows;
    ObjectKey m_current;
    boost::shared_ptr<SQLObjectMutator> m_mutator;
};

// Consecutive rows of one object become one element with all their names.
class SQLObjectDatabaseObjectsAndDataCursor : public ObjectsAndDataCursor
{
public:
    explicit SQLObjectDatabaseObjectsAndDataCursor(boost::shared_ptr<SQLDatabaseCursor> rows);

    bool isAtEnd() const override { return m_rows->isAtEnd() && !m_lastGroupPending; }
    void next() override;
    const ObjectKey& key() const override { return m_current; }
    const NameSet& values() const override { return m_values; }

private:
    void advance();

    boost::shared_ptr<SQLDatabaseCursor> m_rows;
    ObjectKey m_current;
    NameSet m_values;
    bool m_lastGroupPending = false;
};

} // namespace Keywords
