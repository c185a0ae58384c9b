/*
 * Drives the strategies explorer through real windows: a shared fixture opens a window, activates
 * the explorer and selects rows by name, then each test calls the explorer's handlers or reads its
 * actions, views and child controllers. Modal dialogs are answered from inside their own event
 * loop, so the answer has to be queued before the call that opens the dialog. Tests share
 * process-wide state, namely settings, the proof server option and the export services, which is
 * reset or put back around them. A second fixture builds the demo library instead and compares
 * what the explorer lists with what the gamut check's "+" chooser offers.
 */
#include "Strategies/ModuleInitialisers.h"
#include "Strategies/ConvertItemModel.h"
#include "Strategies/ProofToDigitalConversionDialog.h"
#include "Strategies/StrategiesExplorerController.h"
#include "Strategies/StrategyEditorController.h"
#include "Strategies/StrategyGamutCheckController.h"
#include "Strategies/StrategyGamutCheckWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Models/LibrarySelectionModels.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ContextToolBar.h"
#include "View/GamutCheckItems.h"
#include "View/GamutCheckStrategiesActionButton.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategiesView.h"
#include "View/TwoDViewer.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "Widgets/SearchWidget.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/tests/EventLoop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <boost/algorithm/string/join.hpp>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using StrategiesTest::answerNextMessageBox;
using StrategiesTest::SeenBox;

// Adds window handling and selection helpers to the base strategies fixture. A test calls open()
// first: select() and enabled() go through the window pointer, which is null until then.
class StrategiesExplorerTest : public StrategiesTest::StrategiesTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first and the module initialiser comes before any window exists,
        // because open() gets the explorer from the section registered there. The proof server
        // option is read before it is overwritten, so that TearDown can put the caller's value
        // back. If the initialiser fails, the ASSERT ends the set-up and the test body is not run.
        StrategiesTest::StrategiesTest::SetUp();
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Strategies__());
        // Settings outlive a single test, and the explorer has a settings key for its view type.
        // Clearing them keeps a view chosen in one test from deciding where the next one starts.
        QSettings().clear();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: windows go first, while the library and the option they were
        // opened with are still in place, and the base fixture is torn down last.
        closeWindows();
        ProofServerPreferences::instance()->setOption(savedOption);
        StrategiesTest::StrategiesTest::TearDown();
    }
    // The explorer of a new window, made the current context in the list view.
    StrategiesExplorerController* open()
    {
        window = Application::instance()->createWindow();
        // The cast gives null both when the section has no explorer and when it has one of another
        // type. The window stays open in that case and is closed by TearDown, and the caller gets
        // the null to assert on.
        auto* explorer = dynamic_cast<StrategiesExplorerController*>(
            window->libraryController()->sectionExplorer(StrategiesSection));
        if (explorer) {
            window->activateContext(explorer);
            // Forces the list view, so that itemView() and the column numbers used by the tests
            // start from the same layout. Tests of the grouped view switch afterwards.
            explorer->showView(ViewType::List);
        }
        return explorer;
    }
    static void closeWindows()
    {
        Application* app = Application::instance();
        // Tries the indexes 0 to 63 and skips those without a window, so gaps in the numbering do
        // no harm. The wait afterwards lets the event loop finish the closing before tear-down
        // goes on.
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        waitUntil([app] { return app->windowCount() == 0; });
    }
    static std::vector<std::string> identifiers(ColorObjectListView* view)
    {
        std::vector<std::string> out;
        for (const auto& column : view->listModel()->columns())
            out.push_back(column->identifier());
        return out;
    }
    static std::set<std::string> shownNames(QAbstractItemView* view, int column)
    {
        // Reads through the view's own model, so the result reflects what that view filters out.
        // Rows that carry no item in the given column are passed over. Being a set, the result
        // says nothing about row order or about two rows with the same name. The name is in column
        // 0 of the list view but in column 1 of the grouped one.
        std::set<std::string> names;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (const auto item = model->index(row, column).data(ColorObjectItemRole).value<ColorObjectItemPtr>())
                names.insert(item->colorObject()->name());
        return names;
    }
    // Selects the named strategies in the explorer's view, giving it the focus.
    void select(StrategiesExplorerController* explorer, const std::vector<std::string>& names, bool focus = true)
    {
        QAbstractItemView* view = explorer->itemView();
        // Starts from an empty selection, so repeated calls in one test replace the selection
        // instead of adding to it. An empty name list therefore means "nothing selected". A name
        // without a matching row selects nothing and reports no failure.
        view->selectionModel()->clearSelection();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const auto object = explorer->colorObjectAt(index);
            for (const std::string& name : names)
                if (object && object->name() == name)
                    view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The window has to be visible before focus is handed out, because a widget in a hidden
        // window cannot hold the keyboard focus.
        window->mainWindow()->show();
        if (focus) {
            view->setFocus();
            QApplication::setActiveWindow(window->mainWindow());
        } else {
            // Moves the focus to the search field while the rows stay selected, which is the state
            // where a verb must tell "selected" from "selected and focused".
            window->mainWindow()->searchWidget()->setFocus();
        }
        // Called by hand because the focus changes after the rows were selected, and a focus
        // change sends no selection signal. Without it the actions could still show the state
        // worked out before the focus moved.
        explorer->onSelectionChanged();
    }
    bool enabled(int id) const { return window->actions()->action(id)->isEnabled(); }

    int savedOption = 0;
    // Set by open() and not owned here: closeWindows() closes the window through the application.
    WindowController* window = nullptr;
};

} // namespace

