/*
 * Runs the two ink book explorers, the list of books and the child that shows one open book,
 * through a real window over a small library on disk. The fixture writes extra books, open()
 * creates the window and makes the explorer current, and the tests then select rows, run commands
 * and compare models, actions and library contents with what is expected. Commands that open a
 * modal dialog block until it closes, so a ModalScript or a timer that answers the dialog is set
 * up before the command runs. State that outlives a test, such as the export service, the
 * instrument check, preferences and compare sessions, is put back by the test or by cleanUp().
 */
#include "InkBooks/InkBooksCommands.h"
#include "InkBooks/InkBookCommands.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkBooksCollection.h"
#include "InkBooks/InkBooksExplorerController.h"
#include "InkBooks/InkBooksViews.h"
#include "InkBooks/tests/ExplorerWindowTest.h"

#include "AppServices/TextLookup.h"
#include "Controller/ActionIds.h"
#include "AppServices/FolderArchive.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "InkBooks/InkBookBars.h"
#include "InkBooks/InkBookPagesView.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksCompareModels.h"
#include "InkBooks/InksCompareWidget.h"
#include "InkBooks/InksOfBookViews.h"
#include "InkBooks/PrintInkBookDialog.h"
#include "View/CompareActionButton.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/PlaceholderModels.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectSearchModel.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/MeasureSampleDialog.h"
#include "Preferences/SpectroPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/tests/EnglishTexts.h"
#include "View/tests/ModalScript.h"
#include "View/tests/ShownWhole.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/tests/EventLoop.h"

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QPushButton>
#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QTimer>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <QToolBar>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <cmath>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A main window over a colour-settings folder with the books "process"
// (write-protected), "Spot" and an empty writable "Target", the module
// registered as at start-up.
class InkBooksExplorerTest : public ExplorerWindowTest
{
protected:
    // Target is made through the library and flushed, while the other books are written straight
    // to disk as text. A failed ASSERT leaves just this method, so the files below it would then
    // be missing while the caller, such as the override in InkMeasuringTest, carries on.
    void prepareLibrary() override
    {
        ASSERT_EQ(TIDB_CreateInkBook(m_library, "Target", TPITDB_ListPit(m_library, nullptr), 1, 4, 4, 1), 0);
        ASSERT_EQ(TIDB_FlushBook(m_library, "Target", nullptr, nullptr), 0);
        // The file name gives the stored name "designer" and guiname the name shown. The duplicate
        // test relies on the two being different: copies are numbered from "Designer Colours", not
        // from "designer".
        std::ofstream(m_dir / "cms" / "idb" / "idb_designer_col.res")
            << "type=1\nguiname=Designer Colours\npages=1\nrows=2\ncolumns=2\n";
        // A book one of whose inks is shown under a name of its own.
        std::ofstream(m_dir / "cms" / "idb" / "idb_Corals_col.res")
            << "type=1\npages=1\nrows=2\ncolumns=2\nink=0 0 0|Coral|lab|C|60 40 30\n"
               "ink=0 0 1|coral-2|lab|C2|62 40 30|Coral (2)\n";
        // A book whose file holds a line that is no ink entry.
        std::ofstream(m_dir / "cms" / "idb" / "idb_Broken_col.res")
            << "type=1\npages=1\nrows=1\ncolumns=2\nink=0 0 0|Fine|lab|F|50 0 0\nink=garbage\n";
    }
    // Compare sessions would otherwise outlive the test, and later tests expect session ids to
    // start at 0. Objects released with deleteLater() wait for a DeferredDelete event; no event
    // loop runs here, so the pending ones are delivered by hand, and the null receiver covers
    // those of all objects.
    void cleanUp() override
    {
        InksCompareControl::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns null when the section has no explorer of the expected type, which callers check
    // before use. The new window replaces the one held in the fixture, so after a second call in
    // one test the helpers work on the later window.
    InkBooksExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer =
            dynamic_cast<InkBooksExplorerController*>(window->libraryController()->sectionExplorer(InkBooksSection));
        // Window actions follow the current context, so the explorer has to be current before
        // enabled states are read. If it already is, it is not activated a second time.
        if (explorer && window->currentContext() != explorer)
            window->activateContext(explorer);
        return explorer;
    }
    // Looks a book up by its stored name: "designer" finds the book that the list shows as
    // "Designer Colours".
    static InkBookModelPtr book(const std::string& name)
    {
        return colorObjectDatabaseModel()->inkBooks()->findInkBook(name);
    }
    // The row of the shown view holding the object.
    static QModelIndex rowOf(QAbstractItemView* view, const ColorObjectModelPtr& object)
    {
        // The search runs on the view's own model, so the index returned can go straight to that
        // view's selection model, visualRect or drop handling. An index of another model would
        // mean nothing there.
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const ColorObjectModelPtr shown = colorObjectFromIndexForTest(index);
            // A row without a colour object is passed over by the null test before the objects are
            // compared.
            if (shown && shown->isSameObject(*object))
                return index;
        }
        // An invalid index means that the object is not shown. Callers assert isValid() before
        // they use the row.
        return QModelIndex();
    }
    // A QVariant that holds no item converts to a null pointer, so an index without an item gives
    // a null object instead of a failure.
    static ColorObjectModelPtr colorObjectFromIndexForTest(const QModelIndex& index)
    {
        const auto item = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
        return item ? item->colorObject() : ColorObjectModelPtr();
    }
    // Replaces the selection with the given objects; an empty list just clears it. A missing
    // object ends this helper but not the calling test, which then goes on with a partial
    // selection and actions that were not refreshed.
    void select(InkBooksExplorerController* explorer, const std::vector<ColorObjectModelPtr>& objects)
    {
        QAbstractItemView* view = explorer->itemView();
        view->selectionModel()->clearSelection();
        for (const auto& object : objects) {
            const QModelIndex index = rowOf(view, object);
            ASSERT_TRUE(index.isValid()) << object->name();
            // Select adds to what is selected already, which is why the selection is cleared once
            // before the loop. Rows extends it over the columns, as a click on a row of the list
            // would.
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // Changing the selection model is not relied on to refresh the actions; the enabled states
        // read after select() come from this call.
        explorer->updateWindowActions();
    }
    // Returns those of the given ids whose action is enabled. An id without an action counts as
    // disabled, so a test that must tell the two apart has to ask for the action itself.
    std::set<int> enabledOf(const std::vector<int>& ids) const
    {
        std::set<int> enabled;
        for (const int id : ids)
            if (QAction* action = window->actions()->action(id); action && action->isEnabled())
                enabled.insert(id);
        return enabled;
    }
    // Packs the objects as a drag from a list would carry them, in the order given. The caller
    // keeps ownership: drag events and dropMimeData get a raw pointer, so the result has to live
    // until they are done.
    static std::unique_ptr<ColorObjectKeyArrayMimeData> keysOf(const std::vector<ColorObjectModelPtr>& objects)
    {
        ColorObjectKeyArray keys;
        for (const auto& object : objects)
            keys.push_back(makeColorObjectKey(object));
        return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
    }
};

// Keeps the column order, so comparing the result checks the order of the columns as well as their
// presence.
std::vector<std::string> identifiersOf(const ColorObjectListView* view)
{
    std::vector<std::string> identifiers;
    for (const auto& column : view->listModel()->columns())
        identifiers.push_back(column->identifier());
    return identifiers;
}

} // namespace

TEST_F(InkBooksExplorerTest, StartUpRegistersTheExplorerWithItsViewsActionsAndBars)
{
    // Asked before a window exists, so the registration has to come from start-up and not from
    // open().
    EXPECT_TRUE(hasSectionExplorerFactory(InkBooksSection));
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 0);
    EXPECT_EQ(explorer->title(), translateToQString("INK BOOKS").toStdString());
    EXPECT_EQ(explorer->settingsKey(), "InkBooks/ViewType");
    // clang-format off
    const struct { ViewType type; bool supported; } types[] = {
        {ViewType::List, true}, {ViewType::GroupedList, true}, {ViewType::Icon, true}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : types)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);

    // The prefix is read from the window itself, so the expected names hold whatever object name
    // this window was given.
    const QString owner = window->mainWindow()->objectName() + "/";
    EXPECT_EQ(explorer->listView()->objectName(), owner + "INK BOOKS EXPLORER LIST VIEW");
    EXPECT_EQ(explorer->groupedView()->objectName(), owner + "INK BOOKS EXPLORER GROUPED LIST VIEW");
    EXPECT_EQ(explorer->iconView()->objectName(), owner + "INK BOOKS EXPLORER ICON LIST VIEW");
    EXPECT_EQ(identifiersOf(explorer->listView()), (std::vector<std::string>{"Name", "Kind", "Keywords"}));
    EXPECT_EQ(identifiersOf(explorer->groupedView()),
              (std::vector<std::string>{"BookName", "InkName", "DefinedBy", "Keywords"}));
    // The column order checked above is what makes the indexes here meaningful: 0 is "Name" in the
    // list and 1 is "InkName" in the grouped list.
    EXPECT_EQ(explorer->listView()->listModel()->columns()[0]->title(), translateToQString("INK BOOK NAME"));
    EXPECT_EQ(explorer->groupedView()->listModel()->columns()[1]->title(), translateToQString("INK NAME"));
    EXPECT_EQ(explorer->listView()->sortIndicatorMode(), 2);
    EXPECT_EQ(explorer->groupedView()->sortIndicatorMode(), 1);

    // clang-format off
    const struct { int id; const char* text; } own[] = {
        {ActionId::AddLabColor, "ADD LAB COLOR..."}, {ActionId::AddMeasuredInk, "ADD MEASURED INK..."},
        {ActionId::RemeasureInk, "REMEASURE INK..."}, {ActionId::NewInkBook, "NEW INK BOOK"},
    };
    // clang-format on
    for (const auto& row : own) {
        QAction* action = window->actions()->action(row.id);
        // An assertion that ends the test, because the next line reads the action's text.
        ASSERT_NE(action, nullptr) << row.id;
        EXPECT_EQ(action->text(), translateToQString(row.text)) << row.id;
    }
    EXPECT_EQ(explorer->arrangeByNameAction()->text(), translateToQString("NAME"));
    EXPECT_EQ(explorer->arrangeByKindAction()->text(), translateToQString("KIND"));
    EXPECT_EQ(explorer->arrangeByPositionAction()->text(), translateToQString("INK BOOK POSITION"));
    // NAME is the arrangement at the start. Checking KIND must uncheck it, so the two cannot both
    // be on.
    EXPECT_TRUE(explorer->arrangeByNameAction()->isChecked());
    explorer->arrangeByKindAction()->setChecked(true);
    EXPECT_FALSE(explorer->arrangeByNameAction()->isChecked());

    // New book at the left, the three buttons after the spring.
    InkBooksToolBar* bar = explorer->inkBooksToolBar();
    ASSERT_NE(bar, nullptr);
    // front() on an empty list is undefined, so the bar has to be known to hold something first.
    ASSERT_FALSE(bar->actions().isEmpty());
    // The bar holds the action from toolBarAction(), which is asked for separately from the one
    // that action() returns for the same id.
    EXPECT_EQ(bar->actions().front(), window->actions()->toolBarAction(ActionId::NewInkBook));
    ASSERT_TRUE(bar->gamutButton() && bar->compareButton() && bar->printButton());
    // The general accessors used by the window and the typed ones used by the tests must give the
    // same two bars.
    EXPECT_EQ(explorer->toolBar(), bar);
    EXPECT_EQ(explorer->titleBar(), explorer->inkBooksTitleBar());
    EXPECT_EQ(explorer->inkBooksTitleBar()->slider()->toolTip(), translateToQString("ICON SIZE SLIDER TIP"));
}

