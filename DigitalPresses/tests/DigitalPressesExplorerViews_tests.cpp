/*
 * Runs the digital presses explorer inside a real window and checks what a user would see: views,
 * toolbar, search, menus, dialogs and saved zoom. A test usually opens the window, activates the
 * explorer as the current context, selects a press or configuration and then triggers an action or
 * calls the controller's handler directly. Modal dialogs block the call that opens them, so a
 * timer started beforehand answers them from inside the dialog's own event loop. The fixtures
 * build on one another: the plain one for the views, an alias of it for the print settings, and
 * one that first rewrites the front-end settings so that no press limits inks.
 */
#include "DigitalPresses/ConfigurationActions.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressExplorerController.h"
#include "DigitalPresses/DigitalPressIconWidgets.h"
#include "DigitalPresses/DigitalPressViews.h"
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/tests/ObjectRows.h"
#include "DigitalPresses/tests/PressExplorerFixture.h"

#include "Controller/ActionIds.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "View/CompareActionButton.h"
#include "View/InkSetFilterActionGroup.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchModel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

// Adds two helpers to the window fixture: one brings the explorer up with cards instead of the
// grouped list, the other reports and dismisses a modal dialog.
class PressesViewsTest : public PressWindowTest
{
protected:
    // Returns null when no explorer could be opened, so callers assert on the result before using
    // it. The actions are updated last, after the context and the view have changed, so that the
    // enabled states a test reads belong to the icon view.
    DigitalPressesExplorerController* showIcons()
    {
        DigitalPressesExplorerController* explorer = openWindow();
        if (!explorer)
            return nullptr;
        window->activateContext(explorer);
        explorer->setViewType(ViewType::Icon);
        explorer->showView(ViewType::Icon);
        window->updateActions();
        return explorer;
    }
    // The dialog's class name of the first modal dialog that opens while
    // the function runs; it is rejected.
    QString modalOpenedBy(const std::function<void()>& run)
    {
        // Stays empty when no modal dialog appears, which is how callers check that nothing
        // opened. Otherwise it holds the class name and the object name joined by a colon, so a
        // caller can match the end of it by object name alone.
        QString opened;
        // Repeats until stopped, because the dialog appears at an unknown moment and a second one
        // may follow the first. The timer is declared after the string its handler writes to, so
        // it is destroyed first and the handler never outlives that string.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&opened] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Later dialogs are not recorded, but they are still rejected below; otherwise run
                // would stay blocked in them.
                if (opened.isEmpty())
                    opened = QString::fromLatin1(modal->metaObject()->className()) + ":" + modal->objectName();
                modal->reject();
            }
        });
        closer.start(10);
        run();
        // Handles what is still pending after run has returned, while the timer is still active.
        QApplication::processEvents();
        closer.stop();
        return opened;
    }
};

// Covers the default view and then the switch to cards, checking after both which widget fills the
// context area and which view the selected-object area shows.
TEST_F(PressesViewsTest, FirstActivationShowsTheGroupedListWithTheSelectedConfiguration)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    window->activateContext(explorer);
    EXPECT_EQ(explorer->viewType(), ViewType::GroupedList) << "no stored settings";
    EXPECT_EQ(window->contextArea()->currentWidget(), explorer->groupedListView());
    ASSERT_NE(explorer->pressesTitleBar(), nullptr);
    // The title bar carries the icon-size slider, so it is created but hidden with the grouped
    // list and appears with the cards.
    EXPECT_TRUE(explorer->pressesTitleBar()->isHidden());
    EXPECT_EQ(window->selectedObjectArea()->currentView(), explorer->selectedItemView());
    EXPECT_EQ(explorer->smallIcon().isNull(), false);
    EXPECT_EQ(explorer->title(), translateToQString("DIGITAL PRESSES").toStdString());

    explorer->setViewType(ViewType::Icon);
    explorer->showView(ViewType::Icon);
    EXPECT_EQ(window->contextArea()->currentWidget(), explorer->iconView());
    EXPECT_EQ(explorer->itemView(), explorer->iconView());
    EXPECT_FALSE(explorer->pressesTitleBar()->isHidden());
    // With cards the selected-object area goes back to its own default view; the explorer's
    // selected-item view belongs to the grouped list.
    EXPECT_EQ(window->selectedObjectArea()->currentView(), window->selectedObjectArea()->defaultView());
    EXPECT_EQ(explorer->iconView()->objectName(),
              window->mainWindow()->objectName() + "/DIGITAL PRESSES EXPLORER ICON LIST VIEW");
    // The cast calls the model accessor of the Qt base class, so the rows counted are those the
    // view really displays. The two cards are WS-1 and OTHER-2.
    EXPECT_EQ(static_cast<QAbstractItemView*>(explorer->iconView())->model()->rowCount(), 2) << "one card per press";
}

