// The keyword database bridge and its record cache.
#include "Models/KeywordsDatabase.h"

#include "Models/ColorObjectModel.h"

#include "AppServices/Progress.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Keywords/Errors.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace {

std::unique_ptr<KeywordsDatabase>& bridgePointer()
{
    static std::unique_ptr<KeywordsDatabase> bridge;
    return bridge;
}

std::ostream& errorStream() { return FaultJournal::ErrorLogger::instance().errorStream(); }

std::ostream& infoStream() { return FaultJournal::ErrorLogger::instance().infoStream(); }

// folder + "/" + name, without doubling a separator; an empty folder gives
// the name alone.
std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

ColorObjectCache::SharedName pooled(ColorObjectCache::NamePool& pool, const std::string& name)
{
    const ColorObjectCache::SharedName probe(new std::string(name));
    return *pool.insert(probe).first;
}

} // namespace

ColorObjectCache::ColorObjectCache(const Keywords::ObjectMetaData& record, NamePool& keywordPool,
                                   NamePool& collectionPool)
    : m_description(record.description()), m_creationDate(record.creationDate()),
      m_modificationDate(record.modificationDate())
{
    for (const auto& k : record.keywords())
        m_keywords.insert(pooled(keywordPool, k));
    for (const auto& c : record.collections())
        m_collections.insert(pooled(collectionPool, c));
}

Keywords::ObjectMetaData ColorObjectCache::metaData() const
{
    Keywords::ObjectMetaData record;
    record.setDescription(m_description);
    record.setCreationDate(m_creationDate);
    record.setModificationDate(m_modificationDate);
    Keywords::NameSet names;
    for (const auto& k : m_keywords)
        names.insert(*k);
    record.setKeywords(names);
    names.clear();
    for (const auto& c : m_collections)
        names.insert(*c);
    record.setCollections(names);
    return record;
}

void KeywordsCache::insert(const Keywords::ObjectKey& key, const Keywords::ObjectMetaData& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    boost::shared_ptr<ColorObjectCache> entry(new ColorObjectCache(record, m_keywordPool, m_collectionPool));
    m_objectsByKey[boost::shared_ptr<const Keywords::ObjectKey>(new Keywords::ObjectKey(key))] = entry;
}

void KeywordsCache::registerModel(const ColorObjectModel* model)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_objectsByKey.find(model->sharedKey());
    if (found == m_objectsByKey.end())
        return;
    m_objectsByModel[model] = found->second;
    m_objectsByKey.erase(found);
}

void KeywordsCache::unregisterModel(const ColorObjectModel* model)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objectsByModel.erase(model);
}

boost::shared_ptr<ColorObjectCache> KeywordsCache::entryForModel(const ColorObjectModel* model) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_objectsByModel.find(model);
    return found == m_objectsByModel.end() ? boost::shared_ptr<ColorObjectCache>() : found->second;
}

void KeywordsCache::setEntryForModel(const ColorObjectModel* model, const Keywords::ObjectMetaData& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objectsByModel[model].reset(new ColorObjectCache(record, m_keywordPool, m_collectionPool));
}

namespace {

KeywordsDatabase::OpenFailure& openFailure()
{
    static KeywordsDatabase::OpenFailure failure;
    return failure;
}

} // namespace

bool KeywordsDatabase::initialize(const std::string& folder, Progress* progress, std::chrono::milliseconds busyTimeout)
{
    if (bridgePointer())
        return true;
    infoStream() << "Initializing Keywords Database, folder = " << folder << '\n';
    openFailure() = OpenFailure();
    try {
        bridgePointer().reset(new KeywordsDatabase(folder, progress, busyTimeout));
    } catch (const std::exception& e) {
        bridgePointer().reset();
        OpenFailure& failure = openFailure();
        failure.kind = dynamic_cast<const Keywords::Error_DatabaseDamaged*>(&e)  ? OpenFailure::Damaged
                       : dynamic_cast<const Keywords::Error_DatabaseLocked*>(&e) ? OpenFailure::Locked
                                                                                 : OpenFailure::Other;
        failure.file = databaseFile(folder);
        failure.reason = Keywords::describeError(e);
        errorStream() << "Could not initialize KeywordsDatabase: " << failure.reason << '\n';
        return false;
    }
    return true;
}

KeywordsDatabase::OpenFailure KeywordsDatabase::lastOpenFailure() { return openFailure(); }

std::string KeywordsDatabase::databaseFile(const std::string& folder)
{
    return joinPath(joinPath(joinPath(folder, "w"), "keywords"), "keywords.db");
}

