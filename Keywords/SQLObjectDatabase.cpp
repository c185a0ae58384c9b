// The object database's operations on the SQL connection: schema creation,
// nested transactions, the statements of every operation and the bulk load.
#include "Keywords/SQLObjectDatabase.h"

#include "Keywords/KeyPathCodec.h"
#include "Keywords/SQLObjectCursors.h"

#include <boost/exception/info.hpp>

#include <algorithm>
#include <unordered_map>

namespace Keywords {

namespace {

// Stores objects, keywords and collections in seven SQL tables and reads them back through
// cursors, records or one map. Objects point by id to shared class and container rows, and two
// mapping tables tie them to their names. A key is first encoded into three texts that find the
// row; changes then work with the integer id. Operations that change rows run inside
// transactional, which keeps the nesting in m_transactionDepth and m_levels, so they can join a
// transaction the caller has opened. Result codes become exceptions through check.
const char* const createStatements[] = {
    "CREATE TABLE Keywords ( ID INTEGER PRIMARY KEY , Name TEXT , CONSTRAINT KeywordConstraint UNIQUE ( Name ) )",
    "CREATE TABLE Collections ( ID INTEGER PRIMARY KEY , Name TEXT , CONSTRAINT CollectionConstraint UNIQUE ( Name ) )",
    "CREATE TABLE Classes ( ID INTEGER PRIMARY KEY , Path TEXT , CONSTRAINT ClassConstraint UNIQUE ( Path ) )",
    "CREATE TABLE Containers ( ID INTEGER PRIMARY KEY , Path TEXT , CONSTRAINT ContainerConstraint UNIQUE ( Path ) )",
    "CREATE TABLE KeywordMappings ( ObjectID INTEGER , KeywordID INTEGER , PRIMARY KEY ( ObjectID , KeywordID ) , "
    "FOREIGN KEY ( ObjectID ) REFERENCES Objects ( ID ) FOREIGN KEY ( KeywordID ) REFERENCES Keywords ( ID ) )",
    "CREATE TABLE CollectionMappings ( ObjectID INTEGER , CollectionID INTEGER , PRIMARY KEY ( ObjectID , "
    "CollectionID ) , FOREIGN KEY ( ObjectID ) REFERENCES Objects ( ID ) FOREIGN KEY ( CollectionID ) REFERENCES "
    "Collections ( ID ) )",
    "CREATE TABLE Objects ( ID INTEGER PRIMARY KEY , ClassID INTEGER , ContainerID INTEGER , Name TEXT , "
    "Description TEXT , CreationDate TEXT , ModificationDate TEXT , CONSTRAINT ObjectConstraint UNIQUE ( ClassID , "
    "ContainerID , Name ) )",
};

// Macros, so that the compiler can paste the pieces into one literal; the leading space keeps the
// words apart. These are inner joins: an object is found only if its class and container rows both
// exist.
#define OBJECT_JOINS                                                                                                   \
    " FROM Objects JOIN Classes ON Objects.ClassID = Classes.ID JOIN Containers ON Objects.ContainerID = Containers.ID"
// The values are bound in this order: name, class path, container path. KeyTexts::values returns
// them in the same order, and the two must change together.
#define KEY_CONDITION " WHERE Objects.Name = ? AND Classes.Path = ? AND Containers.Path = ?"
// Readers go by position: readRowKey takes columns 0 to 2, and the description and the two dates
// are read from 3, 4 and 5.
#define OBJECT_COLUMNS                                                                                                 \
    "SELECT Classes.Path , Containers.Path , Objects.Name , Objects.Description , Objects.CreationDate , "             \
    "Objects.ModificationDate"

const char* const findClassId = "SELECT ID FROM Classes WHERE Path = ?";
// A null for an INTEGER PRIMARY KEY makes SQLite choose the new row's id, which executeInsert
// hands back.
const char* const insertClass = "INSERT INTO Classes VALUES ( null , ? )";
const char* const findContainerId = "SELECT ID FROM Containers WHERE Path = ?";
const char* const insertContainer = "INSERT INTO Containers VALUES ( null , ? )";
// After the id come class id, container id, name, description, creation date and modification
// date, the column order of the Objects table.
const char* const insertObjectRow = "INSERT INTO Objects VALUES ( null , ? , ? , ? , ? , ? , ? )";
const char* const findObjectIdText = "SELECT Objects.ID" OBJECT_JOINS KEY_CONDITION;
const char* const queryAllObjects = OBJECT_COLUMNS OBJECT_JOINS;
const char* const queryObject = OBJECT_COLUMNS OBJECT_JOINS KEY_CONDITION;
const char* const deleteObjectRow = "DELETE FROM Objects WHERE ID = ?";
const char* const countObjects = "SELECT COUNT ( ID ) FROM Objects";
const char* const updateCreationDate = "UPDATE Objects SET CreationDate = ? WHERE ID = ?";
const char* const updateModificationDate = "UPDATE Objects SET ModificationDate = ? WHERE ID = ?";
const char* const updateDescription = "UPDATE Objects SET Description = ? WHERE ID = ?";

// The statements that differ only between keywords and collections.
struct NameTables
{
    const char* findId;
    const char* insertRow;
    // Binds the new name first, then the id.
    const char* updateName;
    const char* deleteRow;
    const char* deleteMappingsOfName;
    // Run through rowExists, so only the presence of a row matters and not its columns.
    const char* hasMappings;
    // Binds the object id first, then the name's id. deleteMapping and mappingExists use the same
    // order, which lets detach pass one pair of values to both.
    const char* insertMapping;
    const char* deleteMapping;
    const char* mappingExists;
    const char* deleteMappingsOfObject;
    const char* objectHasMappings;
    const char* queryNames;
    const char* queryObjectNames;
    // Ordered by object id, because the grouping cursor joins only neighbouring rows. The name
    // must be column 3.
    const char* queryAllWithNames;
    // Ordered by object id for attachNames. The mapping's two columns come first, then the id and
    // name of the joined table, so the object id is column 0 and the name column 3.
    const char* loadMappings;
};

// Filled by position. All members have the same type, so two exchanged entries would still compile
// and run the wrong statement; keep the order of NameTables.
const NameTables keywordTables = {
    "SELECT ID FROM Keywords WHERE Name = ?",
    "INSERT INTO Keywords VALUES ( null , ? )",
    "UPDATE Keywords SET Name = ? WHERE ID = ?",
    "DELETE FROM Keywords WHERE ID = ?",
    "DELETE FROM KeywordMappings WHERE KeywordID = ?",
    "SELECT * FROM Keywords JOIN KeywordMappings ON Keywords.ID = KeywordMappings.KeywordID WHERE Keywords.Name = ?",
    "INSERT INTO KeywordMappings VALUES ( ? , ? )",
    "DELETE FROM KeywordMappings WHERE ObjectID = ? AND KeywordID = ?",
    "SELECT * FROM KeywordMappings WHERE ObjectID = ? AND KeywordID = ?",
    "DELETE FROM KeywordMappings WHERE ObjectID = ?",
    "SELECT *" OBJECT_JOINS " JOIN KeywordMappings ON Objects.ID = KeywordMappings.ObjectID" KEY_CONDITION,
    "SELECT Name FROM Keywords",
    "SELECT Keywords.Name" OBJECT_JOINS
    " JOIN KeywordMappings ON Objects.ID = KeywordMappings.ObjectID JOIN Keywords ON KeywordMappings.KeywordID = "
    "Keywords.ID" KEY_CONDITION,
    "SELECT Classes.Path , Containers.Path , Objects.Name , Keywords.Name FROM KeywordMappings JOIN Keywords ON "
    "KeywordMappings.KeywordID = Keywords.ID JOIN Objects ON KeywordMappings.ObjectID = Objects.ID JOIN Classes ON "
    "Objects.ClassID = Classes.ID JOIN Containers ON Objects.ContainerID = Containers.ID ORDER BY Objects.ID",
    "SELECT * FROM KeywordMappings JOIN Keywords ON Keywords.ID = KeywordMappings.KeywordID ORDER BY "
    "KeywordMappings.ObjectID",
};

// The same fifteen statements in the same order as in keywordTables, with the collection tables
// put in.
const NameTables collectionTables = {
    "SELECT Collections.ID FROM Collections WHERE Collections.Name = ?",
    "INSERT INTO Collections VALUES ( null , ? )",
    "UPDATE Collections SET Name = ? WHERE ID = ?",
    "DELETE FROM Collections WHERE ID = ?",
    "DELETE FROM CollectionMappings WHERE CollectionID = ?",
    "SELECT * FROM Collections JOIN CollectionMappings ON Collections.ID = CollectionMappings.CollectionID WHERE "
    "Collections.Name = ?",
    "INSERT INTO CollectionMappings VALUES ( ? , ? )",
    "DELETE FROM CollectionMappings WHERE ObjectID = ? AND CollectionID = ?",
    "SELECT * FROM CollectionMappings WHERE ObjectID = ? AND CollectionID = ?",
    "DELETE FROM CollectionMappings WHERE ObjectID = ?",
    "SELECT *" OBJECT_JOINS " JOIN CollectionMappings ON Objects.ID = CollectionMappings.ObjectID" KEY_CONDITION,
    "SELECT Name FROM Collections",
    "SELECT Collections.Name" OBJECT_JOINS
    " JOIN CollectionMappings ON Objects.ID = CollectionMappings.ObjectID JOIN Collections ON "
    "CollectionMappings.CollectionID = Collections.ID" KEY_CONDITION,
    "SELECT Classes.Path , Containers.Path , Objects.Name , Collections.Name FROM CollectionMappings JOIN "
    "Collections ON CollectionMappings.CollectionID = Collections.ID JOIN Objects ON CollectionMappings.ObjectID = "
    "Objects.ID JOIN Classes ON Objects.ClassID = Classes.ID JOIN Containers ON Objects.ContainerID = Containers.ID "
    "ORDER BY Objects.ID",
    "SELECT * FROM CollectionMappings JOIN Collections ON Collections.ID = CollectionMappings.CollectionID ORDER BY "
    "CollectionMappings.ObjectID",
};

const NameTables& tablesFor(bool keywords) { return keywords ? keywordTables : collectionTables; }

[[noreturn]] void raise() { throw Error_KeywordsError(); }

[[noreturn]] void raiseMissing(const ObjectKey& key) { throw Error_KeyDoesntExist() << Info_ObjectKey(key); }

// Built from a fixed word and a number alone, since a savepoint name is part of the SQL text and
// cannot be bound as a value.
std::string savepointName(int level) { return "kwlevel" + std::to_string(level); }

} // namespace

// The stored texts of a key: Objects.Name, Classes.Path, Containers.Path.
struct SQLObjectDatabase::KeyTexts
{
    std::string name, classPath, containerPath;

