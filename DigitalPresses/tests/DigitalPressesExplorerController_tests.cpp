/*
 * Runs the presses explorer inside a real application window and checks its views, its saved
 * settings and the actions it connects. Most tests open the window, show the grouped list, select
 * a configuration and then read or trigger the window's actions. Records that the explorer should
 * find at start are stored before open(). Actions that raise a modal dialog block until it closes,
 * so the timer or answerer that closes it is set up before the trigger. The last test checks
 * module start-up, which registers explorer factories for the whole process.
 */
#include "DigitalPresses/ConfigurationActions.h"
#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/tests/PressExplorerFixture.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Models/LibrarySelectionModels.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/PopupMenu.h"

#include <QTimer>
#include <QDialog>
#include <QApplication>
#include <QAction>
#include <QHeaderView>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace PressSessionsTest;

// Adds to the window fixture the two steps these tests share: storing an unfinished refine task
// and selecting a configuration. The tests use the window's members only after open().
class PressesExplorerTest : public PressWindowTest
{
protected:
    DigitalPressesExplorerController* open() { return openWindow(); }

    void storeRefineTask(const char* pressId, int cmsId)
    {
        // The ids set below must name the same configuration as the one the record is stored
        // under. Both come from the same two arguments, so they can't drift apart.
        auto refine = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        refine->DigitalPressId = pressId;
        refine->CmsId = cmsId;
        incompleteWorkModel()->storeRefineSpotColorsRecord(configuration(pressId, cmsId), refine);
    }
    // Selects the wanted configuration's row of the grouped list; false
    // when the explorer then does not see it as the selection.
    bool selectRow(DigitalPressesExplorerController* explorer, const DigitalPressCalibrationModelPtr& wanted)
    {
        // Two conditions: the row must be found and selected in the view, and the explorer must
        // report that same object. The second is not evaluated if the first fails.
        return selectObject(explorer->groupedListView(), wanted) && explorer->selectedConfiguration() == wanted;
    }
};

TEST_F(PressesExplorerTest, StartUpRegistersAGroupedListOfAllConfigurationsAndPressCards)
{
    // True before open() already: the factory is registered by start-up, not by opening the
    // window.
    EXPECT_TRUE(hasSectionExplorerFactory(DigitalPressesSection));
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 5);
    EXPECT_EQ(explorer->settingsKey(), "DigitalPresses/ViewType");
    // clang-format off
    const struct { ViewType type; bool supported; } table[] = {
        {ViewType::List, false}, {ViewType::GroupedList, true}, {ViewType::Icon, true}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);

    ColorObjectListView* view = explorer->groupedListView();
    ASSERT_NE(view, nullptr);
    // The name starts with the main window's object name, so it varies with the window and is
    // built here in the same way.
    EXPECT_EQ(view->objectName(), window->mainWindow()->objectName() + "/DIGITAL PRESSES EXPLORER GROUPED LIST VIEW");
    std::vector<std::string> identifiers;
    for (const auto& column : view->listModel()->columns())
        identifiers.push_back(column->identifier());
    // The order matters beyond this check: another test resizes a column by its position, 4, and
    // expects the width under "InkSet".
    EXPECT_EQ(identifiers,
              (std::vector<std::string>{"Name", "", "Substrate", "Print Dimensions", "InkSet", "InkType", "Screening",
                                        "InkLimitation", "Profile", "Status", "LastAction", "Keywords"}))
        << "a press supports ink limits: the column is there";
    EXPECT_EQ(view->listModel()->columns().front()->title(), translateToQString("PRESS NAME"));
    EXPECT_EQ(view->listModel()->columns().back()->title(), translateToQString("CONFIGURATION KEYWORDS"));

    explorer->showView(ViewType::GroupedList);
    EXPECT_EQ(window->contextArea()->currentWidget(), view);
    ASSERT_TRUE(explorer->groupedListModel()->parentModel());
    // Four configurations under two press groups.
    const QAbstractItemModel* shown = view->QTableView::model();
    std::set<std::string> substrates;
    int configurations = 0;
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        // The count is advanced together with the child row. With three configurations under WS-1
        // and one under OTHER-2 it ends at 4.
        for (int child = 0; child < shown->rowCount(index); ++child, ++configurations)
            substrates.insert(shown->index(child, 2, index).data().toString().toStdString());
        // A top-level row without children counts only if it carries an object; an empty group
        // adds nothing.
        if (shown->rowCount(index) == 0 && index.data(ColorObjectItemRole).isValid())
            ++configurations;
    }
    EXPECT_EQ(configurations, 4);
}

