#include "View/InkSetFilterActionGroup.h"

#include "ColorObjectTestModels.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectSearchModel.h"

#include "AppServices/InkSetNames.h"

#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace RowTest;

namespace {

struct Call
{
    std::string name;
    int inkSet;
    bool combined;
};

// Objects are named by the ink-set number they stand for.
InkSetFilterActionGroup::Filter recordingFilter(std::vector<Call>* calls)
{
    return [calls](const ColorObjectModelPtr& o, int inkSet, bool combined) {
        calls->push_back({o->name(), inkSet, combined});
        return o->name() == std::to_string(inkSet);
    };
}

std::vector<std::string> found(const SearchModel& search, QStandardItemModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        if (search.acceptsRow(&model, row, QModelIndex()))
            names.push_back(colorObjectItemFromIndex(model.index(row, 0))->colorObject()->name());
    return names;
}

} // namespace

TEST(InkSetFilterActionGroup, ListsTheNamedInkSetsThenTheCombinedEntries)
{
    QObject owner;
    std::vector<Call> calls;
    InkSetFilterActionGroup group(&owner, recordingFilter(&calls));
    EXPECT_EQ(group.name(), QString("INK SET"));
    EXPECT_TRUE(group.label().isEmpty());
    ASSERT_EQ(group.items().size(), 32u);
    EXPECT_EQ(group.actionGroup()->parent(), &owner);
    EXPECT_TRUE(group.actionGroup()->isExclusive());

    const ColorObjectModelPtr probe = object("probe");
    QStandardItemModel model;
    fillRows(model, {probe});
    for (int i = 0; i < 25; ++i) {
        const auto& item = group.items()[std::size_t(i)];
        EXPECT_EQ(item->action()->text(), QString::fromUtf8(inkSetName(i, 1).c_str())) << i;
        EXPECT_TRUE(item->action()->isCheckable());
        EXPECT_EQ(item->section(), &group);
        calls.clear();
        item->accepts(model.index(0, 0));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].inkSet, i);
        EXPECT_FALSE(calls[0].combined);
    }
    // clang-format off
    const std::vector<std::tuple<const char*, int>> combined = {
        {"CMYK(R)", 2}, {"CMYK(G)", 4}, {"CMYK(B)", 5}, {"CMYK(R)(G)", 7},
        {"CMYK(R)(B)", 8}, {"CMYK(G)(B)", 13}, {"CMYK(R)(G)(B)", 15},
    };
    // clang-format on
    for (std::size_t i = 0; i < combined.size(); ++i) {
        const auto& item = group.items()[25 + i];
        EXPECT_EQ(item->action()->text(), QString(std::get<0>(combined[i])));
        calls.clear();
        item->accepts(model.index(0, 0));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].inkSet, std::get<1>(combined[i]));
        EXPECT_TRUE(calls[0].combined);
    }
}

TEST(InkSetFilterActionGroup, ChosenEntryKeepsTheObjectsOfItsInkSetAndOnlyOneIsOn)
{
    QObject owner;
    std::vector<Call> calls;
    boost::shared_ptr<InkSetFilterActionGroup> group(new InkSetFilterActionGroup(&owner, recordingFilter(&calls)));
    ColorObjectSearchModel search;
    search.addFilterSection(group);
    QStandardItemModel model;
    fillRows(model, {object("0"), object("3"), object("4"), object("3")});

    group->items()[3]->action()->trigger();
    EXPECT_EQ(found(search, model), (std::vector<std::string>{"3", "3"}));
    // The combined green entry stands for ink set 4.
    group->items()[26]->action()->trigger();
    EXPECT_EQ(found(search, model), std::vector<std::string>{"4"});
    int on = 0;
    for (const auto& item : group->items())
        on += item->action()->isChecked() ? 1 : 0;
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(group->items()[26]->action()->isChecked());
}

TEST(InkSetFilterActionGroup, EmptyFilterAcceptsNothing)
{
    QObject owner;
    InkSetFilterActionGroup group(&owner, InkSetFilterActionGroup::Filter());
    QStandardItemModel model;
    fillRows(model, {object("0")});
    for (const auto& item : group.items())
        EXPECT_FALSE(item->accepts(model.index(0, 0)));
}

TEST(InkSetFilterActionGroup, ObjectsMatchAnEntryByNumberOrStandardisedWhenCombined)
{
    // clang-format off
    const struct { int own; int entry; bool combined; bool matches; } cases[] = {
        {2, 2, false, true}, {2, 4, false, false}, {99, 98, false, false},
        {2, 2, true, true}, {2, 4, true, false},
        // Ink sets the library does not know standardise alike.
        {99, 98, true, true}, {99, 2, true, false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(inkSetMatchesEntry(c.own, c.entry, c.combined), c.matches)
            << c.own << " " << c.entry << " " << c.combined;
}
