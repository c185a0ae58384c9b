/*
 * Drives the explorer of a single press inside a main window. openPress goes through the list of
 * all presses to reach the explorer, and select picks one configuration of WS-1 and confirms that
 * the explorer took it over. From there the tests look at the window's shared actions, whose
 * enabled state follows the selection, and at the areas, tool bar, menu, dialogs and settings that
 * the explorer fills. Actions are triggered through the window, as a user would do it, so the
 * connection between action and explorer is tested too.
 */
#include "DigitalPresses/ConfigurationActions.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressExplorerController.h"
#include "DigitalPresses/DigitalPressViews.h"
#include "DigitalPresses/tests/PressExplorerFixture.h"

#include "Controller/ActionIds.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "View/ColorObjectListView.h"
#include "View/CompareActionButton.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/PopupMenu.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

// Every test starts with openPress and has to check the result for null, because a failure to open
// the window is passed on that way.
class PressExplorerTest : public PressWindowTest
{
protected:
    // The explorer of WS-1, current in the window.
    DigitalPressExplorerController* openPress(const char* pressId = "WS-1")
    {
        DigitalPressesExplorerController* presses = openWindow();
        if (!presses)
            return nullptr;
        presses->showView(ViewType::Icon);
        presses->setViewType(ViewType::Icon);
        // Opening the press object is what brings its explorer to the front, so the explorer is
        // fetched only after this call.
        presses->openColorObject(press(pressId));
        // The bare pointer carries no ownership and is good only as long as the controller behind
        // it lives.
        return presses->pressExplorer().get();
    }
    bool select(DigitalPressExplorerController* explorer, int cms)
    {
        // Both halves matter: the row must be found in the view, and the explorer must report the
        // same configuration. The press is fixed to WS-1, so this does not work after opening
        // another one.
        return selectObject(explorer->listView(), configuration("WS-1", cms))
               && explorer->selectedConfiguration() == configuration("WS-1", cms);
    }
};

TEST_F(PressExplorerTest, ItsToolsShowAfterAContextWithoutTools)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(window->currentContext(), explorer);
    ASSERT_NE(explorer->toolBar(), nullptr);
    ContextToolArea* tools = window->contextArea()->toolArea();
    // As a context without tools of its own leaves the band.
    tools->hide();
    // The explorer is already the current context, so this enters it again without a switch. A
    // hidden area stays hidden until someone shows it, which makes the explorer itself responsible
    // for that.
    window->refreshActiveContext();
    EXPECT_EQ(tools->currentWidget(), explorer->toolBar());
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also depend on
    // the window being on screen.
    EXPECT_FALSE(tools->isHidden());
}

TEST_F(PressExplorerTest, EnteringShowsTheTitleBandAndTheSelectedObjectAndNavigatorAreas)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(window->currentContext(), explorer);
    // As the grouped list of all presses, or a context that uses neither
    // area, leaves them.
    window->contextArea()->titleArea()->hide();
    // Three areas are hidden by hand, so each of the later checks can pass only if entering the
    // context shows that area again.
    window->selectedObjectArea()->hide();
    window->navigatorAreaWidget()->hide();
    window->refreshActiveContext();
    EXPECT_EQ(window->currentContext(), explorer);
    EXPECT_FALSE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
}

TEST_F(PressExplorerTest, ShowsTheConfigurationsOfThePress)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(window->currentContext(), explorer);
    // The key is given without a suffix, but the view type is stored under
    // "DigitalPress/ViewType_v2", as the settings test shows.
    EXPECT_EQ(explorer->settingsKey(), "DigitalPress/ViewType");
    EXPECT_EQ(explorer->title(), press("WS-1")->name());
    EXPECT_FALSE(explorer->smallIcon().isNull());
    EXPECT_EQ(explorer->librarySection(), 5) << "the section of its parent";
    // clang-format off
    const struct { ViewType type; bool supported; } table[] = {
        {ViewType::List, true}, {ViewType::GroupedList, false}, {ViewType::Icon, false}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);

    ColorObjectListView* view = explorer->listView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(explorer->itemView(), view);
    EXPECT_EQ(window->contextArea()->currentWidget(), view);
    // The main window's name is the prefix, so views of different windows can be told apart by
    // object name.
    EXPECT_EQ(view->objectName(), window->mainWindow()->objectName() + "/DIGITAL PRESS EXPLORER LIST VIEW");
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    std::vector<std::string> identifiers;
    for (const auto& column : view->listModel()->columns())
        identifiers.push_back(column->identifier());
    // Order and spelling both count. InkSet has position 3, the section which the settings test
    // resizes, and its identifier is the last part of the key under which its width is stored.
    // Renaming an identifier would therefore lose the stored width.
    EXPECT_EQ(identifiers,
              (std::vector<std::string>{"", "Substrate", "Print Dimensions", "InkSet", "InkType", "Screening",
                                        "InkLimitation", "Profile", "Status", "LastAction", "Keywords"}));
    EXPECT_EQ(view->model()->rowCount(), 3) << "WS-1 has three configurations";
    EXPECT_EQ(explorer->selectedObjectView(), explorer->selectedItemView());

    // Another press replaces the rows and the title.
    explorer->setPress(press("OTHER-2"));
    EXPECT_EQ(explorer->title(), press("OTHER-2")->name());
    EXPECT_EQ(view->model()->rowCount(), 1);
}