TEST_F(PressesExplorerTest, OpeningTheExplorerRestoresWaitingSessions)
{
    // The record has to be stored before the window opens, since opening is what turns it into a
    // session.
    auto record = makeInlineSessionRecord("4242", configuration("WS-1", 3), false);
    incompleteWorkModel()->storeInlineMeasurementSessionRecord("4242", record);
    // Storing alone must not create the session. Without this check the one after open() would
    // prove little.
    EXPECT_FALSE(inlineMeasurementSessionSignal().findSession("4242"));
    ASSERT_NE(open(), nullptr);
    const auto restored = inlineMeasurementSessionSignal().findSession("4242");
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->state(), 1);
    // Compares the objects themselves: the session must refer to the library's configuration and
    // not to a copy.
    EXPECT_EQ(restored->pressConfiguration(), configuration("WS-1", 3));
}

TEST_F(PressesExplorerTest, ColumnWidthsAreRememberedByIdentifier)
{
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Section 4 is the ink set column, counting from 0: Name, the unnamed column, Substrate, Print
    // Dimensions, InkSet.
    explorer->groupedListView()->horizontalHeader()->resizeSection(4, 133);
    explorer->saveSettings();
    // Read through a fresh QSettings, so the value must have been written by saveSettings(). The
    // key ends in the column's identifier and not its number, so a width stays with its column if
    // the order changes.
    EXPECT_EQ(QSettings().value("DigitalPresses/GroupedListView/ColumnWidths/InkSet").toInt(), 133);
}

TEST_F(PressesExplorerTest, RemovesTheUnfinishedTaskOfTheSelectedConfiguration)
{
    // Stored before the window opens, so the task is already there when the row is selected.
    storeRefineTask("WS-1", 1);
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    QAction* remove = window->actions()->action(ActionId::RemoveUnfinishedTask);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(selectRow(explorer, configuration("WS-1", 1)));
    ASSERT_TRUE(remove->isEnabled());
    // Must exist before the trigger, which doesn't return until the question is answered.
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    remove->trigger();
    // Exactly one question: removing the task must neither skip the confirmation nor ask twice.
    EXPECT_EQ(answerer.texts().size(), 1);
    EXPECT_FALSE(incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 1)));
    // The test doesn't call updateActions() here, so the removal itself has to lead to the action
    // being refreshed.
    EXPECT_FALSE(remove->isEnabled()) << "nothing left to remove";
}

