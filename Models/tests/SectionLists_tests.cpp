/*
 * Checks how lists of sections are put together from source lists, and how the recently-used
 * registry feeds the group that leads them. A section list shows the children of its sections as
 * one row and passes their insertions and removals on with shifted positions. The registry is
 * shared by the whole process, so the tests that use it hold a RegistryScope, which fixes today
 * and clears the entries at both ends. The last tests build the lists from the colour object
 * database, which their fixture creates first.
 */
#include "Models/InkBooksModel.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"

#include "Models/tests/ColourSettingsFixture.h"
#include "Models/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace ModelsTest;

namespace {

// At namespace scope, so that the clock lambdas can return it without capturing anything.
const Keywords::DateTime today(2026, 5, 10, 3600);

// A registry with a fixed today and no entries for each test.
struct RegistryScope
{
    RegistryScope()
    {
        RecentlyUsedRegistry::instance().entries().clear();
        RecentlyUsedRegistry::instance().setClock([] { return today; });
    }
    ~RegistryScope()
    {
        RecentlyUsedRegistry::instance().entries().clear();
        RecentlyUsedRegistry::instance().setClock(RecentlyUsedRegistry::Clock());
    }
};

// A leaf that says it may count as recently used. LeafModel serves as the counterpart whose uses
// are not recorded.
class UsableLeaf : public ColorObjectModel
{
public:
    explicit UsableLeaf(const std::string& name) : ColorObjectModel(inkKey(name)) {}

protected:
    bool doIsRecentlyUsable() const override { return true; }
};

// Goes through child(), so it sees the row as a view would, in order and over all sections.
std::vector<std::string> childNames(ColorObjectWithChildrenModel& m)
{
    std::vector<std::string> names;
    for (int i = 0; i < m.numChildren(); ++i)
        names.push_back(m.child(i)->name());
    return names;
}

// Makes a list that gets its children from a fill function. The names are captured by value,
// because the function runs after this one has returned. Lists used side by side get different ids
// and so different keys.
boost::shared_ptr<ListModel> listOf(const std::vector<std::string>& names, const std::string& id = "list")
{
    boost::shared_ptr<ListModel> list(new ListModel(Keywords::ObjectKey({"List"}, {id})));
    list->fill = [names](ListModel& m, Progress*) {
        ColorObjectModelList children;
        for (const auto& n : names)
            children.push_back(ColorObjectModelPtr(new ColorObjectGroupModel(n)));
        m.setChildren(children);
    };
    return list;
}

} // namespace

// The first use is on 1 May, nine days before today, and would have expired. That the key counts
// as recently used at the end shows that the second use replaced the date, though it sent no
// signal.
TEST(RecentlyUsedRegistry, SignalsOnlyForNewKeysAndKeepsTheLatestUse)
{
    RegistryScope scope;
    RecentlyUsedRegistry& registry = RecentlyUsedRegistry::instance();
    int signals = 0;
    boost::signals2::scoped_connection c = registry.changed.connect([&] { ++signals; });
    const auto key = inkKey("Cyan");
    registry.setClock([] { return Keywords::DateTime(2026, 5, 1, 10); });
    registry.markUsed(key);
    EXPECT_EQ(signals, 1);
    registry.setClock([] { return today; });
    registry.markUsed(key);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(registry.entries().at(key), today);
    EXPECT_TRUE(registry.isRecentlyUsed(key));
    EXPECT_FALSE(registry.isRecentlyUsed(inkKey("Magenta")));
}

