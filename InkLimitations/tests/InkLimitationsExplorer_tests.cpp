// The ink limitations explorer in a main window over a real colour-settings
// folder with a press front end, and the dialog that assigns a set to a
// press configuration.
#include "InkLimitations/InkLimitationAssignDialog.h"
#include "InkLimitations/InkLimitationsExplorerController.h"
#include "InkLimitations/ModuleInitialisers.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/tests/MainWindowsTestSupport.h"
#include "Controller/WindowController.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/tests/PressFixture.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/tests/ModalScript.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/tests/EventLoop.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Opens the explorer on four sets, each there for one case: "Limit" can be changed, "Locked" is
// read-only, "Half done" has no total and does not open, and "Other Set" belongs to another ink
// set. Tests call open() first, then select(), and compare both the list and the files in the
// library with what they expect.
class InkLimitationsExplorerTest : public ModelsTest::PressTest
{
protected:
    void SetUp() override
    {
        PressTest::SetUp();
        // The preference is shared by the whole process, so its value is kept for TearDown() to
        // put back; otherwise it would leak into later tests.
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        fs::create_directories(m_dir / "cms" / "inklimit");
        addSet("Limit", "inkset = 2\ntotal = 300\n");
        addSet("Locked", "inkset = 2\ntotal = 280\nreadonly = 1\n");
        addSet("Half done", "inkset = 2\n");
        addSet("Other Set", "inkset = 0\ntotal = 320\n");
        // A change to a press configuration needs a device history to be recorded in. The front
        // end is given a pointer to this member, and the failure test takes it away again.
        setPressDeviceHistory(&history);
        // Runs before every test, so it also has to succeed when the explorer was registered
        // earlier in the same process.
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkLimitations__());
    }
    void TearDown() override
    {
        // The windows show the models, so they are closed while the base fixture still holds those
        // models.
        closeAllMainWindows();
        ProofServerPreferences::instance()->setOption(savedOption);
        PressTest::TearDown();
    }
    // Writes the file directly, past the library's own creation, which allows incomplete and
    // read-only sets. The temporary stream closes the file before the reload reads it, so a set
    // added while a window is open is listed too.
    void addSet(const std::string& name, const std::string& text)
    {
        std::ofstream(TCMSIL_InkLimitFile(m_library, name.c_str())) << text;
        colorObjectDatabaseModel()->inkLimitations()->loadChildren(true, nullptr, nullptr);
    }
    // Returns null when the section has no explorer or one of another type, so callers assert on
    // the result. The explorer is also made the window's shown context, as it would be for a user.
    InkLimitationsExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer = dynamic_cast<InkLimitationsExplorerController*>(
            window->libraryController()->sectionExplorer(InkLimitationsSection));
        if (explorer)
            window->showLibraryContext(explorer);
        return explorer;
    }
    // Gives -1 when no row has exactly this name, capitals included. The qualified call reaches
    // Qt's item model whatever ColorObjectListView itself offers as model().
    int rowOf(InkLimitationsExplorerController* explorer, const std::string& name)
    {
        const QAbstractItemModel* model = explorer->listView()->QTableView::model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (const auto object = colorObjectFromIndex(model->index(row, 0)); object && object->name() == name)
                return row;
        return -1;
    }
    // Clears the selection and then adds row by row; the plain Select flag keeps the rows added
    // before. An empty list therefore just deselects. A name that is not found ends this helper,
    // though not the calling test.
    void select(InkLimitationsExplorerController* explorer, const std::vector<std::string>& names)
    {
        QItemSelectionModel* selection = explorer->listView()->selectionModel();
        selection->clearSelection();
        for (const std::string& name : names) {
            const int row = rowOf(explorer, name);
            ASSERT_GE(row, 0) << name;
            selection->select(explorer->listView()->QTableView::model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // enabled() reads the state the actions were last given, so they are updated after each
        // new selection.
        window->updateActions();
    }
    bool enabled(int id) const { return window->actions()->action(id)->isEnabled(); }
    // Asks the library instead of the model, so a test sees what is really stored and not just
    // what the list shows.
    std::set<std::string> setNames() const
    {
        std::set<std::string> names;
        for (const std::string& n : TCMSIL_ListAll(m_library, false))
            names.insert(n);
        return names;
    }

    int savedOption = 0;
    // Borrowed, and closed through closeAllMainWindows(). Null until open() has run, so select()
    // and enabled() need open() before them.
    WindowController* window = nullptr;
    ModelsTest::RecordingPressHistory history;
};

} // namespace

