// The bridge between the colour-object models and the keyword object
// database: owns the process's one open database ("keywords.db" under the
// colour-settings folder) and a cache of every catalogued object's record,
// from which the models' record queries are answered.
#pragma once

#include "Keywords/ObjectDatabase.h"
#include "Keywords/ObjectMetaData.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class ColorObjectModel;
class Progress;

// The cached record of one object; names are shared with the pools.
class ColorObjectCache
{
public:
    using SharedName = boost::shared_ptr<const std::string>;
    struct NameLess
    {
        bool operator()(const SharedName& a, const SharedName& b) const { return *a < *b; }
    };
    using NamePool = std::set<SharedName, NameLess>;

    ColorObjectCache(const Keywords::ObjectMetaData& record, NamePool& keywordPool, NamePool& collectionPool);
    Keywords::ObjectMetaData metaData() const;

private:
    std::string m_description;
    Keywords::DateTime m_creationDate;
    Keywords::DateTime m_modificationDate;
    std::set<SharedName, NameLess> m_keywords;
    std::set<SharedName, NameLess> m_collections;
};

// Models may be destroyed on worker threads, so the cache takes a lock.
class KeywordsCache
{
public:
    void insert(const Keywords::ObjectKey& key, const Keywords::ObjectMetaData& record);
    void registerModel(const ColorObjectModel* model);
    void unregisterModel(const ColorObjectModel* model);
    boost::shared_ptr<ColorObjectCache> entryForModel(const ColorObjectModel* model) const;
    void setEntryForModel(const ColorObjectModel* model, const Keywords::ObjectMetaData& record);

private:
    struct KeyLess
    {
        bool operator()(const boost::shared_ptr<const Keywords::ObjectKey>& a,
                        const boost::shared_ptr<const Keywords::ObjectKey>& b) const
        {
            return *a < *b;
        }
    };

    mutable std::mutex m_mutex;
    std::map<boost::shared_ptr<const Keywords::ObjectKey>, boost::shared_ptr<ColorObjectCache>, KeyLess> m_objectsByKey;
    std::map<const ColorObjectModel*, boost::shared_ptr<ColorObjectCache>> m_objectsByModel;
    ColorObjectCache::NamePool m_keywordPool;
    ColorObjectCache::NamePool m_collectionPool;
};

class KeywordsDatabase : boost::noncopyable
{
public:
    // Opens the database under the colour-settings folder; true when the
    // bridge is open afterwards (also when it already was).
    static bool initialize(const std::string& folder, Progress* progress,
                           std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(30000));
    static void shutdown();
    static bool isInitialized();

    // Why the last initialize failed, so that the start-up can offer a way
    // on; kind None after a success.
    struct OpenFailure
    {
        enum Kind {
            None,
            Damaged, // the file is no database or its pages do not read
            Locked,  // another process held its lock past the busy time-out
            Other
        };
        Kind kind = None;
        std::string file;   // the database file
        std::string reason; // the error with the file and SQLite's text
    };
    static OpenFailure lastOpenFailure();
    // "w/keywords/keywords.db" under the colour-settings folder.
    static std::string databaseFile(const std::string& folder);
    // Moves the database file of the folder aside, keeping it whole, so
    // that the next initialize makes a new one; the name it now has, or
    // empty with the reason in error.
    static std::string setAsideDatabaseFile(const std::string& folder, std::string& error);
    // std::runtime_error "KeywordsDatabase is not initialized" when closed.
    static KeywordsDatabase& instance();

    ~KeywordsDatabase();

    Keywords::ObjectDatabase* database() const { return m_database.get(); }
    void registerModel(const ColorObjectModel* model);
    void unregisterModel(const ColorObjectModel* model);
    bool insertObject(const ColorObjectModel* model, const Keywords::ObjectMetaData& record);
    bool eraseObject(const Keywords::ObjectKey& key);
    Keywords::ObjectMetaData objectMetaData(const ColorObjectModel* model, bool refresh);
    // Moves the stored record of one key to another in one transaction,
    // reading it from the database there; false (logged) on failure.
    bool moveObject(const Keywords::ObjectKey& from, const Keywords::ObjectKey& to);

private:
    KeywordsDatabase(const std::string& folder, Progress* progress, std::chrono::milliseconds busyTimeout);
    void loadCache(Keywords::ObjectDatabase& database, Progress* progress);

    boost::shared_ptr<Keywords::ObjectDatabase> m_database;
    std::unique_ptr<KeywordsCache> m_cache;
};
