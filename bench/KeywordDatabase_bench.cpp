// Storing 100,000 objects with three keywords each in one transaction, a
// keyword search and a name search with LIKE, through the keyword database
// and through raw SQLite prepared statements that write and read the same
// rows in the same run.
#include "BenchRatioReporter.h"

#include "Keywords/KeyPathCodec.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Keywords;

// The store runs, the shared search file and the items-per-second figure all use this count, so it
// fixes how many rows a search can find.
constexpr int objectCount = 100000;

// The process id keeps two runs at the same time off each other's files: process 1234 gets
// kwbench-1234-store-raw.db.
std::string scratchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("kwbench-") + std::to_string(getpid()) + "-" + name))
        .string();
}

// The rollback journal goes too, since SQLite could replay a leftover one into a new database of
// the same name. A file that does not exist is no error here, so this may run before the first
// store.
void removeDatabase(const std::string& path)
{
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

// Wraps at 200 distinct keywords: 207 gives "keyword 7" again.
std::string keywordName(int n) { return "keyword " + std::to_string(n % 200); }

// Spreads the objects over 40 books, 2,500 in each, while the number in the object name keeps
// every key unique: 41 gives "Book 1", "object 41".
ObjectKey keyOf(int i)
{
    return ObjectKey({"Ink", "Tressel"}, {"Book " + std::to_string(i % 40), "object " + std::to_string(i)});
}

// The offsets 0, 7 and 61 differ modulo 200, so an object's three keywords are always distinct:
// 150 gives 150, 157 and 11. Each keyword ends up on 1,500 objects, 500 for each offset.
ObjectMetaData recordOf(int i)
{
    ObjectMetaData m;
    m.setKeywords({keywordName(i), keywordName(i + 7), keywordName(i + 61)});
    m.setDescription("description");
    m.setCreationDate(DateTime(2020, 1, 1, 0));
    return m;
}

void storeOurs(const std::string& path)
{
    auto db = SQLiteObjectDatabase::open(path, true);
    // Declared after db, so it is destroyed before the handle it refers to.
    TransactionGuard guard(*db);
    for (int i = 0; i < objectCount; ++i)
        db->insertObject(keyOf(i), recordOf(i));
    guard.commit();
}

// Owns one connection. Statements from prepare() belong to the caller, who must finalize them.
struct Raw
{
    sqlite3* db = nullptr;
    explicit Raw(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~Raw() { sqlite3_close_v2(db); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        // The -1 makes SQLite read the text up to its terminating zero.
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    }
};

// Finds the row id of a text in a table with a unique text column, or
// inserts it: what the keyword database does for classes, containers and
// keywords.
int findOrInsert(sqlite3* db, sqlite3_stmt* find, sqlite3_stmt* insert, const std::string& text)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying. The caller's text outlives both
    // steps here, but the binding survives a reset, so every use has to bind again before
    // stepping.
    sqlite3_bind_text(find, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    int id = -1;
    if (sqlite3_step(find) == SQLITE_ROW)
        id = sqlite3_column_int(find, 0);
    // Must come before either way out: a statement still on a row refuses new bindings at the next
    // call.
    sqlite3_reset(find);
    if (id >= 0)
        return id;
    sqlite3_bind_text(insert, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    // The last row id belongs to the connection, so it is read before anything else is inserted.
    return static_cast<int>(sqlite3_last_insert_rowid(db));
}

void storeRaw(const std::string& path)
{
    // The schema comes from the keyword database, so both files are alike.
    SQLiteObjectDatabase::open(path, true);
    Raw raw(path);
    // IMMEDIATE takes the write lock now instead of at the first insert.
    sqlite3_exec(raw.db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
    // Prepared once, so the loop below only binds, steps and resets.
    sqlite3_stmt* findClass = raw.prepare("SELECT ID FROM Classes WHERE Path = ?");
    sqlite3_stmt* insertClass = raw.prepare("INSERT INTO Classes VALUES ( null , ? )");
    sqlite3_stmt* findContainer = raw.prepare("SELECT ID FROM Containers WHERE Path = ?");
    sqlite3_stmt* insertContainer = raw.prepare("INSERT INTO Containers VALUES ( null , ? )");
    sqlite3_stmt* insertObject = raw.prepare("INSERT INTO Objects VALUES ( null , ? , ? , ? , ? , ? , ? )");
    sqlite3_stmt* findKeyword = raw.prepare("SELECT ID FROM Keywords WHERE Name = ?");
    sqlite3_stmt* insertKeyword = raw.prepare("INSERT INTO Keywords VALUES ( null , ? )");
    sqlite3_stmt* insertMapping = raw.prepare("INSERT INTO KeywordMappings VALUES ( ? , ? )");
    for (int i = 0; i < objectCount; ++i) {
        const ObjectKey key = keyOf(i);
        const ObjectMetaData m = recordOf(i);
        // The class path is the same for every object, so it is inserted at the first one and
        // found from then on.
        const int classId = findOrInsert(raw.db, findClass, insertClass, encodeKeyPath(key.classPath()));
        // Only the front element of the object path goes in as the container, so just 40 rows are
        // inserted, for objects 0 to 39.
        const int containerId = findOrInsert(raw.db, findContainer, insertContainer,
                                             encodeKeyPath(ObjectKeyPath{key.objectPathRef().front()}));
        // Named locals, because the bindings below point into their bytes until the step has run.
        const std::string name = encodeKeyPathElement(key.name());
        const std::string created = m.creationDate().toStorageString();
        sqlite3_bind_int(insertObject, 1, classId);
        sqlite3_bind_int(insertObject, 2, containerId);
        sqlite3_bind_text(insertObject, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_text(insertObject, 4, m.description().data(), static_cast<int>(m.description().size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insertObject, 5, created.data(), static_cast<int>(created.size()), SQLITE_STATIC);
        // Binds an empty text, which SQLite keeps distinct from NULL.
        sqlite3_bind_text(insertObject, 6, "", 0, SQLITE_STATIC);
        sqlite3_step(insertObject);
        sqlite3_reset(insertObject);
        // Taken before the keyword loop, where inserting a new keyword would change the last row
        // id.
        const int objectId = static_cast<int>(sqlite3_last_insert_rowid(raw.db));
        for (const auto& keyword : m.keywords()) {
            const int keywordId = findOrInsert(raw.db, findKeyword, insertKeyword, keyword);
            sqlite3_bind_int(insertMapping, 1, objectId);
            sqlite3_bind_int(insertMapping, 2, keywordId);
            sqlite3_step(insertMapping);
            sqlite3_reset(insertMapping);
        }
    }
    for (sqlite3_stmt* s : {findClass, insertClass, findContainer, insertContainer, insertObject, findKeyword,
                            insertKeyword, insertMapping})
        sqlite3_finalize(s);
    // END commits; closing the connection without it would roll back every insert.
    sqlite3_exec(raw.db, "END TRANSACTION", nullptr, nullptr, nullptr);
}

// Each run stores into a fresh file.
void storeIntoFreshFile(benchmark::State& state, const char* name, void (*store)(const std::string&))
{
    const std::string path = scratchFile(name);
    for (auto _ : state) {
        // Deleting the previous file stays out of the measured time.
        state.PauseTiming();
        removeDatabase(path);
        state.ResumeTiming();
        store(path);
    }
    removeDatabase(path);
    state.SetItemsProcessed(state.iterations() * objectCount);
}

void BM_StoreOurs(benchmark::State& state) { storeIntoFreshFile(state, "store-ours.db", storeOurs); }
void BM_StoreRaw(benchmark::State& state) { storeIntoFreshFile(state, "store-raw.db", storeRaw); }

// Lets main learn whether the file exists without calling searchFile(), which would build it.
bool searchFileMade = false;

// One populated file shared by the searches, made on first use.
const std::string& searchFile()
{
    // The initializer runs once, in the first search that asks, before that search's timed loop.
    static const std::string path = [] {
        std::string p = scratchFile("search.db");
        removeDatabase(p);
        storeOurs(p);
        searchFileMade = true;
        return p;
    }();
    return path;
}

SearchCriteria keywordCriteria()
{
    SearchCriteria c;
    // Matches objects whose number modulo 200 is 7, 0 or 146, one for each keyword offset: 1,500
    // in all.
    c.addKeyword(keywordName(7));
    return c;
}

SearchCriteria nameCriteria()
{
    SearchCriteria c;
    // The pattern covers 12, 120 to 129, 1200 to 1299 and 12000 to 12999: 1,111 names.
    c.addName("object 12%");
    return c;
}

void searchOurs(benchmark::State& state, const SearchCriteria& criteria)
{
    auto db = SQLiteObjectDatabase::open(searchFile(), false);
    std::size_t found = 0;
    for (auto _ : state) {
        // Restarted each pass, so the counter reports one search's hits, not a sum over
        // iterations.
        found = 0;
        for (auto cursor = db->searchObjects(criteria); !cursor->isAtEnd(); cursor->next()) {
            benchmark::DoNotOptimize(cursor->key());
            ++found;
        }
    }
    state.counters["objects"] = static_cast<double>(found);
}

// The same statement text and values as ours, prepared once, each row's
// three key texts copied out as ours does before decoding them.
void searchRaw(benchmark::State& state, const SearchCriteria& criteria)
{
    auto db = SQLiteObjectDatabase::open(searchFile(), false);
    // Has to live through the loop, since the bound texts point into its values. They must all be
    // strings, or std::get throws.
    const auto statement = db->searchStatement(criteria);
    Raw raw(searchFile());
    sqlite3_stmt* s = raw.prepare(statement->text().c_str());
    std::size_t found = 0;
    std::string classText, containerText, nameText;
    for (auto _ : state) {
        found = 0;
        for (std::size_t i = 0; i < statement->values().size(); ++i) {
            const auto& v = std::get<std::string>(statement->values()[i]);
            // SQLite numbers parameters from 1, the values from 0.
            sqlite3_bind_text(s, static_cast<int>(i) + 1, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Column pointers last only until the next step, so the text is copied; the strings
            // outside the loop reuse their capacity.
            classText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            containerText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            nameText = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            benchmark::DoNotOptimize(nameText);
            ++found;
        }
        // Rewinds the statement so the next iteration can bind and step it again.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["objects"] = static_cast<double>(found);
}

void BM_KeywordSearchOurs(benchmark::State& state) { searchOurs(state, keywordCriteria()); }
void BM_KeywordSearchRaw(benchmark::State& state) { searchRaw(state, keywordCriteria()); }
void BM_NameSearchOurs(benchmark::State& state) { searchOurs(state, nameCriteria()); }
void BM_NameSearchRaw(benchmark::State& state) { searchRaw(state, nameCriteria()); }

// The fixed iteration count becomes part of the benchmark's name, which the pairs in main must
// spell the same way.
BENCHMARK(BM_StoreOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StoreRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_KeywordSearchOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeywordSearchRaw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NameSearchOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NameSearchRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const int result = runWithRatios(argc, argv,
                                     {{"BM_StoreOurs/iterations:3/real_time", "BM_StoreRaw/iterations:3/real_time"},
                                      {"BM_KeywordSearchOurs/real_time", "BM_KeywordSearchRaw/real_time"},
                                      {"BM_NameSearchOurs/real_time", "BM_NameSearchRaw/real_time"}});
    // When a filter skips the searches, calling searchFile() here would store 100,000 objects only
    // to delete them.
    if (searchFileMade)
        removeDatabase(searchFile());
    return result;
}