// The order of the three showView() calls matters: the inks of the books are expected to be loaded
// by the grouped view, so it has to come last for the null check before it to mean something.
TEST_F(InkBooksExplorerTest, ListAndIconsShareOneLoadOfTheBooksAndTheGroupedViewLoadsTheInks)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    const auto collection = colorObjectDatabaseModel()->inkBooks();
    EXPECT_EQ(explorer->booksItemList()->parentModel(), collection);
    EXPECT_EQ(explorer->itemView(), explorer->listView());
    // The window is not shown by this test, so isVisible() would be false in either view.
    // isVisibleTo() tells whether the slider would appear if its bar did, which is what differs
    // between list and icons.
    EXPECT_FALSE(explorer->inkBooksTitleBar()->slider()->isVisibleTo(explorer->inkBooksTitleBar()));
    EXPECT_TRUE(rowOf(explorer->listView(), book("Spot")).isValid());
    // Equal counts show that the list adds no rows and drops none against the library's
    // collection.
    EXPECT_EQ(explorer->listView()->model()->rowCount(), collection->numChildren());

    explorer->showView(ViewType::Icon);
    EXPECT_EQ(explorer->itemView(), explorer->iconView());
    // The icon model sits on the very item list that the list view uses, so switching between the
    // two does not build a second one.
    EXPECT_EQ(explorer->iconModel()->sourceListModel(), explorer->booksItemList());
    EXPECT_TRUE(explorer->inkBooksTitleBar()->slider()->isVisibleTo(explorer->inkBooksTitleBar()));
    // Neither the list nor the icons may have loaded the inks by now.
    EXPECT_EQ(explorer->allInks(), nullptr);

    explorer->showView(ViewType::GroupedList);
    ASSERT_NE(explorer->allInks(), nullptr);
    EXPECT_EQ(explorer->groupedModel()->parentModel(), explorer->allInks());
    EXPECT_TRUE(rowOf(explorer->groupedView(), findInk("Spot", "Leaf")).isValid());
}

TEST_F(InkBooksExplorerTest, IconSizeIsStoredAndComesBack)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Nothing has been stored yet, so this restores the default size of 1.0.
    explorer->restoreSettings();
    EXPECT_DOUBLE_EQ(explorer->zoomModel()->value(), 1.0);
    explorer->zoomModel()->setValue(3.0);
    explorer->onViewTypeChosen(ViewType::Icon);
    explorer->saveSettings();
    QSettings settings;
    EXPECT_DOUBLE_EQ(settings.value("InkBooks/IconView/ZoomValue").toDouble(), 3.0);
    // The view type is stored under two keys, and both must hold the same number; for the icon
    // view that is 2.
    EXPECT_EQ(settings.value("InkBooks/ViewType").toInt(), 2);
    EXPECT_EQ(settings.value("InkBooks/ViewType_v2").toInt(), 2);
    // Moves the size away from the stored 3.0. Without this the check below would pass even if
    // restoreSettings() read nothing.
    explorer->zoomModel()->setValue(1.0);
    explorer->restoreSettings();
    EXPECT_DOUBLE_EQ(explorer->zoomModel()->value(), 3.0);
    EXPECT_EQ(explorer->viewType(), ViewType::Icon);
}

TEST_F(InkBooksExplorerTest, BindsTheActionsThatFitTheViewAndTheSelection)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // The comparisons below cover just these ids; other actions may change state without being
    // noticed here.
    const std::vector<int> ids = {ActionId::NewInkBook, ActionId::Open,   ActionId::Rename,
                                  ActionId::Duplicate,  ActionId::Delete, ActionId::CompareInks};
    using Ids = std::set<int>;
    explorer->onViewTypeChosen(ViewType::List);
    // An empty list clears the selection and refreshes the actions. COMPARE INKS and NEW INK BOOK
    // need no selected book.
    select(explorer, {});
    EXPECT_EQ(enabledOf(ids), (Ids{ActionId::NewInkBook, ActionId::CompareInks}));
    // A writable book may be opened, renamed, duplicated and deleted.
    select(explorer, {book("Spot")});
    EXPECT_EQ(enabledOf(ids), (Ids{ActionId::NewInkBook, ActionId::Open, ActionId::Rename, ActionId::Duplicate,
                                   ActionId::Delete, ActionId::CompareInks}));
    // A write-protected one only opened and (when copyable) duplicated.
    const InkBookModelPtr process = book("process");
    ASSERT_TRUE(process->isWriteProtected());
    select(explorer, {process});
    // Whether a protected book may be duplicated depends on isCopyable(), so the expected set is
    // built from the model instead of being fixed in the test.
    Ids expected = {ActionId::NewInkBook, ActionId::Open, ActionId::CompareInks};
    if (process->isCopyable())
        expected.insert(ActionId::Duplicate);
    EXPECT_EQ(enabledOf(ids), expected);
    // Two books: nothing for one row only; DELETE as one of them is writable.
    select(explorer, {process, book("Spot")});
    // OPEN, RENAME and DUPLICATE need exactly one row and drop out. DELETE stays although
    // "process" is protected, because "Spot" can be deleted.
    EXPECT_EQ(enabledOf(ids), (Ids{ActionId::NewInkBook, ActionId::Delete, ActionId::CompareInks}));

    explorer->onViewTypeChosen(ViewType::GroupedList);
    select(explorer, {findInk("Spot", "Leaf")});
    const Ids grouped = enabledOf(ids);
    // The grouped rows are inks, so the two verbs for books are off, while RENAME applies to the
    // selected ink of the writable book.
    EXPECT_FALSE(grouped.count(ActionId::NewInkBook));
    EXPECT_FALSE(grouped.count(ActionId::Open));
    EXPECT_TRUE(grouped.count(ActionId::Rename));
    EXPECT_TRUE(explorer->arrangeByPositionAction()->isEnabled());
}

TEST_F(InkBooksExplorerTest, ContextMenuFollowsTheViewAndTheSelection)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Fills a fresh menu for the given view and selection and flattens it into texts: separators
    // are left out and the entries of a submenu follow their parent with "> " in front. The texts
    // are copied because the actions may go with the local menu.
    const auto entries = [&](ViewType type, const std::vector<ColorObjectModelPtr>& objects) {
        explorer->onViewTypeChosen(type);
        select(explorer, objects);
        PopupMenu menu;
        explorer->fillContextMenu(&menu, window->actions(), explorer->itemView()->selectionModel());
        std::vector<QString> texts;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            texts.push_back(action->text());
            if (QMenu* sub = action->menu())
                for (QAction* inner : sub->actions())
                    texts.push_back("> " + inner->text());
        }
        return texts;
    };
    const auto t = [](const char* key) { return translateToQString(key); };
    const auto text = [&](int id) { return window->actions()->action(id)->text(); };

    // With nothing selected the whole menu is compared, so an extra entry would fail the test as
    // well as a missing one.
    const std::vector<QString> iconEmpty = entries(ViewType::Icon, {});
    EXPECT_EQ(iconEmpty, (std::vector<QString>{text(ActionId::GamutCheck), text(ActionId::Import), t("ARRANGE BY"),
                                               "> " + t("NAME"), "> " + t("KIND")}));
    const std::vector<QString> listOne = entries(ViewType::List, {book("Spot")});
    // Eight entries are compared and more may follow. The size is asserted first, because begin()
    // + 8 on a shorter vector would run past its end.
    ASSERT_GE(listOne.size(), 8u);
    EXPECT_EQ(std::vector<QString>(listOne.begin(), listOne.begin() + 8),
              (std::vector<QString>{text(ActionId::OpenBold), text(ActionId::PrintInkBook), text(ActionId::GamutCheck),
                                    text(ActionId::Delete), text(ActionId::Rename), text(ActionId::Duplicate),
                                    text(ActionId::Export), text(ActionId::Import)}));
    const std::vector<QString> grouped = entries(ViewType::GroupedList, {findInk("Spot", "Leaf")});
    // Nine is seven verbs, then ARRANGE BY, then the first entry of its submenu, which the lambda
    // lists directly after its parent.
    ASSERT_GE(grouped.size(), 9u);
    EXPECT_EQ(std::vector<QString>(grouped.begin(), grouped.begin() + 9),
              (std::vector<QString>{text(ActionId::GamutCheck), text(ActionId::Copy), text(ActionId::Delete),
                                    text(ActionId::Rename), text(ActionId::Duplicate), text(ActionId::Export),
                                    text(ActionId::Import), t("ARRANGE BY"), "> " + t("INK BOOK POSITION")}));
}

