/*
 * Exercises the base record class through a minimal subclass, along with the free functions around
 * it: the kind folder table, loading and saving, ids, file name checks and module start-up. A
 * store runs in two phases: beginStore notes a pending folder, and endStore either commits it or
 * rolls back. loadRecord and saveRecord take the actual reading and writing as callbacks, so the
 * tests pass lambdas and watch the record's hooks run around them. The initialisation tests share
 * process-wide state, so the one that registers prerequisites must run before anything has
 * initialised the module.
 */
#include "IncompleteWork/IncompleteWorkRecord.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

namespace {

// The smallest record that can be instantiated. Its counters show how often the load and store
// hooks ran, and failStore makes the store hook throw, which imitates a save that breaks after the
// file was written.
class PlainRecord : public IncompleteWorkRecord
{
public:
    PlainRecord() : IncompleteWorkRecord(-1, 0, Keywords::DateTime(2020, 1, 2, 3), std::string()) {}
    int type() const override { return RefineInksRecord; }
    bool usesObject(const boost::shared_ptr<ColorObjectModel>&) const override { return false; }
    std::string title() const override { return "plain"; }
    void afterLoad() override { ++loads; }
    void afterStore() override
    {
        // Counted before the throw, so a failing hook still shows up as a call.
        ++stores;
        if (failStore)
            throw std::runtime_error("store hook failed");
    }
    int loads = 0;
    int stores = 0;
    bool failStore = false;
};

TEST(IncompleteWorkRecord, NamesTheKindFoldersAndTheirVersions)
{
    // clang-format off
    const struct { int type; const char* folder; int version; } cases[] = {
        {0, "rsc", 3}, {1, "rsc", 3}, {2, "rsc", 3}, {3, "rsc", 3}, {4, "profiles", 1},
        {5, "inline-measurement", 0}, {6, "refine-inks", 0}, {7, "octavane-profile-section", 0},
        {8, "octavane-profile", 0}, {9, "rsc", 3}, {10, "", 0}, {-1, "", 0}, {11, "", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Numbers outside the table, such as -1, 10 and 11, give an empty name and version 0
        // instead of an exception. Version 0 alone does not mean unknown, since kinds 5 to 8 have
        // it too.
        EXPECT_EQ(recordKindFolder(c.type), c.folder) << c.type;
        EXPECT_EQ(recordKindFolderVersion(c.type), c.version) << c.type;
    }
}

TEST(IncompleteWorkRecord, MovesThroughTheFolderStatesOfAStore)
{
    PlainRecord record;
    record.setFolder("/a");
    record.beginStore("/b");
    EXPECT_EQ(record.folder(), "/a");
    EXPECT_EQ(record.pendingFolder(), "/b");
    // A date set between beginStore and endStore(false) is rolled back together with the folder:
    // 2021-5-6 becomes 2020-1-2 again. The storage string pads month and day to two digits, but
    // not the last number.
    record.setCreationDate(Keywords::DateTime(2021, 5, 6, 7));
    record.endStore(false);
    EXPECT_EQ(record.folder(), "/a");
    EXPECT_EQ(record.creationDate().toStorageString(), "2020 01 02 3");
    record.beginStore("/c");
    record.endStore(true);
    EXPECT_EQ(record.folder(), "/c");
    // PlainRecord has no writeToFile of its own, so this reaches the inherited one, which throws.
    EXPECT_THROW(record.writeToFile({}, "x"), std::runtime_error);
    EXPECT_TRUE(record.isResumable());
}

TEST(IncompleteWorkRecord, LoadsARecordIntoItsFolder)
{
    auto record = boost::make_shared<PlainRecord>();
    std::string asked;
    const std::function<boost::shared_ptr<PlainRecord>(const std::string&)> read = [&](const std::string& path) {
        asked = path;
        return record;
    };
    auto loaded = loadRecord<PlainRecord>("/records/3", read);
    // The reader is handed the path of record.xml, while the record itself remembers only the
    // folder.
    EXPECT_EQ(asked, "/records/3/record.xml");
    EXPECT_EQ(loaded->folder(), "/records/3");
    EXPECT_EQ(loaded->loads, 1);

    const std::function<boost::shared_ptr<PlainRecord>(const std::string&)> none = [](const std::string&) {
        return boost::shared_ptr<PlainRecord>();
    };
    try {
        // An empty pointer from the reader counts as a failed load. The message names the folder,
        // not the record.xml inside it.
        loadRecord<PlainRecord>("/records/4", none);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to load record: /records/4");
    }
}

TEST(IncompleteWorkRecord, LeavesTheCommittedFolderWhenASaveFails)
{
    auto record = boost::make_shared<PlainRecord>();
    record->setFolder("/old");
    record->failStore = true;
    const std::function<void(const boost::shared_ptr<PlainRecord>&, const std::string&)> write =
        [](const boost::shared_ptr<PlainRecord>&, const std::string&) {};
    // The write callback succeeds here, so the exception comes from afterStore. The pending folder
    // stays at "/new" after the failure, and a second save to that same folder must still go
    // through.
    EXPECT_THROW(saveRecord<PlainRecord>(record, "/new", write), std::runtime_error);
    EXPECT_EQ(record->folder(), "/old");
    EXPECT_EQ(record->pendingFolder(), "/new");
    record->failStore = false;
    saveRecord<PlainRecord>(record, "/new", write);
    EXPECT_EQ(record->folder(), "/new");
}

TEST(IncompleteWorkRecord, MakesRandomVersion4Ids)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = newUniqueId();
        ASSERT_EQ(id.size(), 36u);
        // In the 36-character UUID text, index 14 is the version digit and index 19 carries the
        // variant, whose top two bits are fixed and leave only 8, 9, a or b.
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        for (int dash : {8, 13, 18, 23})
            EXPECT_EQ(id[std::size_t(dash)], '-');
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(IncompleteWorkRecord, RefusesFileNamesThatLeaveTheFolder)
{
    // clang-format off
    const struct { std::string name; bool safe; } cases[] = {
        {"0.txt", true}, {"chart3.cgats", true}, {"..a", true}, {"", false}, {".", false}, {"..", false},
        {"../x", false}, {"a/b", false}, {"a\\b", false}, {std::string("a\0b", 3), false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The check looks at the whole name, not its beginning: "..a" passes while ".." fails. The
        // name with a zero byte is built with an explicit length of 3, because the literal alone
        // would end after "a".
        EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name;
        if (!c.safe) {
            EXPECT_THROW(requireSafeFileName(c.name), std::runtime_error);
        }
    }
}

// Runs in its suite's process before the module is first initialised.
int prerequisiteCalls = 0;
// Fails on the first call, where 1 > 1 is false, and succeeds from the second one on.
bool prerequisiteFailsFirst() { return ++prerequisiteCalls > 1; }

TEST(IncompleteWorkRecord, InitialisationWaitsForTheRegisteredStartUps)
{
    registerIncompleteWorkPrerequisite(&prerequisiteFailsFirst);
    registerIncompleteWorkPrerequisite(&prerequisiteFailsFirst); // once is enough
    registerIncompleteWorkPrerequisite(nullptr);
    // A failing prerequisite stops the initialisation but leaves it open for another try. The
    // second attempt calls the prerequisite again and succeeds; the third does not call it, so the
    // count stays at 2. A duplicate registration that was kept would raise the count.
    EXPECT_FALSE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__());
    EXPECT_EQ(prerequisiteCalls, 1);
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__());
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__());
    EXPECT_EQ(prerequisiteCalls, 2);
}

TEST(IncompleteWorkRecord, InitialisesTheModuleOnce)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__());
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__());
}

} // namespace