TEST_F(PressesViewsTest, EnteringShowsTheSelectedObjectAndTheNavigatorAreas)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    window->activateContext(explorer);
    // As a context that uses neither area leaves them.
    window->selectedObjectArea()->hide();
    window->navigatorAreaWidget()->hide();
    // Refreshing must bring both areas back although the explorer is already the current context
    // and no switch takes place.
    window->refreshActiveContext();
    EXPECT_EQ(window->currentContext(), explorer);
    // The explicit hidden flag is tested rather than visibility, since in Qt a child only counts
    // as visible when its whole chain of parents is shown.
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
}

TEST_F(PressesViewsTest, ZoomIsRememberedWithinItsRange)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    const boost::shared_ptr<RangeValueModel> zoom = explorer->zoomModel();
    EXPECT_DOUBLE_EQ(zoom->minimum(), 1.0);
    EXPECT_DOUBLE_EQ(zoom->maximum(), 1.5);
    EXPECT_DOUBLE_EQ(zoom->value(), 1.0);
    // Stored values are forced into the range 1.0 to 1.5 when restored: 2.0 comes back as 1.5, 0.5
    // as 1.0, and 1.25 lies inside and is kept.
    const struct
    {
        double stored, applied;
    } cases[] = {{2.0, 1.5}, {0.5, 1.0}, {1.25, 1.25}};
    for (const auto& c : cases) {
        // Written straight to the settings, since the zoom model itself could not be relied on to
        // hold a value outside its range for saving.
        QSettings().setValue("DigitalPresses/IconView/ZoomValue", c.stored);
        explorer->restoreSettings();
        EXPECT_DOUBLE_EQ(zoom->value(), c.applied) << c.stored;
    }
    // The other direction: 1.2 lies within the range, so it must reach the same settings key
    // unchanged.
    zoom->setValue(1.2);
    explorer->saveSettings();
    EXPECT_DOUBLE_EQ(QSettings().value("DigitalPresses/IconView/ZoomValue").toDouble(), 1.2);
    // The icon-size slider works on the same model.
    ASSERT_NE(explorer->pressesTitleBar(), nullptr);
    ScaleSlider* slider = explorer->pressesTitleBar()->slider();
    EXPECT_EQ(slider->toolTip(), translateToQString("ICON SIZE SLIDER TIP"));
    // Width and minimum width agree at 140, so the layout has not stretched the slider.
    EXPECT_EQ(slider->width(), slider->minimumWidth());
    EXPECT_EQ(slider->minimumWidth(), 140);
    EXPECT_EQ(explorer->titleBar(), explorer->pressesTitleBar());
}