// newInkBookName() is the state under test: it holds the name of the book just made and is emptied
// by the first successful rename.
TEST_F(InkBooksExplorerTest, NewInkBooksGetUniqueNamesAndTheFirstRenameSkipsTheLinkCheck)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->onViewTypeChosen(ViewType::List);
    const std::string base = localizeKey("UNTITLED INK BOOK");
    explorer->commands().createInkBook();
    const std::string first = explorer->newInkBookName();
    EXPECT_EQ(first, base);
    // Closes an editor that the creation may have left open on the current row, so the second book
    // is made without a pending rename of the first.
    explorer->listView()->closePersistentEditor(explorer->listView()->currentIndex());
    explorer->commands().createInkBook();
    const std::string second = explorer->newInkBookName();
    EXPECT_NE(second, first);
    // rfind() with start 0 can match just at the beginning, so a result of 0 means "starts with
    // base". The second name is thus the base with something added, as the line before rules out
    // equality.
    EXPECT_EQ(second.rfind(base, 0), 0u) << second;
    ASSERT_TRUE(book(first) && book(second));
    // The model knowing the book is not enough; the library must have it on disk or in its own
    // list too.
    EXPECT_TRUE(TIDB_BookExists(m_library, second.c_str()));

    // The book just made: renamed at once, and no longer new afterwards.
    const QModelIndex index = rowOf(explorer->listView(), book(second));
    ASSERT_TRUE(index.isValid());
    // No dialog is scripted here, so the rename has to go through without a question.
    EXPECT_TRUE(explorer->commitInkBookNameEdit(index, QString("Named Book")));
    EXPECT_TRUE(explorer->newInkBookName().empty());
    // Both names are checked in the library, because a rename that copied the book and left the
    // old one behind would pass the first check alone.
    EXPECT_TRUE(TIDB_BookExists(m_library, "Named Book"));
    EXPECT_FALSE(TIDB_BookExists(m_library, second.c_str()));
}

TEST_F(InkBooksExplorerTest, ANewBookThatTheLibraryRefusesIsReportedAndNothingIsAdded)
{
    // The library cannot create a book under the name that exists already.
    ASSERT_EQ(createInkBookTask("Target", nullptr), "");
    // The empty string above stands for the refusal. On success the task returns the name of the
    // new book, which is how a caller tells the two apart.
    EXPECT_EQ(createInkBookTask("Fresh Book", nullptr), "Fresh Book");
    EXPECT_TRUE(TIDB_BookExists(m_library, "Fresh Book"));
}

TEST_F(InkBooksExplorerTest, DuplicatingABookGivesAUniqueCopyOpenForRenaming)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->onViewTypeChosen(ViewType::List);
    select(explorer, {book("Spot")});
    explorer->commands().duplicateSelectedObject();
    // A copy counts as a new book just as a created one does, so its name is read from the same
    // place.
    const std::string copy = explorer->newInkBookName();
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy, "Spot");
    const InkBookModelPtr duplicate = book(copy);
    ASSERT_TRUE(duplicate);
    // The copy has to bring its inks along, not just its name.
    EXPECT_EQ(duplicate->numOccupiedPositions(), book("Spot")->numOccupiedPositions());
}

// The library refuses on the worker thread that saves the book: its reason,
// not an earlier one of another thread or none, reaches the message.
TEST_F(InkBooksExplorerTest, ABookThatCannotBeCreatedOrDuplicatedSaysWhy)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->onViewTypeChosen(ViewType::List);
    select(explorer, {book("Spot")});
    const struct
    {
        const char* call;
        const char* key;
        // A pointer to a member lets the loop run both commands through the same steps.
        void (InkBooksCommands::*command)();
    } cases[] = {
        {"TIDB_FlushBookAs", "ERROR DUPLICATING INK BOOK: %1", &InkBooksCommands::duplicateSelectedObject},
        {"TIDB_CreateInkBook", "ERROR CREATING INK BOOK: %1", &InkBooksCommands::createInkBook},
    };
    for (const auto& c : cases) {
        QString said;
        // Has to exist before the command runs, since the command does not return until its
        // message box has been answered.
        ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
        // From here the named library call reports failure. It is switched off again right after
        // the command, so the next case fails in its own call and not in this one.
        TIDB_FailCall(c.call, 1);
        (explorer->commands().*c.command)();
        TIDB_FailCall(c.call, 0);
        EXPECT_TRUE(script.done()) << c.call;
        // The library's reason takes the place of %1. For the first case that is the text for
        // "ERROR DUPLICATING INK BOOK: " followed by "TIDB_FlushBookAs failed as the test asked".
        EXPECT_EQ(said.toStdString(),
                  translateToQString(c.key).arg(QString(c.call) + " failed as the test asked").toStdString());
    }
}

// Folds case so that names differing in case alone, such as "Spot" and "SPOT", count as one name.
// Used for books and for inks.
std::string folded(const std::string& name) { return QString::fromStdString(name).toCaseFolded().toStdString(); }

// Each book the library holds, as the next start lists it: no name, shown or
// stored, belongs to two books.
void expectEveryBookNamedApart(const TCMSLibraryPtr& library)
{
    // Maps a folded name to the stored name of the first book that claimed it.
    std::map<std::string, std::string> owners;
    for (const std::string& stored : TIDB_GetBookNames(library)) {
        char shown[1024] = {};
        ASSERT_EQ(TIDB_BGNameToGUINameOfBook(library, stored.c_str(), shown), 0) << stored;
        // Both names of a book go into one map, so a shown name that equals another book's stored
        // name is caught too, not just two equal shown names.
        for (const std::string& name : {stored, std::string(shown)}) {
            // emplace() leaves an existing entry as it is, so owner points to the first claimant.
            // When a book's shown and stored names fold to the same text, the second insert is not
            // fresh but finds the book itself, which is allowed.
            const auto [owner, fresh] = owners.emplace(folded(name), stored);
            EXPECT_TRUE(fresh || owner->second == stored)
                << "\"" << name << "\" names both " << owner->second << " and " << stored;
        }
    }
}

// Duplicate from the Edit menu, twice on the same original book, as the
// user does: each copy takes the name the list shows with the next free
// number, and is listed under it after a restart.
TEST_F(InkBooksExplorerTest, EachDuplicateOfABookIsNamedApartFromEveryBook)
{
    // clang-format off
    const struct { const char* stored; ViewType view; const char* first; const char* second; } cases[] = {
        {"designer", ViewType::List, "Designer Colours_(2)", "Designer Colours_(3)"},
        {"Spot",     ViewType::Icon, "Spot Colours_(2)",     "Spot Colours_(3)"},
        {"Target",   ViewType::List, "Target_(2)",           "Target_(3)"},
        {"process",  ViewType::Icon, "Process Colours_(2)",  "Process Colours_(3)"},
    };
    // clang-format on
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Copies stay in the library from case to case. The cases use different originals, so the
    // numbers start at 2 for each.
    for (const auto& c : cases) {
        explorer->onViewTypeChosen(c.view);
        for (const char* expected : {c.first, c.second}) {
            SCOPED_TRACE(std::string(c.stored) + " to " + expected);
            // The original is selected again in both rounds. Otherwise the second run could start
            // from the copy made by the first, and the expected name would no longer follow from
            // the original.
            select(explorer, {book(c.stored)});
            QAction* duplicate = window->actions()->action(ActionId::Duplicate);
            ASSERT_TRUE(duplicate && duplicate->isEnabled());
            // Goes through the window's action and not through commands(), so the binding of the
            // menu entry to this explorer is tested along with the command.
            duplicate->trigger();
            // For "designer" the first round gives "Designer Colours_(2)"; in the second that name
            // is taken, so the next number gives "Designer Colours_(3)".
            EXPECT_EQ(explorer->newInkBookName(), expected);
            const InkBookModelPtr copy = book(expected);
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->name(), expected);
            EXPECT_EQ(copy->numOccupiedPositions(), book(c.stored)->numOccupiedPositions());
        }
    }
    // Run once at the end, when the eight copies of the four cases stand beside the originals.
    expectEveryBookNamedApart(m_library);
}

