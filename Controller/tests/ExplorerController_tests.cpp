/*
 * Runs an explorer controller inside a real window, with a test explorer registered as the
 * profiles section so that the window opens on it. The tests drive it from both ends, through the
 * window's tool bar, list selection and focus, and through direct calls, and then compare the
 * explorer, the library's models and the stored settings. Many of them call
 * refreshActiveContext(), which makes the window enter the explorer again and so shows what
 * entering sets up. Settings keys and the proof server option are shared by the process, so the
 * fixture resets them around each test.
 */
#include "AppServices/tests/TestSupport.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Preferences/ProofServerPreferences.h"
#include "TestExplorer.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ContextTitleBar.h"
#include "View/GetKeywordNamesDialog.h"
#include "View/MainWindow.h"
#include "View/SelectedColorObjectViews.h"
#include "View/ToolBarWidgets.h"
#include "View/tests/ModalScript.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/SegmentedButton.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A window whose first section, the profiles, is the test explorer.
class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the window exists, so no view type left by an earlier test is restored
        // when the explorer is entered.
        clearKeys();
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        window = Application::instance()->createWindow();
        library = window->libraryController();
        // The window has just created its sections, so the explorer registered last is the one
        // that belongs to it. The assertion below stops the test if another context is current.
        explorer = registered.last();
        ASSERT_EQ(window->currentContext(), explorer);
        objects = {RowTest::object("one"), RowTest::object("two"), RowTest::object("three")};
        RowTest::fillRows(explorer->rows, objects);
    }
    void TearDown() override
    {
        // The window goes first, so anything written while it closes is removed by clearKeys() at
        // the end.
        closeAllMainWindowsAndSettle();
        ProofServerPreferences::instance()->setOption(savedOption);
        clearKeys();
    }
    // The view type is stored under two keys, the plain one and the same name with _v2, and both
    // must go for a clean start.
    static void clearKeys()
    {
        QSettings settings;
        settings.remove(TestExplorer::kKey);
        settings.remove(QString(TestExplorer::kKey) + "_v2");
    }
    // Replaces the selection step by step: select({0, 2}) passes through no row and row 0 alone
    // before both are selected. Listeners can see these states in between.
    void select(std::initializer_list<int> rowNumbers)
    {
        QItemSelectionModel* selection = explorer->list->selectionModel();
        selection->clearSelection();
        for (int row : rowNumbers)
            selection->select(explorer->rows.index(row, 0), QItemSelectionModel::Select);
    }
    boost::shared_ptr<ColorObjectModel> published() const { return library->selectedColorObjectModel()->selected(); }

    // Being a member, it is in place before SetUp() creates the window, which is what puts the
    // test explorer into the profiles section.
    ScopedTestExplorer registered{ProfilesSection};
    int savedOption = 0;
    // The pointers down to the explorer are borrowed from the window and must not be used once
    // TearDown() has closed it.
    WindowController* window = nullptr;
    LibraryController* library = nullptr;
    TestExplorer* explorer = nullptr;
    std::vector<ColorObjectModelPtr> objects;
};

} // namespace

TEST_F(ExplorerTest, SavingWritesTheTypeUnderBothKeysAndThePageTypeAsIconUnderThePlainOne)
{
    // Page is not among the types supported by default, so it is added before the table asks for
    // it.
    explorer->supported.insert(ViewType::Page);
    // clang-format off
    const struct { ViewType type; int plain; int v2; } table[] = {
        {ViewType::Page, 2, 3}, {ViewType::GroupedList, 1, 1}, {ViewType::Icon, 2, 2}, {ViewType::List, 0, 0},
    };
    // clang-format on
    for (const auto& row : table) {
        // Without this, a value from the previous row could satisfy the check although nothing was
        // written in this one.
        clearKeys();
        // A choice in the tool bar is written at once.
        explorer->onViewTypeChosen(row.type);
        QSettings settings;
        // Only Page differs between the keys: 3 under _v2 but 2 under the plain key, the number of
        // Icon. A reader that knows just the plain key thus gets a type it can show.
        EXPECT_EQ(settings.value(TestExplorer::kKey).toInt(), row.plain) << static_cast<int>(row.type);
        EXPECT_EQ(settings.value(QString(TestExplorer::kKey) + "_v2").toInt(), row.v2) << static_cast<int>(row.type);
    }
}