TEST_F(PressesViewsTest, ToolBarHoldsThePressVerbsAndThePrintButton)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    DigitalPressesToolBar* bar = explorer->pressesToolBar();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> entries = bar->actions();
    // Three verbs, at least one entry after them, and the print button at the end make five or
    // more. The assertion also guards the indexed access below.
    ASSERT_GE(entries.size(), 5);
    Actions* actions = window->actions();
    EXPECT_EQ(entries[0], actions->toolBarAction(ActionId::SetInkLimits));
    EXPECT_EQ(entries[1], actions->toolBarAction(ActionId::SetProfile));
    EXPECT_EQ(entries[2], actions->toolBarAction(ActionId::RefineSpotColors));
    // The print button is a widget, not a plain action, so it is looked up through the action that
    // the toolbar holds for it.
    EXPECT_EQ(bar->widgetForAction(entries.back()), bar->printButton());
}

// Checks that the free-text search on a card covers the press type and also the substrate of the
// press's current configuration.
TEST_F(PressesViewsTest, SearchFiltersOfThePresses)
{
    DigitalPressesExplorerController* explorer = showIcons();
    ASSERT_NE(explorer, nullptr);
    const auto search = explorer->searchModel();
    ASSERT_EQ(search->filterSections().size(), 1u) << "the ink-set filter";
    EXPECT_FALSE(search->filterSections().front()->items().empty());
    // The press type finds the card of its press only (the view refilters
    // when it is shown; the search model answers at once).
    QAbstractItemModel* cards = explorer->iconModel().get();
    ASSERT_EQ(cards->rowCount(), 2);
    // Asks the search model about each row of the unfiltered card model and collects the accepted
    // objects in row order. It reads the search text at the time of the call, so it can be reused
    // after each change of text.
    const auto accepted = [&] {
        std::vector<boost::shared_ptr<ColorObjectModel>> shown;
        for (int row = 0; row < cards->rowCount(); ++row)
            if (search->acceptsRow(cards, row, QModelIndex()))
                shown.push_back(objectAt(cards->index(row, 0)));
        return shown;
    };
    search->setText(QString::fromStdString(press("WS-1")->pressType()));
    EXPECT_EQ(accepted(), (std::vector<boost::shared_ptr<ColorObjectModel>>{press("WS-1")}));
    // The substrate of OTHER-2's current configuration.
    search->setText(QString::fromStdString(configuration("OTHER-2", 5)->substrateDisplayName()));
    // The card stands for a press, yet text that belongs to its configuration finds it, and WS-1
    // has to drop out.
    EXPECT_EQ(accepted(), (std::vector<boost::shared_ptr<ColorObjectModel>>{press("OTHER-2")}));
    search->setText(QString());
    // Clearing the text must bring both cards back, so no filter state is left over from the
    // earlier searches.
    EXPECT_EQ(accepted().size(), 2u);
}