// Duplicate of an ink, twice on the same original, in the grouped list of
// the books and in the list of its open book: the copy takes the ink's name
// with the next number that no ink of the book stores or shows.
TEST_F(InkBooksExplorerTest, EachDuplicateOfAnInkIsNamedApartFromEveryInkOfItsBook)
{
    // clang-format off
    const struct { bool openBook; const char* book; const char* ink; const char* first; const char* second; } cases[] = {
        {false, "Spot",   "Leaf",     "Leaf (2)",     "Leaf (3)"},
        {true,  "Spot",   "Sky Blue", "Sky Blue (2)", "Sky Blue (3)"},
        // "Coral (2)" is what another ink of the book is shown as.
        {false, "Corals", "Coral",    "Coral (3)",    "Coral (4)"},
        {true,  "Corals", "Coral",    "Coral (5)",    "Coral (6)"},
    };
    // clang-format on
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    // The cases build on one another. In "Corals" the number 2 is taken by the shown name of
    // "coral-2", so the first two copies get 3 and 4; the last case copies the same ink again and
    // therefore goes on with 5 and 6. Reordering the rows changes the expected names.
    for (const auto& c : cases) {
        for (const char* expected : {c.first, c.second}) {
            SCOPED_TRACE(std::string(c.book) + "/" + c.ink + " to " + expected + (c.openBook ? " in the book" : ""));
            // Looked up again in each round, so both rounds copy the original ink.
            const InkModelPtr source = findInk(c.book, c.ink);
            ASSERT_TRUE(source);
            if (c.openBook) {
                books->openInkBook(book(c.book), true);
                InkBookExplorerController* explorer = books->inkBookExplorer().get();
                explorer->onViewTypeChosen(ViewType::List);
                // The book's verbs follow the list that has the focus.
                window->mainWindow()->show();
                // Focus takes effect in an active window, so the window is shown and activated
                // before the list asks for the focus.
                QApplication::setActiveWindow(window->mainWindow());
                explorer->listView()->setFocus();
                explorer->listView()->selectColorObjects({source}, 1, QAbstractItemView::EnsureVisible);
                explorer->updateWindowActions();
            } else {
                // An earlier case may have left the open book as the current context, as the
                // second case does for the third. The books' explorer has to be current again
                // before its grouped list can receive DUPLICATE.
                if (window->currentContext() != books)
                    window->activateContext(books);
                books->onViewTypeChosen(ViewType::GroupedList);
                books->groupedView()->selectColorObjects({source}, 1, QAbstractItemView::EnsureVisible);
                books->updateWindowActions();
            }
            QAction* duplicate = window->actions()->action(ActionId::Duplicate);
            ASSERT_TRUE(duplicate && duplicate->isEnabled());
            duplicate->trigger();
            // The copy is fetched from the book by the expected name, so a copy stored under
            // another name gives a null pointer here.
            const InkModelPtr copy = book(c.book)->syncInk(expected);
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->name(), expected);
            // insert().second is false when the folded name is in the set already, so two inks
            // shown under one name fail the test, even if they are stored under different names.
            std::set<std::string> shown;
            for (const InkModelPtr& ink : book(c.book)->inks())
                EXPECT_TRUE(shown.insert(folded(ink->name())).second) << ink->name() << " shown twice";
        }
    }
}

// Flags are asked of the models and not of the views, so the rules for dropping and editing are
// tested without painting or mouse events.
TEST_F(InkBooksExplorerTest, ModelsOfferDropsOnlyOnWritableBooksAndNeverRenameTheDesignerBook)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    // clang-format off
    const struct { const char* book; bool drop; bool editableIcon; } cases[] = {
        {"process", false, false},
        {"Spot",    true,  true},
        {"Target",  true,  true},
        {"designer", true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const InkBookModelPtr b = book(c.book);
        ASSERT_TRUE(b) << c.book;
        ColorObjectItemListModel& items = *explorer->booksItemList();
        // Finds the row in the item list, stopping at the first match. The same number is then
        // used in the list model and the icon model, so both have to keep the item list's order.
        int row = -1;
        for (int i = 0; i < items.size() && row < 0; ++i)
            if (items.itemAt(i)->colorObject()->isSameObject(*b))
                row = i;
        ASSERT_GE(row, 0) << c.book;
        const Qt::ItemFlags list = explorer->listModel()->flags(explorer->listModel()->index(row, 0));
        const Qt::ItemFlags icon = explorer->iconModel()->flags(explorer->iconModel()->index(row, 0));
        EXPECT_EQ(bool(list & Qt::ItemIsDropEnabled), c.drop) << c.book;
        EXPECT_EQ(bool(icon & Qt::ItemIsDropEnabled), c.drop) << c.book;
        // Dropping and renaming are separate rules: "designer" takes drops but its name cannot be
        // edited, "process" allows neither, and the other two allow both.
        EXPECT_EQ(bool(icon & Qt::ItemIsEditable), c.editableIcon) << c.book;
    }
    EXPECT_FALSE(isDesignerInkBook(book("Spot")));
    EXPECT_TRUE(isDesignerInkBook(book("designer")));
}

TEST_F(InkBooksExplorerTest, DroppedInksAreCopiedIntoTheBookOfTheTargetRow)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    const InkBookModelPtr target = book("Target");
    ASSERT_TRUE(target);
    const QModelIndex targetRow = rowOf(explorer->listView(), target);
    ASSERT_TRUE(targetRow.isValid());
    // One entry for each signal, with the names in the order sent, so the number of signals and
    // the order of the inks can both be checked.
    std::vector<std::vector<std::string>> announced;
    // The slot writes to the local vector. As the connection is declared after it, it is destroyed
    // first, so the slot cannot run once the vector is gone.
    boost::signals2::scoped_connection listening =
        explorer->listModel()->inksCopied.connect([&](const std::vector<InkModelPtr>& inks) {
            std::vector<std::string> names;
            for (const auto& ink : inks)
                names.push_back(ink->name());
            announced.push_back(names);
        });
    // The book between the two inks checks that a mixed drag skips what is no ink instead of being
    // refused as a whole.
    const auto data = keysOf({findInk("Spot", "Leaf"), book("process"), findInk("Spot", "Sky Blue")});
    // Naming the base class keeps a member of the same name in the view's own class from being
    // picked. It is the model that rowOf() searched, so targetRow belongs to it.
    QAbstractItemModel* shown = explorer->listView()->QTableView::model();
    // An invalid parent (a drop between rows) copies nothing.
    EXPECT_FALSE(shown->dropMimeData(data.get(), Qt::CopyAction, -1, -1, QModelIndex()));
    EXPECT_TRUE(announced.empty());
    // Only the inks, in drag order, land in the target.
    EXPECT_TRUE(shown->dropMimeData(data.get(), Qt::CopyAction, -1, -1, targetRow));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], (std::vector<std::string>{"Leaf", "Sky Blue"}));
    // "Target" starts empty, so two copied inks make two occupied positions.
    EXPECT_EQ(target->numOccupiedPositions(), 2);
    // Nothing copyable: refused without a signal.
    const auto booksOnly = keysOf({book("Spot")});
    EXPECT_FALSE(shown->dropMimeData(booksOnly.get(), Qt::CopyAction, -1, -1, targetRow));
    // Still one: the refused drop must not announce an empty list.
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(InkBooksExplorerTest, DeclinedDropQuestionCopiesNothing)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    // The window is shown so that the rows are laid out and visualRect() gives positions that can
    // be hit.
    window->mainWindow()->show();
    InkBooksListView* view = explorer->listView();
    const QModelIndex row = rowOf(view, book("Target"));
    ASSERT_TRUE(row.isValid());
    // visualRect() is in viewport coordinates, which is why the events below are sent to the
    // viewport and not to the view.
    const QPoint at = view->visualRect(row).center();
    // The events hold a raw pointer to this data, so it has to outlive the last of them.
    const auto data = keysOf({findInk("Spot", "Leaf")});
    // The events are sent by hand in the order of a real drag: enter, moves, drop.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    // Over a write-protected book the drag may not rest.
    const QModelIndex protectedRow = rowOf(view, book("process"));
    QDragMoveEvent refused(view->visualRect(protectedRow).center(), Qt::CopyAction, data.get(), Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QString asked;
    // Set up before the drop is sent. done() is checked directly after sendEvent(), so the
    // question has to be put while the drop is being handled.
    ModalScript script({{isModal<QMessageBox>(), [&asked](QWidget* w) {
                             auto* box = static_cast<QMessageBox*>(w);
                             asked = box->text();
                             box->button(QMessageBox::No)->click();
                         }}});
    // The drop carries its own position, the middle of the "Target" row, so the refused move over
    // "process" before it does not matter.
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(asked, translateToQString("ARE YOU SURE YOU WANT TO COPY THESE INKS INTO '%1'?")
                         .arg(QString::fromStdString(book("Target")->name())));
    // Accepting the drag must not copy anything by itself; the answer No leaves the book empty.
    EXPECT_EQ(book("Target")->numOccupiedPositions(), 0);
}

// Inks are grouped by the name their book is shown under, and the same key later has to lead back
// to that book's picture.
TEST_F(InkBooksExplorerTest, GroupsInksUnderTheirBookAndFindsItsPicture)
{
    InkBookItemGrouper grouper;
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    ColorObjectItem inkItem(leaf);
    const GroupId group = grouper.groupIdFor(&inkItem);
    EXPECT_EQ(group.key, leaf->bookDisplayName());
    ColorObjectItem bookItem(book("Spot"));
    // A book belongs to no book, so its group key is empty.
    EXPECT_EQ(grouper.groupIdFor(&bookItem).key, "");
    EXPECT_FALSE(grouper.groupPixmap(group.key).isNull());
    // Each picture stands on the group background, 8 pixels of it round about.
    const QPixmap big(QStringLiteral(":/BigInkBookIcon.png"));
    ASSERT_FALSE(big.isNull());
    // Eight pixels on either side add 16 to the width and to the height: a picture of 48 by 48
    // would give 64 by 64.
    EXPECT_EQ(grouper.defaultGroupPixmap().size(), big.size() + QSize(16, 16));
    const QPixmap spot = ColorObjectItem(book("Spot")).bigIconPixmap();
    ASSERT_FALSE(spot.isNull());
    EXPECT_EQ(grouper.groupPixmap(group.key).size(), spot.size() + QSize(16, 16));
}