TEST_F(PressesExplorerTest, RefineSpotColorsShowsTheSavedTaskAndOpensForTheSelection)
{
    storeRefineTask("WS-1", 2);
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    QAction* action = window->actions()->action(ActionId::RefineSpotColors);
    ASSERT_NE(action, nullptr);
    // Taken before a row is selected, as the selection adds the line about the unfinished task to
    // the tip.
    const QString plainTip = action->toolTip();
    ASSERT_TRUE(selectRow(explorer, configuration("WS-1", 2)));
    ASSERT_TRUE(action->isEnabled());
    EXPECT_EQ(action->toolTip(), plainTip + "\n" + translateToQString("UNFINISHED REFINE SPOT COLORS TASK."));

    // The opener runs for the selected configuration: whatever it shows
    // first (the wizard or a question) is modal over the window.
    QStringList titles;
    // A repeating timer, because the opener may show more than one dialog in turn. Each tick
    // rejects the dialog that is up at that moment and does nothing if there is none.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&titles] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titles << modal->windowTitle();
            modal->reject();
        }
    });
    // Started before the trigger: a modal dialog would otherwise hold the test inside trigger()
    // with nothing to close it.
    closer.start(20);
    action->trigger();
    closer.stop();
    ASSERT_FALSE(titles.isEmpty());
    // Only the first title is checked, as either the wizard or a message may come first.
    EXPECT_TRUE(titles.front() == translateToQString("REFINE SPOT COLORS")
                || titles.front() == translateToQString("MESSAGE"))
        << titles.front().toStdString();

    // Without a selection the action is released with its own tip, and
    // the handler opens nothing.
    explorer->groupedListView()->selectionModel()->clearSelection();
    // Clearing the selection is followed by an explicit refresh, so the two checks below read the
    // up-to-date state.
    window->updateActions();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->toolTip(), plainTip);
    // Empties the list of the first run, so that any title found at the end comes from the call
    // below.
    titles.clear();
    closer.start(20);
    // Called directly, past the disabled action, so the handler itself has to cope with an empty
    // selection. The timer runs again in case a dialog does appear.
    explorer->configurationActions().refineSpotColorsOfSelection();
    QApplication::processEvents();
    closer.stop();
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(PressesExplorerTest, RegistersThePressVerbs)
{
    ASSERT_NE(open(), nullptr);
    // clang-format off
    const struct { int id; const char* text; const char* tip; } cases[] = {
        {ActionId::SetProfile,                 "SET PROFILE...",               "SET PROFILE TIP"},
        {ActionId::ClearUnfinishedRefinement,  "CLEAR UNFINISHED REFINEMENT",  "CLEAR UNFINISHED REFINEMENT TIP"},
        {ActionId::RefineSpotColors,           "REFINE SPOT COLORS...",        "REFINE SPOT COLORS TIP"},
        {ActionId::RemoveProfile,              "REMOVE PROFILE",               nullptr},
        {ActionId::MakeCurrentConfiguration,   "MAKE CURRENT CONFIGURATION",   nullptr},
        {ActionId::ChangeCurrentConfiguration, "CHANGE CURRENT CONFIGURATION", nullptr},
        {ActionId::EditPrintSettings,          "EDIT PRINT SETTINGS...",       nullptr},
        {ActionId::OpenColorStrategy,          "OPEN COLOR STRATEGY...",       nullptr},
        {ActionId::ClearUnfinishedProfile,     "CLEAR UNFINISHED PROFILE",     "CLEAR UNFINISHED PROFILE TIP"},
        {ActionId::SetInkLimits,               "SET INK LIMITS...",            nullptr},
        {ActionId::RemoveInkLimitation,        "REMOVE INK LIMITATION",        nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A null tip in the table means that the status tip must be empty, not that it goes
        // unchecked. The ASSERT comes first because a missing action would be dereferenced in the
        // next lines.
        QAction* action = window->actions()->action(c.id);
        ASSERT_NE(action, nullptr) << c.text;
        EXPECT_EQ(action->text(), translateToQString(c.text));
        EXPECT_EQ(action->statusTip(), c.tip ? translateToQString(c.tip) : QString()) << c.text;
    }
}

TEST_F(PressesExplorerTest, ConnectsTheVerbsThatFitTheSelectedConfiguration)
{
    // Configurations with a profile are calibrated (status 0).
    ModelsTest::RecordingPressHistory history;
    setPressDeviceHistory(&history);
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    const auto select = [&](const DigitalPressCalibrationModelPtr& wanted) { return selectRow(explorer, wanted); };
    // Looks the action up without a null check, so it is meant for ids that are known to be
    // registered.
    const auto enabled = [this](int id) { return window->actions()->action(id)->isEnabled(); };
    // WS-1 limits inks; WS-1 2 is current and has an ink limitation and a
    // profile; WS-1 1 has neither; OTHER-2 does not limit inks.
    // clang-format off
    const struct { const char* press; int cms; bool setLimits, removeLimits, removeProfile, makeCurrent, refine; } cases[] = {
        {"WS-1",    2, true,  true,  true,  false, true},
        {"WS-1",    1, true,  false, false, true,  false},
        {"OTHER-2", 5, false, false, true,  false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Stops the test if the row can't be selected, as the flags would then describe the
        // previous selection. For WS-1 1 only the limits can be set and the configuration made
        // current: it has no limitation to remove and no profile to remove or refine.
        ASSERT_TRUE(select(configuration(c.press, c.cms))) << c.press << ' ' << c.cms;
        EXPECT_EQ(enabled(ActionId::SetInkLimits), c.setLimits) << c.press << ' ' << c.cms;
        EXPECT_EQ(enabled(ActionId::RemoveInkLimitation), c.removeLimits) << c.press << ' ' << c.cms;
        EXPECT_EQ(enabled(ActionId::RemoveProfile), c.removeProfile) << c.press << ' ' << c.cms;
        EXPECT_EQ(enabled(ActionId::MakeCurrentConfiguration), c.makeCurrent) << c.press << ' ' << c.cms;
        EXPECT_EQ(enabled(ActionId::RefineSpotColors), c.refine) << c.press << ' ' << c.cms;
        // The same for every row. No unfinished task or profile is stored in this test, so both
        // clearing verbs stay disabled.
        EXPECT_TRUE(enabled(ActionId::OpenColorStrategy));
        EXPECT_FALSE(enabled(ActionId::ClearUnfinishedRefinement));
        EXPECT_FALSE(enabled(ActionId::ClearUnfinishedProfile));
    }

    // The context menu lists the verbs in their groups, connected or not.
    {
        PopupMenu menu;
        explorer->fillContextMenu(&menu, window->actions(), explorer->groupedListView()->selectionModel());
        std::vector<int> ids;
        for (QAction* entry : menu.actions()) {
            // -1 stands for a separator and -2 for an entry outside the list below. Entries are
            // matched by pointer, so the menu must contain the window's own actions; a new action
            // with the same text would show up as -2.
            int id = entry->isSeparator() ? -1 : -2;
            for (const int known :
                 {ActionId::SetProfile, ActionId::RemoveProfile, ActionId::SetInkLimits, ActionId::RemoveInkLimitation,
                  ActionId::RemoveUnfinishedTask, ActionId::MakeCurrentConfiguration, ActionId::RefineSpotColors,
                  ActionId::PrintInkBook, ActionId::EditPrintSettings, ActionId::OpenColorStrategy})
                if (window->actions()->action(known) == entry)
                    id = known;
            ids.push_back(id);
        }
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
        // Only the start of the menu is compared, so further entries may follow. The size check
        // keeps the iterator below from running past the end of a shorter menu.
        ASSERT_GE(ids.size(), expected.size());
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + expected.size()), expected);
    }

    // SET INK LIMITS... opens the assignment dialog under the list.
    ASSERT_TRUE(select(configuration("WS-1", 1)));
    QString opened;
    // Queued before the trigger and run by the dialog's event loop. If no dialog opens, the name
    // stays empty and the check below fails.
    QTimer::singleShot(0, [&opened] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->reject();
        }
    });
    window->actions()->action(ActionId::SetInkLimits)->trigger();
    EXPECT_FALSE(opened.isEmpty());
    // Without a configuration the function must return at once. No timer is waiting here, so a
    // dialog would block the test.
    EXPECT_EQ(assignInkLimitationToConfiguration(nullptr, DigitalPressCalibrationModelPtr()), QDialog::Rejected);

    // MAKE CURRENT CONFIGURATION makes WS-1 1 the press's current one.
    window->actions()->action(ActionId::MakeCurrentConfiguration)->trigger();
    EXPECT_EQ(press("WS-1")->currentCalibration(), configuration("WS-1", 1));

    // OPEN COLOR STRATEGY... asks for a strategy; cancelling opens nothing.
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Recognises the dialog by a child widget's object name, searched at any depth.
            // Renaming that widget breaks this check.
            asked = modal->findChild<QWidget*>(QStringLiteral("candidateList")) != nullptr;
            modal->reject();
        }
    });
    window->actions()->action(ActionId::OpenColorStrategy)->trigger();
    EXPECT_TRUE(asked);
}

// A suite of its own, so that its process has started no module before.
TEST(DigitalPressesModuleStart, StartsWithTheTaskRecordsModule)
{
    // Registration lasts for the whole process, so the test means something only if the factory is
    // absent at first. The ASSERT stops it otherwise.
    ASSERT_FALSE(hasSectionExplorerFactory(DigitalPressesSection));
    // Only the initialiser of the task records module is called here, yet the presses' factory
    // must be registered afterwards: starting the one module has to start the other.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__());
    EXPECT_TRUE(hasSectionExplorerFactory(DigitalPressesSection));
}

} // namespace