// Goes from no selection to a selected press card, because the enabled actions and the context
// menu both depend on it.
TEST_F(PressesViewsTest, ArrangeActionsAndContextMenuOfTheCards)
{
    DigitalPressesExplorerController* explorer = showIcons();
    ASSERT_NE(explorer, nullptr);
    QAction* byName = explorer->arrangeByNameAction();
    QAction* byKind = explorer->arrangeByKindAction();
    ASSERT_TRUE(byName && byKind);
    EXPECT_EQ(byName->text(), translateToQString("NAME"));
    EXPECT_EQ(byName->statusTip(), translateToQString("ARRANGE VIEW BY NAME"));
    EXPECT_EQ(byKind->text(), translateToQString("KIND"));
    EXPECT_EQ(byKind->statusTip(), translateToQString("ARRANGE VIEW BY KIND"));
    EXPECT_TRUE(byName->isChecked());
    EXPECT_TRUE(byName->isEnabled());
    EXPECT_TRUE(byKind->isEnabled());
    // The two arrange actions exclude each other: triggering one checks it and unchecks the other.
    byKind->trigger();
    EXPECT_TRUE(byKind->isChecked());
    EXPECT_FALSE(byName->isChecked());

    // Nothing selected: the submenu first, then the base's entries.
    {
        // Kept in its own block so that this menu is gone before another is filled for the
        // selected card.
        PopupMenu menu;
        explorer->fillContextMenu(&menu, window->actions(), explorer->iconView()->selectionModel());
        ASSERT_FALSE(menu.actions().isEmpty());
        // The submenu must be the very first entry, and it holds the same two action objects as
        // above, so their check marks carry over to the menu.
        QMenu* arrange = menu.actions().front()->menu();
        ASSERT_NE(arrange, nullptr);
        EXPECT_EQ(arrange->title(), translateToQString("ARRANGE BY"));
        EXPECT_EQ(arrange->actions(), (QList<QAction*>{byName, byKind}));
    }
    // Only 43 and the arrange actions are connected without a selection.
    for (const int id : {ActionId::Open, ActionId::SetProfile, ActionId::ChangeCurrentConfiguration,
                         ActionId::OpenColorStrategy, ActionId::RemoveProfile})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(ActionId::EditPrintSettings));
    // The action is enabled even without a selection, so its handler has to cope with that:
    // triggering it opens no dialog.
    EXPECT_TRUE(modalOpenedBy([this] { window->actions()->action(ActionId::EditPrintSettings)->trigger(); }).isEmpty())
        << "nothing to edit";

    // A press card selected: its current configuration is the selection.
    ASSERT_TRUE(selectObject(explorer->iconView(), press("WS-1")));
    // Selecting a card yields two answers: the press itself and, for verbs that need a
    // configuration, the current one, which is number 2 for WS-1.
    EXPECT_EQ(explorer->selectedPress(), press("WS-1"));
    EXPECT_EQ(explorer->selectedConfiguration(), configuration("WS-1", 2));
    for (const int id : {ActionId::Open, ActionId::SetProfile, ActionId::ChangeCurrentConfiguration,
                         ActionId::OpenColorStrategy, ActionId::EditPrintSettings, ActionId::RefineSpotColors})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(ActionId::MakeCurrentConfiguration)) << "it is current";
    PopupMenu menu;
    explorer->fillContextMenu(&menu, window->actions(), explorer->iconView()->selectionModel());
    // Only the ids passed in are of interest here; the positions in the result follow the order of
    // the menu.
    const std::vector<int> ids =
        menuIds(menu, {ActionId::OpenBold, ActionId::SetProfile, ActionId::ChangeCurrentConfiguration,
                       ActionId::MakeCurrentConfiguration});
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], ActionId::OpenBold);
    // The value -1 is none of the requested ids, so something separates the bold open entry from
    // the set-profile entry.
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[2], ActionId::SetProfile);
    EXPECT_NE(std::find(ids.begin(), ids.end(), ActionId::ChangeCurrentConfiguration), ids.end());
    // Absent because the selection stands for configuration 2, which is current already. Choosing
    // another one goes through the change entry instead.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), ActionId::MakeCurrentConfiguration), ids.end());
}

// The counterpart of the card menu. A row here can be a single configuration, so it can be made
// current, while the verbs that need a press are missing.
TEST_F(PressesViewsTest, GroupedListMenuOffersMakeCurrentAndNoOpen)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    window->activateContext(explorer);
    // Configuration 1 is used because it is not the current one of WS-1; with number 2 there would
    // be nothing to make current.
    ASSERT_TRUE(selectObject(explorer->groupedListView(), configuration("WS-1", 1)));
    EXPECT_FALSE(enabled(ActionId::Open));
    EXPECT_FALSE(enabled(ActionId::ChangeCurrentConfiguration)) << "a configuration row is no press";
    PopupMenu menu;
    explorer->fillContextMenu(&menu, window->actions(), explorer->groupedListView()->selectionModel());
    const std::vector<int> ids =
        menuIds(menu, {ActionId::OpenBold, ActionId::SetProfile, ActionId::MakeCurrentConfiguration,
                       ActionId::ChangeCurrentConfiguration});
    ASSERT_FALSE(ids.empty());
    // With no open entry in this view, set profile moves up to first place.
    EXPECT_EQ(ids.front(), ActionId::SetProfile);
    EXPECT_NE(std::find(ids.begin(), ids.end(), ActionId::MakeCurrentConfiguration), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), ActionId::ChangeCurrentConfiguration), ids.end());
    // Double-clicking a row opens nothing.
    explorer->colorObjectDoubleClicked(configuration("WS-1", 1));
    // Neither a configuration row nor a press row leaves the explorer, whereas the same call with
    // a press opens it when the cards are shown.
    explorer->colorObjectDoubleClicked(press("WS-1"));
    EXPECT_EQ(window->currentContext(), explorer);
}