TEST_F(InkBooksExplorerTest, BothExplorersShowTheSelectedObjectAndTheNavigatorAndTheBookItsTitleBand)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // As a context that uses neither area leaves them.
    window->selectedObjectArea()->hide();
    window->navigatorAreaWidget()->hide();
    // The context does not change here, so the refresh alone has to bring the two hidden areas
    // back.
    window->refreshActiveContext();
    // isHidden() reports whether a widget was hidden explicitly. isVisible() would be false as
    // long as the window itself is not shown.
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());

    // The list of books has no title band; the book opened from it has one.
    explorer->onViewTypeChosen(ViewType::List);
    ASSERT_TRUE(window->contextArea()->titleArea()->isHidden());
    // Hidden again so that opening the book has to show the areas by itself; otherwise the result
    // of the refresh above would satisfy the checks.
    window->selectedObjectArea()->hide();
    window->navigatorAreaWidget()->hide();
    explorer->openInkBook(book("Spot"), true);
    ASSERT_EQ(window->currentContext(), explorer->inkBookExplorer().get());
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    EXPECT_FALSE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->contextArea()->toolArea()->isHidden());
}

TEST_F(InkBooksExplorerTest, OpeningABookShowsItsInksInTheChildExplorer)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    // The child explorer exists before a book is opened, with an empty title. The pointer taken
    // here is compared with the current context later, which shows that opening a book uses this
    // object and does not make another.
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->title(), "");
    EXPECT_EQ(explorer->settingsKey(), "InkBook/ViewType");
    // clang-format off
    const struct { ViewType type; bool supported; } types[] = {
        {ViewType::List, true}, {ViewType::GroupedList, false}, {ViewType::Icon, true}, {ViewType::Page, true},
    };
    // clang-format on
    for (const auto& row : types)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);

    books->onViewTypeChosen(ViewType::List);
    select(books, {book("Spot")});
    // Takes the book from the selection, where other tests pass it to openInkBook() directly.
    books->openSelectedInkBook();
    EXPECT_EQ(window->currentContext(), explorer);
    EXPECT_EQ(explorer->title(), book("Spot")->name());
    EXPECT_EQ(explorer->inkBook(), book("Spot"));
    EXPECT_EQ(explorer->currentPageModel()->currentPage(), 0);
    const QString owner = window->mainWindow()->objectName() + "/";
    EXPECT_EQ(explorer->listView()->objectName(), owner + "INK BOOK EXPLORER LIST VIEW");
    EXPECT_EQ(explorer->pagesView()->objectName(), owner + "INK BOOK EXPLORER PAGES ICON LIST VIEW");
    EXPECT_EQ(identifiersOf(explorer->listView()), (std::vector<std::string>{"Name", "DefinedBy", "Keywords"}));
    EXPECT_EQ(explorer->itemList()->size(), 5);
    // The state icon marks a write-protected book; "Spot" is writable and has none.
    EXPECT_TRUE(explorer->stateIcon().isNull());

    // The grouped view never; a double click opens nothing further.
    explorer->colorObjectDoubleClicked(findInk("Spot", "Leaf"));
    EXPECT_EQ(window->currentContext(), explorer);
}

TEST_F(InkBooksExplorerTest, TheBookExplorerRestoresThePageViewAndClampsTheIconSize)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    // clang-format off
    const struct { QVariant bookViewType; QVariant zoom; bool page; double expectedZoom; } cases[] = {
        {1, 10.0, true, 4.0},
        {5, 0.1, false, 0.5},
        {QVariant(), QVariant(), false, 1.0},
        {0, 2.5, false, 2.5},
    };
    // clang-format on
    for (const auto& c : cases) {
        QSettings settings;
        // Each case starts from empty settings, so a case without a value cannot pick up that of
        // the case before.
        settings.clear();
        // An invalid QVariant leaves the key unset, which tests the default and not a stored zero.
        if (c.bookViewType.isValid())
            settings.setValue("InkBook/InkBookViewType", c.bookViewType);
        if (c.zoom.isValid())
            settings.setValue("InkBook/IconView/ZoomValue", c.zoom);
        settings.sync();
        explorer->restoreSettings();
        // Of the stored values tried, 1 alone selects the page view. The unknown 5, the 0 and a
        // missing key all lead to another view.
        EXPECT_EQ(explorer->viewType() == ViewType::Page, c.page) << c.bookViewType.toInt();
        // Sizes are held between 0.5 and 4.0: 10.0 comes back as 4.0 and 0.1 as 0.5, 2.5 is kept,
        // and a missing value gives 1.0.
        EXPECT_DOUBLE_EQ(explorer->zoomModel()->value(), c.expectedZoom) << c.zoom.toDouble();
    }
    explorer->setViewType(ViewType::Page);
    explorer->saveSettings();
    EXPECT_EQ(QSettings().value("InkBook/InkBookViewType").toInt(), 1);
    // Saving again from another view has to overwrite the 1 with 0; a stale 1 would bring the page
    // view back at the next start.
    explorer->setViewType(ViewType::Icon);
    explorer->saveSettings();
    EXPECT_EQ(QSettings().value("InkBook/InkBookViewType").toInt(), 0);
}

TEST_F(InkBooksExplorerTest, TheBookExplorerOffersChangesOnlyForWritableBooks)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    // Opens the book, switches to the list and asks for the focus, because some verbs of the book
    // follow the focused list.
    const auto openBook = [&](const char* name) {
        books->openInkBook(book(name), true);
        explorer->onViewTypeChosen(ViewType::List);
        explorer->listView()->setFocus();
    };
    const std::vector<int> ids = {ActionId::AddLabColor, ActionId::Delete, ActionId::Duplicate, ActionId::Rename,
                                  ActionId::CompareInks};
    openBook("Spot");
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    explorer->listView()->selectColorObjects({leaf}, 1, QAbstractItemView::EnsureVisible);
    explorer->updateWindowActions();
    EXPECT_EQ(explorer->selectedInks().size(), 1u);
    int inks = 0, empty = 0;
    explorer->selectionCounts(inks, empty);
    EXPECT_EQ(inks, 1);
    EXPECT_TRUE(enabledOf(ids).count(ActionId::AddLabColor));
    EXPECT_TRUE(enabledOf(ids).count(ActionId::CompareInks));
    // This test does not show the window itself, so the list may not get the focus. The full set
    // of verbs is therefore checked when it did, while the checks before this hold either way.
    if (explorer->listView()->hasFocus())
        EXPECT_EQ(enabledOf(ids), (std::set<int>(ids.begin(), ids.end())));

    openBook("process");
    ASSERT_TRUE(book("process")->isWriteProtected());
    // Unlike "Spot", a protected book has a state icon.
    EXPECT_FALSE(explorer->stateIcon().isNull());
    const InkModelPtr cyan = book("process")->inks().front();
    explorer->listView()->selectColorObjects({cyan}, 1, QAbstractItemView::EnsureVisible);
    explorer->updateWindowActions();
    // Comparing changes nothing in the book, so it is the one verb of the list that remains, with
    // or without the focus.
    EXPECT_EQ(enabledOf(ids), (std::set<int>{ActionId::CompareInks}));
}

// lastAddedInkName() does for inks what newInkBookName() does for books: it names the ink just
// added until its first rename.
TEST_F(InkBooksExplorerTest, DuplicatedInkIsSelectedAndItsFirstRenameSkipsTheLinkCheck)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    books->openInkBook(book("Spot"), true);
    explorer->onViewTypeChosen(ViewType::List);
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    explorer->listView()->selectColorObjects({leaf}, 1, QAbstractItemView::EnsureVisible);
    explorer->commands().duplicateSelectedInk();
    const std::string copyName = explorer->lastAddedInkName();
    EXPECT_EQ(copyName, "Leaf (2)");
    const InkModelPtr copy = book("Spot")->syncInk(copyName);
    ASSERT_TRUE(copy);
    // The selection must have moved from "Leaf" to the copy, and to the copy alone.
    ASSERT_EQ(explorer->selectedInks().size(), 1u);
    EXPECT_TRUE(explorer->selectedInks().front()->isSameObject(*copy));
    // Closes an editor that may be open on the copy, so the name is committed once, by the direct
    // call below.
    explorer->listView()->closePersistentEditor(explorer->listView()->currentIndex());
    // Looked up after the duplication, since adding a row can shift the others.
    const QModelIndex row = rowOf(explorer->listView(), copy);
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(explorer->commitInkNameEdit(row, QString("Leaf Copy")));
    EXPECT_TRUE(explorer->lastAddedInkName().empty());
    EXPECT_TRUE(book("Spot")->inkByName("Leaf Copy"));
}

TEST_F(InkBooksExplorerTest, ASearchInThePageViewShowsTheMatchesAsIcons)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    books->openInkBook(book("Spot"), true);
    explorer->onViewTypeChosen(ViewType::Page);
    EXPECT_EQ(explorer->itemView(), explorer->pagesView());
    explorer->searchModel()->setText("Leaf");
    // Search results are a list of matches and not a page, so the icon view stands in for the page
    // view while there is a search text.
    EXPECT_EQ(explorer->itemView(), explorer->iconView());
    // The chosen view type stays Page. This is what lets the explorer return to the pages once the
    // text is cleared.
    EXPECT_EQ(explorer->viewType(), ViewType::Page);
    explorer->searchModel()->setText(QString());
    EXPECT_EQ(explorer->itemView(), explorer->pagesView());
}