TEST_F(InkLimitationsExplorerTest, StartUpRegistersTheExplorerWithItsListAndColumns)
{
    EXPECT_TRUE(hasSectionExplorerFactory(InkLimitationsSection));
    InkLimitationsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Written as a number, and the settings key below as plain text, so that a change to either is
    // noticed here.
    EXPECT_EQ(explorer->librarySection(), 7);
    EXPECT_EQ(explorer->settingsKey(), "InkLimitations/ViewType");
    EXPECT_EQ(explorer->title(), translateToQString("ALL INK LIMITATIONS").toStdString());
    EXPECT_TRUE(explorer->isViewTypeSupported(ViewType::List));
    EXPECT_FALSE(explorer->isViewTypeSupported(ViewType::GroupedList));
    ColorObjectListView* view = explorer->listView();
    ASSERT_NE(view, nullptr);
    // The name starts with that of the window, so it is built from the window at hand.
    EXPECT_EQ(view->objectName(), window->mainWindow()->objectName() + "/INK LIMITATIONS EXPLORER LIST VIEW");
    std::vector<std::string> ids;
    for (const auto& column : view->listModel()->columns())
        ids.push_back(column->identifier());
    EXPECT_EQ(ids, (std::vector<std::string>{"Name", "Ink Set", "DateModified", "Keywords"}));
    EXPECT_EQ(view->listModel()->columns()[0]->title(), translateToQString("INK LIMITATION NAME"));
    EXPECT_EQ(view->listModel()->columns()[0]->editTriggers(), 4);
    // "Half done" counts as well: a set that does not open is still listed.
    EXPECT_EQ(view->QTableView::model()->rowCount(), 4);
    // The rename question is on to begin with; duplicating a set turns it off.
    EXPECT_TRUE(explorer->confirmRename());
    QAction* add = window->actions()->action(ActionId::AddInkLimitationSet);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->toolTip(), translateToQString("THIS WILL START A WIZARD TO CREATE A NEW INK LIMITATION"));
}

TEST_F(InkLimitationsExplorerTest, ConnectsTheVerbsThatTheSelectionAllows)
{
    InkLimitationsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // clang-format off
    const struct { std::vector<std::string> selected; bool add, duplicate, rename, remove; } table[] = {
        {{},                   true, false, false, false},
        {{"Locked"},           true, true,  false, false},
        {{"Limit"},            true, true,  true,  true},
        {{"Limit", "Locked"},  true, false, false, false},
    };
    // clang-format on
    for (const auto& row : table) {
        // "Locked" can be copied but not renamed or deleted. With two sets selected, duplicating
        // and renaming are off, and here deleting is off too because one of the two is read-only.
        select(explorer, row.selected);
        const std::string label = row.selected.empty() ? "none" : row.selected.front();
        EXPECT_EQ(enabled(ActionId::AddInkLimitationSet), row.add) << label;
        EXPECT_EQ(enabled(ActionId::Duplicate), row.duplicate) << label;
        EXPECT_EQ(enabled(ActionId::Rename), row.rename) << label;
        EXPECT_EQ(enabled(ActionId::Delete), row.remove) << label;
    }

    // The context menu lists the three verbs only with a selection.
    PopupMenu menu;
    // Adds nothing without a selection, so the same menu can be filled again below with its
    // entries still starting at index 0.
    select(explorer, {});
    explorer->fillContextMenu(&menu, window->actions(), explorer->listView()->selectionModel());
    EXPECT_TRUE(menu.actions().isEmpty());
    // This selection disables all three verbs, yet they are listed: the menu depends on there
    // being a selection, not on what it allows.
    select(explorer, {"Limit", "Locked"});
    explorer->fillContextMenu(&menu, window->actions(), explorer->listView()->selectionModel());
    // Guards the three lookups below and leaves room for further entries after them.
    ASSERT_GE(menu.actions().size(), 3);
    // Compares pointers: the menu holds the window's own actions, so enabling or disabling one
    // shows in both places.
    EXPECT_EQ(menu.actions()[0], window->actions()->action(ActionId::Delete));
    EXPECT_EQ(menu.actions()[1], window->actions()->action(ActionId::Rename));
    EXPECT_EQ(menu.actions()[2], window->actions()->action(ActionId::Duplicate));
}