TEST_F(StrategiesExplorerTest, StartUpRegistersTheExplorerWithItsChildContexts)
{
    EXPECT_TRUE(hasSectionExplorerFactory(StrategiesSection));
    StrategiesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 3);
    EXPECT_EQ(explorer->title(), translateToQString("ALL COLOR STRATEGIES").toStdString());
    EXPECT_EQ(explorer->settingsKey(), "Strategies/ViewType");
    EXPECT_TRUE(explorer->confirmsRename());
    // Entering hides the title band and shows the selected object and the navigator.
    EXPECT_EQ(window->currentContext(), explorer);
    EXPECT_TRUE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    std::vector<boost::shared_ptr<Controller>> children;
    explorer->childControllers(children);
    // Fatal on purpose, since the next two lines index the vector. The order counts too: the
    // editor comes first and the gamut check second.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].get(), explorer->strategyEditor());
    EXPECT_EQ(children[1].get(), explorer->gamutCheck());
    // SetUp has already run the initialiser once, so this call checks that a repeated one still
    // reports success.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Strategies__());
    // clang-format off
    const struct { ViewType type; bool supported; } table[] = {
        {ViewType::List, true}, {ViewType::GroupedList, true}, {ViewType::Icon, false}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);
}

TEST_F(StrategiesExplorerTest, RegistersItsThreeActions)
{
    open();
    Actions* actions = window->actions();
    EXPECT_EQ(actions->action(ActionId::NewColorStrategy)->text(), translateToQString("NEW COLOR STRATEGY"));
    EXPECT_EQ(actions->action(ActionId::ConvertToDigitalStrategy)->text(),
              translateToQString("CONVERT TO DIGITAL STRATEGY"));
    EXPECT_FALSE(actions->action(ActionId::ConvertToDigitalStrategy)->font().bold());
    // Conversion has two actions, told apart here by their font. The context menu uses the bold
    // one as its leading entry, and both are enabled under the same conditions.
    EXPECT_TRUE(actions->action(ActionId::ConvertToDigitalStrategyOwnFont)->font().bold());
}

