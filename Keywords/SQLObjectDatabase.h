// The keyword object database on an SQL connection: seven plain tables,
// keys stored in the key path codec, dates as storage text, every change in
// a transaction level. A level opened by a caller inside a transaction is a
// savepoint, so rolling it back undoes only that level's work; a failed
// operation never leaves rows that a later commit would store.
#pragma once

#include "Keywords/ObjectDatabase.h"
#include "Keywords/SQLDatabase.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Keywords {

class SQLObjectDatabase : public ObjectDatabase
{
public:
    SQLObjectDatabase();
    ~SQLObjectDatabase() override;

    void initialize() override;
    void loadAllObjects(ObjectMetaDataMap& out) override;

    bool addKeyword(const std::string& name) override;
    bool removeKeyword(const std::string& name) override;
    bool renameKeyword(const std::string& oldName, const std::string& newName) override;
    bool isKeywordUsed(const std::string& name) override;
    bool keywordExists(const std::string& name) override;
    boost::shared_ptr<DataCursor> keywords() override;

    bool addCollection(const std::string& name) override;
    bool removeCollection(const std::string& name) override;
    bool renameCollection(const std::string& oldName, const std::string& newName) override;
    bool isCollectionUsed(const std::string& name) override;
    bool collectionExists(const std::string& name) override;
    boost::shared_ptr<DataCursor> collections() override;

    int objectCount() override;
    void insertObject(const ObjectKey& key, const ObjectMetaData& record) override;
    bool removeObject(const ObjectKey& key) override;
    bool hasKeywords(const ObjectKey& key) override;
    bool hasCollections(const ObjectKey& key) override;

    bool addKeywordToObjects(const SearchCriteria& criteria, const std::string& keyword) override;
    bool addKeywordToObject(const ObjectKey& key, const std::string& keyword) override;
    bool removeKeywordFromObjects(const SearchCriteria& criteria, const std::string& keyword) override;
    bool removeKeywordFromObject(const ObjectKey& key, const std::string& keyword) override;
    bool addObjectsToCollection(const SearchCriteria& criteria, const std::string& collection) override;
    bool addObjectToCollection(const ObjectKey& key, const std::string& collection) override;
    bool removeObjectsFromCollection(const SearchCriteria& criteria, const std::string& collection) override;
    bool removeObjectFromCollection(const ObjectKey& key, const std::string& collection) override;

    void objectKeywords(const ObjectKey& key, NameSet& out) override;
    void objectCollections(const ObjectKey& key, NameSet& out) override;
    void objectDescription(const ObjectKey& key, std::string& out) override;
    void objectCreationDate(const ObjectKey& key, DateTime& out) override;
    void objectModificationDate(const ObjectKey& key, DateTime& out) override;
    void objectMetaData(const ObjectKey& key, ObjectMetaData& out) override;
    void setObjectCreationDate(const ObjectKey& key, const DateTime& date) override;
    void setObjectModificationDate(const ObjectKey& key, const DateTime& date) override;
    void setObjectDescription(const ObjectKey& key, const std::string& text) override;
    void setObjectKeywords(const ObjectKey& key, const NameSet& names) override;
    void setObjectCollections(const ObjectKey& key, const NameSet& names) override;
    void setObjectMetaData(const ObjectKey& key, const ObjectMetaData& record) override;

    boost::shared_ptr<ObjectsCursor> allObjects() override;
    boost::shared_ptr<ObjectsCursor> findObject(const ObjectKey& key) override;
    boost::shared_ptr<ObjectsCursor> searchObjects(const SearchCriteria& criteria) override;
    boost::shared_ptr<ObjectsAndDataCursor> allObjectsWithKeywords() override;
    boost::shared_ptr<ObjectsAndDataCursor> allObjectsWithCollections() override;
    boost::shared_ptr<ObjectsAndDataCursor> searchObjectsWithKeywords(const SearchCriteria& criteria) override;
    boost::shared_ptr<ObjectsAndDataCursor> searchObjectsWithCollections(const SearchCriteria& criteria) override;

    void beginTransaction() override;
    void endTransaction() override;
    int rollbackTransaction() override;
    int transactionDepth() const { return m_transactionDepth; }

    boost::shared_ptr<SQLStatement> newStatement() const;
    // The WHERE clause of a search, nothing for empty criteria.
    void appendSearchCondition(SQLStatement& statement, const SearchCriteria& criteria) const;
    // The three search statements, exposed so that their text can be checked.
    boost::shared_ptr<SQLStatement> searchStatement(const SearchCriteria& criteria) const;
    boost::shared_ptr<SQLStatement> searchWithKeywordsStatement(const SearchCriteria& criteria) const;
    boost::shared_ptr<SQLStatement> searchWithCollectionsStatement(const SearchCriteria& criteria) const;

    // Throws Error_KeywordsError when no connection is set.
    SQLDatabase& database() const;
    void setDatabase(boost::shared_ptr<SQLDatabase> database) { m_database = std::move(database); }

protected:
    // Whether none of the seven tables exists; the engine answers it.
    virtual void tablesAbsent(bool& absent) = 0;

private:
    struct KeyTexts;
    template <class Body>
    auto transactional(Body body) -> decltype(body());

    int findId(const char* text, const SQLValues& values);
    bool rowExists(const char* text, const SQLValues& values);
    int findObjectId(const ObjectKey& key);
    int findOrInsert(const char* findText, const char* insertText, const std::string& value, int& id);
    int insertObjectAndMappings(const ObjectKey& key, const ObjectMetaData& record);
    int replaceMappings(int objectId, const NameSet& names, bool keywords);
    bool addName(const char* insertText, const std::string& name);
    bool removeName(const std::string& name, bool keyword);
    bool renameName(const std::string& oldName, const std::string& newName, bool keyword);
    bool attach(const ObjectKey& key, const std::string& name, bool keyword);
    bool detach(const ObjectKey& key, const std::string& name, bool keyword);
    void readNames(const char* text, const ObjectKey& key, NameSet& out);
    int requireObjectId(const ObjectKey& key);
    // The object's row; Error_KeyDoesntExist when it is not stored.
    boost::shared_ptr<SQLDatabaseCursor> storedObjectRow(const ObjectKey& key);
    void updateObjectColumn(const ObjectKey& key, const char* text, const std::string& value);
    bool bulkChange(const SearchCriteria& criteria, const std::string& name,
                    bool (ObjectMutator::*change)(const std::string&));

    // Throws the database's error for a code other than Done.
    void check(int code) const;
    // Opens a level; an undo point is a transaction or a savepoint.
    void beginLevel(bool undoPoint);
    int innermostUndoPoint() const;

    boost::shared_ptr<SQLDatabase> m_database;
    int m_transactionDepth = 0;
    std::vector<bool> m_levels; // per open level: whether it is an undo point
    int m_failedLevel = 0;      // undo point holding rows of a failed operation, 0 none
};

} // namespace Keywords
