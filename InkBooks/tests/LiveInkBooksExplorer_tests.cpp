/*
 * Tests the explorer of live ink books against a service that is a folder of small text files. The
 * fixture writes the folder and points an environment variable at it, connect() hands the outcome
 * of the connection to the shared model, and open() makes a window with the explorer as its active
 * context. A test picks whether and when to connect, because the explorer has to follow a
 * connection made before it is shown as well as one made after. The model, the variable and the
 * connection outlive a single test, so cleanUp() resets all three.
 */
#include "InkBooks/LiveInkBooksExplorerController.h"
#include "InkBooks/tests/ExplorerWindowTest.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Imported/LiveInkLinkShared/LiveInkLink.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBooksExplorerController.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/LiveInkBookModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/tests/EventLoop.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A main window with the service folder of three libraries: Alpha (not
// downloaded), Beta (not downloaded) and Gamma (unavailable).
class LiveInkBooksExplorerTest : public ExplorerWindowTest
{
protected:
    // The variable has to be set before connect() is called, so the folder and its files are made
    // here and not in the tests.
    void prepareLibrary() override
    {
        service = m_dir / "service";
        std::filesystem::create_directories(service);
        // Alpha is the only book with a release date and an ink, which the item widget and the
        // download tests rely on.
        write("Alpha", "id=A1\nreleased=2024-03-05 10:20:30\nchanged=2024-06-01 08:00:00\nvalueA=7\nvalueB=9\n"
                       "pages=1\nrows=1\ncolumns=2\nink=0 0 0|Warm Red|live|WR|50 60 40\n");
        write("Beta", "id=B2\npages=1\nrows=1\ncolumns=1\n");
        write("Gamma", "id=G3\navailable=0\npages=1\nrows=1\ncolumns=1\n");
        ::setenv("PANTONELIVE_SERVICE", service.c_str(), 1);
    }
    // The model is told first, so it no longer counts as connected when the connection itself is
    // closed.
    void cleanUp() override
    {
        liveInkBooksModel()->setConnected(false);
        PantoneLive_Disconnect();
        ::unsetenv("PANTONELIVE_SERVICE");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // connection can read it.
    void write(const std::string& name, const std::string& text) { std::ofstream(service / (name + ".plib")) << text; }
    // A failed connection sets the model to not connected instead of stopping the test, so tests
    // that connect late assert isConnected() themselves.
    static void connect() { liveInkBooksModel()->setConnected(PantoneLive_Connect(colorLibrary()) == PantoneLive_OK); }
    // Returns null when the section has no explorer of this type. The caller has to store the
    // result in the explorer member, since rowOf() reads the list view through it.
    LiveInkBooksExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer = dynamic_cast<LiveInkBooksExplorerController*>(
            window->libraryController()->sectionExplorer(LiveInkBooksSection));
        if (explorer)
            window->activateContext(explorer);
        return explorer;
    }
    // Finds a book by the text of its first column, so tests do not depend on the sort order of
    // the view. An unknown name gives an invalid index, which is also what the state comparison at
    // the end of the widget test is fed on purpose.
    QModelIndex rowOf(const std::string& name) const
    {
        // The qualified call takes the model the table itself displays, whatever model() a derived
        // view may declare.
        const QAbstractItemModel* model = explorer->listView()->QTableView::model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString().toStdString() == name)
                return model->index(row, 0);
        return QModelIndex();
    }
    bool enabled(int id) const { return window->actions()->action(id)->isEnabled(); }

    std::filesystem::path service;
    // Null until the test assigns the result of open().
    LiveInkBooksExplorerController* explorer = nullptr;
};

} // namespace

TEST_F(LiveInkBooksExplorerTest, WithoutTheServiceShowsNoConnectionAndOffersNothing)
{
    EXPECT_TRUE(hasSectionExplorerFactory(LiveInkBooksSection));
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->settingsKey(), "LiveInkBooks/ViewType");
    EXPECT_EQ(explorer->title(), translateToQString("PANTONE LIVE").toStdString());
    // clang-format off
    const struct { ViewType type; bool supported; } types[] = {
        {ViewType::List, true}, {ViewType::GroupedList, false}, {ViewType::Icon, true}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : types)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);
    // clang-format off
    const struct { int id; const char* text; } own[] = {
        {ActionId::SynchronizeAll, "SYNCHRONIZE ALL"}, {ActionId::Synchronize, "SYNCHRONIZE"},
        {ActionId::Download, "DOWNLOAD"},
    };
    // clang-format on
    for (const auto& row : own)
        EXPECT_EQ(window->actions()->action(row.id)->text(), translateToQString(row.text));
    // The vector comparison below checks the order of the columns as well as their names.
    std::vector<std::string> identifiers;
    for (const auto& column : explorer->listView()->listModel()->columns())
        identifiers.push_back(column->identifier());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"Name", "State", "Description"}));

    // Icon comes last on purpose: it is the chosen view when the connection arrives, so the icon
    // view is what has to appear afterwards.
    for (const ViewType type : {ViewType::List, ViewType::Icon}) {
        explorer->onViewTypeChosen(type);
        EXPECT_EQ(window->contextArea()->currentWidget(), explorer->noConnectionLabel());
        // The views exist already, as the columns were read from the list view above, but none
        // counts as the current one without a connection.
        EXPECT_EQ(explorer->itemView(), nullptr);
        EXPECT_EQ(explorer->noConnectionLabel()->text(), translateToQString("NO CONNECTION"));
        EXPECT_FALSE(enabled(ActionId::SynchronizeAll));
    }
    // Connecting while shown brings the chosen view at once.
    connect();
    ASSERT_TRUE(liveInkBooksModel()->isConnected());
    EXPECT_EQ(window->contextArea()->currentWidget(), explorer->iconView());
    EXPECT_EQ(explorer->itemView(), explorer->iconView());
}

