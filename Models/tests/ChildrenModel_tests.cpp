/*
 * Pins down how a model with children loads, changes, announces, searches and stores its child
 * list, mostly through ListModel, whose fill function supplies the children and whose counters
 * show how often loading and synchronizing ran. Deep loading and the removal of stale database
 * objects hang on one process-wide switch, which a scoped object turns on for the tests that need
 * it. The last test reads virtual table positions straight from member pointers, so it guards
 * binary layout and not behaviour.
 */
#include "ModelTestSupport.h"

#include "AppServices/Progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

using namespace ModelsTest;

namespace {

boost::shared_ptr<ListModel> listOf(const std::vector<std::string>& names)
{
    boost::shared_ptr<ListModel> m(new ListModel);
    // names is captured by copy because fill runs at a later load, when the vector passed in,
    // often a temporary, is gone.
    m->fill = [names](ListModel& self, Progress*) {
        ColorObjectModelList v;
        for (const auto& n : names)
            v.push_back(leaf(n));
        self.setChildren(v);
    };
    return m;
}

// Turns the process-wide synchronization switch on for one scope. The destructor sets it to off
// and does not restore an earlier value, so a nested instance would switch it off for the rest of
// the outer scope; tests that expect it off rely on this reset.
struct SynchronizationOn
{
    SynchronizationOn() { setColorObjectSynchronization(true); }
    ~SynchronizationOn() { setColorObjectSynchronization(false); }
};

} // namespace

// The first count triggers the fill and the second is answered from the loaded list. Passing true
// to loadChildren fills again although the list is loaded, and after unloading, a plain child
// access is enough to load a third time.
TEST(ChildrenModel, FillsOnceUntilForced)
{
    auto m = listOf({"a", "b"});
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(m->numChildren(), 2);
    EXPECT_EQ(m->numChildren(), 2);
    EXPECT_EQ(m->fills, 1);
    m->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(m->fills, 2);
    m->unloadChildren();
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(m->child(1)->name(), "b");
    EXPECT_EQ(m->fills, 3);
}