TEST_F(InkLimitationsExplorerTest, DuplicatesUnderTheNextFreeNumberAndSelectsTheCopyWithoutTheRenameQuestion)
{
    InkLimitationsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {"Limit"});
    explorer->duplicateSelected();
    EXPECT_TRUE(setNames().count("Limit_(2)"));
    // Exactly one selected set means the copy has taken over the selection from "Limit".
    ASSERT_EQ(explorer->selectedInkLimitations().size(), 1u);
    EXPECT_EQ(explorer->selectedInkLimitations()[0]->name(), "Limit_(2)");
    // The user is expected to name a fresh copy, so that first rename goes through unasked.
    EXPECT_FALSE(explorer->confirmRename());

    // The copy's suffix is replaced; other capitals of a name count as taken.
    addSet("limit_(3)", "inkset = 2\ntotal = 300\n");
    select(explorer, {"Limit_(2)"});
    // "Limit_(2)" loses its suffix, which leaves "Limit". Number 2 is taken by the source and 3 by
    // "limit_(3)" despite its small letter, so the copy gets 4.
    explorer->duplicateSelected();
    EXPECT_TRUE(setNames().count("Limit_(4)"));

    // With the rename question off, a committed name is taken at once.
    const int row = rowOf(explorer, "Limit_(4)");
    ASSERT_GE(row, 0);
    const QModelIndex index = explorer->listView()->QTableView::model()->index(row, 0);
    // No script is waiting here, so a question box would find nobody to answer it.
    EXPECT_TRUE(explorer->applyInkLimitationName(index, QString("Copied Limit")));
    EXPECT_TRUE(setNames().count("Copied Limit"));
    // Ending the edit without a name has to leave the question switched on for ordinary renames.
    explorer->onNameEditAbandoned();
    EXPECT_TRUE(explorer->confirmRename());
}