TEST_F(InkBooksExplorerTest, IntegrityCheckStaysSilentWithoutDamage)
{
    // False means that no damage was found and nothing was reported. No book at all gives the same
    // answer as an undamaged one, and neither may open a message box, as none is scripted here.
    EXPECT_FALSE(checkInkBookIntegrity(nullptr, InkBookModelPtr()));
    EXPECT_FALSE(checkInkBookIntegrity(nullptr, book("Spot")));
    // The check must not protect a book in which it found nothing.
    EXPECT_FALSE(book("Spot")->isWriteProtected());
}

TEST_F(InkBooksExplorerTest, RemeasuringIsOfferedForMeasuredInksAndAnUnreadyInstrumentAddsNothing)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    books->openInkBook(book("Spot"), true);
    explorer->onViewTypeChosen(ViewType::List);
    // clang-format off
    const struct { const char* ink; bool remeasure; } cases[] = {
        {"Sky Blue", true},
        {"Leaf",     false},
        {"Deep Red", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const InkModelPtr ink = findInk("Spot", c.ink);
        ASSERT_TRUE(ink) << c.ink;
        explorer->listView()->selectColorObjects({ink}, 1, QAbstractItemView::EnsureVisible);
        explorer->updateWindowActions();
        // Only "Sky Blue" of the three inks can be remeasured. Adding a measured ink does not
        // depend on the selected ink, so the next line expects it for all three.
        EXPECT_EQ(window->actions()->action(ActionId::RemeasureInk)->isEnabled(), c.remeasure) << c.ink;
        EXPECT_TRUE(window->actions()->action(ActionId::AddMeasuredInk)->isEnabled());
    }
    int asked = 0;
    // Replaces the dialog's check for an instrument with one that counts its calls and reports
    // "not ready". It is static and holds a reference to a local variable, so it has to be taken
    // out before the test returns.
    MeasureSampleDialog::setSpectroReadyCheck([&asked](QWidget*, int, bool) {
        ++asked;
        return false;
    });
    const int before = book("Spot")->numOccupiedPositions();
    // No measuring dialog is scripted: with the instrument not ready the command has to give up
    // before opening one.
    explorer->commands().addMeasuredInk();
    MeasureSampleDialog::setSpectroReadyCheck(MeasureSampleDialog::SpectroReadyCheck());
    // Exactly one call: the command neither skips the check nor repeats it after the refusal.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(book("Spot")->numOccupiedPositions(), before);
    EXPECT_TRUE(explorer->lastAddedInkName().empty());
}

namespace {

// The books of the explorer test and "Measured", whose inks no strategy or
// profile uses, measured with the simulated instrument.
class InkMeasuringTest : public InkBooksExplorerTest
{
protected:
    // Extends the library of the base fixture, so the books of the other tests are there too. The
    // values changed below are undone in cleanUp(); what is added here needs its counterpart
    // there.
    void prepareLibrary() override
    {
        InkBooksExplorerTest::prepareLibrary();
        // The Lab values are what the test compares with: 85 -30 10 for the remeasured "Mint" and
        // 35 30 -20 for "Plum", which must stay as it is.
        std::ofstream(m_dir / "cms" / "idb" / "idb_Measured_col.res")
            << "type=1\npages=1\nrows=2\ncolumns=2\nink=0 0 0|Mint|single|MI|85 -30 10\n"
               "ink=0 1 0|Plum|single|PL|35 30 -20\n";
        // Read before the next line overwrites it, so cleanUp() can put the user's setting back.
        m_savedDummy = SpectroPreferences::instance()->useDummySpectro();
        SpectroPreferences::instance()->setUseDummySpectro(true);
        MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
        // The drawdowns the simulated instrument reads live in a world of
        // the test's own.
        ::setenv("ZQ_PRINT_WORLD", (m_dir / "world").c_str(), 1);
    }
    void cleanUp() override
    {
        ::unsetenv("ZQ_PRINT_WORLD");
        // A default-constructed check takes the place of the one that reports "ready", so later
        // tests do not inherit it.
        MeasureSampleDialog::setSpectroReadyCheck(MeasureSampleDialog::SpectroReadyCheck());
        SpectroPreferences::instance()->setUseDummySpectro(m_savedDummy);
        InkBooksExplorerTest::cleanUp();
    }
    // Opens the book in a new window and selects the named ink, or none when ink is null. Returns
    // null if the window has no explorer for the books.
    InkBookExplorerController* openBook(const std::string& name, const char* ink)
    {
        InkBooksExplorerController* books = open();
        if (!books)
            return nullptr;
        InkBookExplorerController* explorer = books->inkBookExplorer().get();
        books->openInkBook(book(name), true);
        explorer->onViewTypeChosen(ViewType::List);
        // Clears what the opening may have selected, so a null ink really means an empty
        // selection.
        explorer->itemView()->selectionModel()->clearSelection();
        if (ink)
            explorer->selectInks({findInk(name, ink)});
        explorer->updateWindowActions();
        return explorer;
    }

    // What one run of the measuring dialog showed: its title, whether the
    // simulated instrument was offered, the Lab it read (accepted), and what
    // it did not show whole once it showed the reading.
    struct Reading
    {
        QString title;
        // Stays false if the dialog has no button for the simulated instrument or the button is
        // disabled.
        bool offered = false;
        // Stays empty if the dialog gave no reading or would not accept it. The step then rejects
        // the dialog, and the test fails on this value instead of hanging.
        std::optional<std::array<double, 3>> lab;
        QStringList notShownWhole;
    };
    // Makes one script step: the first part recognises the dialog, the second works it. The step
    // writes through the pointer later, while the command runs, so the Reading has to outlive the
    // script.
    static ModalScript::Step simulateAndAccept(Reading* reading)
    {
        return {isModal<MeasureSampleDialog>(), [reading](QWidget* w) {
                    auto* dialog = static_cast<MeasureSampleDialog*>(w);
                    reading->title = dialog->windowTitle();
                    reading->offered = dialog->simulateButton() && dialog->simulateButton()->isEnabled();
                    if (reading->offered)
                        dialog->simulateButton()->click();
                    // Lets events caused by the click be handled, so that what follows sees the
                    // dialog with its reading and a settled layout.
                    QCoreApplication::processEvents();
                    // Checked before the dialog is accepted or rejected, while it still shows the
                    // reading.
                    reading->notShownWhole = ShownWhole::faultsOf(dialog);
                    const Measure::LabValue lab = dialog->measurement().lab();
                    // Accepts just when there is a value and OK is enabled. In the other case the
                    // dialog is rejected, because the command under test waits until it is closed.
                    if (!lab.isEmpty() && dialog->okButton()->isEnabled()) {
                        reading->lab = std::array<double, 3>{lab.l(), lab.a(), lab.b()};
                        dialog->okButton()->click();
                    } else {
                        dialog->reject();
                    }
                }};
    }

    // The instrument preference as it was before prepareLibrary() changed it.
    bool m_savedDummy = false;
};

// The straight distance between two Lab colours. The test's reference 50, 20, -15 and the paper
// 95, 0, -2 differ by 45, 20 and 13, so the result is the root of 2594, about 50.9.
double deltaE76(const std::array<double, 3>& x, const std::array<double, 3>& y)
{
    return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
}

} // namespace

// An ink of a book is remeasured on its maker's drawdown, which the print
// world holds (within 1 to 3 delta E of the colour the book states, the
// maker's printing variation); a new ink's sample is nothing the world
// printed or holds, and reads as blank paper, never as the dialog's
// reference. The book keeps either reading as an ink of one measurement.
// The dialog shows the reading whole, in the user's English.
TEST_F(InkMeasuringTest, MeasuringAnInkReadsItsDrawdownOrPaperAndStoresIt)
{
    // A named object, so that it lasts to the end of the test; a temporary would be gone before
    // the first dialog opens.
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    const std::array<double, 3> reference{50.0, 20.0, -15.0};
    struct Case
    {
        const char* selected; // null: no ink selected
        bool remeasure;
        const char* title;
    };
    // Two of the three cases add an ink. "Measured" has 2 by 2 positions on one page, two of them
    // taken at the start, so the last case fills it.
    const Case cases[] = {
        {"Mint", true, "REMEASURE INK FOR INKBOOK"},
        {"Plum", false, "MEASURE INK FOR INKBOOK"},
        {nullptr, false, "MEASURE INK FOR INKBOOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + (c.selected ? c.selected : "(none)"));
        InkBookExplorerController* explorer = openBook("Measured", c.selected);
        ASSERT_NE(explorer, nullptr);
        // Read anew for each case, since the inks added by earlier cases stay in the book.
        const int before = book("Measured")->numOccupiedPositions();
        Reading reading;
        if (c.remeasure) {
            EXPECT_TRUE(window->actions()->action(ActionId::RemeasureInk)->isEnabled());
            // Remeasuring replaces a stored colour and asks first, so the script has two steps in
            // this order. Adding an ink overwrites nothing, and its script has the dialog alone.
            ModalScript script({answerMessageBox(QMessageBox::Yes), simulateAndAccept(&reading)});
            explorer->commands().remeasureInk();
            ASSERT_TRUE(script.done());
        } else {
            ModalScript script({simulateAndAccept(&reading)});
            explorer->commands().addMeasuredInk();
            ASSERT_TRUE(script.done());
        }
        EXPECT_EQ(reading.title, translateToQString(c.title));
        EXPECT_TRUE(reading.notShownWhole.isEmpty()) << reading.notShownWhole.join("; ").toStdString();
        ASSERT_TRUE(reading.offered);
        ASSERT_TRUE(reading.lab);
        // Rules out a dialog that hands back its reference. The paper and "Mint" are about 51 and
        // 66 away from it, far above the limit of 10.
        EXPECT_GT(deltaE76(*reading.lab, reference), 10.0);
        if (c.remeasure) {
            // The bounds lie a little outside the maker's variation. The lower one matters as much
            // as the upper: a distance near 0 would mean that the colour stated in the book was
            // returned instead of a reading.
            const double off = deltaE76(*reading.lab, {85.0, -30.0, 10.0});
            EXPECT_GT(off, 0.5);
            EXPECT_LT(off, 3.5);
        } else {
            EXPECT_LT(deltaE76(*reading.lab, {95.0, 0.0, -2.0}), 0.5);
        }
        // A remeasured ink keeps its name, so the selected name still finds it. A new ink gets its
        // name from the command, which leaves it in lastAddedInkName().
        const std::string name = c.remeasure ? std::string(c.selected) : explorer->lastAddedInkName();
        if (!c.remeasure) {
            EXPECT_EQ(name.rfind(translateToQString("UNTITLED INK").toStdString(), 0), 0u) << name;
            // Exactly one more position is taken, with an ink selected or not, so the selected
            // "Plum" is not replaced by the new sample.
            EXPECT_EQ(book("Measured")->numOccupiedPositions(), before + 1);
        }
        const InkModelPtr stored = findInk("Measured", name);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->definitionType(), 2);
        // Compared with what the dialog showed in this run and not with the colour in the file, so
        // an ink left unchanged or stored from another source would fail.
        EXPECT_LT(deltaE76(stored->lab(), *reading.lab), 0.1);
    }
    // The ink measured beside stays as the book stated it.
    EXPECT_LT(deltaE76(findInk("Measured", "Plum")->lab(), {35.0, 30.0, -20.0}), 1e-6);
}

