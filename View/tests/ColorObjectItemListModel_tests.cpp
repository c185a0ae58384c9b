/*
 * Checks that the rows of a ColorObjectItemListModel stay in step with the children of its parent
 * collection, in both directions. Changes to the parent arrive as rows and are repeated as the
 * list's own signals, which ListRecorder turns into text. Removal through the list goes to the
 * parent first, and the rows follow only if the parent agrees. A filter can keep children out of
 * the rows, so a row number and a child index may differ. The last test covers a grouper that
 * sorts items by their kind text.
 */
#include "View/ColorObjectItemListModel.h"

#include "ColorObjectListTestSupport.h"

#include "View/ColorObjectItem.h"

#include "AppServices/Progress.h"

#include <gtest/gtest.h>

using namespace ListTest;

namespace {

std::vector<std::string> rowNames(const ColorObjectItemListModel& list)
{
    std::vector<std::string> result;
    for (int row = 0; row < list.size(); ++row) {
        const ColorObjectItem* item = list.rawItemAt(row);
        result.push_back(item && item->colorObject() ? item->colorObject()->name() : std::string("<none>"));
    }
    return result;
}

// The list's own signals as text.
struct ListRecorder
{
    // Declared before the connections, so it is destroyed after them and no slot can write to a
    // dead vector.
    std::vector<std::string> events;
    std::vector<boost::signals2::scoped_connection> connections;

    // The slots hold this recorder's address, so it must stay where it was built. Rows listed
    // before it is constructed leave no event.
    explicit ListRecorder(AbstractListModel& list)
    {
        // Builds one slot per signal. The slot keeps only the pointer to the name, which is fine
        // for string literals because they live as long as the program.
        auto add = [this](const char* name) {
            return [this, name](int f, int n) {
                events.push_back(std::string(name) + "(" + std::to_string(f) + "," + std::to_string(n) + ")");
            };
        };
        connections.emplace_back(list.inserted.connect(add("inserted")));
        connections.emplace_back(list.removed.connect(add("removed")));
        connections.emplace_back(list.changed.connect(add("changed")));
    }
};

} // namespace

TEST(ColorObjectItemList, ListsTheParentsChildrenAndSetsTheProgressToFull)
{
    const auto parent = collection("Book", objects({"Cyan", "Magenta", "Yellow"}));
    ColorObjectItemListModel list;
    EXPECT_FALSE(list.parentModel());
    ListRecorder recorder(list);
    Progress progress;
    list.setParentModel(parent, &progress);
    EXPECT_EQ(list.parentModel(), parent);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Magenta", "Yellow"}));
    EXPECT_EQ(list.itemAt(1)->colorObject(), parent->child(1));
    // Three children arrive as one signal, first row 0 and count 3, not as three signals of one
    // row.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"inserted(0,3)"});
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);

    // The same parent again: no rebuild, the progress still completed.
    recorder.events.clear();
    // A fresh Progress starts without the first call's value, so the 100 below must come from the
    // second call.
    Progress again;
    list.setParentModel(parent, &again);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_DOUBLE_EQ(again.value(), 100.0);
}

TEST(ColorObjectItemList, AnotherParentLeavesTheOldParentsChildrenAlone)
{
    const auto first = collection("First", objects({"A", "B"}));
    const auto second = collection("Second", objects({"C"}));
    ColorObjectItemListModel list;
    list.setParentModel(first, nullptr);
    list.setParentModel(second, nullptr);
    EXPECT_EQ(rowNames(list), std::vector<std::string>{"C"});
    EXPECT_EQ(names(first->children()), (std::vector<std::string>{"A", "B"}));
    // The old parent is no longer followed.
    first->addChild(RowTest::object("D"));
    // With the connection to the first parent still alive, D would show up here as a second row.
    EXPECT_EQ(rowNames(list), std::vector<std::string>{"C"});
    list.setParentModel(nullptr, nullptr);
    EXPECT_EQ(list.size(), 0);
    second->addChild(RowTest::object("E"));
    EXPECT_EQ(list.size(), 0);
    // C and E are both still there: letting go of a parent empties the rows, not the collection.
    EXPECT_EQ(second->numChildren(), 2);
}