TEST_F(StrategiesExplorerTest, BuildsBothViewsWithTheirColumnsAndListsOnlyClassicAndDigitalStrategies)
{
    StrategiesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(identifiers(explorer->listView()),
              (std::vector<std::string>{"Name", "Kind", "InkSubSet", "PrintProfile", "Keywords"}));
    EXPECT_EQ(identifiers(explorer->groupedListView()),
              (std::vector<std::string>{"Kind", "Name", "InkSubSet", "PrintProfile", "Keywords"}));
    EXPECT_TRUE(explorer->listView()->objectName().endsWith("STRATEGIES EXPLORER LIST VIEW"));
    EXPECT_TRUE(explorer->groupedListView()->objectName().endsWith("STRATEGIES EXPLORER GROUPED LIST VIEW"));
    const auto& columns = explorer->listView()->listModel()->columns();
    EXPECT_EQ(columns[0]->title(), translateToQString("COLOR STRATEGY NAME"));
    EXPECT_EQ(columns[2]->title(), translateToQString("INK SET"));
    EXPECT_EQ(columns[3]->title(), translateToQString("OUTPUT PROFILE NAME"));
    EXPECT_EQ(explorer->groupedListView()->listModel()->columns()[0]->title(),
              translateToQString("COLOR STRATEGY KIND"));

    // "Spot to Proof" is an Octavane strategy: in neither view.
    const std::set<std::string> expected = {"Offset to Proof", "Offset Simulation"};
    EXPECT_EQ(shownNames(explorer->listView(), 0), expected);
    explorer->showView(ViewType::GroupedList);
    EXPECT_EQ(shownNames(explorer->groupedListView(), 1), expected);

    // The profile column shows the destination profile's name.
    explorer->showView(ViewType::List);
    ASSERT_TRUE(explorer->selectStrategyByName("Offset Simulation"));
    const QModelIndex row = explorer->listView()->selectionModel()->selectedRows(0).front();
    // Column 3 is PrintProfile in the list view's column order and column 2 is InkSubSet. The
    // siblings are taken from the selected row of the view's model, so the check does not depend
    // on where sorting put the strategy.
    EXPECT_EQ(row.sibling(row.row(), 3).data().toString(), QStringLiteral("Proof Paper"));
    EXPECT_FALSE(row.sibling(row.row(), 2).data().toString().isEmpty());
}

TEST_F(StrategiesExplorerTest, DigitalGroupComesFirstUnderBothSortOrders)
{
    StrategiesExplorerController* explorer = open();
    explorer->showView(ViewType::GroupedList);
    // The rows as shown: the view's sorting proxy.
    QAbstractItemView* view = explorer->groupedListView();
    const QString digital = translateToQString("DIGITAL PRINTING COLOR STRATEGY");
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Column 1 is the name in the grouped view. Descending order is the telling case: by name
        // alone "Offset to Proof" would come before "Offset Simulation", so finding the latter in
        // row 0 shows that the kind outranks the name. Ascending order would give the same first
        // row even without grouping.
        explorer->groupedListView()->sortByColumn(1, order);
        const auto item = view->model()->index(0, 1).data(ColorObjectItemRole).value<ColorObjectItemPtr>();
        ASSERT_TRUE(item) << order;
        EXPECT_EQ(item->colorObject()->name(), "Offset Simulation") << order;
        EXPECT_EQ(view->model()->index(0, 0).data(10034).toString(), digital) << order;
    }
}

// Open depends on the selection alone: one digital strategy enables it even without focus. The
// other verbs in the table also need the focus. Duplicate wants a single digital strategy, Rename
// a single one of either kind, Delete and GamutCheck at least one. Convert is off for the mixed
// pair, although one of the two is classic. NewColorStrategy and CheckGamut stay enabled in all
// five rows.
TEST_F(StrategiesExplorerTest, VerbsFollowSelectionFocusAndKind)
{
    StrategiesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    using namespace ActionId;
    // clang-format off
    const struct {
        std::vector<std::string> selection;
        bool focus;
        bool open, duplicate, rename, del, gamutCheck, convert;
    } table[] = {
        {{},                                        true,  false, false, false, false, false, false},
        {{"Offset Simulation"},                     true,  true,  true,  true,  true,  true,  false},
        {{"Offset to Proof"},                       true,  false, false, true,  true,  true,  true},
        {{"Offset to Proof", "Offset Simulation"},  true,  false, false, false, true,  true,  false},
        {{"Offset Simulation"},                     false, true,  false, false, false, false, false},
    };
    // clang-format on
    for (const auto& row : table) {
        select(explorer, row.selection, row.focus);
        // The label holds the count and the focus but not the kind, so the digital and the classic
        // single selection both read "1 focused". Tell them apart by the verb that failed.
        const std::string label = std::to_string(row.selection.size()) + (row.focus ? " focused" : " unfocused");
        EXPECT_EQ(enabled(Open), row.open) << label;
        EXPECT_EQ(enabled(Duplicate), row.duplicate) << label;
        EXPECT_EQ(enabled(Rename), row.rename) << label;
        EXPECT_EQ(enabled(Delete), row.del) << label;
        EXPECT_EQ(enabled(GamutCheck), row.gamutCheck) << label;
        EXPECT_EQ(enabled(ConvertToDigitalStrategy), row.convert) << label;
        EXPECT_EQ(enabled(ConvertToDigitalStrategyOwnFont), row.convert) << label;
        EXPECT_TRUE(enabled(NewColorStrategy)) << label;
        EXPECT_TRUE(enabled(CheckGamut)) << label;
    }
}