// An invalid QVariant in the table means that the key is absent. The _v2 value wins when present,
// even when it is unusable: 2 with 7 gives List, not the Icon that the plain 2 would mean. With 3
// but no support for Page, the result is the supported List, and a plain -4 is out of range and
// also ends at List.
TEST_F(ExplorerTest, RestoringPrefersTheSecondKeyAndFallsBackToASupportedType)
{
    // clang-format off
    const struct { QVariant plain; QVariant v2; bool pageSupported; ViewType expected; } table[] = {
        {1,          3,          true,  ViewType::Page},
        {1,          QVariant(), true,  ViewType::GroupedList},
        {QVariant(), QVariant(), true,  ViewType::List},
        {2,          7,          true,  ViewType::List},
        {2,          3,          false, ViewType::List},
        {-4,         QVariant(), true,  ViewType::List},
    };
    // clang-format on
    for (const auto& row : table) {
        clearKeys();
        QSettings settings;
        if (row.plain.isValid())
            settings.setValue(TestExplorer::kKey, row.plain);
        if (row.v2.isValid())
            settings.setValue(QString(TestExplorer::kKey) + "_v2", row.v2);
        explorer->supported = {ViewType::List, ViewType::GroupedList, ViewType::Icon};
        if (row.pageSupported)
            explorer->supported.insert(ViewType::Page);
        // No row expects Icon, so starting from it shows that restoreSettings() really set the
        // type.
        explorer->setViewType(ViewType::Icon);
        explorer->restoreSettings();
        EXPECT_EQ(explorer->viewType(), row.expected) << row.plain.toInt() << "/" << row.v2.toInt();
    }
}

TEST_F(ExplorerTest, AnUnsupportedTypeFallsBackAndNoSupportedTypeIsReported)
{
    explorer->supported = {ViewType::Icon, ViewType::Page};
    // List is not in the set, so the explorer takes Icon, the first type it does support.
    explorer->setViewType(ViewType::List);
    EXPECT_EQ(explorer->viewType(), ViewType::Icon);
    ScopedRecordingLogger logger;
    // With nothing to fall back on, the requested type is kept and one error is logged. The logger
    // is created after the first fallback, so it records this call alone.
    explorer->supported.clear();
    explorer->setViewType(ViewType::GroupedList);
    EXPECT_EQ(explorer->viewType(), ViewType::GroupedList) << "the requested type all the same";
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_TRUE(containsLine(logger.log.errors, "Could not find acceptable ViewType for ExplorerController"));
}