    // An object path {A, B, C} gives the name C and the container path of {A, B}. With fewer than
    // two elements the container path stays empty; it is stored as a row of Containers like any
    // other, so the inner join still finds the object.
    explicit KeyTexts(const ObjectKey& key)
    {
        const ObjectKeyPath& objectPath = key.objectPathRef();
        name = encodeKeyPathElement(objectPath.lastElement());
        classPath = encodeKeyPath(key.classPath());
        if (objectPath.size() >= 2)
            containerPath = encodeKeyPath(ObjectKeyPath(objectPath.begin(), objectPath.end() - 1));
    }

    SQLValues values() const { return {name, classPath, containerPath}; }
};

SQLObjectDatabase::SQLObjectDatabase() = default;
SQLObjectDatabase::~SQLObjectDatabase() = default;

// The operations reach the connection through here, so that a missing one raises an error instead
// of dereferencing null.
SQLDatabase& SQLObjectDatabase::database() const
{
    if (!m_database)
        raise();
    return *m_database;
}

// Every code but Done throws, a violated constraint included. Callers for whom a violation is an
// answer, such as addName and attach, test the code themselves. The error raised is that of the
// last failed call, so check has to follow its statement directly.
void SQLObjectDatabase::check(int code) const
{
    if (code != SQLDatabase::Done)
        database().raiseLastFailure();
}

boost::shared_ptr<SQLStatement> SQLObjectDatabase::newStatement() const
{
    return boost::shared_ptr<SQLStatement>(new SQLStatement);
}

// ---- transactions --------------------------------------------------------

void SQLObjectDatabase::beginTransaction() { beginLevel(true); }

// m_levels holds one entry for each open level, so level n is entry n - 1. The outermost level is
// a real transaction and counts as an undo point whatever the argument says. Two calls of
// beginTransaction and then one operation give depth 3 and the entries true, true, false, with a
// single savepoint, kwlevel1.
void SQLObjectDatabase::beginLevel(bool undoPoint)
{
    SQLDatabase& db = database();
    if (m_transactionDepth <= 0) {
        // A transaction left open by a failure outside these levels would make
        // every later BEGIN fail; it holds no work of ours, so it goes.
        if (db.inTransaction())
            db.rollback();
        // Checked before any member changes, so a begin that fails leaves the depth at 0.
        check(db.beginTransaction());
        m_levels.assign(1, true);
        m_transactionDepth = 1;
        m_failedLevel = 0;
        return;
    }
    // The savepoint is named after the depth before it is raised. The closing methods lower the
    // depth first and so arrive at the same name.
    if (undoPoint)
        check(db.execute("SAVEPOINT " + savepointName(m_transactionDepth)));
    m_levels.push_back(undoPoint);
    ++m_transactionDepth;
}

// Steps outward past the levels without a savepoint. Entries true, true, false give 2, and true,
// false, false give 1; the outermost level ends the search.
int SQLObjectDatabase::innermostUndoPoint() const
{
    int level = m_transactionDepth;
    while (level > 1 && !m_levels[static_cast<std::size_t>(level - 1)])
        --level;
    return level;
}

// Closes the innermost level: the outermost one commits, a savepoint is released, and a level
// without one sends no SQL, since its work belongs to the level around it. With no open level the
// call does nothing.
void SQLObjectDatabase::endTransaction()
{
    if (m_transactionDepth <= 0)
        return;
    const int level = m_transactionDepth;
    const bool undoPoint = m_levels[static_cast<std::size_t>(level - 1)];
    if (undoPoint && m_failedLevel == level) {
        // Work of a failed operation at this level cannot be told apart from
        // the rest: the whole level is undone and the end reported as failed.
        rollbackTransaction();
        raise();
    }
    SQLDatabase& db = database();
    // The level is closed before its statement runs. When the release or the commit then throws,
    // the caller must not roll this level back again, as that would close the next one out.
    --m_transactionDepth;
    m_levels.pop_back();
    if (m_transactionDepth > 0) {
        if (undoPoint)
            check(db.execute("RELEASE SAVEPOINT " + savepointName(m_transactionDepth)));
        return;
    }
    if (db.endTransaction() != SQLDatabase::Done) {
        // A commit that could not finish (for example a reader's lock held
        // past the busy time-out) is undone, so that no transaction stays open
        // and the caller learns that nothing was stored.
        if (db.inTransaction())
            db.rollback();
        raise();
    }
}

// The result has two meanings: for the outermost level it is the result code of the rollback, for
// an inner one the number of levels still open. A 1 from an inner level therefore does not mean a
// violated constraint.
int SQLObjectDatabase::rollbackTransaction()
{
    if (m_transactionDepth <= 0)
        return m_transactionDepth;
    const int level = m_transactionDepth;
    const bool undoPoint = m_levels[static_cast<std::size_t>(level - 1)];
    --m_transactionDepth;
    m_levels.pop_back();
    // Closing a level without a savepoint leaves the mark in place, because its rows remain in the
    // transaction until a level around it is undone.
    if (undoPoint && m_failedLevel >= level)
        m_failedLevel = 0;
    // Read directly and not through database(), which throws when there is no connection; this
    // method also runs while another exception is being handled.
    SQLDatabase* db = m_database.get();
    if (!db)
        return m_transactionDepth == 0 ? SQLDatabase::Failed : m_transactionDepth;
    if (m_transactionDepth == 0)
        return db->rollback();
    // ROLLBACK TO undoes the work but leaves the savepoint itself open, so it has to be released
    // as well.
    if (undoPoint) {
        const std::string name = savepointName(m_transactionDepth);
        db->execute("ROLLBACK TO SAVEPOINT " + name);
        db->execute("RELEASE SAVEPOINT " + name);
    }
    return m_transactionDepth;
}

// Runs the body in a level of its own and passes on its result. An exception undoes the level, as
// far as it has an undo point, and goes on to the caller. A body that returns false has not
// failed: its level ends normally and is committed if it is the outermost.
template <class Body>
auto SQLObjectDatabase::transactional(Body body) -> decltype(body())
{
    // An operation inside a caller's transaction gets no savepoint of its
    // own (they cost as much as the work): when it fails after it changed
    // rows, the innermost undo point around it is marked failed, so those
    // rows can only be undone, never committed. Only the body is covered: a
    // failed begin opened no level, and a failed end has closed its level.
    beginLevel(false);
    // Taken after the level is open, so the difference covers the body alone. In a caller's
    // transaction at depth 1, an unknown key throws before any row changes and the caller can
    // still commit. If setObjectMetaData fails after its mappings were deleted, level 1 is marked
    // and the caller's endTransaction undoes everything and throws.
    const long long changesBefore = database().totalChanges();
    auto failed = [&] {
        // This must come before rollbackTransaction, which removes the level's entry. At depth 1
        // no mark is needed, as the rollback itself undoes the rows.
        if (m_transactionDepth > 1 && !m_levels.back() && database().totalChanges() != changesBefore)
            m_failedLevel = std::max(m_failedLevel, innermostUndoPoint());
        rollbackTransaction();
    };
    // A void body has no result to keep, so it needs a branch of its own.
    if constexpr (std::is_void_v<decltype(body())>) {
        try {
            body();
        } catch (const std::exception&) {
            failed();
            throw;
        }
        // Outside the try block on purpose: if an exception from here reached failed(), a second
        // level would be closed, and that one belongs to the caller.
        endTransaction();
    } else {
        // Declared before the try block so that it outlives it; the body's result type must
        // therefore have a default value.
        decltype(body()) result{};
        try {
            result = body();
        } catch (const std::exception&) {
            failed();
            throw;
        }
        endTransaction();
        return result;
    }
}

// ---- schema --------------------------------------------------------------

void SQLObjectDatabase::initialize()
{
    ObjectDatabase::initialize();
    database();
    transactional([this] {
        bool absent = false;
        // Tables that are already there are left as they are. Creating them in one transaction
        // means that a failed statement leaves no partial schema behind.
        tablesAbsent(absent);
        if (!absent)
            return;
        for (const char* statement : createStatements)
            check(database().execute(statement));
    });
}

// ---- look-ups ------------------------------------------------------------

int SQLObjectDatabase::findId(const char* text, const SQLValues& values)
{
    // Returns -1 when there is no row, and callers test for a negative id. Only the first row is
    // read, which is enough because names, paths and object keys are each unique in their tables.
    auto rows = database().query(text, values);
    return rows->isAtEnd() ? -1 : rows->intValue(0);
}

bool SQLObjectDatabase::rowExists(const char* text, const SQLValues& values)
{
    return !database().query(text, values)->isAtEnd();
}

int SQLObjectDatabase::findObjectId(const ObjectKey& key) { return findId(findObjectIdText, KeyTexts(key).values()); }

// For operations that cannot go on without the object. Called ahead of their changes, it makes an
// unknown key fail while no row has been touched.
int SQLObjectDatabase::requireObjectId(const ObjectKey& key)
{
    const int id = findObjectId(key);
    if (id < 0)
        raiseMissing(key);
    return id;
}

// On Done the id is valid whether the row was found or has just been made. Failures come back as a
// code, not as an exception, so that insertObject can tell a violated constraint from the rest.
int SQLObjectDatabase::findOrInsert(const char* findText, const char* insertText, const std::string& value, int& id)
{
    id = findId(findText, {value});
    if (id >= 0)
        return SQLDatabase::Done;
    return database().executeInsert(insertText, {value}, id);
}

// ---- keywords and collections --------------------------------------------

bool SQLObjectDatabase::addName(const char* insertText, const std::string& name)
{
    return transactional([&] {
        int id = -1;
        const int code = database().executeInsert(insertText, {name}, id);
        // A name that is already there violates the UNIQUE constraint and gives false; only other
        // failures throw.
        if (code == SQLDatabase::Failed)
            raise();
        return code == SQLDatabase::Done;
    });
}

bool SQLObjectDatabase::removeName(const std::string& name, bool keyword)
{
    const NameTables& t = tablesFor(keyword);
    return transactional([&] {
        const int id = findId(t.findId, {name});
        if (id < 0)
            return false;
        // The mappings go first, so that no mapping row refers to a name that has gone. Both
        // deletes share one transaction.
        check(database().execute(t.deleteMappingsOfName, {std::int64_t(id)}));
        check(database().execute(t.deleteRow, {std::int64_t(id)}));
        return true;
    });
}

bool SQLObjectDatabase::renameName(const std::string& oldName, const std::string& newName, bool keyword)
{
    const NameTables& t = tablesFor(keyword);
    return transactional([&] {
        const int id = findId(t.findId, {oldName});
        if (id < 0)
            return false;
        // The id stays the same, so the objects keep the name under its new spelling without any
        // change to the mappings. A new name that another row already has violates UNIQUE and
        // throws, while an unknown old name only gives false.
        check(database().execute(t.updateName, {newName, std::int64_t(id)}));
        return true;
    });
}

bool SQLObjectDatabase::addKeyword(const std::string& name) { return addName(keywordTables.insertRow, name); }

bool SQLObjectDatabase::removeKeyword(const std::string& name) { return removeName(name, true); }

bool SQLObjectDatabase::renameKeyword(const std::string& oldName, const std::string& newName)
{
    return renameName(oldName, newName, true);
}

// The query joins names with mappings, so an unknown keyword and one that no object carries both
// give false.
bool SQLObjectDatabase::isKeywordUsed(const std::string& name) { return rowExists(keywordTables.hasMappings, {name}); }

bool SQLObjectDatabase::keywordExists(const std::string& name) { return findId(keywordTables.findId, {name}) >= 0; }

boost::shared_ptr<DataCursor> SQLObjectDatabase::keywords()
{
    return boost::shared_ptr<DataCursor>(new SQLObjectDatabaseDataCursor(database().query(keywordTables.queryNames)));
}

bool SQLObjectDatabase::addCollection(const std::string& name) { return addName(collectionTables.insertRow, name); }

bool SQLObjectDatabase::removeCollection(const std::string& name) { return removeName(name, false); }

bool SQLObjectDatabase::renameCollection(const std::string& oldName, const std::string& newName)
{
    return renameName(oldName, newName, false);
}

bool SQLObjectDatabase::isCollectionUsed(const std::string& name)
{
    return rowExists(collectionTables.hasMappings, {name});
}

bool SQLObjectDatabase::collectionExists(const std::string& name)
{
    return findId(collectionTables.findId, {name}) >= 0;
}

boost::shared_ptr<DataCursor> SQLObjectDatabase::collections()
{
    return boost::shared_ptr<DataCursor>(
        new SQLObjectDatabaseDataCursor(database().query(collectionTables.queryNames)));
}

// ---- objects -------------------------------------------------------------

int SQLObjectDatabase::objectCount()
{
    auto rows = database().query(countObjects);
    return rows->isAtEnd() ? 0 : rows->intValue(0);
}

// The old mappings are all deleted first, so an empty set strips the object. Going from {a, b} to
// {b, c} deletes two mappings, finds b, inserts c if it is new and maps both; the name a stays in
// its own table. There is no transaction here: the callers supply it and check the code.
int SQLObjectDatabase::replaceMappings(int objectId, const NameSet& names, bool keywords)
{
    const NameTables& t = tablesFor(keywords);
    int code = database().execute(t.deleteMappingsOfObject, {std::int64_t(objectId)});
    if (code != SQLDatabase::Done)
        return code;
    for (const auto& name : names) {
        int id = -1;
        code = findOrInsert(t.findId, t.insertRow, name, id);
        if (code != SQLDatabase::Done)
            return code;
        code = database().execute(t.insertMapping, {std::int64_t(objectId), std::int64_t(id)});
        if (code != SQLDatabase::Done)
            return code;
    }
    return SQLDatabase::Done;
}

// The order follows the ids: the object row needs those of its class and container, and the
// mappings need that of the object. The method returns at the first failure and leaves it to the
// caller's transaction to undo the rows already written.
int SQLObjectDatabase::insertObjectAndMappings(const ObjectKey& key, const ObjectMetaData& record)
{
    const KeyTexts texts(key);
    int classId = -1, containerId = -1, objectId = -1;
    int code = findOrInsert(findClassId, insertClass, texts.classPath, classId);
    if (code != SQLDatabase::Done)
        return code;
    code = findOrInsert(findContainerId, insertContainer, texts.containerPath, containerId);
    if (code != SQLDatabase::Done)
        return code;
    // No look-up for an existing object comes before this. The UNIQUE constraint over class,
    // container and name refuses a second row, and insertObject reports that as an existing key.
    code =
        database().executeInsert(insertObjectRow,
                                 {std::int64_t(classId), std::int64_t(containerId), texts.name, record.description(),
                                  record.creationDate().toStorageString(), record.modificationDate().toStorageString()},
                                 objectId);
    if (code != SQLDatabase::Done)
        return code;
    for (bool keywords : {true, false}) {
        const NameTables& t = tablesFor(keywords);
        for (const auto& name : keywords ? record.keywords() : record.collections()) {
            int id = -1;
            code = findOrInsert(t.findId, t.insertRow, name, id);
            if (code != SQLDatabase::Done)
                return code;
            code = database().execute(t.insertMapping, {std::int64_t(objectId), std::int64_t(id)});
            // Only Failed stops the insert. A pair that is already mapped violates the primary key
            // and is passed over, unlike in replaceMappings, where any code but Done ends the
            // work.
            if (code == SQLDatabase::Failed)
                return code;
        }
    }
    return SQLDatabase::Done;
}

void SQLObjectDatabase::insertObject(const ObjectKey& key, const ObjectMetaData& record)
{
    transactional([&] {
        const int code = insertObjectAndMappings(key, record);
        // Thrown inside the body, so that class or container rows added for this key are undone
        // with it.
        if (code == SQLDatabase::ConstraintViolated)
            throw Error_KeyAlreadyExists() << Info_ObjectKey(key);
        check(code);
    });
}

bool SQLObjectDatabase::removeObject(const ObjectKey& key)
{
    return transactional([&] {
        const int id = findObjectId(key);
        if (id < 0)
            return false;
        // Mappings before the object, for the same reason as in removeName. Rows of Classes,
        // Containers and the name tables stay, even if nothing uses them any longer, and
        // findOrInsert picks them up again.
        check(database().execute(keywordTables.deleteMappingsOfObject, {std::int64_t(id)}));
        check(database().execute(collectionTables.deleteMappingsOfObject, {std::int64_t(id)}));
        check(database().execute(deleteObjectRow, {std::int64_t(id)}));
        return true;
    });
}

// An unknown object gives false here, not an error.
bool SQLObjectDatabase::hasKeywords(const ObjectKey& key)
{
    return rowExists(keywordTables.objectHasMappings, KeyTexts(key).values());
}

bool SQLObjectDatabase::hasCollections(const ObjectKey& key)
{
    return rowExists(collectionTables.objectHasMappings, KeyTexts(key).values());
}

bool SQLObjectDatabase::attach(const ObjectKey& key, const std::string& name, bool keyword)
{
    const NameTables& t = tablesFor(keyword);
    return transactional([&] {
        // An unknown key is an error, not a mapping row for a missing object.
        const int objectId = requireObjectId(key);
        int id = -1;
        // A name not yet in its table is added on the way. This comes after the object look-up, so
        // an unknown key leaves no new name behind.
        check(findOrInsert(t.findId, t.insertRow, name, id));
        const int code = database().execute(t.insertMapping, {std::int64_t(objectId), std::int64_t(id)});
        // A violated constraint means that the object already has the name, and the result is
        // false.
        if (code == SQLDatabase::Failed)
            raise();
        return code == SQLDatabase::Done;
    });
}

// Unlike attach, this treats an unknown object or name as nothing to remove and returns false.
bool SQLObjectDatabase::detach(const ObjectKey& key, const std::string& name, bool keyword)
{
    const NameTables& t = tablesFor(keyword);
    return transactional([&] {
        const int objectId = findObjectId(key);
        const int id = findId(t.findId, {name});
        if (objectId < 0 || id < 0)
            return false;
        const SQLValues pair{std::int64_t(objectId), std::int64_t(id)};
        // Looked up first because a DELETE that matches no row also reports Done, and the caller
        // is to learn whether anything was removed.
        if (!rowExists(t.mappingExists, pair))
            return false;
        check(database().execute(t.deleteMapping, pair));
        return true;
    });
}

bool SQLObjectDatabase::addKeywordToObject(const ObjectKey& key, const std::string& keyword)
{
    return attach(key, keyword, true);
}

bool SQLObjectDatabase::removeKeywordFromObject(const ObjectKey& key, const std::string& keyword)
{
    return detach(key, keyword, true);
}

bool SQLObjectDatabase::addObjectToCollection(const ObjectKey& key, const std::string& collection)
{
    return attach(key, collection, false);
}

bool SQLObjectDatabase::removeObjectFromCollection(const ObjectKey& key, const std::string& collection)
{
    return detach(key, collection, false);
}

// Applies one mutator method to each object found and returns true if at least one of them
// changed. Every change is a transaction of its own unless the caller has one open, so a caller
// who needs all or nothing must begin one first.
bool SQLObjectDatabase::bulkChange(const SearchCriteria& criteria, const std::string& name,
                                   bool (ObjectMutator::*change)(const std::string&))
{
    bool result = false;
    auto cursor = searchObjects(criteria);
    while (!cursor->isAtEnd()) {
        // An object that is no longer stored when its turn comes is skipped and the rest still get
        // the change. Other errors end the loop.
        try {
            if ((cursor->mutator()->*change)(name))
                result = true;
        } catch (const Error_KeyDoesntExist&) {
        }
        // Outside the try block, so that a skipped object is stepped over as well.
        cursor->next();
    }
    return result;
}

bool SQLObjectDatabase::addKeywordToObjects(const SearchCriteria& criteria, const std::string& keyword)
{
    return bulkChange(criteria, keyword, &ObjectMutator::addKeyword);
}

bool SQLObjectDatabase::removeKeywordFromObjects(const SearchCriteria& criteria, const std::string& keyword)
{
    return bulkChange(criteria, keyword, &ObjectMutator::removeKeyword);
}

bool SQLObjectDatabase::addObjectsToCollection(const SearchCriteria& criteria, const std::string& collection)
{
    return bulkChange(criteria, collection, &ObjectMutator::addToCollection);
}

bool SQLObjectDatabase::removeObjectsFromCollection(const SearchCriteria& criteria, const std::string& collection)
{
    return bulkChange(criteria, collection, &ObjectMutator::removeFromCollection);
}

// The set is emptied first, so callers can reuse one. An unknown object leaves it empty and raises
// no error.
void SQLObjectDatabase::readNames(const char* text, const ObjectKey& key, NameSet& out)
{
    out.clear();
    auto rows = database().query(text, KeyTexts(key).values());
    std::string name;
    for (; !rows->isAtEnd(); rows->next()) {
        rows->textValue(0, name);
        out.insert(name);
    }
}

void SQLObjectDatabase::objectKeywords(const ObjectKey& key, NameSet& out)
{
    readNames(keywordTables.queryObjectNames, key, out);
}

void SQLObjectDatabase::objectCollections(const ObjectKey& key, NameSet& out)
{
    readNames(collectionTables.queryObjectNames, key, out);
}

namespace {

DateTime dateColumn(const SQLDatabaseCursor& rows, int column)
{
    std::string text;
    rows.textValue(column, text);
    return DateTime::fromStorageString(text);
}

} // namespace

// The one row of the object, in the layout of OBJECT_COLUMNS; the unique key allows no second. An
// unknown key throws, so callers can read columns without testing for the end.
boost::shared_ptr<SQLDatabaseCursor> SQLObjectDatabase::storedObjectRow(const ObjectKey& key)
{
    auto rows = database().query(queryObject, KeyTexts(key).values());
    if (rows->isAtEnd())
        raiseMissing(key);
    return rows;
}

void SQLObjectDatabase::objectDescription(const ObjectKey& key, std::string& out)
{
    out.clear();
    // The temporary pointer keeps the row cursor alive until the statement ends, so the read is
    // complete before the cursor goes.
    storedObjectRow(key)->textValue(3, out);
}

void SQLObjectDatabase::objectCreationDate(const ObjectKey& key, DateTime& out)
{
    // Cleared before the look-up: when the key is unknown, the caller is left with an empty date
    // and not an old one.
    out.clear();
    out = dateColumn(*storedObjectRow(key), 4);
}

void SQLObjectDatabase::objectModificationDate(const ObjectKey& key, DateTime& out)
{
    out.clear();
    out = dateColumn(*storedObjectRow(key), 5);
}

void SQLObjectDatabase::objectMetaData(const ObjectKey& key, ObjectMetaData& out)
{
    out.clear();
    // Fetched before the names, because readNames would silently give empty sets for an unknown
    // key, while this throws.
    auto rows = storedObjectRow(key);
    NameSet names;
    objectKeywords(key, names);
    out.setKeywords(names);
    objectCollections(key, names);
    out.setCollections(names);
    std::string text;
    rows->textValue(3, text);
    out.setDescription(text);
    out.setCreationDate(dateColumn(*rows, 4));
    out.setModificationDate(dateColumn(*rows, 5));
}

// The statement must take the value first and the object's id second, as the three update texts
// do.
void SQLObjectDatabase::updateObjectColumn(const ObjectKey& key, const char* text, const std::string& value)
{
    transactional([&] {
        const int id = requireObjectId(key);
        check(database().execute(text, {value, std::int64_t(id)}));
    });
}

void SQLObjectDatabase::setObjectCreationDate(const ObjectKey& key, const DateTime& date)
{
    updateObjectColumn(key, updateCreationDate, date.toStorageString());
}

void SQLObjectDatabase::setObjectModificationDate(const ObjectKey& key, const DateTime& date)
{
    updateObjectColumn(key, updateModificationDate, date.toStorageString());
}

void SQLObjectDatabase::setObjectDescription(const ObjectKey& key, const std::string& text)
{
    updateObjectColumn(key, updateDescription, text);
}

void SQLObjectDatabase::setObjectKeywords(const ObjectKey& key, const NameSet& names)
{
    transactional([&] { check(replaceMappings(requireObjectId(key), names, true)); });
}

void SQLObjectDatabase::setObjectCollections(const ObjectKey& key, const NameSet& names)
{
    transactional([&] { check(replaceMappings(requireObjectId(key), names, false)); });
}

void SQLObjectDatabase::setObjectMetaData(const ObjectKey& key, const ObjectMetaData& record)
{
    // One transaction around all five parts, so that on its own the call stores the whole record
    // or nothing. Names missing from the record are detached, since both sets of mappings are
    // replaced.
    transactional([&] {
        const int id = requireObjectId(key);
        check(replaceMappings(id, record.keywords(), true));
        check(replaceMappings(id, record.collections(), false));
        check(database().execute(updateDescription, {record.description(), std::int64_t(id)}));
        check(database().execute(updateCreationDate, {record.creationDate().toStorageString(), std::int64_t(id)}));
        check(database().execute(updateModificationDate,
                                 {record.modificationDate().toStorageString(), std::int64_t(id)}));
    });
}

// ---- cursors -------------------------------------------------------------

boost::shared_ptr<ObjectsCursor> SQLObjectDatabase::allObjects()
{
    // The cursor's mutator keeps a plain pointer to this database, so the cursor must not outlive
    // it.
    return boost::shared_ptr<ObjectsCursor>(
        new SQLObjectDatabaseObjectsCursor(this, database().query(queryAllObjects)));
}

// An unknown key gives a cursor that is already at its end, not an exception.
boost::shared_ptr<ObjectsCursor> SQLObjectDatabase::findObject(const ObjectKey& key)
{
    return boost::shared_ptr<ObjectsCursor>(
        new SQLObjectDatabaseObjectsCursor(this, database().query(queryObject, KeyTexts(key).values())));
}

boost::shared_ptr<ObjectsCursor> SQLObjectDatabase::searchObjects(const SearchCriteria& criteria)
{
    auto statement = searchStatement(criteria);
    // The search statement must select the same leading columns as OBJECT_COLUMNS. The string from
    // text() is a temporary that lives until the full expression ends, so the view passed to query
    // holds for that call.
    return boost::shared_ptr<ObjectsCursor>(
        new SQLObjectDatabaseObjectsCursor(this, database().query(statement->text(), statement->values())));
}

boost::shared_ptr<ObjectsAndDataCursor> SQLObjectDatabase::allObjectsWithKeywords()
{
    // The query starts from the mapping table, so objects without any keyword do not appear.
    return boost::shared_ptr<ObjectsAndDataCursor>(
        new SQLObjectDatabaseObjectsAndDataCursor(database().query(keywordTables.queryAllWithNames)));
}

boost::shared_ptr<ObjectsAndDataCursor> SQLObjectDatabase::allObjectsWithCollections()
{
    return boost::shared_ptr<ObjectsAndDataCursor>(
        new SQLObjectDatabaseObjectsAndDataCursor(database().query(collectionTables.queryAllWithNames)));
}

boost::shared_ptr<ObjectsAndDataCursor> SQLObjectDatabase::searchObjectsWithKeywords(const SearchCriteria& criteria)
{
    // The statement has to give the three key texts and then the keyword, with the rows of one
    // object next to each other.
    auto statement = searchWithKeywordsStatement(criteria);
    return boost::shared_ptr<ObjectsAndDataCursor>(
        new SQLObjectDatabaseObjectsAndDataCursor(database().query(statement->text(), statement->values())));
}

boost::shared_ptr<ObjectsAndDataCursor> SQLObjectDatabase::searchObjectsWithCollections(const SearchCriteria& criteria)
{
    auto statement = searchWithCollectionsStatement(criteria);
    return boost::shared_ptr<ObjectsAndDataCursor>(
        new SQLObjectDatabaseObjectsAndDataCursor(database().query(statement->text(), statement->values())));
}

// ---- bulk load -----------------------------------------------------------

namespace {

using EntriesById = std::unordered_map<int, boost::shared_ptr<ObjectMetaData>>;

// Collects the names of one object until the object id changes, then stores them as a set. Rows
// (1, red), (1, blue), (2, red) store {blue, red} for object 1 on reaching the third row and {red}
// for object 2 after the loop. The rows must be ordered by object id: a second group for the same
// object would replace the first.
void attachNames(SQLDatabase& db, const char* text, EntriesById& byId, bool keywords)
{
    auto rows = db.query(text);
    NameSet names;
    int current = 0;
    bool any = false;
    auto store = [&] {
        // Mapping rows of an object that has no row of its own have no entry
        // to receive them and are left out.
        auto found = byId.find(current);
        if (found == byId.end())
            return;
        if (keywords)
            found->second->setKeywords(names);
        else
            found->second->setCollections(names);
    };
    std::string name;
    for (; !rows->isAtEnd(); rows->next()) {
        const int objectId = rows->intValue(0);
        // Before the first row there is no group to store, and the starting value 0 of current
        // must not be taken for an id.
        if (any && objectId != current) {
            store();
            names.clear();
        }
        current = objectId;
        any = true;
        rows->textValue(3, name);
        names.insert(name);
    }
    // No further row follows the last group to trigger its storing, so it is done here; with no
    // rows at all there is nothing to store.
    if (any)
        store();
}

} // namespace

// Loads the whole catalogue with three queries instead of several for each object. The id map and
// the result share the same records, so names attached through the ids appear in the result.
void SQLObjectDatabase::loadAllObjects(ObjectMetaDataMap& out)
{
    out.clear();
    EntriesById byId;
    auto rows = database().query("SELECT * FROM Objects JOIN Classes ON Classes.ID = Objects.ClassID JOIN "
                                 "Containers ON Containers.ID = Objects.ContainerID");
    std::string classText, containerText, nameText, text;
    for (; !rows->isAtEnd(); rows->next()) {
        // The star puts the seven columns of Objects at 0 to 6, those of Classes at 7 and 8 and
        // those of Containers at 9 and 10. A column added to Objects would shift both paths.
        rows->textValue(8, classText);
        rows->textValue(10, containerText);
        rows->textValue(3, nameText);
        // Joined in the same way as in readRowKey, so that a key from the bulk load equals the one
        // a cursor gives for the same object.
        const ObjectKey key = makeObjectKeyFromStoredPaths(
            classText, containerText.empty() ? nameText : containerText + keyPathSeparator + nameText);
        boost::shared_ptr<ObjectMetaData> record(new ObjectMetaData);
        rows->textValue(4, text);
        record->setDescription(text);
        rows->textValue(5, text);
        record->setCreationDate(DateTime::fromStorageString(text));
        rows->textValue(6, text);
        record->setModificationDate(DateTime::fromStorageString(text));
        // The mapping rows know an object only by its id, hence this second index.
        byId[rows->intValue(0)] = record;
        out[key] = record;
    }
    // Both calls need the finished id map, since names of an object not yet in it would be
    // dropped. Objects without mappings keep the empty sets they were made with.
    attachNames(database(), keywordTables.loadMappings, byId, true);
    attachNames(database(), collectionTables.loadMappings, byId, false);
}

} // namespace Keywords