TEST_F(StrategiesExplorerTest, ContextMenuStartsWithTheBoldOpenOrConvertEntry)
{
    StrategiesExplorerController* explorer = open();
    Actions* actions = window->actions();
    // clang-format off
    const struct { std::vector<std::string> selection; QAction* first; bool listsConvert; } table[] = {
        {{"Offset Simulation"},                    actions->action(ActionId::OpenBold),                        false},
        {{"Offset to Proof"},                      actions->action(ActionId::ConvertToDigitalStrategyOwnFont), false},
        {{"Offset to Proof", "Offset Simulation"}, actions->action(ActionId::GamutCheck),                      true},
    };
    // clang-format on
    for (const auto& row : table) {
        select(explorer, row.selection);
        PopupMenu menu;
        explorer->fillContextMenu(&menu, actions, explorer->itemView()->selectionModel());
        const QList<QAction*> entries = menu.actions();
        // Stops here when the menu is empty, because front() on an empty list is undefined.
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.front(), row.first) << row.selection.size();
        // For one classic strategy the bold convert action leads the menu and the plain one is
        // left out, so conversion is not listed twice. For the mixed pair the plain action is
        // listed, although the same selection leaves it disabled.
        EXPECT_EQ(entries.contains(actions->action(ActionId::ConvertToDigitalStrategy)), row.listsConvert);
        EXPECT_TRUE(entries.contains(actions->action(ActionId::Export)));
        EXPECT_TRUE(entries.contains(actions->action(ActionId::Import)));
    }
}

TEST_F(StrategiesExplorerTest, DuplicatingTwiceNumbersTheCopiesAndOpensTheNameEditorWithoutConfirmation)
{
    StrategiesExplorerController* explorer = open();
    select(explorer, {"Offset Simulation"});
    explorer->onDuplicateStrategy();
    EXPECT_TRUE(findStrategyByName("Offset Simulation_(2)"));
    // Duplicating opens the name editor on the copy and suspends the rename question, so naming a
    // new copy asks nothing. onNameEditorClosed() restores the question, and the test calls it
    // directly instead of closing the editor.
    EXPECT_FALSE(explorer->confirmsRename());
    EXPECT_NE(explorer->itemView()->findChild<QLineEdit*>(), nullptr);
    explorer->onNameEditorClosed();
    EXPECT_TRUE(explorer->confirmsRename());
    // Selects the original again, so the second copy is made from it whatever the first
    // duplication left selected. The counter then moves on: "_(2)" is taken, so the next copy
    // becomes "_(3)" rather than "_(2)_(2)".
    select(explorer, {"Offset Simulation"});
    explorer->onDuplicateStrategy();
    EXPECT_TRUE(findStrategyByName("Offset Simulation_(3)"));
    EXPECT_TRUE(findStrategyByName("Offset Simulation"));
}

TEST_F(StrategiesExplorerTest, CommittingANameAsksOnceAndRenames)
{
    StrategiesExplorerController* explorer = open();
    ASSERT_TRUE(explorer->selectStrategyByName("Offset Simulation"));
    const QModelIndex index = explorer->itemView()->selectionModel()->selectedRows(0).front();
    // The unchanged name asks nothing.
    EXPECT_FALSE(explorer->commitNameEdit(index, QStringLiteral("Offset Simulation")));

    SeenBox refused;
    // Has to be set up before commitNameEdit(), which does not return until its question has been
    // answered. The return value tells whether the name was taken over: false after No, true after
    // Yes.
    answerNextMessageBox(refused, QMessageBox::No);
    EXPECT_FALSE(explorer->commitNameEdit(index, QStringLiteral("Renamed")));
    EXPECT_EQ(refused.text, translateToQString("ARE YOU SURE YOU WANT TO RENAME THE SELECTED COLOR STRATEGY?"));
    EXPECT_TRUE(findStrategyByName("Offset Simulation"));

    SeenBox accepted;
    answerNextMessageBox(accepted, QMessageBox::Yes);
    EXPECT_TRUE(explorer->commitNameEdit(index, QStringLiteral("Renamed")));
    EXPECT_TRUE(accepted.shown);
    EXPECT_TRUE(findStrategyByName("Renamed"));
    EXPECT_FALSE(findStrategyByName("Offset Simulation"));
    // The renamed strategy has to remain the selection, even though its name, and with it possibly
    // its sorted position, has changed.
    const auto selected = explorer->selectedStrategies();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->name(), "Renamed");
}