// The age is counted in calendar days, not in seconds: from the last second of 2 May to 01:00 on
// 10 May it is little more than seven times 24 hours, yet it counts as eight days and expires. A
// later date does not expire, unless it is no valid date, as with month 13 or the year 10001.
TEST(RecentlyUsedRegistry, ExpiresUsesOlderThanSevenDaysAndDatesThatAreNoDays)
{
    RegistryScope scope;
    // clang-format off
    const struct { Keywords::DateTime date; bool expired; } cases[] = {
        {Keywords::DateTime(2026, 5, 10, 0),     false}, // today
        {Keywords::DateTime(2026, 5, 3, 86399),  false}, // exactly 7 days
        {Keywords::DateTime(2026, 5, 2, 86399),  true},  // 8 days
        {Keywords::DateTime(2026, 6, 1, 0),      false}, // later
        {Keywords::DateTime(2026, 13, 1, 0),     true},  // month 13
        {Keywords::DateTime(2026, 4, 31, 0),     true},  // 31 April
        {Keywords::DateTime(2026, 5, 0, 0),      true},
        {Keywords::DateTime(1399, 5, 9, 0),      true},
        {Keywords::DateTime(10000, 5, 9, 0),     false},
        {Keywords::DateTime(10001, 5, 9, 0),     true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(isRecentUseExpired(c.date), c.expired) << c.date.toStorageString();
}

TEST(RecentlyUsedRegistry, ModelsCountOnlyWhenUsableSo)
{
    RegistryScope scope;
    boost::shared_ptr<UsableLeaf> usable(new UsableLeaf("Cyan"));
    LeafModel plain(inkKey("Magenta"));
    usable->markRecentlyUsed();
    // Marking a model that is not usable so leaves no entry, as the count below shows.
    plain.markRecentlyUsed();
    EXPECT_TRUE(usable->isRecentlyUsed());
    EXPECT_TRUE(isRecentlyUsedModel(usable));
    EXPECT_FALSE(isRecentlyUsedModel(nullptr));
    EXPECT_EQ(RecentlyUsedRegistry::instance().entries().count(inkKey("Magenta")), 0u);
    // Even an entry put in by hand does not make such a model count.
    RecentlyUsedRegistry::instance().entries()[inkKey("Magenta")] = today;
    EXPECT_FALSE(plain.isRecentlyUsed());
}

TEST(SectionList, MirrorsSectionsAndFollowsTheirInsertionsAndRemovals)
{
    auto first = listOf({"A", "B"}, "first");
    auto second = listOf({"C", "D"}, "second");
    ColorObjectGroupGroupModel list("");
    list.appendSection(first);
    list.appendSection(second);
    EXPECT_EQ(childNames(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Attached after the names were read, so it records just the changes that follow.
    SignalRecorder recorder(list);
    // Position 1 in the second section is position 3 in the list, after the two children of the
    // first.
    second->insertChild(ColorObjectModelPtr(new ColorObjectGroupModel("X")), 1);
    EXPECT_EQ(childNames(list), (std::vector<std::string>{"A", "B", "C", "X", "D"}));
    // The first section now has three children, which moves the start of the second from 2 to 3.
    first->insertChild(ColorObjectModelPtr(new ColorObjectGroupModel("Y")), 0);
    EXPECT_EQ(childNames(list), (std::vector<std::string>{"Y", "A", "B", "C", "X", "D"}));
    // Both removed children lie in the second section, so its positions 0 and 1 are reported as 3
    // and 4, in one step.
    second->removeChildren(0, 2);
    EXPECT_EQ(childNames(list), (std::vector<std::string>{"Y", "A", "B", "D"}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"aboutToInsert(3,1)", "inserted(3,1)", "aboutToInsert(0,1)",
                                                         "inserted(0,1)", "aboutToRemove(3,2)", "removed(3,2)"}));
}

// The filter accepts names beginning with "Keep". It has to work on children added later too, not
// just on those there when the section is made.
TEST(SectionList, FilteredSourceKeepsOnlyAcceptedGroups)
{
    auto source = listOf({"Keep 1", "Drop", "Keep 2"});
    ColorObjectGroupGroupBuilder builder("");
    builder.appendSectionFromSource(source,
                                    [](const ColorObjectModelPtr& m) { return m->name().rfind("Keep", 0) == 0; });
    EXPECT_EQ(childNames(*builder.model()), (std::vector<std::string>{"Keep 1", "Keep 2"}));
    source->addChild(ColorObjectModelPtr(new ColorObjectGroupModel("Keep 3")));
    source->addChild(ColorObjectModelPtr(new ColorObjectGroupModel("Drop 2")));
    EXPECT_EQ(childNames(*builder.model()), (std::vector<std::string>{"Keep 1", "Keep 2", "Keep 3"}));
}

TEST(SectionList, SecondRecentlyUsedGroupReplacesTheFirstWhileItLeads)
{
    RegistryScope scope;
    auto source = listOf({"A"});
    ColorObjectGroupGroupBuilder builder("");
    auto firstGroup = makeRecentlyUsedGroup(source, "first");
    auto secondGroup = makeRecentlyUsedGroup(source, "second");
    builder.setRecentlyUsedGroup(firstGroup);
    builder.addSection(makeAllGroup(source, "everything"));
    // Set after the other section was added, the group still has to take the first place and not
    // be appended.
    builder.setRecentlyUsedGroup(secondGroup);
    EXPECT_EQ(childNames(*builder.model()), (std::vector<std::string>{"second", "everything"}));
    // The search starts at 1, behind the recently used group.
    EXPECT_EQ(builder.model()->searchStart(), 1);
}

TEST(SectionList, RecentlyUsedGroupRefillsOnlyOnceShown)
{
    RegistryScope scope;
    boost::shared_ptr<ListModel> source(new ListModel);
    auto a = ColorObjectModelPtr(new UsableLeaf("A"));
    auto b = ColorObjectModelPtr(new UsableLeaf("B"));
    // The fill hands out the same two objects that are marked below, so the group can be compared
    // by pointer.
    source->fill = [a, b](ListModel& m, Progress*) { m.setChildren(ColorObjectModelList{a, b}); };
    auto group = makeRecentlyUsedGroup(source, "");
    EXPECT_EQ(group->name(), "RECENTLY USED");
    EXPECT_EQ(group->iconPath(), ":/SmallRecentlyUsedIcon.png");
    SignalRecorder recorder(*group);
    // Nobody has asked the group for its children yet, so this use must neither load it nor send
    // signals.
    b->markRecentlyUsed();
    EXPECT_FALSE(group->isLoaded());
    EXPECT_TRUE(recorder.events.empty());
    // Asking for the count loads the group, which then finds the use of B made earlier.
    EXPECT_EQ(group->numChildren(), 1);
    // Loading may have recorded events; they are dropped so that the check below sees just the use
    // of A.
    recorder.events.clear();
    a->markRecentlyUsed();
    EXPECT_FALSE(recorder.events.empty());
    // Source order, not order of use.
    EXPECT_EQ(group->numChildren(), 2);
    EXPECT_EQ(group->childAt(0), a);
}

namespace {

// The scope is a member, so it is set up before SetUp() runs and ends after TearDown().
class SectionListBuilderTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    RegistryScope scope;
};

} // namespace

// An empty title gives "ALL", any other is shown as it is. With an empty filter the second group
// holds as many strategies as the database.
TEST_F(SectionListBuilderTest, StrategiesListHasRecentlyUsedAndAllGroups)
{
    const struct
    {
        std::string allTitle;
        std::string second;
    } cases[] = {{"", "ALL"}, {"MINE untranslated", "MINE untranslated"}};
    for (const auto& c : cases) {
        auto list = makeStrategiesSectionList(ColorObjectFilter(), c.allTitle);
        EXPECT_EQ(list->name(), "COLOR STRATEGIES");
        EXPECT_EQ(childNames(*list), (std::vector<std::string>{"RECENTLY USED", c.second}));
        EXPECT_EQ(list->searchStart(), 1);
        auto all = list->childCollection(1);
        EXPECT_EQ(all->numChildren(), colorObjectDatabaseModel()->strategies()->numChildren());
    }
}

TEST_F(SectionListBuilderTest, RecentlyUsedStrategiesFollowTheRegistry)
{
    auto list = makeStrategiesSectionList(ColorObjectFilter(), "");
    auto recent = list->childCollection(0);
    // Loads the group while it is empty, so the use below has to reach a group already shown.
    EXPECT_EQ(recent->numChildren(), 0);
    auto strategy = colorObjectDatabaseModel()->strategies()->findStrategy("Spot to Proof");
    ASSERT_TRUE(strategy);
    strategy->markRecentlyUsed();
    ASSERT_EQ(recent->numChildren(), 1);
    EXPECT_EQ(recent->child(0), strategy);
}

TEST_F(SectionListBuilderTest, FilteredProfilesAndUnfilteredInkBooks)
{
    ColorObjectGroupGroupBuilder builder("");
    // A filter that refuses everything leaves the group of all profiles in place but empty.
    builder.addProfiles([](const ColorObjectModelPtr&) { return false; }, "");
    EXPECT_EQ(builder.model()->name(), "PROFILES");
    EXPECT_EQ(builder.model()->childCollection(1)->numChildren(), 0);

    auto inks = makeInksSectionList(ColorObjectFilter());
    EXPECT_EQ(inks->name(), "INKS");
    // The list of inks has no recently used group in front, so the search starts at 0 and its
    // children are the ink books themselves.
    EXPECT_EQ(inks->searchStart(), 0);
    auto books = colorObjectDatabaseModel()->inkBooks();
    // Without a book the comparisons below would prove nothing.
    ASSERT_GT(books->numChildren(), 0);
    EXPECT_EQ(inks->numChildren(), books->numChildren());
    EXPECT_EQ(inks->child(0), books->child(0));

    auto bookList = makeInkBooksSectionList(ColorObjectFilter(), "");
    EXPECT_EQ(bookList->name(), "INK BOOKS");
    EXPECT_EQ(childNames(*bookList), (std::vector<std::string>{"RECENTLY USED", "ALL"}));
}