TEST_F(PressExplorerTest, ToolBarHoldsThePressVerbsAndThePrintButton)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    DigitalPressToolBar* bar = explorer->pressToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(explorer->toolBar(), bar);
    EXPECT_EQ(explorer->titleBar(), nullptr);
    const QList<QAction*> entries = bar->actions();
    // Guards the fixed positions read below. Three verbs and the print button make four, so at
    // least one more entry lies between them, and its content is left open.
    ASSERT_GE(entries.size(), 5);
    Actions* actions = window->actions();
    EXPECT_EQ(entries[0], actions->toolBarAction(ActionId::SetInkLimits));
    EXPECT_EQ(entries[1], actions->toolBarAction(ActionId::SetProfile));
    EXPECT_EQ(entries[2], actions->toolBarAction(ActionId::RefineSpotColors));
    ASSERT_NE(bar->printButton(), nullptr);
    // A widget in a QToolBar is represented by an action, so the button is found through
    // widgetForAction and not in the action list itself.
    EXPECT_EQ(bar->widgetForAction(entries.back()), bar->printButton()) << "the print button comes last";
}

TEST_F(PressExplorerTest, ConnectsTheVerbsOfTheSelectedConfiguration)
{
    ModelsTest::RecordingPressHistory history;
    setPressDeviceHistory(&history);
    auto refine = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    // These two fields name the configuration the task belongs to. They agree with the
    // configuration under which the record is stored, and all this happens before the explorer
    // opens.
    refine->DigitalPressId = "WS-1";
    refine->CmsId = 2;
    incompleteWorkModel()->storeRefineSpotColorsRecord(configuration("WS-1", 2), refine);
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);

    // EditPrintSettings is left out of this list because it is expected to stay disabled for every
    // selection, not just for the empty one.
    const int verbs[] = {ActionId::SetProfile,           ActionId::RefineSpotColors,
                         ActionId::RemoveProfile,        ActionId::MakeCurrentConfiguration,
                         ActionId::OpenColorStrategy,    ActionId::PrintInkBook,
                         ActionId::RemoveUnfinishedTask, ActionId::SetInkLimits,
                         ActionId::RemoveInkLimitation};
    // Nothing selected: every verb stays disabled, and 43 is never connected.
    for (const int id : verbs)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(enabled(ActionId::EditPrintSettings));

    // clang-format off
    // WS-1 2 is current, has a profile, an ink limitation and a task;
    // WS-1 1 has neither profile nor limitation.
    const struct { int cms; bool refine, removeProfile, makeCurrent, print, removeTask, removeLimits; } cases[] = {
        {2, true,  true,  false, true,  true,  true},
        {1, false, false, true,  false, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The enabled states describe the selected configuration, so nothing below has a meaning
        // if the selection failed. For WS-1 1 four verbs remain: SetProfile, SetInkLimits,
        // OpenColorStrategy and MakeCurrentConfiguration.
        ASSERT_TRUE(select(explorer, c.cms)) << c.cms;
        EXPECT_TRUE(enabled(ActionId::SetProfile)) << c.cms;
        EXPECT_EQ(enabled(ActionId::RefineSpotColors), c.refine) << c.cms;
        EXPECT_EQ(enabled(ActionId::RemoveProfile), c.removeProfile) << c.cms;
        EXPECT_EQ(enabled(ActionId::MakeCurrentConfiguration), c.makeCurrent) << c.cms;
        EXPECT_TRUE(enabled(ActionId::OpenColorStrategy)) << c.cms;
        EXPECT_EQ(enabled(ActionId::PrintInkBook), c.print) << c.cms;
        EXPECT_EQ(enabled(ActionId::RemoveUnfinishedTask), c.removeTask) << c.cms;
        EXPECT_TRUE(enabled(ActionId::SetInkLimits)) << c.cms;
        EXPECT_EQ(enabled(ActionId::RemoveInkLimitation), c.removeLimits) << c.cms;
        EXPECT_FALSE(enabled(ActionId::EditPrintSettings)) << c.cms;
    }

    // MAKE CURRENT CONFIGURATION on WS-1 1.
    // The press tells its lists, and the actions follow at once.
    int changes = 0;
    // The scoped connection ends with the test body. The slot refers to the local counter, so it
    // must not stay connected to the press after that.
    boost::signals2::scoped_connection counting =
        press("WS-1")->changed.connect([&changes](const ColorObjectModel&) { ++changes; });
    // Acts on WS-1 1, which is still selected from the last case of the loop. The order of the
    // cases therefore matters here.
    window->actions()->action(ActionId::MakeCurrentConfiguration)->trigger();
    EXPECT_EQ(press("WS-1")->currentCalibration(), configuration("WS-1", 1));
    // One change may be announced more than once, so only a lower bound is checked.
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(enabled(ActionId::MakeCurrentConfiguration)) << "it is current now";

    // The context menu, in its groups.
    PopupMenu menu;
    // Verbs that do not apply keep their entry: EditPrintSettings is expected in the menu although
    // it was disabled for both configurations.
    explorer->fillContextMenu(&menu, window->actions(), explorer->listView()->selectionModel());
    const std::vector<int> known = {ActionId::SetProfile,           ActionId::RemoveProfile,
                                    ActionId::SetInkLimits,         ActionId::RemoveInkLimitation,
                                    ActionId::RemoveUnfinishedTask, ActionId::MakeCurrentConfiguration,
                                    ActionId::RefineSpotColors,     ActionId::PrintInkBook,
                                    ActionId::EditPrintSettings,    ActionId::OpenColorStrategy};
    // Here -1 marks the break between two groups. Ten verbs and six breaks make sixteen entries.
    const std::vector<int> expected = {ActionId::SetProfile,
                                       ActionId::RemoveProfile,
                                       -1,
                                       ActionId::SetInkLimits,
                                       ActionId::RemoveInkLimitation,
                                       -1,
                                       ActionId::RemoveUnfinishedTask,
                                       -1,
                                       ActionId::MakeCurrentConfiguration,
                                       ActionId::RefineSpotColors,
                                       -1,
                                       ActionId::PrintInkBook,
                                       ActionId::EditPrintSettings,
                                       -1,
                                       ActionId::OpenColorStrategy,
                                       -1};
    const std::vector<int> ids = menuIds(menu, known);
    // Other entries may follow, so only the beginning is compared. The size check comes first
    // because begin() plus the expected size would otherwise run past the end.
    ASSERT_GE(ids.size(), expected.size());
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + expected.size()), expected);
}

