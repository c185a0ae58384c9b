// The abstract keyword object database and its cursors, mutator and visitor.
// Every operation may throw Error_KeywordsError; "missing key" operations
// throw Error_KeyDoesntExist carrying the key. A cursor refers to its
// database without owning it: the database must outlive its cursors.
#pragma once

#include "Keywords/Errors.h"
#include "Keywords/ObjectKey.h"
#include "Keywords/ObjectMetaData.h"
#include "Keywords/SearchCriteria.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

namespace Keywords {

class ObjectMutator;

class ObjectsCursor : boost::noncopyable
{
public:
    virtual ~ObjectsCursor();
    bool isAtEnd() const { return doIsAtEnd(); }
    void next();
    // Throw Error_CursorOutOfBounds at the end.
    const ObjectKey& key() const;
    ObjectMutator* mutator();

protected:
    virtual bool doIsAtEnd() const = 0;
    virtual void doNext() = 0;
    virtual const ObjectKey& doKey() const = 0;
    virtual ObjectMutator* doMutator() = 0;
};

class DataCursor : boost::noncopyable
{
public:
    virtual ~DataCursor();
    bool isAtEnd() const { return doIsAtEnd(); }
    void next();
    const std::string& value() const; // throws Error_CursorOutOfBounds at the end

protected:
    virtual bool doIsAtEnd() const = 0;
    virtual void doNext() = 0;
    virtual const std::string& doValue() const = 0;
};

class ObjectsAndDataCursor : boost::noncopyable
{
public:
    virtual ~ObjectsAndDataCursor();
    virtual bool isAtEnd() const = 0;
    virtual void next() = 0;
    virtual const ObjectKey& key() const = 0;
    virtual const NameSet& values() const = 0;
};

// Reads and changes the object its cursor currently stands on.
class ObjectMutator : boost::noncopyable
{
public:
    virtual ~ObjectMutator();
    virtual ObjectKey key() const = 0;
    virtual bool hasKeyword(const std::string& name) const = 0;
    virtual bool hasKeywords() const = 0;
    virtual bool isInCollection(const std::string& name) const = 0;
    virtual bool hasCollections() const = 0;
    virtual void setDescription(const std::string& text) = 0;
    virtual void setCreationDate(const DateTime& date) = 0;
    virtual void setModificationDate(const DateTime& date) = 0;
    virtual bool addKeyword(const std::string& name) = 0;
    virtual bool removeKeyword(const std::string& name) = 0;
    virtual void setKeywords(const NameSet& names) = 0;
    virtual bool addToCollection(const std::string& name) = 0;
    virtual bool removeFromCollection(const std::string& name) = 0;
    virtual void setCollections(const NameSet& names) = 0;
    virtual void setMetaData(const ObjectMetaData& record) = 0;
    virtual void keywords(NameSet& out) const = 0;
    virtual void collections(NameSet& out) const = 0;
    // These three answer what the cursor read with its row, not re-read.
    virtual void description(std::string& out) const = 0;
    virtual void creationDate(DateTime& out) const = 0;
    virtual void modificationDate(DateTime& out) const = 0;
    virtual void metaData(ObjectMetaData& out) const = 0;
};

class ConstObjectMutator
{
public:
    void setTarget(const ObjectMutator* target) { m_target = target; }
    ObjectKey key() const { return m_target->key(); }
    bool hasKeyword(const std::string& name) const { return m_target->hasKeyword(name); }
    bool hasKeywords() const { return m_target->hasKeywords(); }
    bool isInCollection(const std::string& name) const { return m_target->isInCollection(name); }
    bool hasCollections() const { return m_target->hasCollections(); }
    void keywords(NameSet& out) const { m_target->keywords(out); }
    void collections(NameSet& out) const { m_target->collections(out); }
    void description(std::string& out) const { m_target->description(out); }
    void creationDate(DateTime& out) const { m_target->creationDate(out); }
    void modificationDate(DateTime& out) const { m_target->modificationDate(out); }
    void metaData(ObjectMetaData& out) const { m_target->metaData(out); }

private:
    const ObjectMutator* m_target = nullptr;
};

class ConstObjectsCursor
{
public:
    explicit ConstObjectsCursor(boost::shared_ptr<ObjectsCursor> cursor) : m_cursor(std::move(cursor)) {}
    bool isAtEnd() const { return m_cursor->isAtEnd(); }
    void next() { m_cursor->next(); }
    const ObjectKey& key() const { return m_cursor->key(); }
    const ConstObjectMutator& mutator();

private:
    boost::shared_ptr<ObjectsCursor> m_cursor;
    ConstObjectMutator m_mutator;
};

class ObjectVisitor
{
public:
    virtual ~ObjectVisitor();
    // The mutator is valid only during the call.
    virtual void visit(ObjectMutator* mutator) = 0;
};

class ObjectDatabase : boost::noncopyable
{
public:
    virtual ~ObjectDatabase();

    virtual void initialize();
    virtual void loadAllObjects(ObjectMetaDataMap& out);

