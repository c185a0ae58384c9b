// The non-virtual parts of the object database interface and its cursors.
#include "Keywords/ObjectDatabase.h"

#include <boost/exception/enable_error_info.hpp>
#include <boost/throw_exception.hpp>

namespace Keywords {

ObjectsCursor::~ObjectsCursor() = default;

void ObjectsCursor::next()
{
    if (!doIsAtEnd())
        doNext();
}

const ObjectKey& ObjectsCursor::key() const
{
    if (doIsAtEnd())
        throw Error_CursorOutOfBounds();
    return doKey();
}

ObjectMutator* ObjectsCursor::mutator()
{
    if (doIsAtEnd())
        throw Error_CursorOutOfBounds();
    return doMutator();
}

DataCursor::~DataCursor() = default;

void DataCursor::next()
{
    if (!doIsAtEnd())
        doNext();
}

const std::string& DataCursor::value() const
{
    if (doIsAtEnd())
        throw Error_CursorOutOfBounds();
    return doValue();
}

ObjectsAndDataCursor::~ObjectsAndDataCursor() = default;
ObjectMutator::~ObjectMutator() = default;
ObjectVisitor::~ObjectVisitor() = default;

const ConstObjectMutator& ConstObjectsCursor::mutator()
{
    m_mutator.setTarget(m_cursor->mutator());
    return m_mutator;
}

ObjectDatabase::~ObjectDatabase() = default;

void ObjectDatabase::initialize() {}

void ObjectDatabase::loadAllObjects(ObjectMetaDataMap&) {}

bool ObjectDatabase::objectExists(const ObjectKey& key) { return !findObject(key)->isAtEnd(); }

boost::shared_ptr<ConstObjectsCursor> ObjectDatabase::allObjectsConst()
{
    return boost::shared_ptr<ConstObjectsCursor>(new ConstObjectsCursor(allObjects()));
}

boost::shared_ptr<ConstObjectsCursor> ObjectDatabase::findObjectConst(const ObjectKey& key)
{
    return boost::shared_ptr<ConstObjectsCursor>(new ConstObjectsCursor(findObject(key)));
}

boost::shared_ptr<ConstObjectsCursor> ObjectDatabase::searchObjectsConst(const SearchCriteria& criteria)
{
    return boost::shared_ptr<ConstObjectsCursor>(new ConstObjectsCursor(searchObjects(criteria)));
}

namespace {

bool visitEach(ObjectsCursor& cursor, ObjectVisitor& visitor, bool onlyFirst)
{
    bool any = false;
    while (!cursor.isAtEnd()) {
        any = true;
        visitor.visit(cursor.mutator());
        if (onlyFirst)
            break;
        cursor.next();
    }
    return any;
}

} // namespace

bool ObjectDatabase::visitAllObjects(ObjectVisitor& visitor) { return visitEach(*allObjects(), visitor, false); }

bool ObjectDatabase::visitObjects(const SearchCriteria& criteria, ObjectVisitor& visitor)
{
    return visitEach(*searchObjects(criteria), visitor, false);
}

bool ObjectDatabase::visitObject(const ObjectKey& key, ObjectVisitor& visitor)
{
    return visitEach(*findObject(key), visitor, true);
}

bool ObjectDatabase::objectHasKeyword(const ObjectKey& key, const std::string& keyword)
{
    ObjectMetaData record;
    objectMetaData(key, record); // throws for a missing key
    return record.hasKeyword(keyword);
}

bool ObjectDatabase::objectIsInCollection(const ObjectKey& key, const std::string& collection)
{
    ObjectMetaData record;
    objectMetaData(key, record);
    return record.hasCollection(collection);
}

} // namespace Keywords