TEST_F(LiveInkBooksExplorerTest, OffersDownloadForBooksThatNeedIt)
{
    connect();
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->onViewTypeChosen(ViewType::List);
    ASSERT_EQ(explorer->itemView(), explorer->listView());
    EXPECT_TRUE(enabled(ActionId::SynchronizeAll));
    const QModelIndex alpha = rowOf("Alpha");
    ASSERT_TRUE(alpha.isValid());
    // Child 0 is Alpha, not downloaded, and gets the gray light; child 2 is Gamma, written with
    // available=0, and gets the red one.
    EXPECT_EQ(liveInkBookLedPath(liveInkBooksModel()->liveChild(0)), ":/LedGray.png");
    EXPECT_EQ(liveInkBookLedPath(liveInkBooksModel()->liveChild(2)), ":/LedRed.png");
    // The selection is made in code, and the refresh is then called directly, so the action states
    // checked next belong to this selection.
    explorer->listView()->selectionModel()->select(alpha, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    explorer->updateWindowActions();
    EXPECT_TRUE(explorer->selectionNeedsSynchronization());
    EXPECT_TRUE(enabled(ActionId::Download));
    EXPECT_TRUE(enabled(ActionId::Synchronize));
    // Both actions are enabled in the window, yet the menu holds just the one that fits: a book
    // without a local copy is offered Download and not Synchronize.
    PopupMenu menu;
    explorer->fillContextMenu(&menu, window->actions(), explorer->listView()->selectionModel());
    EXPECT_TRUE(menu.actions().contains(window->actions()->action(ActionId::Download)));
    EXPECT_FALSE(menu.actions().contains(window->actions()->action(ActionId::Synchronize)));
}

TEST_F(LiveInkBooksExplorerTest, ADownloadedBookOpensInTheExplorerOfOneInkBook)
{
    connect();
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    const LiveInkBookModelPtr alpha = liveInkBooksModel()->liveChild(0);
    ASSERT_TRUE(alpha);
    // Not yet downloaded: nothing opens.
    explorer->colorObjectDoubleClicked(alpha);
    EXPECT_EQ(window->currentContext(), explorer);
    // The download is finished when this call returns, so state and local book can be checked
    // without running an event loop.
    explorer->synchronizeBook(alpha);
    EXPECT_EQ(alpha->syncState(), LiveInkBookModel::UpToDate);
    ASSERT_TRUE(alpha->localInkBook());
    explorer->colorObjectDoubleClicked(alpha);
    auto* books =
        dynamic_cast<InkBooksExplorerController*>(window->libraryController()->sectionExplorer(InkBooksSection));
    ASSERT_NE(books, nullptr);
    // The double click leaves this section: the context becomes the single-book explorer of the
    // ink books section, showing the very object that the live book holds as its local copy.
    EXPECT_EQ(window->currentContext(), books->inkBookExplorer().get());
    EXPECT_EQ(books->inkBookExplorer()->inkBook(), alpha->localInkBook());
}

TEST_F(LiveInkBooksExplorerTest, ItsToolsAndThoseOfOneInkBookShowAfterAContextWithoutTools)
{
    connect();
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    // The tool band is shared by the contexts of the window, so a context with tools must both put
    // its bar in and show the band again.
    ContextToolArea* tools = window->contextArea()->toolArea();
    ASSERT_NE(explorer->toolBar(), nullptr);
    // As a context without tools of its own leaves the band.
    tools->hide();
    // Refreshing activates the same context once more, which has to undo the hide() above.
    window->refreshActiveContext();
    EXPECT_EQ(tools->currentWidget(), explorer->toolBar());
    EXPECT_FALSE(tools->isHidden());

    const LiveInkBookModelPtr alpha = liveInkBooksModel()->liveChild(0);
    ASSERT_TRUE(alpha);
    explorer->synchronizeBook(alpha);
    explorer->colorObjectDoubleClicked(alpha);
    auto* books =
        dynamic_cast<InkBooksExplorerController*>(window->libraryController()->sectionExplorer(InkBooksSection));
    ASSERT_NE(books, nullptr);
    ASSERT_EQ(window->currentContext(), books->inkBookExplorer().get());
    ASSERT_NE(books->inkBookExplorer()->toolBar(), nullptr);
    // The same check for the single-book explorer, which is now the current context after the
    // double click.
    tools->hide();
    window->refreshActiveContext();
    EXPECT_EQ(tools->currentWidget(), books->inkBookExplorer()->toolBar());
    EXPECT_FALSE(tools->isHidden());
}

TEST_F(LiveInkBooksExplorerTest, HidesTheSelectedObjectAreaAndShowsItsBandsByConnection)
{
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Shown first, so that finding it hidden after the refresh proves that the refresh hid it.
    window->selectedObjectArea()->show();
    window->refreshActiveContext();
    EXPECT_TRUE(window->selectedObjectArea()->isHidden());
    ContextArea* area = window->contextArea();
    // Without a connection both view types look alike: the title band is there and the tool band
    // is not.
    for (const ViewType type : {ViewType::List, ViewType::Icon}) {
        explorer->onViewTypeChosen(type);
        EXPECT_FALSE(area->titleArea()->isHidden()) << static_cast<int>(type);
        EXPECT_TRUE(area->toolArea()->isHidden()) << static_cast<int>(type);
    }
    connect();
    ASSERT_TRUE(liveInkBooksModel()->isConnected());
    EXPECT_TRUE(window->selectedObjectArea()->isHidden());
    // With a connection the tool band shows for both views, while the title band goes away for the
    // list and returns for the icons. The order List, then Icon, makes the title band change both
    // ways.
    explorer->onViewTypeChosen(ViewType::List);
    EXPECT_TRUE(area->titleArea()->isHidden());
    EXPECT_FALSE(area->toolArea()->isHidden());
    explorer->onViewTypeChosen(ViewType::Icon);
    EXPECT_FALSE(area->titleArea()->isHidden());
    EXPECT_FALSE(area->toolArea()->isHidden());
}

TEST_F(LiveInkBooksExplorerTest, ItemWidgetShowsTheStateOfItsBook)
{
    connect();
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->onViewTypeChosen(ViewType::List);
    const QModelIndex alpha = rowOf("Alpha");
    ASSERT_TRUE(alpha.isValid());
    // Delegate and widget are built by hand and filled from an index, so no painting or hovering
    // is needed to read the labels.
    LiveInkBookWidgetDelegate delegate(explorer->listView());
    LiveInkBookIndexWidget widget(nullptr, &delegate);
    widget.updateFromIndex(alpha, false);
    EXPECT_EQ(widget.nameLabel()->text(), "Alpha");
    // Only the prefix and the blank after it are compared, which leaves the format of the date
    // open.
    EXPECT_TRUE(widget.firstLine()->text().startsWith(translateToQString("RELEASED:") + " "));
    EXPECT_TRUE(widget.secondLine()->text().isEmpty());
    EXPECT_EQ(widget.actionButton()->text(), translateToQString("DOWNLOAD"));
    EXPECT_FALSE(widget.actionButton()->isHidden());

    // The index taken before the download is used again, so this relies on the row of Alpha
    // staying in place while its state changes.
    explorer->synchronizeBook(liveInkBooksModel()->liveChild(0));
    widget.updateFromIndex(alpha, false);
    EXPECT_TRUE(widget.firstLine()->text().startsWith(translateToQString("DOWNLOADED:") + " "));
    EXPECT_TRUE(widget.actionButton()->isHidden());

    // Sorting by state: not downloaded before up to date before unavailable.
    auto state = makeLiveInkBookStateColumnDelegate();
    EXPECT_EQ(state->title(), translateToQString("STATE"));
    // The result is 1 when the first row sorts before the second, 0 when it does not, and -1 when
    // an index is invalid. Beta is still not downloaded and Alpha is now up to date, so Beta
    // against Alpha gives 1 and the reverse 0.
    EXPECT_EQ(state->compare(rowOf("Beta"), alpha), 1);
    EXPECT_EQ(state->compare(alpha, rowOf("Beta")), 0);
    EXPECT_EQ(state->compare(alpha, QModelIndex()), -1);
}

TEST_F(LiveInkBooksExplorerTest, IconSizeIsStored)
{
    explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->restoreSettings();
    EXPECT_DOUBLE_EQ(explorer->zoomModel()->value(), 1.0);
    explorer->zoomModel()->setValue(1.5);
    explorer->saveSettings();
    // Read through a separate QSettings object, so the key and the stored value are checked apart
    // from the explorer's own restoring.
    EXPECT_DOUBLE_EQ(QSettings().value("LiveInkBooks/IconView/ZoomValue").toDouble(), 1.5);
    // Moved away from the stored 1.5, otherwise the restore below would pass without doing
    // anything.
    explorer->zoomModel()->setValue(1.0);
    explorer->restoreSettings();
    EXPECT_DOUBLE_EQ(explorer->zoomModel()->value(), 1.5);
}