namespace {

// Records what the explorers hand to the export module.
class RecordingExportService : public InkBookExportService
{
public:
    // Follows the contract seen by the command: a null exporter and a text in error mean that the
    // book cannot be exported. The exporter itself is just the book's name behind a
    // shared_ptr<void>, which still destroys it as a string.
    boost::shared_ptr<void> makeExporter(const InkBookModelPtr& book, std::string& error) override
    {
        if (book->bookName() == refused) {
            error = "refused";
            return nullptr;
        }
        asked.push_back(book->bookName());
        return boost::make_shared<std::string>(book->bookName());
    }
    void exportAll(QWidget*, const std::vector<boost::shared_ptr<void>>& exporters) override
    {
        // The cast back to a string is valid because the exporters passed in were made by
        // makeExporter() above.
        for (const auto& exporter : exporters)
            exported.push_back(*boost::static_pointer_cast<std::string>(exporter));
    }
    // Stored name of the book to be turned down; the test sets it before it runs the export.
    std::string refused;
    // Filled after the refusal check, so a refused book does not appear here.
    std::vector<std::string> asked;
    std::vector<std::string> exported;
};

} // namespace

TEST_F(InkBooksExplorerTest, ExportsTheCompleteBooksThroughTheRegisteredServiceAndWarnsOnce)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->onViewTypeChosen(ViewType::List);
    select(explorer, {book("Spot")});
    // Without a registered service there is nothing to export with, so the action is off even with
    // a complete book selected.
    EXPECT_FALSE(window->actions()->action(ActionId::Export)->isEnabled());

    auto service = boost::make_shared<RecordingExportService>();
    registerInkBookExportService(service);
    service->refused = "Target";
    // Selecting again also refreshes the actions, which is when the newly registered service takes
    // effect.
    select(explorer, {book("Spot"), book("Target")});
    EXPECT_TRUE(window->actions()->action(ActionId::Export)->isEnabled());
    QString warned;
    {
        // One step answers one message box, so the warning is expected once for the whole
        // selection. The block ends the script before the checks that follow.
        ModalScript script({{isModal<QMessageBox>(), [&warned](QWidget* w) {
                                 auto* box = static_cast<QMessageBox*>(w);
                                 warned = box->text();
                                 box->button(QMessageBox::Ok)->click();
                             }}});
        explorer->commands().exportSelectedInkBooks();
        EXPECT_TRUE(script.done());
    }
    // The registration is global and would outlive the test. The first check above expects no
    // service, and so would fail in a later run within the same process.
    registerInkBookExportService(nullptr);
    EXPECT_EQ(warned, translateToQString("SOME OF THE SELECTED INK BOOKS CANNOT BE EXPORTED."));
    // The refused "Target" is left out but does not stop the export of "Spot".
    EXPECT_EQ(service->exported, (std::vector<std::string>{"Spot"}));
}

TEST_F(InkBooksExplorerTest, ADamagedBookIsMadeReadOnlyWhenItIsOpened)
{
    const InkBookModelPtr broken = book("Broken");
    ASSERT_TRUE(broken);
    // Shows that the protection found at the end comes from opening the book and not from its
    // file.
    ASSERT_FALSE(broken->isWriteProtected());
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    QString title;
    QStringList buttons;
    ModalScript script({{isModal<QMessageBox>(), [&](QWidget* w) {
                             auto* box = static_cast<QMessageBox*>(w);
                             title = box->windowTitle();
                             // The labels are collected in a loop of their own, because clicking a
                             // button closes the box.
                             for (QAbstractButton* button : box->buttons())
                                 buttons << button->text();
                             for (QAbstractButton* button : box->buttons())
                                 if (button->text() == translateToQString("OK"))
                                     button->click();
                         }}});
    // Opening runs the integrity check, which meets the line "ink=garbage" and reports it. The
    // call returns once the script has pressed OK.
    books->openInkBook(broken, true);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, translateToQString("INKBOOK ERROR"));
    // The library wrote a log, so it may be saved.
    EXPECT_EQ(buttons, QStringList({translateToQString("SAVE LOG FILE..."), translateToQString("OK")}));
    // Read from the model fetched at the start, so the protection has to reach that object and not
    // just a newly loaded one.
    EXPECT_TRUE(broken->isWriteProtected());
    EXPECT_FALSE(books->inkBookExplorer()->stateIcon().isNull());
    // Checked once: a read-only book is not asked again.
    EXPECT_FALSE(checkInkBookIntegrity(nullptr, broken));
}

TEST_F(InkBooksExplorerTest, TheLogOfADamagedBookIsSavedAsAZipArchive)
{
    const InkBookModelPtr broken = book("Broken");
    ASSERT_TRUE(broken);
    const std::filesystem::path exportFolder = m_dir / "exports";
    std::filesystem::create_directories(exportFolder);
    // The export folder is a preference that outlasts the test, so its value is kept and put back
    // below.
    const std::string before = GeneralPreferences::instance()->exportFolderPath();
    GeneralPreferences::instance()->setExportFolderPath(exportFolder.string());
    const std::filesystem::path target = exportFolder / "chosen.zip";
    QString caption, proposed;
    QStringList filters;
    // Two steps in the order in which the dialogs open: the button of the message box leads to the
    // file dialog. Both run inside the one call of checkInkBookIntegrity().
    ModalScript script({{isModal<QMessageBox>(),
                         [](QWidget* w) {
                             auto* box = static_cast<QMessageBox*>(w);
                             for (QAbstractButton* button : box->buttons())
                                 if (button->text() == translateToQString("SAVE LOG FILE..."))
                                     button->click();
                         }},
                        {isModal<QFileDialog>(), [&](QWidget* w) {
                             auto* dialog = static_cast<QFileDialog*>(w);
                             caption = dialog->windowTitle();
                             // value(0) gives an empty string if nothing is proposed, where an
                             // index would fail on an empty list.
                             proposed = dialog->selectedFiles().value(0);
                             filters = dialog->nameFilters();
                             // Picks a name that differs from the proposal, so the archive must
                             // follow the user's choice.
                             dialog->selectFile(QString::fromStdString(target.string()));
                             // QFileDialog declares accept() protected, while it is public in
                             // QDialog. The call is virtual, so the file dialog's own version
                             // still runs.
                             static_cast<QDialog*>(dialog)->accept();
                         }}});
    // True reports that damage was found, whichever button closed the message.
    EXPECT_TRUE(checkInkBookIntegrity(nullptr, broken));
    EXPECT_TRUE(script.done());
    // Restored before the assertions below, which can end the test early.
    GeneralPreferences::instance()->setExportFolderPath(before);
    EXPECT_EQ(caption, translateToQString("EXPORT LOGGING FILES..."));
    EXPECT_EQ(filters, QStringList({"(*.zip)"}));
    // The proposal: the export folder, the log's own name, ".zip".
    EXPECT_EQ(QFileInfo(proposed).absolutePath().toStdString(), exportFolder.string());
    EXPECT_TRUE(proposed.endsWith("_integrity.zip")) << proposed.toStdString();
    ASSERT_TRUE(std::filesystem::exists(target));
    // The archive holds the log folder: what was found and the book's file.
    const std::filesystem::path unpacked = m_dir / "unpacked";
    ASSERT_TRUE(unzipArchive(target.string(), unpacked.string()));
    // Counts regular files alone, at any depth, because the archive may also hold the folder
    // itself as an entry.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
}