TEST_F(StrategiesExplorerTest, DeletingAsksAndListsWriteProtectedStrategiesAsNotDeleted)
{
    // Two strategies that differ only in name and in the protected entry, so a different outcome
    // on deletion can only come from the protection.
    addStrategy("Kept", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\nprotected=1\n");
    addStrategy("Gone", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    StrategiesExplorerController* explorer = open();

    select(explorer, {"Gone"});
    SeenBox refused;
    answerNextMessageBox(refused, QMessageBox::No);
    explorer->onDeleteStrategies();
    EXPECT_EQ(refused.text, translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED COLOR STRATEGY?"));
    EXPECT_TRUE(findStrategyByName("Gone"));

    select(explorer, {"Gone", "Kept", "Demo strategy"});
    SeenBox asked;
    answerNextMessageBox(asked, QMessageBox::Yes);
    QString errorTitle;
    // Starts at -1 so that an error dialog that never appeared is not mistaken for one with an
    // empty list.
    int errorRows = -1;
    // A repeating timer is used because the error dialog opens only after the question has been
    // answered, so a single shot could fire too early. Every 20 ms it looks at the active modal
    // widget, and the cast ignores the question box. Title and row count are read before reject(),
    // which lets onDeleteStrategies() return. The timer is declared after the variables its
    // handler writes to and so is destroyed before them.
    QTimer errorWatch;
    errorWatch.setInterval(20);
    QObject::connect(&errorWatch, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<MultipleErrorsDialog*>(QApplication::activeModalWidget())) {
            errorTitle = dialog->windowTitle();
            errorRows = dialog->findChild<QAbstractItemView*>()->model()->rowCount();
            dialog->reject();
        }
    });
    errorWatch.start();
    explorer->onDeleteStrategies();
    errorWatch.stop();
    EXPECT_EQ(asked.text, translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED COLOR STRATEGIES?"));
    EXPECT_FALSE(findStrategyByName("Gone"));
    EXPECT_FALSE(findStrategyByName("Demo strategy"));
    EXPECT_TRUE(findStrategyByName("Kept"));
    EXPECT_EQ(errorTitle, translateToQString("ERROR DELETING COLOR STRATEGIES"));
    // The single row stands for "Kept". Its refusal does not stop the deletion of the other
    // selected strategies.
    EXPECT_EQ(errorRows, 1);
}

TEST_F(StrategiesExplorerTest, OpenEditsDigitalStrategiesOnly)
{
    StrategiesExplorerController* explorer = open();
    // A classic strategy opens the conversion instead; cancelling it
    // changes nothing.
    bool conversionShown = false;
    // A zero timer fires once an event loop runs, here the one of the dialog opened by
    // editStrategy(). Queued after that call it would come too late, as the call blocks until the
    // dialog is closed.
    QTimer::singleShot(0, [&conversionShown] {
        if (auto* dialog = dynamic_cast<ProofToDigitalConversionDialog*>(QApplication::activeModalWidget())) {
            conversionShown = true;
            dialog->reject();
        }
    });
    select(explorer, {"Offset to Proof"});
    explorer->editStrategy(findStrategyByName("Offset to Proof"));
    EXPECT_TRUE(conversionShown);
    EXPECT_EQ(window->currentContext(), explorer);
    EXPECT_FALSE(findStrategyByName("Offset to Proof_Digital"));
    // A null strategy is ignored and the context stays where it was. The digital strategy comes
    // last because opening it leaves the explorer for the editor, after which the checks against
    // the explorer would no longer hold.
    explorer->editStrategy(nullptr);
    EXPECT_EQ(window->currentContext(), explorer);
    explorer->editStrategy(findStrategyByName("Offset Simulation"));
    EXPECT_EQ(window->currentContext(), explorer->strategyEditor());
    EXPECT_EQ(explorer->strategyEditor()->strategy(), findStrategyByName("Offset Simulation"));
}

TEST_F(StrategiesExplorerTest, ConvertVerbShowsTheNewStrategiesAndRemovesTheClassicOnesNotKept)
{
    addStrategy("Foil", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\n");
    addStrategy("Locked", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nprotected=1\n");
    StrategiesExplorerController* explorer = open();
    select(explorer, {"Foil", "Locked", "Offset to Proof"});
    // Records the dialog's own row order, so the test need not assume that it matches the order of
    // the selection.
    std::vector<std::string> rows;
    QTimer::singleShot(0, [&rows] {
        auto* dialog = dynamic_cast<ProofToDigitalConversionDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no conversion dialog";
            return;
        }
        for (int row = 0; row < dialog->listModel()->size(); ++row)
            rows.push_back(dialog->row(row)->classicName().toStdString());
        // Gives up the classic strategies of the first two rows only. The third row keeps its
        // default, which the checks below expect to mean that the classic strategy stays.
        dialog->row(0)->keepClassic = false;
        dialog->row(1)->keepClassic = false;
        dialog->convertAll();
    });
    // trigger() runs the handler directly and returns only after the dialog has closed, so the
    // results can be checked on the next lines.
    window->actions()->action(ActionId::ConvertToDigitalStrategy)->trigger();
    EXPECT_EQ(rows.size(), 3u);
    for (const char* name : {"Foil_Digital", "Locked_Digital", "Offset to Proof_Digital"})
        EXPECT_TRUE(findStrategyByName(name)) << name;
    // Only the classic strategies given up and not protected are removed.
    const std::set<std::string> removed = {rows[0], rows[1]};
    for (const char* name : {"Foil", "Locked", "Offset to Proof"}) {
        // With the rows Foil, Locked, Offset to Proof, the first two are given up: Foil is gone,
        // Locked survives through its protection, and Offset to Proof was kept. All three still
        // get a "_Digital" counterpart.
        const bool gone = removed.count(name) && std::string(name) != "Locked";
        EXPECT_EQ(!findStrategyByName(name), gone) << name;
    }
    EXPECT_TRUE(shownNames(explorer->itemView(), 0).count("Foil_Digital"));
}

TEST_F(StrategiesExplorerTest, GamutCheckOpensWithTheSelectionAndDoneReturns)
{
    StrategiesExplorerController* explorer = open();
    // With nothing to check, the call leaves the explorer as the current context instead of
    // opening an empty tool.
    explorer->openGamutCheck({}, {});
    EXPECT_EQ(window->currentContext(), explorer);

    select(explorer, {"Offset Simulation", "Offset to Proof"});
    // Hidden beforehand so that the check after entry proves that the gamut check shows the
    // navigator itself.
    window->navigatorAreaWidget()->hide();
    explorer->onGamutCheck();
    StrategyGamutCheckController* gamut = explorer->gamutCheck();
    ASSERT_EQ(window->currentContext(), gamut);
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    EXPECT_EQ(gamut->strategies().size(), 2u);
    EXPECT_EQ(gamut->title(), translateToQString("GAMUT CHECK").toStdString());
    EXPECT_EQ(gamut->librarySection(), 3);
    EXPECT_FALSE(gamut->canAdd());
    ASSERT_NE(gamut->tool(), nullptr);
    // At least 1200 x 580, and the room the tool's panes need.
    EXPECT_EQ(gamut->minimumContentSize(), QSize(1200, 580).expandedTo(gamut->tool()->minimumSizeHint()));
    // Taken before events are processed, because showing and laying out the tool may change its
    // size hint. The later comparison fails if the size asked on entry differs from what the
    // laid-out tool needs. expandedTo() takes the larger value per dimension: a hint of 900 x 700
    // gives 1200 x 700.
    const QSize asked = gamut->minimumContentSize();
    QCoreApplication::processEvents();
    // However narrow the window, the strategies list holds all its columns:
    // it never scrolls sideways, so a column past its edge is lost.
    const GamutCheckStrategiesListView* strategies = gamut->tool()->strategiesView()->listView();
    const QHeaderView* header = strategies->horizontalHeader();
    ASSERT_EQ(header->count(), 9);
    // Left edge plus width gives the column's right edge in viewport coordinates: a column
    // starting at 400 and 80 wide needs a viewport of at least 480.
    EXPECT_LE(header->sectionViewportPosition(7) + header->sectionSize(7), strategies->viewport()->width())
        << "the best-strategy column past the list's edge";
    // The viewer's profile check boxes keep their whole texts beside each other.
    for (QCheckBox* toggle : gamut->tool()->viewer()->findChildren<QCheckBox*>())
        if (toggle->isVisibleTo(gamut->tool()))
            EXPECT_GE(toggle->width(), toggle->sizeHint().width()) << toggle->text().toStdString();
    EXPECT_EQ(asked, QSize(1200, 580).expandedTo(gamut->tool()->minimumSizeHint()))
        << "the room asked on entry is the room the shown tool needs";
    EXPECT_EQ(window->contextArea()->currentWidget(), gamut->scrollArea());
    EXPECT_EQ(gamut->tool()->listModel()->count(), 0);
    ASSERT_NE(gamut->doneToolBar(), nullptr);

    // Leaving the check discards the tool, the tool bar and the scroll area, while the controller
    // itself lives on. Pointers to those widgets must therefore not be held across done(), and the
    // getters are asked again below.
    gamut->doneToolBar()->done();
    EXPECT_EQ(window->currentContext(), explorer);
    EXPECT_EQ(gamut->tool(), nullptr);
    EXPECT_EQ(gamut->doneToolBar(), nullptr);
    EXPECT_EQ(gamut->scrollArea(), nullptr);
}

TEST_F(StrategiesExplorerTest, ExportHandsTheMadeExportersOnAndWarnsAboutRefusedStrategies)
{
    StrategiesExplorerController* explorer = open();
    // The export services are shared by the whole process, so the current ones are kept aside and
    // put back below.
    const StrategyExportServices saved = strategyExportServices();
    std::vector<std::string> asked;
    std::size_t handedOn = 0;
    StrategyExportServices installed;
    // The explorer only passes exporters on, so a stand-in address that is
    // never used as an exporter does.
    int token = 0;
    installed.createStrategyExporter = [&asked, &token](const ColorObjectModelPtr& strategy, std::string& errorText) {
        asked.push_back(strategy->name());
        errorText = "REFUSED";
        // Only the first strategy gets an exporter, the second a null pointer, while the error
        // text is set both times. One exporter handed on thus shows that the pointer decides about
        // refusal, not the text. The empty deleter is needed because the address belongs to a
        // local variable, which must not be deleted.
        return asked.size() == 1 ? boost::shared_ptr<AbstractExporter>(reinterpret_cast<AbstractExporter*>(&token),
                                                                       [](AbstractExporter*) {})
                                 : boost::shared_ptr<AbstractExporter>();
    };
    installed.exportColorObjects = [&handedOn](QWidget*, const std::vector<boost::shared_ptr<AbstractExporter>>& e) {
        handedOn = e.size();
    };
    setStrategyExportServices(installed);

    select(explorer, {"Offset Simulation", "Offset to Proof"});
    SeenBox warned;
    answerNextMessageBox(warned, QMessageBox::Ok);
    explorer->onExportStrategies();
    // Restored before the expectations, right after the call under test. The installed functions
    // refer to local variables of this test and must not be callable once it has ended.
    setStrategyExportServices(saved);

    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(warned.shown);
    EXPECT_EQ(warned.text, translateToQString("SOME OF THE SELECTED COLOR STRATEGIES CANNOT BE EXPORTED."));
    EXPECT_EQ(warned.title, QString());
    EXPECT_EQ(handedOn, 1u);
}

// The explorer and the gamut check's "+" chooser over the demo's library.
class GamutCheckChooserOnDemoTest : public StrategiesExplorerTest
{
protected:
    // Builds the demo world in the fixture's own directory, so the tests of this class see the
    // demo's strategies and changes stay inside that directory.
    void prepareFolder() override
    {
        std::string error;
        ASSERT_TRUE(huecore::buildDemoWorld((m_dir / "cms").string(), (m_dir / "dgc").string(), &error)) << error;
    }
    // The names the chooser lists when "+" is pressed; the chooser is
    // cancelled.
    static std::set<std::string> offeredByPlus(GamutCheckStrategiesView& view)
    {
        std::set<std::string> offered;
        bool seen = false;
        // Queued before the click, since the click returns only after the chooser has closed. The
        // captured locals are still alive when it runs, because the function is waiting in that
        // click. reject() ends the chooser without adding anything to the view.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no chooser";
                return;
            }
            auto* items = dialog->findChild<QAbstractItemView*>("SELECTOR DIALOG ITEM LIST VIEW");
            if (items && items->model())
                for (int row = 0; row < items->model()->rowCount(); ++row)
                    if (const auto item =
                            items->model()->index(row, 0).data(ColorObjectItemRole).value<ColorObjectItemPtr>())
                        offered.insert(item->colorObject()->name());
            // Tells a chooser whose list was not found from one that offers nothing: both leave
            // the set empty, but only the first leaves this false.
            seen = items != nullptr;
            dialog->reject();
        });
        view.actionButton()->buttonAt(0)->click();
        EXPECT_TRUE(seen);
        return offered;
    }
};

