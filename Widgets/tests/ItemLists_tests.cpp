/*
 * Checks the list's edits and the grouper's record of keys, titles and pixmaps without any view.
 * Most list behaviour is tested by a table: an action runs on a freshly filled list while a
 * recorder logs its signals, then the log and the remaining names are compared. Two further tests
 * look at what a slot can read during a signal and at who holds a reference to an item. The
 * grouper tests go through a small subclass that reads the group from the test item.
 */
#include "Widgets/ItemGrouper.h"
#include "Widgets/ItemLists.h"
#include "Widgets/tests/TestItems.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <functional>

using namespace testitems;

namespace {

// Flattens the list so that content and order can be compared in a single expectation.
std::vector<std::string> names(const AbstractListModel& list)
{
    std::vector<std::string> result;
    for (int i = 0; i < list.size(); ++i)
        result.push_back(nameOf(list.at(i)));
    return result;
}

// Names run on from 'a', so n = 3 gives a, b, c; the expected lists in the table rely on these
// names.
void fill(ListModel& list, int n)
{
    for (int i = 0; i < n; ++i)
        list.appendItem(item(std::string(1, static_cast<char>('a' + i))));
}

// The action must return true for the case to pass, so a case that expects a refusal negates the
// result of the call. Empty calls mean that no signal may be sent at all.
struct ListCase
{
    const char* what;
    int initialSize;
    std::function<bool(ListModel&)> action;
    std::vector<std::string> calls;
    std::vector<std::string> after;
};

// The second number in a recorded call is a count, not a last row: appending one item to three
// gives (3,1), and inserting two at row 1 gives (1,2).
TEST(ListModel, NotifiesEachChangeWithItsRange)
{
    const std::vector<ListCase> cases = {
        {"append one to three",
         3,
         [](ListModel& l) { return l.appendItem(item("x")); },
         {"aboutToInsert(3,1)", "inserted(3,1)"},
         {"a", "b", "c", "x"}},
        {"insert two in the middle",
         3,
         [](ListModel& l) {
             return l.insertItems(1, {item("x"), item("y")});
         },
         {"aboutToInsert(1,2)", "inserted(1,2)"},
         {"a", "x", "y", "b", "c"}},
        {"insert empty vector", 3, [](ListModel& l) { return l.insert(1, {}); }, {}, {"a", "b", "c"}},
        {"remove nothing",
         3,
         [](ListModel& l) { return l.remove(0, 0); },
         {"aboutToRemove(0,0)", "removed(0,0)"},
         {"a", "b", "c"}},
        {"remove a range",
         4,
         [](ListModel& l) { return l.removeItems(1, 2); },
         {"aboutToRemove(1,2)", "removed(1,2)"},
         {"a", "d"}},
        {"remove at",
         3,
         [](ListModel& l) { return l.removeAt(2); },
         {"aboutToRemove(2,1)", "removed(2,1)"},
         {"a", "b"}},
        {"clear empty",
         0,
         [](ListModel& l) {
             // Clearing returns no result to test, hence the fixed true. On an empty list it stays
             // silent, unlike remove(0, 0), which still announces a range of zero.
             l.clear();
             return true;
         },
         {},
         {}},
        {"clear three",
         3,
         [](ListModel& l) {
             l.clear();
             return true;
         },
         {"aboutToRemove(0,3)", "removed(0,3)"},
         {}},
        {"swap two",
         3,
         [](ListModel& l) {
             // A swap is told as two one-row changes in argument order; row 1 between them is not
             // reported.
             l.swapItems(0, 2);
             return true;
         },
         {"changed(0,1)", "changed(2,1)"},
         {"c", "b", "a"}},
        {"swap with itself",
         3,
         [](ListModel& l) {
             l.swap(2, 2);
             return true;
         },
         {"changed(2,1)", "changed(2,1)"},
         {"a", "b", "c"}},
        {"swap past the end",
         3,
         [](ListModel& l) {
             // Row 3 equals the size, so it is one past the last row. The swap is dropped without
             // a signal.
             l.swap(0, 3);
             return true;
         },
         {},
         {"a", "b", "c"}},
        {"insert past the end refused",
         3,
         [](ListModel& l) { return !l.insertItem(4, item("x")); },
         {},
         {"a", "b", "c"}},
        {"remove past the end refused", 3, [](ListModel& l) { return !l.remove(2, 2); }, {}, {"a", "b", "c"}},
        {"remove negative refused", 3, [](ListModel& l) { return !l.remove(-1, 1); }, {}, {"a", "b", "c"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        ListModel list;
        fill(list, c.initialSize);
        // Attached after the fill, otherwise the appends that set up the list would appear in the
        // log.
        ListRecorder recorder(list);
        EXPECT_TRUE(c.action(list));
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(names(list), c.after);
    }
}

TEST(ListModel, SlotsSeeItemsBeforeRemovalAndAfterInsertion)
{
    ListModel list;
    fill(list, 3);
    std::string seenBeforeRemoval;
    std::string seenAfterInsertion;
    // The row is read inside the slot: "b" must still be at row 1 when its removal is announced,
    // and "z" must already be at row 0 when its insertion is.
    list.aboutToRemove.connect([&](int first, int) { seenBeforeRemoval = nameOf(list.at(first)); });
    list.inserted.connect([&](int first, int) { seenAfterInsertion = nameOf(list.at(first)); });
    list.removeAt(1);
    list.insertItem(0, item("z"));
    EXPECT_EQ(seenBeforeRemoval, "b");
    EXPECT_EQ(seenAfterInsertion, "z");
}

TEST(ListModel, ReleasesItemsWhenDestroyedAndAnswersNullOutsideTheList)
{
    ItemModelPtr kept = item("kept");
    {
        ListModel list;
        list.appendItem(kept);
        // One reference is the local pointer, the other belongs to the list; the inner scope then
        // ends the list and the count falls back to 1.
        EXPECT_EQ(kept.use_count(), 2);
        EXPECT_EQ(list.rawItemAt(0), kept.get());
        EXPECT_FALSE(list.itemAt(1));
        EXPECT_FALSE(list.at(-1));
    }
    EXPECT_EQ(kept.use_count(), 1);
}

// Casts each item to NamedItem without a check, so it may be given only items of that type.
class TestGrouper : public ItemGrouper
{
public:
    std::map<std::string, QPixmap> pixmaps;
    QString titleSuffix;

protected:
    GroupId groupIdOf(const ItemModel* item) override
    {
        const auto* named = static_cast<const NamedItem*>(item);
        // An empty title makes GroupId use the key, so group PROFILE is titled "PROFILE"; with the
        // suffix " again" the title is "PROFILE again".
        return GroupId(named->group,
                       titleSuffix.isEmpty() ? QString() : QString::fromStdString(named->group) + titleSuffix);
    }
    QPixmap pixmapForGroup(const std::string& key) override
    {
        // A null pixmap says that the group has none of its own, which lets the grouper use its
        // default.
        auto it = pixmaps.find(key);
        return it == pixmaps.end() ? QPixmap() : it->second;
    }
};

TEST(ItemGrouper, TitleDefaultsToKeyAndFirstTitleIsKept)
{
    TestGrouper grouper;
    ItemModelPtr profile = item("p", "PROFILE");
    EXPECT_EQ(grouper.groupIdFor(profile.get()).title, QString("PROFILE"));
    grouper.titleSuffix = " again";
    // The call returns its own title; the record keeps the first.
    EXPECT_EQ(grouper.groupIdFor(profile.get()).title, QString("PROFILE again"));
    EXPECT_EQ(GroupId("K", "").title, QString("K"));
    EXPECT_EQ(GroupId("K", "Title").title, QString("Title"));
}

TEST(ItemGrouper, KeysAreInBytewiseOrderAndClearForgetsThem)
{
    TestGrouper grouper;
    // "Z" comes twice but is kept once, and it sorts before "a" because upper-case letters have
    // the smaller byte values.
    for (const char* key : {"a", "Z", "m", "Z"}) {
        ItemModelPtr i = item("x", key);
        grouper.groupIdFor(i.get());
    }
    EXPECT_EQ(grouper.keys(), (std::vector<std::string>{"Z", "a", "m"}));
    grouper.clear();
    EXPECT_TRUE(grouper.keys().empty());
}

TEST(ItemGrouper, PixmapsFallBackToDefaultAndStayCached)
{
    TestGrouper grouper;
    // The three pixmaps differ in size, so comparing sizes is enough to tell which one was
    // returned.
    QPixmap first(10, 10);
    first.fill(Qt::red);
    QPixmap second(20, 20);
    second.fill(Qt::blue);
    QPixmap own(50, 5);
    own.fill(Qt::green);
    grouper.setGroupPixmap(first);
    grouper.pixmaps["OWN"] = own;

    // Asking for the pixmap of an unseen key gives the default and must not add that key to the
    // record.
    EXPECT_EQ(grouper.groupPixmap("UNKNOWN").size(), first.size());
    EXPECT_TRUE(grouper.keys().empty());

    ItemModelPtr plain = item("x", "PLAIN");
    ItemModelPtr withOwn = item("y", "OWN");
    grouper.groupIdFor(plain.get());
    grouper.groupIdFor(withOwn.get());
    EXPECT_EQ(grouper.groupPixmap("PLAIN").size(), first.size());
    EXPECT_EQ(grouper.groupPixmap("OWN").size(), own.size());

    // PLAIN was recorded and asked for under the old default, so it stays at 10 by 10, while
    // UNKNOWN, never recorded, follows the new default of 20 by 20.
    grouper.setGroupPixmap(second);
    EXPECT_EQ(grouper.defaultGroupPixmap().size(), second.size());
    EXPECT_EQ(grouper.groupPixmap("PLAIN").size(), first.size()) << "a painted group keeps its pixmap";
    EXPECT_EQ(grouper.groupPixmap("UNKNOWN").size(), second.size());
}

} // namespace
