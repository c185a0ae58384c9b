/*
 * Opens a real DropTargetWindow in each test, feeds it synthetic drag events and checks what its
 * pages then show. Test objects are packed as mime data by keysOf, sent to one page's view by
 * drop, and read back from the window's collection or, through shownNames, from a view's own
 * model. A drop on one page is expected to reach the others, so tests often drop in one place and
 * read in another. A search may take effect later, so the search test goes through waitForRows
 * before it compares names.
 */
#include "View/DropTargetWindow.h"

#include "ColorObjectListTestSupport.h"

#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectTreeView.h"
#include "View/ViewHelpers.h"

#include "AppServices/tests/EventLoop.h"
#include "Models/ColorObjectGroupModel.h"

#include "Widgets/IconItemDelegate.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/SearchModel.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace ListTest;
using RowTest::object;

namespace {

// A drag that enters and, when accepted, drops; true when both were.
bool drop(QAbstractItemView* view, const QMimeData* data)
{
    // The && stops at a refused enter, so no Drop is sent then. A false result does not tell which
    // of the two events was refused.
    return sendDragEvent(*view, QEvent::DragEnter, data) && sendDragEvent(*view, QEvent::Drop, data);
}

// Makes one key per object, in list order and with duplicates kept, so a test can offer the same
// object twice in one drag. The caller owns the data and must keep it alive while the events that
// point to it are delivered.
std::unique_ptr<ColorObjectKeyArrayMimeData> keysOf(const ColorObjectModelList& objects)
{
    ColorObjectKeyArray keys;
    for (const auto& o : objects)
        keys.push_back(makeColorObjectKey(o));
    return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
}

// Reads the model the view itself uses, so a filter shows in the result. A top-level row that
// yields no colour object adds no name, so there can be fewer names than rows.
std::vector<std::string> shownNames(const QAbstractItemView* view)
{
    std::vector<std::string> result;
    const QAbstractItemModel* shown = view->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        if (const ColorObjectModelPtr o = colorObjectFromIndex(shown->index(row, 0)))
            result.push_back(o->name());
    return result;
}

// Lets queued refilters run; true once the view shows rows rows.
bool waitForRows(const QAbstractItemView* view, int rows)
{
    return waitUntil([&] { return view->model()->rowCount() == rows; }, 60000);
}

} // namespace