TEST_F(GamutCheckChooserOnDemoTest, PlusOffersEveryListedStrategyTheCheckTakesButNoClassicOne)
{
    StrategiesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const std::set<std::string> listed = shownNames(explorer->listView(), 0);
    // The view stands alone, with no strategies in it and no parent. Nothing is in the check yet,
    // so no strategy can be missing from the offer because it was already added.
    GamutCheckStrategiesView view({}, nullptr);
    const std::set<std::string> offered = offeredByPlus(view);
    // Prints both sets, so a failing row of the table can be compared with the full lists.
    std::printf("listed: %s\noffered: %s\n", boost::algorithm::join(listed, ", ").c_str(),
                boost::algorithm::join(offered, ", ").c_str());

    // clang-format off
    // What each of the demo's strategies is, and where it shows.
    const struct { const char* name; const char* kind; bool listed; bool offered; } table[] = {
        {"Demo strategy",     "CLASSIC COLOR STRATEGY",          true,  false},
        {"Offset to Proof",   "CLASSIC COLOR STRATEGY",          true,  false},
        {"Offset to SP24",    "CLASSIC COLOR STRATEGY",          true,  false},
        {"Offset Simulation", "DIGITAL PRINTING COLOR STRATEGY", true,  true},
        {"Gloss Spots",       "DIGITAL PRINTING COLOR STRATEGY", true,  true},
        {"Spot to Proof",     "OCTAVANE COLOR STRATEGY",         false, true},
        {"Spot to SP24",      "OCTAVANE COLOR STRATEGY",         false, true},
    };
    // clang-format on
    for (const auto& row : table) {
        // Looks the strategy up in the library rather than in a view, because the two Octavane
        // ones are not listed by the explorer. The ASSERT guards the use of the pointer below.
        const StrategyModelPtr s = strategy(row.name);
        ASSERT_TRUE(s) << row.name;
        EXPECT_EQ(s->typeName(), translateToQString(row.kind).toStdString()) << row.name;
        EXPECT_EQ(listed.count(row.name) > 0, row.listed) << row.name;
        EXPECT_EQ(offered.count(row.name) > 0, row.offered) << row.name;
    }
    // Every strategy the explorer lists that the check takes (no classic
    // one, which the explorer converts) is offered; what is offered besides
    // is an extended-gamut strategy.
    for (const std::string& name : listed)
        EXPECT_EQ(offered.count(name) > 0, !strategy(name)->hasFlag0x20()) << name;
    // Covers the other direction: "Spot to Proof" is offered but not listed, so it has to be an
    // Octavane strategy. Together the two loops also hold for strategies that the table does not
    // name.
    for (const std::string& name : offered)
        if (!listed.count(name))
            EXPECT_TRUE(strategy(name)->isOctavaneStrategy()) << name;
}