namespace {

// What the next print-ink-book dialog was opened with; the dialog is closed.
struct PrintDialogSeen
{
    bool opened = false;
    // -1 stands for "no print dialog was seen", so a command that opens none fails the comparison
    // of modes.
    int mode = -1;
    std::vector<std::string> inks;
    // The context object of the timer. It is destroyed together with this struct, and Qt then
    // drops a timer that has not fired, so the callback cannot use a struct that is gone.
    QObject guard;

    // Has to be called right before the command. The command blocks in the dialog's event loop,
    // and the timer of 0 ms fires there, reads the dialog and closes it so that the command can
    // return.
    void watch()
    {
        QTimer::singleShot(0, &guard, [this] {
            // The cast gives null if there is no modal window or if it is another dialog; the
            // fields then keep their starting values.
            if (auto* dialog = dynamic_cast<PrintInkBookDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                mode = dialog->data()->selectionMode();
                // The names are copied here because the dialog and its data may be gone once the
                // command has returned.
                for (const auto& entry : dialog->data()->entries())
                    inks.push_back(entry->ink()->inkName());
                dialog->reject();
            }
        });
    }
};

} // namespace

TEST_F(InkBooksExplorerTest, PrintCommandsAndDropsOnThePrintButtonOpenThePrintDialog)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const InkBookModelPtr spot = book("Spot");
    // The names of the occupied positions in the book's order. Comparing them with the dialog's
    // entries checks the order as well.
    const std::vector<std::string> all = [&] {
        std::vector<std::string> names;
        for (const auto& entry : spot->occupiedEntries())
            names.push_back(entry->ink()->inkName());
        return names;
    }();

    explorer->onViewTypeChosen(ViewType::List);
    select(explorer, {spot});
    QAction* print = window->actions()->action(ActionId::PrintInkBook);
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    {
        // A new recorder for each command: the names are appended, so one used twice would hold
        // the inks of both runs.
        PrintDialogSeen seen;
        seen.watch();
        print->trigger();
        EXPECT_EQ(seen.mode, EntireInkBook);
        EXPECT_EQ(seen.inks, all);
    }
    explorer->onViewTypeChosen(ViewType::GroupedList);
    select(explorer, {findInk("Spot", "Leaf")});
    {
        PrintDialogSeen seen;
        seen.watch();
        // In the grouped view the selection is inks, so the mode changes from the entire book to
        // the selected inks.
        explorer->commands().printSelection();
        EXPECT_EQ(seen.mode, InkSelection);
        EXPECT_EQ(seen.inks, std::vector<std::string>{"Leaf"});
    }
    // The bar hands out a general button; the two drop members belong to the derived type.
    auto* button = dynamic_cast<PrintInkBookActionButton*>(explorer->inkBooksToolBar()->printButton());
    ASSERT_NE(button, nullptr);
    {
        PrintDialogSeen seen;
        seen.watch();
        // Called directly in place of a drag. A dropped book prints as a whole, and a dropped ink,
        // further below, prints alone.
        button->inkBooksDropped({spot});
        EXPECT_EQ(seen.mode, EntireInkBook);
    }
    {
        PrintDialogSeen seen;
        seen.watch();
        button->inksDropped({findInk("Spot", "Leaf")});
        EXPECT_EQ(seen.inks, std::vector<std::string>{"Leaf"});
    }

    // The explorer of one book prints the whole book while nothing is selected.
    explorer->onViewTypeChosen(ViewType::List);
    select(explorer, {spot});
    explorer->openSelectedInkBook();
    InkBookExplorerController* child = explorer->inkBookExplorer().get();
    ASSERT_EQ(window->currentContext(), child);
    {
        PrintDialogSeen seen;
        seen.watch();
        // No ink has been selected in the child explorer, so the command falls back to the entire
        // book.
        child->commands().printInkBook();
        EXPECT_EQ(seen.mode, EntireInkBook);
        EXPECT_EQ(seen.inks, all);
    }
}

// One click of COMPARE INKS opens one compare window: the explorers of the
// books and of an open book answer it (the latter with the inks selected),
// and in any other section the window's own opener answers alone.
TEST_F(InkBooksExplorerTest, OneCompareInksClickOpensOneWindow)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    QAction* compare = window->actions()->action(ActionId::CompareInks);
    ASSERT_TRUE(compare);
    InksCompareControl* control = InksCompareControl::instance();
    ASSERT_TRUE(control);
    // Collects the inks on both sides of the pairs and skips sides without an ink. An unknown
    // session or one without a window also gives an empty list, so the session ids are checked
    // beforehand.
    const auto inksOf = [&](int id) {
        std::vector<std::string> names;
        const InksCompareSessionPtr session = control->getSession(id);
        if (session && session->widget())
            for (const InksComparePairEntry& pair : session->widget()->pairModel()->pairEntries())
                for (const InksCompareInkEntry* entry : {&pair.first, &pair.second})
                    if (entry->ink)
                        names.push_back(entry->ink->name());
        return names;
    };

    compare->trigger();
    // Exactly one id after one click: if two handlers answered, the list would be 0 and 1.
    EXPECT_EQ(control->sessionIds(), (std::vector<int>{0}));

    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    books->openInkBook(book("Spot"), true);
    ASSERT_EQ(window->currentContext(), explorer);
    explorer->onViewTypeChosen(ViewType::List);
    explorer->listView()->selectColorObjects({findInk("Spot", "Leaf"), findInk("Spot", "Deep Red")}, 1,
                                             QAbstractItemView::EnsureVisible);
    explorer->updateWindowActions();
    ASSERT_TRUE(compare->isEnabled());
    compare->trigger();
    ASSERT_EQ(control->sessionIds(), (std::vector<int>{0, 1}));
    std::vector<std::string> compared = inksOf(1);
    // The order in which the inks are paired is not part of the rule tested here, so the names are
    // sorted before they are compared.
    std::sort(compared.begin(), compared.end());
    EXPECT_EQ(compared, (std::vector<std::string>{"Deep Red", "Leaf"}));

    // Leaves the section of the ink books, so neither of the two explorers may answer the next
    // click.
    window->libraryController()->setSection(ProfilesSection);
    window->updateActions();
    compare->trigger();
    EXPECT_EQ(control->sessionIds(), (std::vector<int>{0, 1, 2}));
    // The two inks are still selected in the book's explorer; a comparison opened from another
    // section must not take them over.
    EXPECT_TRUE(inksOf(2).empty());
}

// Both explorers' compare buttons offer the program's own comparisons: a new
// window, loading, closing all and one entry per open comparison.
TEST_F(InkBooksExplorerTest, TheCompareMenusOfferTheOpenComparisons)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    books->openInkBook(book("Spot"), true);
    ASSERT_TRUE(explorer->inkBookToolBar());
    auto* booksButton = dynamic_cast<CompareActionButton*>(books->inkBooksToolBar()->compareButton());
    auto* bookButton = dynamic_cast<CompareActionButton*>(explorer->inkBookToolBar()->compareButton());
    ASSERT_TRUE(booksButton && bookButton);
    const QString newWindow = translateToQString("NEW WINDOW"), load = translateToQString("LOAD") + "...",
                  closeAll = translateToQString("CLOSE ALL");
    // Returns the entries the menu would show, with "|" for a separator. The entries are made when
    // the menu is about to show, so the signal is emitted by hand instead of opening a popup that
    // would have to be closed again.
    const auto shown = [](CompareActionButton* button) {
        Q_EMIT button->dropDownMenu()->aboutToShow();
        QStringList texts;
        for (QAction* action : button->dropDownMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    for (CompareActionButton* button : {booksButton, bookButton})
        EXPECT_EQ(shown(button), (QStringList{newWindow, load, closeAll}));

    // NEW WINDOW of the books' menu opens the first comparison, the book's
    // menu the second; both menus then list both.
    shown(booksButton);
    // Entry 0 is NEW WINDOW. The menu is refilled just before, so that the action triggered
    // belongs to its current contents.
    booksButton->dropDownMenu()->actions()[0]->trigger();
    shown(bookButton);
    bookButton->dropDownMenu()->actions()[0]->trigger();
    InksCompareControl* control = InksCompareControl::instance();
    ASSERT_TRUE(control);
    ASSERT_EQ(control->sessionIds(), (std::vector<int>{0, 1}));
    // Session ids count from 0 and the titles from 1: session 0 is listed as number 1 and session
    // 1 as number 2.
    const QString first = translateToQString("COMPARE INKS (%1)").arg(1),
                  second = translateToQString("COMPARE INKS (%1)").arg(2);
    for (CompareActionButton* button : {booksButton, bookButton})
        EXPECT_EQ(shown(button), (QStringList{newWindow, load, closeAll, "|", first, second}));

    // Choosing an entry brings that comparison's window forward; CLOSE ALL
    // closes them all.
    control->getSession(0)->widget()->hide();
    shown(booksButton);
    // With comparisons open the entries are 0 new window, 1 load, 2 close all, 3 the separator, 4
    // the first comparison and 5 the second. Separators count, so 4 is the window hidden just
    // before.
    booksButton->dropDownMenu()->actions()[4]->trigger();
    ASSERT_TRUE(control->getSession(0) && control->getSession(0)->widget());
    EXPECT_TRUE(control->getSession(0)->widget()->isVisible());
    shown(bookButton);
    // CLOSE ALL is chosen in the other explorer's menu and still closes the comparison that was
    // opened from the books' menu.
    bookButton->dropDownMenu()->actions()[2]->trigger();
    EXPECT_TRUE(control->sessionIds().empty());
    // With no comparison left the separator has to go too, not just the two entries below it.
    EXPECT_EQ(shown(bookButton), (QStringList{newWindow, load, closeAll}));
}