std::string KeywordsDatabase::setAsideDatabaseFile(const std::string& folder, std::string& error)
{
    try {
        const std::string aside = Keywords::SQLiteObjectDatabase::setAsideFile(databaseFile(folder));
        infoStream() << "The damaged keyword database was kept as " << aside << '\n';
        return aside;
    } catch (const std::exception& e) {
        error = Keywords::describeError(e);
        errorStream() << "Could not set the keyword database aside: " << error << '\n';
        return std::string();
    }
}

void KeywordsDatabase::shutdown() { bridgePointer().reset(); }

bool KeywordsDatabase::isInitialized() { return bridgePointer() != nullptr; }

KeywordsDatabase& KeywordsDatabase::instance()
{
    if (!bridgePointer())
        throw std::runtime_error("KeywordsDatabase is not initialized");
    return *bridgePointer();
}

KeywordsDatabase::KeywordsDatabase(const std::string& folder, Progress* progress, std::chrono::milliseconds busyTimeout)
    : m_cache(new KeywordsCache)
{
    const std::string w = joinPath(folder, "w");
    const std::string keywordsFolder = joinPath(w, "keywords");
    const std::string inkbooks = joinPath(keywordsFolder, "inkbooks");
    for (const std::string& f : {w, keywordsFolder, inkbooks}) {
        std::error_code ignored; // a folder that cannot be made shows when the file cannot be opened
        if (!std::filesystem::is_directory(f, ignored))
            std::filesystem::create_directory(f, ignored);
    }
    const std::string file = databaseFile(folder);
    {
        auto copy = Keywords::SQLiteObjectDatabase::openInMemoryCopy(file, busyTimeout);
        // Damage where the load does not read (an index page) would
        // otherwise show only at the first write, past the start's choice.
        copy->sqliteDatabase().quickCheck();
        loadCache(*copy, progress);
    }
    m_database = Keywords::SQLiteObjectDatabase::open(file, true, busyTimeout);
}

KeywordsDatabase::~KeywordsDatabase() = default;

void KeywordsDatabase::loadCache(Keywords::ObjectDatabase& database, Progress* progress)
{
    Keywords::ObjectMetaDataMap all;
    {
        Keywords::ReadTransactionGuard guard(database);
        database.loadAllObjects(all);
    }
    for (const auto& entry : all)
        m_cache->insert(entry.first, *entry.second);
    if (progress)
        progress->setValue(100);
}

void KeywordsDatabase::registerModel(const ColorObjectModel* model) { m_cache->registerModel(model); }

void KeywordsDatabase::unregisterModel(const ColorObjectModel* model) { m_cache->unregisterModel(model); }

bool KeywordsDatabase::insertObject(const ColorObjectModel* model, const Keywords::ObjectMetaData& record)
{
    try {
        Keywords::TransactionGuard guard(*m_database);
        if (!m_database->objectExists(model->key())) {
            m_database->insertObject(model->key(), Keywords::ObjectMetaData());
            m_database->setObjectMetaData(model->key(), record);
        }
        guard.commit();
    } catch (const std::exception& e) {
        infoStream() << "Error inserting object into database: " << e.what() << '\n';
        return false;
    }
    m_cache->insert(model->key(), record);
    m_cache->registerModel(model);
    return true;
}

bool KeywordsDatabase::eraseObject(const Keywords::ObjectKey& key)
{
    try {
        Keywords::TransactionGuard guard(*m_database);
        const bool removed = m_database->removeObject(key);
        guard.commit();
        return removed;
    } catch (const std::exception& e) {
        errorStream() << "Error erasing object from database: " << e.what() << '\n';
        return false;
    }
}

Keywords::ObjectMetaData KeywordsDatabase::objectMetaData(const ColorObjectModel* model, bool refresh)
{
    if (refresh) {
        auto cursor = m_database->findObject(model->key());
        if (!cursor->isAtEnd()) {
            Keywords::ObjectMetaData record;
            cursor->mutator()->metaData(record);
            m_cache->setEntryForModel(model, record);
            return record;
        }
        infoStream() << "Could not find color object in database: " << model->key().name() << '\n';
    }
    const auto entry = m_cache->entryForModel(model);
    return entry ? entry->metaData() : Keywords::ObjectMetaData();
}

bool KeywordsDatabase::moveObject(const Keywords::ObjectKey& from, const Keywords::ObjectKey& to)
{
    try {
        Keywords::TransactionGuard guard(*m_database);
        Keywords::ObjectMetaData record;
        m_database->objectMetaData(from, record);
        m_database->removeObject(from);
        if (m_database->objectExists(to))
            m_database->setObjectMetaData(to, record);
        else
            m_database->insertObject(to, record);
        guard.commit();
        return true;
    } catch (const Keywords::Error_KeyDoesntExist&) {
        return true; // nothing stored under the old key: nothing to carry over
    } catch (const std::exception& e) {
        errorStream() << "Error moving object in database: " << e.what() << '\n';
        return false;
    }
}