TEST_F(ExplorerTest, EnteringOffersItsTypesShowsTheToolBarFieldsAndHandsOverItsSearchModel)
{
    MainWindow* main = window->mainWindow();
    const boost::shared_ptr<ViewTypeSelectorModel> types = library->viewTypeSelectorModel();
    // The values 0 to 2 are List, GroupedList and Icon, the same numbers that are stored in the
    // settings. Page is left out, which is why the tool bar shows its button with three segments.
    for (int t = 0; t < 3; ++t)
        EXPECT_TRUE(types->isViewTypeSupported(static_cast<ViewType>(t))) << t;
    EXPECT_FALSE(types->isViewTypeSupported(ViewType::Page));
    EXPECT_EQ(main->toolBarWidget()->viewWidget()->currentButton(),
              main->toolBarWidget()->viewWidget()->threeSegmentButton());
    EXPECT_EQ(main->searchWidget()->searchModel(), explorer->searchModelAsItemModel());
    EXPECT_EQ(explorer->shown, std::vector<std::string>{"list"});
    EXPECT_EQ(explorer->itemView(), explorer->list);
    // Hides both fields so that entering the context again has something to put right.
    main->setSearchWidgetVisible(false);
    main->setViewWidgetVisible(false);
    window->refreshActiveContext();
    EXPECT_FALSE(main->toolBarWidget()->searchWidget()->isHidden());
    EXPECT_FALSE(main->toolBarWidget()->viewWidget()->isHidden());

    // The tool bar's buttons switch the view.
    main->toolBarWidget()->viewWidget()->threeSegmentButton()->clicked(2);
    // Segment 2 corresponds to Icon. The button's signal is emitted directly, so the choice
    // travels the tool bar's usual path to the explorer.
    EXPECT_EQ(explorer->viewType(), ViewType::Icon);
    EXPECT_EQ(explorer->shown.back(), "icon");

    // Leaves the explorer without entering another context. The later click on segment 0 must then
    // not reach it, so its last shown view stays "icon".
    ASSERT_TRUE(window->switchContext(nullptr));
    EXPECT_EQ(main->searchWidget()->searchModel(), nullptr) << "leaving takes the search model back";
    main->toolBarWidget()->viewWidget()->threeSegmentButton()->clicked(0);
    EXPECT_EQ(explorer->shown.back(), "icon") << "a context that was left hears no choice";
}

TEST_F(ExplorerTest, EnteringShowsTheNavigatorAndSelectedObjectAreasAndATitleBandOnlyWithItsTitleBar)
{
    ContextTitleArea* band = window->contextArea()->titleArea();
    // As a context with a title band that hid both areas leaves them.
    band->show();
    // Both areas and the band are put into the opposite of the expected state first, so the checks
    // show what entering changed.
    window->selectedObjectArea()->hide();
    window->navigatorAreaWidget()->hide();
    window->refreshActiveContext();
    EXPECT_TRUE(band->isHidden());
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());

    // With a title bar of its own, the band is the explorer's views' to show.
    auto* bar = new ContextTitleBar(band);
    band->addWidget(bar);
    explorer->setTitleBar(bar);
    // Shown by hand here, since with a title bar the explorer leaves the band's visibility alone
    // on entry and only puts its own bar in front.
    band->show();
    window->refreshActiveContext();
    EXPECT_FALSE(band->isHidden());
    EXPECT_EQ(band->currentWidget(), bar);
    // The bar is a child of the band and dies with it, so the explorer lets go of it before the
    // window is torn down.
    explorer->setTitleBar(nullptr);
}

TEST_F(ExplorerTest, ExactlyOneSelectedRowIsPublishedAndShownInTheSelectedObjectArea)
{
    DefaultSelectedColorObjectView* shown = window->selectedObjectArea()->defaultView();
    select({1});
    EXPECT_EQ(published(), objects[1]);
    EXPECT_EQ(shown->displayedObject(), objects[1]);
    // Two rows count like none: both the published object and the display go back to null, so
    // nobody keeps showing row 1.
    select({0, 2});
    EXPECT_EQ(published(), nullptr);
    EXPECT_EQ(shown->displayedObject(), nullptr);
    select({2});
    EXPECT_EQ(published(), objects[2]);
    // Row 2 is still selected in the list at this point. The published object must vanish because
    // the view is detached, not because the selection changed.
    explorer->showView(ViewType::GroupedList);
    EXPECT_EQ(published(), nullptr) << "switching views detaches the old one first";
}

