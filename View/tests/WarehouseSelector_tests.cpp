/*
 * Checks the selector interface from both ends: calls go in through the interface and their effect
 * is read from the concrete view behind it, then the view's signals are fired by hand and must
 * arrive at the interface's callbacks. The second test swaps the factory that creates selectors
 * and puts the default back.
 */
#include "View/WarehouseSelector.h"

#include "TestColorObjectModel.h"

#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectorSectionListView.h"

#include "Models/ColorObjectGroupModel.h"

#include <QItemSelection>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WarehouseSelector, IsTheColourObjectSelectorViewByDefault)
{
    QWidget parent;
    std::unique_ptr<WarehouseSelector> selector = createWarehouseSelector(&parent);
    ASSERT_TRUE(selector);
    auto* view = dynamic_cast<ColorObjectsSelectorView*>(selector->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &parent);
    EXPECT_EQ(selector->sectionListView(), view->sectionList());
    EXPECT_EQ(selector->itemListView(), view->itemList());

    const auto sections = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Sections"));
    selector->setCollection(sections);
    EXPECT_EQ(view->contents(), sections);
    selector->setCollection(nullptr);
    EXPECT_FALSE(view->contents());

    const std::vector<boost::shared_ptr<ColorObjectModel>> objects = {makeNamedColorObject("A")};
    // The collection is null at this point, so the selection is only handed to the view as its
    // initial one and needs no matching contents.
    selector->restoreSelection(objects, "Inks");
    std::vector<boost::shared_ptr<ColorObjectModel>> initial;
    std::string section;
    view->initialSelection(initial, section);
    EXPECT_EQ(initial, objects);
    EXPECT_EQ(section, "Inks");

    int sectionChanges = 0, selectionChanges = 0;
    // Declared after the counters, the connections are dropped before them, so no callback can
    // reach a counter that is gone.
    boost::signals2::scoped_connection a = selector->connectSectionChanged([&] { ++sectionChanges; });
    boost::signals2::scoped_connection b = selector->connectSelectionChanged([&] { ++selectionChanges; });
    view->sectionList()->sectionSelected(sections);
    view->itemList()->selectionChangedSignal(QItemSelection(), QItemSelection());
    EXPECT_EQ(sectionChanges, 1);
    EXPECT_EQ(selectionChanges, 1);
}

TEST(WarehouseSelector, AnInstalledFactoryReplacesTheDefault)
{
    int made = 0;
    setWarehouseSelectorFactory([&](QWidget*) {
        ++made;
        return std::unique_ptr<WarehouseSelector>();
    });
    EXPECT_FALSE(createWarehouseSelector(nullptr));
    EXPECT_EQ(made, 1);
    // An empty factory brings the default back. This has to happen before the test ends, because
    // the installed lambda refers to the local counter.
    setWarehouseSelectorFactory(WarehouseSelectorFactory());
    QWidget parent;
    EXPECT_TRUE(createWarehouseSelector(&parent));
}