TEST_F(InkLimitationsExplorerTest, RenamingAsksFirstAndKeepsTheNameOnNo)
{
    InkLimitationsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const QAbstractItemModel* model = explorer->listView()->QTableView::model();
    const QModelIndex index = model->index(rowOf(explorer, "Limit"), 0);
    // Its own name commits nothing and asks nothing.
    EXPECT_FALSE(explorer->applyInkLimitationName(index, QString("Limit")));
    {
        QString asked;
        // The script has to exist before the call, because the call does not return until the box
        // has been answered.
        ModalScript script({answerMessageBox(QMessageBox::No, &asked)});
        EXPECT_FALSE(explorer->applyInkLimitationName(index, QString("Renamed")));
        // Shows that the box really appeared; the false result alone could have had another cause.
        EXPECT_TRUE(script.done());
        EXPECT_EQ(asked, translateToQString("ARE YOU SURE YOU WANT TO RENAME THE SELECTED INK LIMITATION SET?"));
        EXPECT_TRUE(setNames().count("Limit"));
    }
    {
        ModalScript script({answerMessageBox(QMessageBox::Yes)});
        // The index from the start still serves, since answering No left the list as it was.
        EXPECT_TRUE(explorer->applyInkLimitationName(index, QString("Renamed")));
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(setNames().count("Renamed"));
    // Together with the line above this tells a rename from a copy: the new name is there and the
    // old one is gone.
    EXPECT_FALSE(setNames().count("Limit"));
    // A taken name is refused by the name rules; other capitals of its own
    // name pass.
    const QModelIndex renamed = model->index(rowOf(explorer, "Renamed"), 0);
    // 0 lets the name pass: "renamed" differs from the set's own name only in its first letter, so
    // it does not count as taken.
    EXPECT_EQ(explorer->validateInkLimitationName(renamed, QString("renamed")), 0);
    {
        ModalScript script({answerMessageBox(QMessageBox::Cancel)});
        // 2 is the answer when the user cancels the box about a refused name.
        EXPECT_EQ(explorer->validateInkLimitationName(renamed, QString("Other Set")), 2);
        EXPECT_TRUE(script.done());
    }
}

TEST_F(InkLimitationsExplorerTest, DeletingAsksAndListsTheSetsThatStay)
{
    InkLimitationsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {"Limit"});
    {
        QString asked;
        ModalScript script({answerMessageBox(QMessageBox::No, &asked)});
        explorer->deleteSelected();
        EXPECT_TRUE(script.done());
        // One selected set gets the singular question; the plural one is checked further down.
        EXPECT_EQ(asked, translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK LIMITATION?"));
        EXPECT_TRUE(setNames().count("Limit"));
    }
    {
        ModalScript script({answerMessageBox(QMessageBox::Yes)});
        explorer->deleteSelected();
        EXPECT_TRUE(script.done());
        EXPECT_FALSE(setNames().count("Limit"));
        // The set has to leave the list as well as the library.
        EXPECT_EQ(rowOf(explorer, "Limit"), -1);
    }
    // Two sets, one protected: the plural question, then the errors dialog
    // names the protected one, and the other goes.
    select(explorer, {"Locked", "Other Set"});
    QString asked;
    QString errorsTitle;
    // The steps run in order: first the question, then the errors dialog, whose title is noted
    // before it is closed.
    ModalScript script({answerMessageBox(QMessageBox::Yes, &asked), {isModal<MultipleErrorsDialog>(), [&](QWidget* w) {
                                                                         errorsTitle = w->windowTitle();
                                                                         static_cast<QDialog*>(w)->accept();
                                                                     }}});
    explorer->deleteSelected();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(asked, translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK LIMITATIONS?"));
    EXPECT_EQ(errorsTitle, translateToQString("ERROR DELETING INK LIMITATIONS"));
    EXPECT_TRUE(setNames().count("Locked"));
    // The refusal for "Locked" does not stop the rest: the other selected set is still deleted.
    EXPECT_FALSE(setNames().count("Other Set"));
}

TEST_F(InkLimitationsExplorerTest, TheAssignDialogOffersTheSetsOfTheConfigurationsInkSet)
{
    const DigitalPressCalibrationModelPtr config = configuration("WS-1", 3);
    ASSERT_TRUE(config);
    InkLimitationAssignDialog dialog(nullptr, config);
    EXPECT_EQ(dialog.objectName(), "SET INK LIMITS");
    // The dialog opens on making a new set, so the list is disabled and the user can continue
    // without choosing from it.
    EXPECT_TRUE(dialog.createNewButton()->isChecked());
    EXPECT_FALSE(dialog.listArea()->isEnabled());
    EXPECT_TRUE(dialog.continueButton()->isEnabled());
    // A std::set keeps the comparison independent of the order of the rows.
    std::set<std::string> offered;
    const QAbstractItemModel* model = dialog.listView()->QTableView::model();
    for (int row = 0; row < model->rowCount(); ++row)
        offered.insert(colorObjectFromIndex(model->index(row, 0))->name());
    // Sets of other ink sets, and sets that do not open, are not offered.
    EXPECT_EQ(offered, (std::set<std::string>{"Limit", "Locked"}));

    dialog.useExistingButton()->setChecked(true);
    EXPECT_TRUE(dialog.listArea()->isEnabled());
    const auto selectRow = [&](const std::string& name) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (colorObjectFromIndex(model->index(row, 0))->name() == name)
                dialog.listView()->selectionModel()->select(model->index(row, 0), QItemSelectionModel::ClearAndSelect
                                                                                      | QItemSelectionModel::Rows);
    };
    dialog.useExistingButton()->setChecked(true);
    selectRow("Limit");
    EXPECT_TRUE(dialog.continueButton()->isEnabled());
    QString failure;
    // No box is expected. The script is there so that a failure box would be answered and its text
    // shown by the next check, instead of holding up the test; for that reason done() is not
    // checked.
    ModalScript script({answerMessageBox(QMessageBox::Ok, &failure)});
    dialog.accept();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The configuration is fetched anew from the fixture instead of being read through the pointer
    // given to the dialog.
    EXPECT_EQ(configuration("WS-1", 3)->inkLimitationName(), "Limit");
}

TEST_F(InkLimitationsExplorerTest, AFailedAssignmentIsReportedAndTheDialogStillCloses)
{
    // Takes away the history set in SetUp(), which makes the front end refuse the assignment.
    setPressDeviceHistory(nullptr);
    const DigitalPressCalibrationModelPtr config = configuration("WS-1", 3);
    ASSERT_TRUE(config);
    InkLimitationAssignDialog dialog(nullptr, config);
    dialog.useExistingButton()->setChecked(true);
    const QAbstractItemModel* model = dialog.listView()->QTableView::model();
    ASSERT_GT(model->rowCount(), 0);
    dialog.listView()->selectionModel()->select(model->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Any offered set will do, so its name is read from the row for the expected message.
    const std::string chosen = colorObjectFromIndex(model->index(0, 0))->name();
    QString failure;
    // Hides the fixture's member of the same name. It receives the window of the message box and
    // starts as null, so the check below counts only together with script.done().
    QWidget* window = nullptr;
    ModalScript script({answerMessageBox(QMessageBox::Ok, &failure, &window)});
    dialog.accept();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(window, nullptr) << "a box of its own, over no window";
    // The reason is worded elsewhere, so only the text before it is compared. Filling %3 with
    // nothing leaves "()" at the end, and chopping one character leaves the open bracket, after
    // which any reason may follow.
    EXPECT_TRUE(failure.startsWith(
        translateToQString("ERROR ASSIGNING INK LIMITATION '%1' TO CONFIGURATION '%2' (%3)")
            .arg(QString::fromUtf8(chosen.c_str()), QString::fromUtf8(config->name().c_str()), QString())
            .chopped(1)))
        << failure.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(InkLimitationsExplorerTest, CancellingTheAssignDialogChangesNothing)
{
    const DigitalPressCalibrationModelPtr config = configuration("WS-1", 2);
    ASSERT_TRUE(config);
    // Whatever the configuration had before is the expected value, so the test does not depend on
    // the name in the fixture.
    const std::string before = config->inkLimitationName();
    ModalScript script(
        {{isModal<InkLimitationAssignDialog>(), [](QWidget* w) { w->findChild<QPushButton*>("CANCEL")->click(); }}});
    EXPECT_EQ(execInkLimitationAssignDialog(nullptr, config), QDialog::Rejected);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(configuration("WS-1", 2)->inkLimitationName(), before);
}