// Both ways into a press, the open action and a double click, must end in the same inner explorer
// with its press exchanged.
TEST_F(PressesViewsTest, OpeningAPressShowsItsExplorer)
{
    DigitalPressesExplorerController* explorer = showIcons();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(selectObject(explorer->iconView(), press("OTHER-2")));
    window->actions()->action(ActionId::Open)->trigger();
    EXPECT_EQ(window->currentContext(), explorer->pressExplorer().get());
    EXPECT_EQ(explorer->pressExplorer()->press(), press("OTHER-2"));

    // Back to the overview first, so that the context check after the double click proves a new
    // switch.
    window->activateContext(explorer);
    // The object handed over decides which press opens: WS-1 now, although OTHER-2 was the one
    // selected and opened before.
    explorer->colorObjectDoubleClicked(press("WS-1"));
    EXPECT_EQ(window->currentContext(), explorer->pressExplorer().get());
    EXPECT_EQ(explorer->pressExplorer()->press(), press("WS-1"));
}

// This dialog does not block: the trigger returns while it is still open, so it can be examined
// without a timer.
TEST_F(PressesViewsTest, SetProfileOpensTheChooseProfileDialog)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    window->activateContext(explorer);
    ASSERT_TRUE(selectObject(explorer->groupedListView(), configuration("WS-1", 1)));
    QAction* setProfile = window->actions()->action(ActionId::SetProfile);
    EXPECT_EQ(setProfile->text(), translateToQString("SET PROFILE..."));
    ASSERT_TRUE(setProfile->isEnabled());
    setProfile->trigger();
    // The open dialog is found as a child of the main window. Exactly one is expected, which also
    // makes the access to the first element valid.
    const auto dialogs = window->mainWindow()->findChildren<DigitalPressChooseProfileDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(explorer->configurationActions().hasChooseProfileConnection());
    dialogs.front()->reject();
    // The connection lasts as long as the dialog is open; closing it, even by cancelling, has to
    // release it.
    EXPECT_FALSE(explorer->configurationActions().hasChooseProfileConnection());
}

// Calls the handler with the event codes a card can send, without simulating mouse clicks on the
// drawn card.
TEST_F(PressesViewsTest, PressCardEventsRunTheirVerbs)
{
    DigitalPressesExplorerController* explorer = showIcons();
    ASSERT_NE(explorer, nullptr);
    const QAbstractItemModel* cards = static_cast<QAbstractItemView*>(explorer->iconView())->model();
    // The row is found by its object, so the test does not depend on how the cards are sorted.
    QModelIndex ws;
    for (int row = 0; row < cards->rowCount(); ++row)
        if (objectAt(cards->index(row, 0)) == press("WS-1"))
            ws = cards->index(row, 0);
    ASSERT_TRUE(ws.isValid());

    // 1: the chooser of the current configuration.
    const QString chooser = modalOpenedBy([&] { explorer->onPressCardEvent(ws, PressCardSelectCurrentConfiguration); });
    // The helper returns class and object name together, so only the end is compared.
    EXPECT_TRUE(chooser.endsWith("SELECT CURRENT CONFIGURATION DIALOG")) << chooser.toStdString();
    EXPECT_EQ(press("WS-1")->currentCalibration(), configuration("WS-1", 2)) << "cancelled: unchanged";
    // 2: the ink limits of the current configuration.
    EXPECT_FALSE(modalOpenedBy([&] { explorer->onPressCardEvent(ws, PressCardSetInkLimits); }).isEmpty());
    // Other codes do nothing.
    EXPECT_TRUE(modalOpenedBy([&] { explorer->onPressCardEvent(ws, 7); }).isEmpty());
    // 0: the set-profile dialog, open beside the window.
    explorer->onPressCardEvent(ws, PressCardSetProfile);
    // Being non-modal, this dialog would go unnoticed by the modal helper; it is looked up among
    // the window's children and closed by hand.
    const auto dialogs = window->mainWindow()->findChildren<DigitalPressChooseProfileDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    dialogs.front()->reject();
}