// A count asked for inside fill must not start another fill, which would recurse; it returns the
// one child inserted so far.
TEST(ChildrenModel, FillThatAsksForItsOwnCountSeesWhatItHasSoFar)
{
    boost::shared_ptr<ListModel> m(new ListModel);
    int seen = -1;
    m->fill = [&](ListModel& self, Progress*) {
        self.insertChild(leaf("a"), 0);
        seen = self.numChildren();
    };
    EXPECT_EQ(m->numChildren(), 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(m->fills, 1);
}

TEST(ChildrenModel, AnnouncesEveryListChange)
{
    auto a = leaf("a"), b = leaf("b"), c = leaf("c");
    boost::shared_ptr<ListModel> m(new ListModel);
    SignalRecorder r(*m);
    struct Step
    {
        std::function<void()> action;
        std::vector<std::string> events;
    };
    // The steps run in order on one model, each starting from the list the previous one left.
    // Positions and counts are cut to the list: inserting at 99 into two children lands at 2, and
    // removing 50 from position 2 of three removes one. A count of zero is still announced, while
    // a negative count or a start at the end of the list is silent.
    const Step steps[] = {
        {[&] {
             m->setChildren(ColorObjectModelList{a, b});
         },
         {"aboutToRemove(0,0)", "removed(0,0)", "aboutToInsert(0,2)", "inserted(0,2)"}},
        {[&] {
             m->setChildren(ColorObjectModelList{a, b});
         },
         {}},
        {[&] { m->insertChild(c, 99); }, {"aboutToInsert(2,1)", "inserted(2,1)"}},
        {[&] { m->removeChildren(2, 50); }, {"aboutToRemove(2,1)", "removed(2,1)"}},
        {[&] { m->removeChildren(2, 1); }, {}},
        {[&] { m->removeChildren(1, 0); }, {"aboutToRemove(1,0)", "removed(1,0)"}},
        {[&] { m->removeChildren(0, -1); }, {}},
        {[&] { m->insertChildren({}, 0); }, {"aboutToInsert(0,0)", "inserted(0,0)"}},
        {[&] {
             // Growing from two to five announces the three new rows first, then a change of the
             // two rows that were there before.
             m->resizeChildren({a, b, c, leaf("d"), leaf("e")});
         },
         {"aboutToInsert(2,3)", "inserted(2,3)", "changed(0,2)"}},
        {[&] {
             // Shrinking removes the surplus rows 3 and 4 first, then reports the three that
             // remain as changed.
             m->resizeChildren({a, b, c});
         },
         {"aboutToRemove(3,2)", "removed(3,2)", "changed(0,3)"}},
        {[&] { m->setChildren(ColorObjectModelList{}); }, {"aboutToRemove(0,3)", "removed(0,3)"}},
        {[&] { m->addChild(a); }, {"aboutToInsert(0,1)", "inserted(0,1)"}},
        {[&] { m->unloadChildren(); }, {"aboutToRemove(0,1)", "removed(0,1)"}},
    };
    int index = 0;
    for (const auto& s : steps) {
        r.events.clear();
        s.action();
        EXPECT_EQ(r.events, s.events) << "step " << index;
        ++index;
    }
}

TEST(ChildrenModel, KeepsOldChildrenAliveUntilTheSignalsAreDelivered)
{
    boost::shared_ptr<ListModel> m(new ListModel);
    m->setChildren(ColorObjectModelList{leaf("a")});
    std::string nameDuringRemoval;
    m->childrenRemoved.connect([&](int, int) { nameDuringRemoval = "still"; });
    ColorObjectModelList next{leaf("b")};
    // Held weakly, so that the test itself does not prolong the old child's life. After
    // setChildren only next still owns it, and clearing next must therefore destroy it.
    boost::weak_ptr<ColorObjectModel> old = m->children().front();
    m->setChildren(next);
    EXPECT_FALSE(old.expired()); // handed back in the argument
    next.clear();
    EXPECT_TRUE(old.expired());
}

TEST(ChildrenModel, FindsChildrenByKey)
{
    auto m = listOf({"a", "b"});
    const auto found = m->findChild(inkKey("b"));
    ASSERT_TRUE(found.first);
    EXPECT_EQ(found.second, 1);
    // A miss gives index 0, which is also a valid position, so callers must test the pointer and
    // not the index.
    const auto none = m->findChild(inkKey("z"));
    EXPECT_FALSE(none.first);
    EXPECT_EQ(none.second, 0);
    EXPECT_EQ(m->childrenByKey().size(), 2u);
    EXPECT_FALSE(m->childCollection(0));
}

// Without synchronization a deep load stops at the root's own children: inner is listed but never
// filled, and the deep progress still reaches 100.
TEST(ChildrenModel, LeavesChildrenAloneWithTheSwitchOff)
{
    boost::shared_ptr<ListModel> root(new ListModel);
    boost::shared_ptr<ListModel> inner = listOf({"x"});
    root->fill = [&](ListModel& self, Progress*) { self.setChildren(ColorObjectModelList{inner}); };
    Progress deep;
    root->loadChildren(true, nullptr, &deep);
    EXPECT_EQ(deep.value(), 100.0);
    EXPECT_EQ(root->synchronizations, 0);
    EXPECT_EQ(inner->fills, 0);
}

TEST(ChildrenModel, DividesTheDeepProgressByWeight)
{
    SynchronizationOn on;
    boost::shared_ptr<ListModel> root(new ListModel);
    std::vector<boost::shared_ptr<ListModel>> collections;
    // The weights add up to 31, so the first share is 25/31, or 80.65 percent, and each of the
    // others 1/31, or 3.23.
    for (double w : {25.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}) {
        collections.push_back(listOf({"x"}));
        collections.back()->weight = w;
    }
    Progress deep;
    root->fill = [&](ListModel& self, Progress*) {
        ColorObjectModelList v(collections.begin(), collections.end());
        v.insert(v.begin() + 1, leaf("leaf")); // leaves take no share
        self.setChildren(v);
    };
    // Record where each collection's share starts and ends on the root's scale.
    std::vector<double> values;
    deep.connectValueSet([&](double v) { values.push_back(v); });
    root->loadChildren(true, nullptr, &deep);
    EXPECT_EQ(root->synchronizations, 1);
    for (auto& c : collections) {
        EXPECT_EQ(c->fills, 1);
        EXPECT_EQ(c->synchronizations, 1);
    }
    // Each collection ends its share with 100: the ends are the running sums.
    std::vector<double> ends;
    // Keeps only values that exceed the highest so far, which drops zeros and repeats and leaves
    // the rising ends of the shares.
    for (double v : values)
        if (v > 0.0 && (ends.empty() || v > ends.back()))
            ends.push_back(v);
    ASSERT_GE(ends.size(), 7u);
    EXPECT_NEAR(ends[0], 80.65, 0.01);
    EXPECT_NEAR(ends[1] - ends[0], 3.23, 0.01);
    EXPECT_NEAR(ends[6], 100.0, 1e-9);
}

// Each call before the last lacks one condition for erasing: the switch, a non-empty listing, or
// the third argument. The stale object has to survive them all, so that the final call alone
// accounts for its removal.
TEST(ChildrenModel, FixUpErasesOnlyStaleObjectsOfAGoodListing)
{
    OpenBridge bridge;
    for (const char* n : {"kept", "stale"})
        bridge.db().insertObject(inkKey(n), Keywords::ObjectMetaData());
    Keywords::SearchCriteria inks;
    inks.addClassPath({"Ink", "Tressel"});
    const ColorObjectModelList children{leaf("kept")};

    removeStaleDatabaseObjects(children, inks); // switch off: nothing
    EXPECT_TRUE(bridge.db().objectExists(inkKey("stale")));

    SynchronizationOn on;
    removeStaleDatabaseObjects({}, inks); // an empty listing may be a failed one
    removeStaleDatabaseObjects(children, inks, false);
    EXPECT_TRUE(bridge.db().objectExists(inkKey("stale")));
    EXPECT_TRUE(bridge.db().objectExists(inkKey("kept")));

    removeStaleDatabaseObjects(children, inks);
    EXPECT_FALSE(bridge.db().objectExists(inkKey("stale")));
    EXPECT_TRUE(bridge.db().objectExists(inkKey("kept")));
}

TEST(ChildrenModel, FixUpLogsWhenTheDatabaseIsClosed)
{
    // The switch is on and the listing is not empty, so neither of those conditions holds the
    // removal back; with no OpenBridge here, the closed database is what ends it, with one logged
    // error and no exception.
    SynchronizationOn on;
    KeywordsTest::RecordedLog log;
    removeStaleDatabaseObjects({leaf("a")}, Keywords::SearchCriteria());
    ASSERT_EQ(log.lines.errors.size(), 1u);
    EXPECT_EQ(log.lines.errors[0], "Error in db fixup: KeywordsDatabase is not initialized\n");
}

// The filter removes the first pasted object, so of "dropped" and "b" only "b" is stored, behind
// the existing "a" at index 1. Pasting works here although canPaste answers false: pasteObjects
// does not consult it as a gate.
TEST(ChildrenModel, PastesThroughTheFilterAndStoresAtTheEnd)
{
    struct Picky : ListModel
    {
        // Erasing begin() needs a non-empty list, which the single paste below provides.
        void filterObjectsToStore(ColorObjectModelList& v) override { v.erase(v.begin()); }
    };
    boost::shared_ptr<Picky> m(new Picky);
    m->setChildren(ColorObjectModelList{leaf("a")});
    m->pasteObjects({leaf("dropped"), leaf("b")});
    ASSERT_EQ(m->numChildren(), 2);
    EXPECT_EQ(m->child(1)->name(), "b");
    EXPECT_FALSE(m->canPaste());
    EXPECT_FALSE(m->acceptsObjects({leaf("x")}));
    EXPECT_EQ(m->childSortMode(), 1);
}

namespace {

// The table index of a virtual operation, read from its member pointer as the
// Itanium C++ ABI lays it out (the byte offset into the table, plus one); -1
// for a pointer that is not to a virtual operation.
template <class MemberPointer>
std::ptrdiff_t tableIndex(MemberPointer operation)
{
    static_assert(sizeof(MemberPointer) == 2 * sizeof(std::ptrdiff_t), "Itanium member-pointer layout");
    std::ptrdiff_t raw[2];
    // A member pointer cannot be cast to an integer, so its bytes are copied out; the first word
    // holds the function part, the second the adjustment of this.
    std::memcpy(raw, &operation, sizeof raw);
    if ((raw[0] & 1) == 0)
        return -1;
    // With 8-byte pointers a raw value of 25 is byte offset 24, hence index 3.
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Reaches the protected operations' member pointers.
struct TableProbe : ColorObjectWithChildrenModel
{
    using ColorObjectWithChildrenModel::ColorObjectWithChildrenModel;
    static std::vector<std::ptrdiff_t> childOperations()
    {
        // The order of this list is the expected table order. The operations are named through
        // TableProbe because a derived class may form pointers to protected members only through
        // itself.
        return {tableIndex(&TableProbe::childCount),
                tableIndex(&TableProbe::childAt),
                tableIndex(&TableProbe::fillChildren),
                tableIndex(&TableProbe::doUnloadChildren),
                tableIndex(&TableProbe::doInsertChildren),
                tableIndex(&TableProbe::doRemoveChildren),
                tableIndex(&TableProbe::synchronizeKeywordDatabase),
                tableIndex(&TableProbe::loadWeight),
                tableIndex(&TableProbe::childSortMode),
                tableIndex(&TableProbe::acceptsObjects),
                tableIndex(&TableProbe::canPaste),
                tableIndex(&TableProbe::filterObjectsToStore),
                tableIndex(&TableProbe::storeObjects)};
    }
};

} // namespace

// The thirteen operations a model with children adds follow each other in the
// table in this order: code built against one order must find them there.
TEST(ChildrenModel, ChildOperationsKeepTheirTableOrder)
{
#if !defined(__GXX_ABI_VERSION)
    // GTEST_SKIP returns from the test, so the slots are not read on such a platform.
    GTEST_SKIP() << "the table layout read here is the Itanium C++ ABI's";
#endif
    const std::vector<std::ptrdiff_t> slots = TableProbe::childOperations();
    // Stops at a -1, which would otherwise serve as the base for the comparisons below.
    ASSERT_GE(slots.front(), 0);
    // Only positions relative to childCount count: if it sits at 20, the operation with i = 3 must
    // be at 23. Virtual operations added to a base class ahead of these shift all slots alike and
    // pass, while one inserted or moved among them fails.
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], slots.front() + static_cast<std::ptrdiff_t>(i)) << "operation " << i << " after childCount";
}