TEST(ColorObjectItemList, RemovingRowsRemovesTheChildrenAndTheRowsOnce)
{
    const auto book = collection("Book", objects({"Cyan", "Magenta", "Yellow", "Black"}));
    ColorObjectItemListModel list;
    list.setParentModel(book, nullptr);
    ListRecorder recorder(list);
    // First row 1 and count 2 take Magenta and Yellow. The parent's own removal signal also
    // reaches the list, so a second "removed" event would mean the rows were taken out twice.
    EXPECT_TRUE(list.removeItems(1, 2));
    EXPECT_EQ(names(book->children()), (std::vector<std::string>{"Cyan", "Black"}));
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Black"}));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"removed(1,2)"});

    // A count past the end is clamped by the parent, and the rows follow.
    recorder.events.clear();
    // Cyan and Black are left, so 1 + 5 reaches past the end and only Black goes. The call still
    // reports success.
    EXPECT_TRUE(list.removeItems(1, 5));
    EXPECT_EQ(rowNames(list), std::vector<std::string>{"Cyan"});
    EXPECT_EQ(book->numChildren(), 1);
}

TEST(ColorObjectItemList, RefusedRemovalLeavesEverything)
{
    const auto book = collection("Book", objects({"Cyan", "Magenta"}));
    book->refuseRemoval = true;
    ColorObjectItemListModel list;
    list.setParentModel(book, nullptr);
    // The collection's doRemoveChildren answers false, and the list must pass that on before it
    // touches a row.
    EXPECT_FALSE(list.removeItems(0, 1));
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Magenta"}));
    EXPECT_EQ(book->numChildren(), 2);
}

TEST(ColorObjectItemList, WithoutParentRemovesOnlyRows)
{
    ColorObjectItemListModel list;
    list.append({makeColorObjectItem(RowTest::object("A")), makeColorObjectItem(RowTest::object("B"))});
    EXPECT_TRUE(list.removeItems(0, 1));
    EXPECT_EQ(rowNames(list), std::vector<std::string>{"B"});
    // Only row 0 is left, so a start at row 3 removes nothing and gives false.
    EXPECT_FALSE(list.removeItems(3, 1));
}

TEST(ColorObjectItemList, FollowsInsertionsRemovalsAndChangesOfTheParent)
{
    const auto book = collection("Book", objects({"Cyan", "Magenta"}));
    ColorObjectItemListModel list;
    list.setParentModel(book, nullptr);
    ListRecorder recorder(list);
    book->insertChild(RowTest::object("White"), 0);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"White", "Cyan", "Magenta"}));
    // Index 2 counts in White, Cyan, Magenta, so the pair lands in front of Magenta. The removal
    // below then takes Cyan and Orange.
    book->insertChildren(objects({"Orange", "Green"}), 2);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"White", "Cyan", "Orange", "Green", "Magenta"}));
    book->removeChildren(1, 2);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"White", "Green", "Magenta"}));
    // Only announces a change of children 1 and 2; the names and their order stay as they are.
    book->childrenChanged(1, 2);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"inserted(0,1)", "inserted(2,2)", "removed(1,2)", "changed(1,2)"}));
    // The parent's removal did not ask the parent again.
    EXPECT_EQ(book->numChildren(), 3);
}

