#include "ModelTestSupport.h"

#include "AppServices/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ModelsTest;

namespace {

boost::shared_ptr<ListModel> bookWith(const std::string& book, int inks)
{
    boost::shared_ptr<ListModel> m(new ListModel(Keywords::ObjectKey({"InkBook"}, {book})));
    m->fill = [book, inks](ListModel& self, Progress*) {
        ColorObjectModelList v;
        for (int i = 0; i < inks; ++i)
            v.push_back(leaf(book + " ink " + std::to_string(i)));
        self.setChildren(v);
    };
    return m;
}

std::vector<std::string> childNames(ColorObjectWithChildrenModel& m)
{
    std::vector<std::string> out;
    for (int i = 0; i < m.numChildren(); ++i)
        out.push_back(m.child(i)->name());
    return out;
}

} // namespace

TEST(GroupModel, IsATitledListThatIsNotCatalogued)
{
    ColorObjectGroupModel g("PROFILES");
    g.setIconPath(":/SmallProfilesIcon.png");
    EXPECT_EQ(g.name(), "PROFILES");
    EXPECT_EQ(g.iconPath(), ":/SmallProfilesIcon.png");
    EXPECT_FALSE(g.isColorObject());
    EXPECT_TRUE(g.hasChildren());
    EXPECT_FALSE(g.isCataloguedInDatabase());
    EXPECT_EQ(g.typeName(), "");
    EXPECT_EQ(g.searchStart(), 0);
    g.setSearchStart(1);
    EXPECT_EQ(g.searchStart(), 1);
    g.addChild(leaf("a"));
    EXPECT_EQ(g.numChildren(), 1);
}

TEST(GroupModel, ProxyMirrorsAReplaceableSource)
{
    boost::shared_ptr<ColorObjectGroupModelProxy> proxy(new ColorObjectGroupModelProxy);
    int changes = 0;
    proxy->changed.connect([&](const ColorObjectModel&) { ++changes; });
    EXPECT_EQ(proxy->numChildren(), 0);
    EXPECT_FALSE(proxy->child(0));
    auto source = bookWith("Book", 2);
    proxy->setSource(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(proxy->name(), "Book");
    EXPECT_EQ(proxy->numChildren(), 2);
    SignalRecorder r(*proxy);
    source->addChild(leaf("new"));
    EXPECT_EQ(r.events, (std::vector<std::string>{"aboutToInsert(2,1)", "inserted(2,1)"}));
    source->notifyChanged();
    EXPECT_EQ(changes, 2);
    proxy->setSource(nullptr);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(proxy->numChildren(), 0);
    EXPECT_EQ(proxy->name(), "");
    source->addChild(leaf("unseen"));
    EXPECT_EQ(r.events.size(), 2u);
}

TEST(GroupModel, FilteredGroupShowsAcceptedChildrenAndFollowsItsSource)
{
    auto source = bookWith("Book", 4);
    boost::shared_ptr<ColorObjectFilteredGroupModel> group(new ColorObjectFilteredGroupModel(source, ""));
    EXPECT_EQ(group->name(), "Book");
    EXPECT_EQ(childNames(*group).size(), 4u); // no predicate: everything, in order
    int asked = 0;
    group->setFilter([&](const ColorObjectModelPtr& m) {
        ++asked;
        return m->name() != "Book ink 0";
    });
    group->setFilter([](const ColorObjectModelPtr& m) { return m->name() != "Book ink 3"; });
    group->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(childNames(*group), (std::vector<std::string>{"Book ink 1", "Book ink 2"}));
    EXPECT_EQ(asked, 4);
    SignalRecorder r(*group);
    source->addChild(leaf("Book ink 0")); // refused: the accepted list stays
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(asked, 9);
    source->addChild(leaf("Book ink 9"));
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"aboutToRemove(0,2)", "removed(0,2)", "aboutToInsert(0,3)", "inserted(0,3)"}));
    group->clearFilters();
    group->setFilter(ColorObjectFilteredGroupModel::Predicate());
    EXPECT_THROW(group->loadChildren(true, nullptr, nullptr), boost::bad_function_call);
}

TEST(GroupModel, FilteredGroupDividesItsProgress)
{
    auto source = bookWith("Book", 4);
    ColorObjectFilteredGroupModel group(source, "Title");
    Progress progress;
    std::vector<double> values;
    progress.connectValueSet([&](double v) { values.push_back(v); });
    group.loadChildren(true, &progress, nullptr);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 100.0);
    EXPECT_NE(std::find(values.begin(), values.end(), 50.0), values.end()); // source load ends at 50
    EXPECT_NE(std::find(values.begin(), values.end(), 75.0), values.end()); // 2 of 4 children: 50 + 25
}

TEST(GroupModel, NextGenerationShowsGrandchildrenAndRefills)
{
    boost::shared_ptr<ListModel> books(new ListModel);
    auto b1 = bookWith("One", 2), b2 = bookWith("Two", 0), b3 = bookWith("Three", 3);
    books->fill = [&](ListModel& self, Progress*) {
        self.setChildren(ColorObjectModelList{b1, leaf("not a book"), b2, b3});
    };
    boost::shared_ptr<ColorObjectNextGenerationGroupModel> all(new ColorObjectNextGenerationGroupModel(books, "ALL"));
    const auto names = childNames(*all);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "One ink 0");
    EXPECT_EQ(names[2], "Three ink 0");
    b2->addChild(leaf("Two ink new"));
    EXPECT_EQ(all->numChildren(), 6);
    SignalRecorder r(*all);
    b1->notifyChanged();
    EXPECT_EQ(r.events.size(), 0u); // same children: setChildren sends nothing
    b1->removeChild(0);
    EXPECT_EQ(all->numChildren(), 5);
}

TEST(GroupModel, NextGenerationGivesEachChildAShareOfTheRest)
{
    boost::shared_ptr<ListModel> books(new ListModel);
    auto b1 = bookWith("One", 1), b2 = bookWith("Two", 1), b3 = bookWith("Three", 1);
    books->fill = [&](ListModel& self, Progress*) { self.setChildren(ColorObjectModelList{b1, b2, b3}); };
    ColorObjectNextGenerationGroupModel all(books, "ALL");
    Progress progress;
    std::vector<double> values;
    progress.connectValueSet([&](double v) { values.push_back(v); });
    all.loadChildren(true, &progress, nullptr);
    for (double expected : {25.0, 50.0, 75.0, 100.0})
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](double v) { return std::abs(v - expected) < 1e-9; }))
            << expected;
}