TEST_F(PressExplorerTest, SetProfileKeepsOnlyTheLatestDialogsConnection)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(select(explorer, 1));
    QAction* setProfile = window->actions()->action(ActionId::SetProfile);
    ASSERT_TRUE(setProfile->isEnabled());
    // The second trigger arrives while the first dialog is still open, which is possible because
    // this dialog does not block the caller.
    setProfile->trigger();
    setProfile->trigger();
    const QList<DigitalPressChooseProfileDialog*> dialogs =
        window->mainWindow()->findChildren<DigitalPressChooseProfileDialog*>();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(explorer->configurationActions().hasChooseProfileConnection());
    // The first one closing changes nothing; the latest one ends the link.
    DigitalPressChooseProfileDialog* first = dialogs.front();
    DigitalPressChooseProfileDialog* latest = dialogs.back();
    // The explorer keeps one connection, and by now it belongs to the second dialog. Closing the
    // older one must not cut it.
    first->reject();
    EXPECT_TRUE(explorer->configurationActions().hasChooseProfileConnection());
    latest->reject();
    EXPECT_FALSE(explorer->configurationActions().hasChooseProfileConnection());
}

TEST_F(PressExplorerTest, RowButtonSetsInkLimitsFirst)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    // WS-1 1 has no ink limitation on a press that limits inks.
    ASSERT_TRUE(select(explorer, 1));
    QString opened;
    // The dialog for ink limits blocks the click handler in its own event loop, so the code that
    // closes it has to be queued beforehand. The timer fires inside that loop, notes the class
    // name and rejects the dialog; without this the test would hang.
    QTimer::singleShot(0, [&opened] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->reject();
        }
    });
    explorer->configurationActions().onConfigurationButtonClicked();
    // The name is filled in only if a modal dialog was really open, so a non-empty text proves
    // that it appeared.
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_TRUE(window->mainWindow()->findChildren<DigitalPressChooseProfileDialog*>().isEmpty());

    // WS-1 2 has one: the profile is next.
    ASSERT_TRUE(select(explorer, 2));
    // No timer is needed this time: the profile dialog is not modal, the call returns at once, and
    // the dialog is left among the window's children.
    explorer->configurationActions().onConfigurationButtonClicked();
    EXPECT_EQ(window->mainWindow()->findChildren<DigitalPressChooseProfileDialog*>().size(), 1);
}

TEST_F(PressExplorerTest, SettingsKeepViewTypeAndColumnWidths)
{
    DigitalPressExplorerController* explorer = openPress();
    ASSERT_NE(explorer, nullptr);
    // Section 3 is the InkSet column; 111 differs from its default width of 120, so the stored
    // value must come from this resize.
    explorer->listView()->horizontalHeader()->resizeSection(3, 111);
    explorer->saveSettings();
    // QSettings objects for the same storage within one process see each other's changes at once,
    // so no sync is needed between saving and reading.
    QSettings settings;
    EXPECT_EQ(settings.value("DigitalPress/ListView/InkSet").toInt(), 111);
    // The default of -1 separates a missing entry from a stored 0.
    EXPECT_EQ(settings.value("DigitalPress/ViewType_v2", -1).toInt(), 0);
    // A stored type it does not offer falls back to the list.
    settings.setValue("DigitalPress/ViewType_v2", 2);
    // The explorer shows its list before this call as well, so the point is that the stored 2 is
    // not taken over.
    explorer->restoreSettings();
    EXPECT_EQ(explorer->viewType(), ViewType::List);
}

} // namespace