    virtual bool addKeyword(const std::string& name) = 0;
    virtual bool removeKeyword(const std::string& name) = 0;
    virtual bool renameKeyword(const std::string& oldName, const std::string& newName) = 0;
    virtual bool isKeywordUsed(const std::string& name) = 0;
    virtual bool keywordExists(const std::string& name) = 0;
    virtual boost::shared_ptr<DataCursor> keywords() = 0;

    virtual bool addCollection(const std::string& name) = 0;
    virtual bool removeCollection(const std::string& name) = 0;
    virtual bool renameCollection(const std::string& oldName, const std::string& newName) = 0;
    virtual bool isCollectionUsed(const std::string& name) = 0;
    virtual bool collectionExists(const std::string& name) = 0;
    virtual boost::shared_ptr<DataCursor> collections() = 0;

    virtual int objectCount() = 0;
    virtual void insertObject(const ObjectKey& key, const ObjectMetaData& record) = 0;
    virtual bool removeObject(const ObjectKey& key) = 0;
    virtual bool hasKeywords(const ObjectKey& key) = 0;
    virtual bool hasCollections(const ObjectKey& key) = 0;

    virtual bool addKeywordToObjects(const SearchCriteria& criteria, const std::string& keyword) = 0;
    virtual bool addKeywordToObject(const ObjectKey& key, const std::string& keyword) = 0;
    virtual bool removeKeywordFromObjects(const SearchCriteria& criteria, const std::string& keyword) = 0;
    virtual bool removeKeywordFromObject(const ObjectKey& key, const std::string& keyword) = 0;
    virtual bool addObjectsToCollection(const SearchCriteria& criteria, const std::string& collection) = 0;
    virtual bool addObjectToCollection(const ObjectKey& key, const std::string& collection) = 0;
    virtual bool removeObjectsFromCollection(const SearchCriteria& criteria, const std::string& collection) = 0;
    virtual bool removeObjectFromCollection(const ObjectKey& key, const std::string& collection) = 0;

    virtual void objectKeywords(const ObjectKey& key, NameSet& out) = 0;
    virtual void objectCollections(const ObjectKey& key, NameSet& out) = 0;
    virtual void objectDescription(const ObjectKey& key, std::string& out) = 0;
    virtual void objectCreationDate(const ObjectKey& key, DateTime& out) = 0;
    virtual void objectModificationDate(const ObjectKey& key, DateTime& out) = 0;
    virtual void objectMetaData(const ObjectKey& key, ObjectMetaData& out) = 0;
    virtual void setObjectCreationDate(const ObjectKey& key, const DateTime& date) = 0;
    virtual void setObjectModificationDate(const ObjectKey& key, const DateTime& date) = 0;
    virtual void setObjectDescription(const ObjectKey& key, const std::string& text) = 0;
    virtual void setObjectKeywords(const ObjectKey& key, const NameSet& names) = 0;
    virtual void setObjectCollections(const ObjectKey& key, const NameSet& names) = 0;
    virtual void setObjectMetaData(const ObjectKey& key, const ObjectMetaData& record) = 0;

    virtual boost::shared_ptr<ObjectsCursor> allObjects() = 0;
    virtual boost::shared_ptr<ObjectsCursor> findObject(const ObjectKey& key) = 0;
    virtual boost::shared_ptr<ObjectsCursor> searchObjects(const SearchCriteria& criteria) = 0;
    virtual boost::shared_ptr<ObjectsAndDataCursor> allObjectsWithKeywords() = 0;
    virtual boost::shared_ptr<ObjectsAndDataCursor> allObjectsWithCollections() = 0;
    virtual boost::shared_ptr<ObjectsAndDataCursor> searchObjectsWithKeywords(const SearchCriteria& criteria) = 0;
    virtual boost::shared_ptr<ObjectsAndDataCursor> searchObjectsWithCollections(const SearchCriteria& criteria) = 0;

    // Nested: each begin opens one level; only the outermost end commits.
    virtual void beginTransaction() = 0;
    virtual void endTransaction() = 0;
    // Closes one level and undoes its work; at the outermost level the
    // store's result code (0 success), else the levels still open.
    virtual int rollbackTransaction() = 0;

    bool objectExists(const ObjectKey& key);
    boost::shared_ptr<ConstObjectsCursor> allObjectsConst();
    boost::shared_ptr<ConstObjectsCursor> findObjectConst(const ObjectKey& key);
    boost::shared_ptr<ConstObjectsCursor> searchObjectsConst(const SearchCriteria& criteria);
    bool visitAllObjects(ObjectVisitor& visitor);
    bool visitObjects(const SearchCriteria& criteria, ObjectVisitor& visitor);
    bool visitObject(const ObjectKey& key, ObjectVisitor& visitor);
    bool objectHasKeyword(const ObjectKey& key, const std::string& keyword);
    bool objectIsInCollection(const ObjectKey& key, const std::string& collection);
};

} // namespace Keywords