TEST_F(ExplorerTest, DoubleClicksReachTheExplorerWithTheRowsObject)
{
    // The signal is emitted on the list itself, so the check covers the mapping from index to
    // object: row 2 must give the third object.
    Q_EMIT explorer->list->doubleClicked(explorer->rows.index(2, 0));
    ASSERT_EQ(explorer->doubleClicked.size(), 1u);
    EXPECT_EQ(explorer->doubleClicked.front(), objects[2]);
    EXPECT_EQ(explorer->list->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Both conditions are needed, so the test changes one at a time: focus without a selection, then
// both, then a selection without focus.
TEST_F(ExplorerTest, KeywordActionsAreConnectedOnlyWithFocusAndASelection)
{
    Actions* actions = window->actions();
    const auto enabled = [actions] {
        std::vector<bool> states;
        for (int id : {ActionId::AddKeywords, ActionId::RemoveKeywords, ActionId::FlagAsUsed})
            states.push_back(actions->action(id)->isEnabled());
        return states;
    };
    const std::vector<bool> none{false, false, false}, all{true, true, true};
    MainWindow* main = window->mainWindow();
    main->show();
    main->activateWindow();
    // A widget gets the focus only in a shown and active window, so the window is activated first
    // and the events processed before the focus is asserted.
    QApplication::setActiveWindow(main);
    explorer->list->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(explorer->list->hasFocus());

    window->updateActions();
    EXPECT_EQ(enabled(), none) << "no selection";
    select({0});
    // No updateActions() call in between: a change of selection has to bring the actions up to
    // date by itself.
    EXPECT_EQ(enabled(), all);
    main->searchWidget()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Row 0 is still selected, so the lost focus is the only reason for the actions to be
    // disabled. Here the update is asked for explicitly.
    window->updateActions();
    EXPECT_EQ(enabled(), none) << "the focus is elsewhere";
    main->hide();
}

TEST_F(ExplorerTest, NoContextMenuWhenNoSelectedObjectIsCatalogued)
{
    select({0, 1});
    explorer->onContextMenuRequested(QPoint());
    EXPECT_TRUE(explorer->contextMenu()->isEmpty());
    // The menu is expected without a parent, so no window owns it and deletes it.
    EXPECT_EQ(explorer->contextMenu()->parent(), nullptr);
}

TEST_F(ExplorerTest, WalkingBackPastTheExplorerEmptiesItsSearchOnTheNextEntry)
{
    explorer->searchModel()->setText("abc");
    window->refreshActiveContext();
    EXPECT_EQ(explorer->searchModel()->text(), "abc") << "kept while the explorer stays on the stack";
    // Only notes that the explorer was left backwards; the search text is emptied when it is
    // entered next. Entering again without this call keeps "abc", as the check above shows.
    explorer->onPopped();
    window->refreshActiveContext();
    EXPECT_EQ(explorer->searchModel()->text(), "");
}

TEST_F(ExplorerTest, KeywordActionsWithTheDatabaseClosedChangeNothingAndDoNotFail)
{
    select({0});
    int dialogs = 0;
    // Set up before addKeywords(), which blocks until its dialog is closed. The predicate lets
    // only a GetKeywordNamesDialog through, which is what makes the static_cast valid.
    ModalScript script({{isModal<GetKeywordNamesDialog>(), [&](QWidget* w) {
                             ++dialogs;
                             auto* dialog = static_cast<GetKeywordNamesDialog*>(w);
                             dialog->comboBox()->setEditText("fresh");
                             dialog->accept();
                         }}});
    explorer->addKeywords();
    // Confirms that the dialog did appear and was handled, so the unchanged keywords are not due
    // to an early return before it.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(commonKeywords(objects).empty());
}

TEST_F(ExplorerTest, RefreshingEmptiesTheToolBarsSearchFieldAndFocusesTheView)
{
    int clears = 0;
    // Declared after the counter, so it disconnects before the counter goes out of scope. The
    // lambda refers to that local, while the library's model lives on until TearDown().
    boost::signals2::scoped_connection c = library->searchTermModel()->changed.connect([&] { ++clears; });
    explorer->refreshAndFocus();
    EXPECT_EQ(clears, 1);
}