TEST(DropTargetWindow, HasFiveTitledTabsAndItsSize)
{
    DropTargetWindow window(nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Drop Target"));
    EXPECT_EQ(window.sizeHint(), QSize(575, 700));
    const QStringList titles = {"ListView", "GroupedListView", "IconListView", "IconListWidgetView", "TreeView"};
    // An ASSERT, because the loop below asks for a tab at every index of titles.
    ASSERT_EQ(window.tabs()->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(window.tabs()->tabText(i), titles[i]);
    // The order matters beyond the titles: the search test selects pages by tab index.
    EXPECT_EQ(window.tabs()->widget(2), window.iconListViewPage());
    EXPECT_EQ(window.tabs()->widget(3), window.iconListWidgetViewPage());
    EXPECT_EQ(window.collection()->numChildren(), 0);
    // The icon pages zoom to a quarter and to the normal size at least.
    EXPECT_DOUBLE_EQ(window.iconListViewPage()->zoomModel()->minimum(), 0.25);
    EXPECT_DOUBLE_EQ(window.iconListWidgetViewPage()->zoomModel()->minimum(), 1.0);
    EXPECT_DOUBLE_EQ(window.iconListWidgetViewPage()->zoomModel()->maximum(), 4.0);
    EXPECT_EQ(window.treeViewPage()->arrangeByIndexAction()->text(), QStringLiteral("Arrange by index"));
    const auto* grouped = window.groupedListViewPage()->view();
    EXPECT_EQ(grouped->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kind"));
}

TEST(DropTargetWindow, DroppedObjectsAppearOnEveryPageOnce)
{
    DropTargetWindow window(nullptr);
    const ColorObjectModelList first = objects({"Cyan", "Magenta"});
    auto data = keysOf(first);
    ASSERT_TRUE(drop(window.iconListViewPage()->view(), data.get()));
    EXPECT_EQ(names(window.collection()->children()), (std::vector<std::string>{"Cyan", "Magenta"}));
    for (const QAbstractItemView* view : std::initializer_list<const QAbstractItemView*>{
             window.listViewPage()->view(), window.iconListWidgetViewPage()->view(), window.iconListViewPage()->view()})
        EXPECT_EQ(shownNames(view), (std::vector<std::string>{"Cyan", "Magenta"}));

    // The same objects again (new models, equal keys): refused on entry.
    auto again = keysOf(objects({"Magenta", "Cyan"}));
    EXPECT_FALSE(drop(window.listViewPage()->view(), again.get()));
    // A mix adds only the new ones, each once.
    auto mixed = keysOf(objects({"Cyan", "Yellow", "Yellow"}));
    // Of the three keys Cyan is already there and Yellow comes twice, so one object is added: 2 +
    // 1 = 3 rows.
    EXPECT_TRUE(drop(window.groupedListViewPage()->view(), mixed.get()));
    EXPECT_EQ(names(window.collection()->children()), (std::vector<std::string>{"Cyan", "Magenta", "Yellow"}));
    EXPECT_EQ(window.iconListWidgetViewPage()->view()->model()->rowCount(), 3);
}

TEST(DropTargetWindow, SearchFiltersTheListPages)
{
    DropTargetWindow window(nullptr);
    auto data = keysOf(objects({"Cyan", "Magenta", "Yellow"}));
    ASSERT_TRUE(drop(window.listViewPage()->view(), data.get()));
    // Only "Cyan" contains "an"; "Magenta" has an "a" and an "n" but never side by side in that
    // order.
    window.searchWidget()->searchModel()->setText(QStringLiteral("an"));
    // Hidden pages refilter when they are shown.
    const QAbstractItemView* views[] = {window.listViewPage()->view(), window.groupedListViewPage()->view(),
                                        window.iconListViewPage()->view(), window.iconListWidgetViewPage()->view()};
    for (int tab = 0; tab < 4; ++tab) {
        window.tabs()->setCurrentIndex(tab);
        // The grouped page settles at 2 rows, one of them without a colour object, so shownNames
        // still returns one name. The result is not checked here: a timeout shows up in the
        // comparison that follows.
        waitForRows(views[tab], tab == 1 ? 2 : 1);
        EXPECT_EQ(shownNames(views[tab]), std::vector<std::string>{"Cyan"}) << tab;
    }
}

TEST(DropTargetWindow, IconPagesEditTheNameOfASelectedIcon)
{
    DropTargetWindow window(nullptr);
    auto data = keysOf(objects({"Cyan"}));
    ASSERT_TRUE(drop(window.iconListViewPage()->view(), data.get()));
    ColorObjectIconListView* view = window.iconListViewPage()->view();
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::SelectedClicked);
    const QModelIndex index = view->model()->index(0, 0);
    // Qt opens an editor only if the view's triggers and the item's flag both allow it, so both
    // are checked.
    EXPECT_TRUE(index.flags() & Qt::ItemIsEditable);
    EXPECT_EQ(index.data(Qt::EditRole).toString(), QStringLiteral("Cyan"));
    EXPECT_EQ(window.iconListWidgetViewPage()->view()->editTriggers(), QAbstractItemView::SelectedClicked);
}

TEST(DropTargetWindow, TreePageListsNoProfilesWithoutADatabase)
{
    DropTargetWindow window(nullptr);
    ColorObjectTreeView* tree = window.treeViewPage()->view();
    ASSERT_TRUE(tree->model());
    EXPECT_EQ(tree->model()->rowCount(), 0);
    // With this policy Qt emits customContextMenuRequested instead of calling the view's own
    // context menu handler.
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(tree->model()->columnCount(), 2);
}