// Children the list hides get no row, whenever they come: at the first
// listing, inserted later (as a reserved layout written during a session),
// changed or removed; rows removed through the list remove their own
// children only.
TEST(ColorObjectItemList, HiddenChildrenGetNoRow)
{
    const auto book = collection("Book", objects({"Cyan", "Hidden 1", "Magenta"}));
    ColorObjectItemListModel list;
    // Set before the parent, so that the first listing already leaves the hidden children out. The
    // test is for a name that begins with "Hidden".
    list.setHiddenChildren(
        [](const boost::shared_ptr<ColorObjectModel>& object) { return object->name().rfind("Hidden", 0) == 0; });
    list.setParentModel(book, nullptr);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Magenta"}));
    ListRecorder recorder(list);
    // Both go in at child index 1, but only Yellow gets a row. Cyan is the one shown child ahead
    // of it, so the signal is inserted(1,1).
    book->insertChildren(objects({"Hidden 2", "Yellow"}), 1);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Yellow", "Magenta"}));
    book->addChild(RowTest::object("Hidden 3"));
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Yellow", "Magenta"}));
    // Children: Cyan, Hidden 2, Yellow, Hidden 1, Magenta, Hidden 3.
    book->childrenChanged(1, 3);
    // Child 5 is Hidden 3 and child 1 is Hidden 2. Neither has a row, so no "removed" event
    // follows. Taking the later index first leaves the earlier one valid.
    book->removeChildren(5, 1);
    book->removeChildren(1, 1);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Cyan", "Yellow", "Magenta"}));
    // The change covered children 1 to 3, of which only Yellow is shown, in row 1; hence
    // changed(1,1).
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"inserted(1,1)", "changed(1,1)"}));
    // Children: Cyan, Yellow, Hidden 1, Magenta. Rows 1 and 2 are Yellow and
    // Magenta, around the hidden child, which stays.
    EXPECT_TRUE(list.removeItems(1, 2));
    // The two rows were children 1 and 3, so the removal could not be passed on as one run of two
    // children.
    EXPECT_EQ(names(book->children()), (std::vector<std::string>{"Cyan", "Hidden 1"}));
    EXPECT_EQ(rowNames(list), std::vector<std::string>{"Cyan"});
}

TEST(ColorObjectItemGrouperByKind, GroupsByKindText)
{
    ColorObjectItemGrouperByKind grouper;
    const boost::shared_ptr<RowTest::KindObject> a(new RowTest::KindObject("A", RowTest::Plain, "OUTPUT PROFILE"));
    const boost::shared_ptr<RowTest::KindObject> b(new RowTest::KindObject("B", RowTest::Plain, "OUTPUT PROFILE"));
    const boost::shared_ptr<RowTest::KindObject> c(
        new RowTest::KindObject("C", RowTest::Plain, "CLASSIC COLOR STRATEGY"));
    const GroupId ga = grouper.groupIdFor(makeColorObjectItem(a).get());
    const GroupId gb = grouper.groupIdFor(makeColorObjectItem(b).get());
    const GroupId gc = grouper.groupIdFor(makeColorObjectItem(c).get());
    EXPECT_EQ(ga.key, "OUTPUT PROFILE");
    EXPECT_EQ(ga.title, QString("OUTPUT PROFILE"));
    EXPECT_EQ(gb.key, ga.key);
    EXPECT_EQ(gc.key, "CLASSIC COLOR STRATEGY");
    EXPECT_EQ(gc.title, QString("CLASSIC COLOR STRATEGY"));

    // Items without an object, and items of another kind, share the empty key.
    const GroupId none = grouper.groupIdFor(makeColorObjectItem(nullptr).get());
    EXPECT_TRUE(none.key.empty());
    EXPECT_TRUE(none.title.isNull());
    // A plain ItemModel is no ColorObjectItem, so the grouper has no kind text to read from it.
    ItemModel plain;
    EXPECT_TRUE(grouper.groupIdFor(&plain).key.empty());
    // The grouper remembers the keys it has handed out. Each appears once and in ascending order,
    // although they were first asked for in the opposite order.
    EXPECT_EQ(grouper.keys(), (std::vector<std::string>{"", "CLASSIC COLOR STRATEGY", "OUTPUT PROFILE"}));
}