// Picks another configuration in the chooser, accepts it, and checks both the new current
// configuration and that the press announced a change.
TEST_F(PressesViewsTest, ChoosingTheCurrentConfigurationMakesItCurrent)
{
    DigitalPressesExplorerController* explorer = showIcons();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(selectObject(explorer->iconView(), press("WS-1")));
    int changes = 0;
    const auto watched = press("WS-1");
    // Disconnects by itself at the end of the test, before the counter it refers to goes out of
    // scope.
    boost::signals2::scoped_connection counting =
        watched->changed.connect([&changes](const ColorObjectModel&) { ++changes; });
    QTimer chooser;
    // Triggering the action blocks until the chooser closes, so the choice is made from this
    // handler. It returns early and waits for the next tick as long as no dialog with a list is
    // active.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        const auto view = modal->findChild<ColorObjectListView*>();
        if (!view)
            return;
        // Choose WS-1 3.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (objectAt(view->model()->index(row, 0)) == configuration("WS-1", 3))
                view->selectionModel()->select(view->model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Closes the dialog and lets the blocked trigger below return. Accepting comes after the
        // selection, since the accepted row is what becomes current.
        modal->accept();
    });
    chooser.start(10);
    window->actions()->action(ActionId::ChangeCurrentConfiguration)->trigger();
    chooser.stop();
    EXPECT_EQ(press("WS-1")->currentCalibration(), configuration("WS-1", 3));
    // How often the press signals is left open; at least one signal is needed for views to follow.
    EXPECT_GE(changes, 1);
}

} // namespace

namespace {

using namespace PressSessionsTest;

using PrintSettingsTest = PressesViewsTest;

// The settings dialog starts from the configuration's own settings and
// stores what the user accepts with it, not in a throw-away record.
TEST_F(PrintSettingsTest, EditPrintSettingsStoresTheAcceptedSettingsWithTheConfiguration)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    window->activateContext(explorer);
    // Configuration 1 is not the current one of its press, so settings stored with the current
    // configuration instead would be noticed.
    const DigitalPressCalibrationModelPtr target = configuration("WS-1", 1);
    ASSERT_TRUE(selectObject(explorer->groupedListView(), target));
    // Read before the dialog opens, so the test works for either stored value and simply flips it.
    const bool before = target->printingPreferences().mirror();
    // Starts as false, so the check at the end also fails when the dialog never came up.
    bool shownAsStored = false;
    QTimer editor;
    QObject::connect(&editor, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* mirror = modal ? modal->findChild<QCheckBox*>(QStringLiteral("MIRROR IMAGE")) : nullptr;
        if (!mirror)
            return;
        // Compared before the box is touched. If the stored value is off, the box must be
        // unchecked here; it is then checked and accepted, and the configuration must report
        // mirroring as on.
        shownAsStored = mirror->isChecked() == before;
        mirror->setChecked(!before);
        modal->accept();
    });
    editor.start(10);
    window->actions()->action(ActionId::EditPrintSettings)->trigger();
    editor.stop();
    EXPECT_TRUE(shownAsStored);
    EXPECT_EQ(target->printingPreferences().mirror(), !before);
}

} // namespace

namespace {

using namespace PressSessionsTest;

// No press of the front end limits inks.
class WithoutInkLimitsTest : public PressesViewsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the settings file edited next lies in the directory
        // the fixture works on.
        PressesViewsTest::SetUp();
        // The replacement must succeed: a failed assertion in the set-up keeps the test body from
        // running, so it cannot run against presses that still limit inks.
        ASSERT_TRUE(replaceInFile(m_dir / "cms" / "dfe" / "frontend.ini", "inklimitation = 1", "inklimitation = 0"));
        // The base set-up ran before the edit, so the front end is opened again and the database
        // model is released and created anew. The last check confirms that the new value has taken
        // effect.
        openFrontEnd();
        releaseColorObjectDatabaseModel();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ASSERT_FALSE(anyPressSupportsInkLimitation());
    }
};

// Follows the missing ink limits through each place they would show: list columns, context menu,
// toolbar and the explorer of one press.
TEST_F(WithoutInkLimitsTest, NoInkLimitColumnMenuSectionOrToolButton)
{
    DigitalPressesExplorerController* explorer = openWindow();
    ASSERT_NE(explorer, nullptr);
    window->activateContext(explorer);
    std::vector<std::string> identifiers;
    for (const auto& column : explorer->groupedListView()->listModel()->columns())
        identifiers.push_back(column->identifier());
    // The whole list is compared in order, so an additional ink-limit column anywhere would fail.
    EXPECT_EQ(identifiers, (std::vector<std::string>{"Name", "", "Substrate", "Print Dimensions", "InkSet", "InkType",
                                                     "Screening", "Profile", "Status", "LastAction", "Keywords"}));

    ASSERT_TRUE(selectObject(explorer->groupedListView(), configuration("WS-1", 1)));
    EXPECT_FALSE(enabled(ActionId::SetInkLimits));
    PopupMenu menu;
    explorer->fillContextMenu(&menu, window->actions(), explorer->groupedListView()->selectionModel());
    // The ink-limit ids are requested as well, so that such an entry would turn up among the first
    // four and break the comparison.
    const std::vector<int> ids = menuIds(menu, {ActionId::SetProfile, ActionId::RemoveProfile, ActionId::SetInkLimits,
                                                ActionId::RemoveInkLimitation, ActionId::RemoveUnfinishedTask});
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4),
              (std::vector<int>{ActionId::SetProfile, ActionId::RemoveProfile, ActionId::RemoveUnfinishedTask, -1}));

    // SET PROFILE, REFINE SPOT COLORS, the spring and the print button.
    const QList<QAction*> entries = explorer->pressesToolBar()->actions();
    // An exact count: without the ink-limit verb one entry fewer is left than the five the normal
    // toolbar has at least.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], window->actions()->toolBarAction(ActionId::SetProfile));
    EXPECT_EQ(entries[1], window->actions()->toolBarAction(ActionId::RefineSpotColors));
    EXPECT_EQ(explorer->pressesToolBar()->widgetForAction(entries[3]), explorer->pressesToolBar()->printButton());

    // The explorer of one press: no column, and SET INK LIMITS stays off.
    explorer->setViewType(ViewType::Icon);
    explorer->showView(ViewType::Icon);
    explorer->openColorObject(press("WS-1"));
    DigitalPressExplorerController* one = explorer->pressExplorer().get();
    ASSERT_EQ(window->currentContext(), one);
    // Reused for the second list, so the columns collected above have to go first.
    identifiers.clear();
    for (const auto& column : one->listView()->listModel()->columns())
        identifiers.push_back(column->identifier());
    EXPECT_EQ(std::find(identifiers.begin(), identifiers.end(), "InkLimitation"), identifiers.end());
    ASSERT_TRUE(selectObject(one->listView(), configuration("WS-1", 1)));
    // Set profile being enabled shows that the selection took effect, so ink limits are off for
    // lack of support and not for lack of a selection.
    EXPECT_TRUE(enabled(ActionId::SetProfile));
    EXPECT_FALSE(enabled(ActionId::SetInkLimits));
}

} // namespace
