/*
 * Runs the profiles explorer inside a main window and checks what it builds, which verbs a
 * selection enables, and what rename, duplicate, delete, export and open leave behind. Each test
 * gets the controller from open(); later steps act on its current view, so a change of view or
 * selection carries over to the calls after it. Results are read back through profile() lookups,
 * files on disk, the log or the window's current context. Where a call raises a dialog, a
 * MessageBoxAnswerer or ModalScript has to exist before that call, because its result depends on
 * the dialog's answer.
 */
#include "View/ProfileListColumns.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfilesListView.h"
#include "ProfilesTestSupport.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/ContextToolBar.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>

#include <map>
#include <set>
#include <vector>

namespace {

// Adds the helpers that read column order, selection and enabled actions to the shared profiles
// fixture. They keep no state of their own: what they change lives in the view and in the window's
// actions, so a selection made by one call holds until the next.
class ProfilesExplorerTest : public ProfilesTest
{
protected:
    // Keeps the columns in model order, so comparing the result with a literal vector fails on a
    // reordered column as well as on a missing or an added one.
    static std::vector<std::string> identifiers(ColorObjectListView* view)
    {
        std::vector<std::string> out;
        for (const auto& column : view->listModel()->columns())
            out.push_back(column->identifier());
        return out;
    }
    // Selects the rows of the names in the current view and gives it the
    // focus, as a user's clicks would.
    static void select(ProfilesExplorerController* explorer, const std::vector<std::string>& names)
    {
        // Works on whichever list is current, so a test that wants the other one has to call
        // showView() first. A name without a matching row is skipped silently; callers that depend
        // on the number of rows check selectedProfiles() afterwards.
        QAbstractItemView* view = explorer->itemView();
        view->selectionModel()->clearSelection();
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // A row whose object is no ProfileModel gives a null pointer here, which the test on p
            // below passes over. The Select flag adds to the selection, so several names
            // accumulate after the single clear above.
            const auto object = explorer->colorObjectAt(model->index(row, 0));
            const auto p = boost::dynamic_pointer_cast<ProfileModel>(object);
            for (const std::string& name : names)
                if (p && p->profileName() == name)
                    view->selectionModel()->select(model->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        view->setFocus();
        view->activateWindow();
        // Focus arrives through the event loop, not at the return of setFocus(). Without the wait,
        // enabledVerbs() could run too early and find the selection verbs still disabled.
        waitUntil([view] { return view->hasFocus(); });
    }
    // Refreshes the actions first, because their enabled state would otherwise date from before
    // the last selection or focus change. Just the ids listed in the loop are looked at, so an
    // equal set says nothing about other actions; an id without an action counts as disabled.
    std::set<int> enabledVerbs()
    {
        window->updateActions();
        std::set<int> ids;
        for (const int id : {ActionId::Open, ActionId::Delete, ActionId::Rename, ActionId::Duplicate, ActionId::Export,
                             ActionId::NewOctavaneProfile})
            if (QAction* action = window->actions()->action(id); action && action->isEnabled())
                ids.insert(id);
        return ids;
    }
};

} // namespace

TEST_F(ProfilesExplorerTest, StartUpRegistersTheExplorerForTheProfilesSection)
{
    // Asked before open(), so the registration cannot be a by-product of opening the explorer.
    EXPECT_TRUE(hasSectionExplorerFactory(ProfilesSection));
    ProfilesExplorerController* explorer = open();
    // A fatal assertion leaves the test at once, which keeps the lines below from dereferencing a
    // null explorer. The other tests repeat it for the same reason.
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 1);
    EXPECT_EQ(explorer->title(), translateToQString("PROFILES").toStdString());
    EXPECT_EQ(explorer->settingsKey(), "Profiles/ViewType");
    EXPECT_TRUE(explorer->askBeforeRename());
    std::vector<boost::shared_ptr<Controller>> children;
    explorer->childControllers(children);
    ASSERT_EQ(children.size(), 1u);
    // Compares addresses: the child must be the very viewer that openProfile() later activates,
    // not a second controller of the same type.
    EXPECT_EQ(children.front().get(), explorer->viewer());
    EXPECT_TRUE(explorer->isViewTypeSupported(ViewType::List));
    EXPECT_TRUE(explorer->isViewTypeSupported(ViewType::GroupedList));
    EXPECT_FALSE(explorer->isViewTypeSupported(ViewType::Icon));
    EXPECT_FALSE(explorer->isViewTypeSupported(ViewType::Page));
}

TEST_F(ProfilesExplorerTest, BuildsBothViewsWithTheirNamesAndColumns)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const QString prefix = window->mainWindow()->objectName() + "/";
    EXPECT_EQ(explorer->listView()->objectName(), prefix + "PROFILES EXPLORER LIST VIEW");
    EXPECT_EQ(explorer->groupedListView()->objectName(), prefix + "PROFILES EXPLORER GROUPED LIST VIEW");
    EXPECT_EQ(identifiers(explorer->listView()), (std::vector<std::string>{"Name", "Kind", "InkSet", "Keywords"}));
    // The grouped list puts Kind in front, which moves Name from column 0 to column 1. Code that
    // addresses the name by number has to allow for this, as the rename test does.
    EXPECT_EQ(identifiers(explorer->groupedListView()),
              (std::vector<std::string>{"Kind", "Name", "InkSet", "Keywords"}));
    const auto& flat = explorer->listView()->listModel()->columns();
    EXPECT_EQ(flat[0]->title(), translateToQString("PROFILE NAME"));
    EXPECT_EQ(flat[0]->editTriggers(), 4);
    EXPECT_EQ(flat[2]->title(), translateToQString("INK SET"));
    EXPECT_EQ(explorer->groupedListView()->listModel()->columns()[0]->title(), translateToQString("PROFILE KIND"));
    EXPECT_EQ(explorer->listView()->sortIndicatorMode(), 2);
    EXPECT_NE(dynamic_cast<ProfileItemGrouper*>(explorer->groupedListView()->listModel()->grouper().get()), nullptr);
    // The tool bar holds the one verb that needs no selection.
    ASSERT_NE(explorer->toolBar(), nullptr);
    ASSERT_EQ(explorer->toolBar()->actions().size(), 1);
    // The tool bar has to hold the window's own action object. An equal-looking copy would not
    // follow the enabled state that updateActions() sets.
    EXPECT_EQ(explorer->toolBar()->actions().front(), window->actions()->action(ActionId::NewOctavaneProfile));
}

TEST_F(ProfilesExplorerTest, BothViewsAreProfilesListViews)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    for (ColorObjectListView* view : {explorer->listView(), explorer->groupedListView()}) {
        // The meta-object's class name is that of the most derived class declaring Q_OBJECT, so
        // this check is exact, while the cast below would also accept a subclass.
        EXPECT_STREQ(view->metaObject()->className(), "ProfilesListView");
        EXPECT_NE(qobject_cast<ProfilesListView*>(view), nullptr);
    }
}

TEST_F(ProfilesExplorerTest, EnteringShowsTheSelectedObjectAndTheNavigatorAndHidesTheTitleBand)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(window->currentContext(), explorer);
    // As a context that uses neither area leaves them.
    window->selectedObjectArea()->hide();
    window->navigatorAreaWidget()->hide();
    window->contextArea()->titleArea()->show();
    // The two side areas were hidden and the title band shown just before, the opposite of what is
    // expected, so these three checks can pass only if the refresh itself changes them.
    window->refreshActiveContext();
    EXPECT_EQ(window->currentContext(), explorer);
    // isHidden() reports the widget's own hidden flag and not whether it is on screen, so the
    // result does not depend on the parents being visible.
    EXPECT_TRUE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->selectedObjectArea()->isHidden());
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    EXPECT_FALSE(window->contextArea()->toolArea()->isHidden());
}

TEST_F(ProfilesExplorerTest, ShowingEitherListShowsTheToolBand)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    for (const ViewType type : {ViewType::GroupedList, ViewType::List}) {
        // As a context that hid the band before the user chose the list.
        window->contextArea()->toolArea()->hide();
        // The band is hidden anew in each pass. Otherwise the second list could pass merely
        // because the first had already shown it.
        explorer->showView(type);
        EXPECT_FALSE(window->contextArea()->toolArea()->isHidden()) << int(type);
        EXPECT_EQ(explorer->itemView(), type == ViewType::List ? static_cast<QAbstractItemView*>(explorer->listView())
                                                               : explorer->groupedListView());
        EXPECT_EQ(window->contextArea()->currentWidget(), explorer->itemView()) << int(type);
    }
}

// The type is matched whole and with case: "Mon" and "printer" both fall through to the plain
// PROFILE group, as does an empty type. For "print" the flags decide, and the octavane flag goes
// before the proof flag: with both set the group is OCTAVANE PROFILE, with proof alone OUTPUT
// PROFILE, with neither PRESS PROFILE.
TEST_F(ProfilesExplorerTest, GroupsEachProfileTypeUnderItsKind)
{
    // clang-format off
    const struct { const char* type; bool octavane; bool proof; const char* group; } table[] = {
        {"mon",    false, false, "MONITOR PROFILE"},
        {"scanrf", false, false, "SCANNER PROFILE"},
        {"print",  true,  true,  "OCTAVANE PROFILE"},
        {"print",  false, true,  "OUTPUT PROFILE"},
        {"print",  false, false, "PRESS PROFILE"},
        {"Mon",    false, false, "PROFILE"},
        {"printer", false, false, "PROFILE"},
        {"",       false, false, "PROFILE"},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_STREQ(ProfileItemGrouper::groupTextOf(row.type, row.octavane, row.proof), row.group) << row.type;

    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    auto* grouper = dynamic_cast<ProfileItemGrouper*>(explorer->groupedListView()->listModel()->grouper().get());
    ASSERT_NE(grouper, nullptr);
    const std::map<std::string, const char*> expected = {{"Octavane Press", "OCTAVANE PROFILE"},
                                                         {"Proof Paper", "OUTPUT PROFILE"},
                                                         {"Offset CMYK", "PRESS PROFILE"},
                                                         {"sRGB", "MONITOR PROFILE"},
                                                         {"calibrator", "MONITOR PROFILE"}};
    for (const auto& entry : expected) {
        // The first half of the test passes the type and flags by hand; here they come from stored
        // profiles, so this covers the way from the model through the list item to the group.
        ColorObjectItem item(profile(entry.first));
        // The group key is the translated heading, not the untranslated text that groupTextOf()
        // returns. The icon lookups below therefore have to translate the text before they ask for
        // an icon.
        EXPECT_EQ(grouper->groupIdFor(&item).key, translateToQString(entry.second).toStdString()) << entry.first;
    }
    EXPECT_FALSE(grouper->groupIcon(translateToQString("OCTAVANE PROFILE").toStdString()).isNull());
    // An unknown key has to give a null icon and not the icon of some other group.
    EXPECT_TRUE(grouper->groupIcon("NO SUCH GROUP").isNull());
}

TEST_F(ProfilesExplorerTest, ProfileColumnsShowTheProfilesTexts)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // clang-format off
    const struct { boost::shared_ptr<ColumnDelegate> column; const char* title; int width; } table[] = {
        {createProfileSubstrateColumnDelegate(), "SUBSTRATE",          120},
        {createProfileInkTypeColumnDelegate(),   "INK TYPE",           120},
        {createProfileInkSetColumnDelegate(),    "INK SET",            120},
        {createProfileScreeningColumnDelegate(), "SCREENING",          120},
        {createProfileQlfColumnDelegate(),       "LINEARIZATION FILE", 150},
    };
    // clang-format on
    QAbstractItemModel* model = explorer->listView()->QTableView::model();
    // Rows are looked up by name, so the test does not rely on the sort order. The -1 marks a row
    // not found, and the assertions after the loop stop the test before it could build an index
    // from it.
    int proofRow = -1, offsetRow = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto p = boost::dynamic_pointer_cast<ProfileModel>(explorer->colorObjectAt(model->index(row, 0)));
        if (p && p->profileName() == "Proof Paper")
            proofRow = row;
        if (p && p->profileName() == "Offset CMYK")
            offsetRow = row;
    }
    ASSERT_GE(proofRow, 0);
    ASSERT_GE(offsetRow, 0);
    const auto proof = profile("Proof Paper");
    // Runs parallel to the table above: entry i is the text expected from column i. A new column
    // needs an entry here at the same position, or proofTexts[i] reads past the end. The first
    // four follow the model's display names, so they hold in any language; the file name is fixed.
    const std::vector<std::string> proofTexts = {proof->substrateDisplayName(), proof->inkTypeDisplayName(),
                                                 proof->inkSetDisplayName(), proof->screeningDisplayName(),
                                                 "proof.qlf"};
    for (std::size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(table[i].column->title(), translateToQString(table[i].title));
        EXPECT_EQ(table[i].column->width(), table[i].width);
        // The delegates come from their factories without an identifier, although the ink set
        // column inside the explorer's lists reports "InkSet".
        EXPECT_TRUE(table[i].column->identifier().empty());
        EXPECT_EQ(table[i].column->defaultData(model->index(proofRow, 0), Qt::DisplayRole).toString().toStdString(),
                  proofTexts[i])
            << table[i].title;
        // No linearisation file: an empty cell.
        if (i == 4)
            EXPECT_EQ(table[i].column->defaultData(model->index(offsetRow, 0), Qt::DisplayRole).toString(), "");
        // An invalid index gives an invalid QVariant, which differs from the valid but empty
        // string that a profile without a linearization file gives.
        EXPECT_FALSE(table[i].column->defaultData(QModelIndex(), Qt::DisplayRole).isValid());
    }
}

// Open, Rename and Duplicate need exactly one row, and Rename and Delete are withheld from
// calibrator, which is read-only. With calibrator and Proof Paper together Delete is enabled
// again, since one of the two can be deleted, and Export stays because it accepts several rows.
// The verb for a new profile is there in every case.
TEST_F(ProfilesExplorerTest, ConnectsTheVerbsThatTheSelectionAllows)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    using namespace ActionId;
    // clang-format off
    const struct { std::vector<std::string> selection; std::set<int> verbs; } table[] = {
        {{},                             {NewOctavaneProfile}},
        {{"Proof Paper"},                {Open, Rename, Delete, Duplicate, Export, NewOctavaneProfile}},
        {{"calibrator"},                 {Open, Duplicate, Export, NewOctavaneProfile}},
        {{"calibrator", "Proof Paper"},  {Delete, Export, NewOctavaneProfile}},
    };
    // clang-format on
    for (const auto& row : table) {
        // Each row starts from a cleared selection, so the order of the table does not matter, and
        // the view has the focus, without which the verbs would be off whatever was selected.
        select(explorer, row.selection);
        EXPECT_EQ(enabledVerbs(), row.verbs) << row.selection.size();
    }
    // Without the focus only the new extended-gamut profile is offered.
    select(explorer, {"Proof Paper"});
    // Takes away the focus alone. Proof Paper remains selected, so the verbs that disappear can do
    // so only because the view is no longer focused.
    window->mainWindow()->setFocus();
    explorer->itemView()->clearFocus();
    EXPECT_EQ(enabledVerbs(), (std::set<int>{NewOctavaneProfile}));
}

TEST_F(ProfilesExplorerTest, ContextMenuListsOpenOnlyForOneProfile)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    Actions* actions = window->actions();
    // Builds a new menu on each call, so entries from an earlier selection cannot linger.
    // Separators are dropped, and the remaining actions are compared purely by address with those
    // held by the window's Actions object.
    const auto menuActions = [&] {
        PopupMenu menu;
        explorer->fillContextMenu(&menu, actions, explorer->itemView()->selectionModel());
        std::vector<QAction*> out;
        for (QAction* a : menu.actions())
            if (!a->isSeparator())
                out.push_back(a);
        return out;
    };
    select(explorer, {});
    // With nothing selected the menu still lists these four verbs, in this order. Being listed is
    // separate from being enabled: the verb test above shows the same four disabled for an empty
    // selection.
    EXPECT_EQ(menuActions(),
              (std::vector<QAction*>{actions->action(ActionId::Delete), actions->action(ActionId::Rename),
                                     actions->action(ActionId::Duplicate), actions->action(ActionId::Export)}));
    select(explorer, {"sRGB"});
    const auto one = menuActions();
    // Four common verbs plus the open entry make five. The assertion is fatal because front() on
    // an empty vector would be undefined.
    ASSERT_GE(one.size(), 5u);
    // The menu uses the OpenBold action for its first entry, a different id from the Open action
    // that enabledVerbs() checks.
    EXPECT_EQ(one.front(), actions->action(ActionId::OpenBold));
}

TEST_F(ProfilesExplorerTest, SelectsByNameWithCase)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_FALSE(explorer->selectProfileByName("proof paper"));
    // A failed lookup has to leave no row selected, so that a verb called next cannot act on a
    // profile that merely resembles the name asked for.
    EXPECT_TRUE(explorer->selectedProfiles().empty());
    EXPECT_TRUE(explorer->selectProfileByName("Proof Paper"));
    ASSERT_EQ(explorer->selectedProfiles().size(), 1u);
    EXPECT_EQ(explorer->selectedProfiles().front()->profileName(), "Proof Paper");
}

TEST_F(ProfilesExplorerTest, RenameEditsTheNameColumnOfTheCurrentView)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    for (const ViewType type : {ViewType::List, ViewType::GroupedList}) {
        explorer->showView(type);
        ASSERT_TRUE(explorer->selectProfileByName("Mixed Press"));
        QAbstractItemView* view = explorer->itemView();
        // Taken before startRename(), to show later that opening the editor did not move the
        // current cell. Its row is also used to find the name cell, whichever column the selection
        // made current.
        const QModelIndex current = view->currentIndex();
        explorer->startRename();
        // The editor opens on the name; the row stays selected and the
        // current cell where the selection left it.
        const QModelIndex name = current.sibling(current.row(), type == ViewType::List ? 0 : 1);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(name));
        ASSERT_NE(editor, nullptr) << int(type);
        EXPECT_EQ(view->currentIndex(), current) << int(type);
        ASSERT_EQ(explorer->selectedProfiles().size(), 1u);
        EXPECT_EQ(explorer->selectedProfiles().front()->profileName(), "Mixed Press");
        // closeEditor is a protected slot of the view, so the test reaches it by name through the
        // meta-object. Nothing has been committed, so the name stays as it was, and the next pass
        // starts without an editor left open in the other list.
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    }
}

TEST_F(ProfilesExplorerTest, DuplicateSavesANumberedCopyAndRenamesItWithoutAsking)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file. It is therefore complete on disk before duplicateSelected() looks for measurement data
    // to copy.
    std::ofstream(profileFile("Proof Paper", ".meas.txt")) << "measurements\n";
    ASSERT_TRUE(explorer->selectProfileByName("Proof Paper"));
    explorer->duplicateSelected();
    const ProfileModelPtr copy = profile("Proof Paper_(2)");
    EXPECT_TRUE(std::filesystem::exists(profileFile("Proof Paper_(2)", ".meas.txt")))
        << "the copy carries the measurement data";
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->inkSetNumber(), profile("Proof Paper")->inkSetNumber());
    // Duplicating opens the name editor on the copy and switches the rename question off until
    // that editor closes. The copy also takes over the selection, so the rename below applies to
    // it and not to the source.
    EXPECT_FALSE(explorer->askBeforeRename());
    ASSERT_EQ(explorer->selectedProfiles().size(), 1u);
    EXPECT_EQ(explorer->selectedProfiles().front()->profileName(), "Proof Paper_(2)");

    // The first rename of the copy is not asked about; the editor's close
    // brings the question back.
    const QModelIndex index = explorer->itemView()->currentIndex();
    {
        // Answers No on purpose: if the question did come up, the rename would be refused and
        // applyProfileName() would return false. Success together with an empty text list proves
        // that nothing was asked.
        MessageBoxAnswerer answerer(QMessageBox::No);
        EXPECT_TRUE(explorer->applyProfileName(index, QString("Proof Copy")));
        EXPECT_TRUE(answerer.texts().isEmpty());
    }
    EXPECT_NE(profile("Proof Copy"), nullptr);
    // Closing the name editor that the duplicate opened brings the question
    // back.
    QAbstractItemView* view = explorer->itemView();
    // Looks for the editor among the view's children, which works without knowing which cell it
    // sits on after the rename.
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    EXPECT_TRUE(explorer->askBeforeRename());
    ASSERT_TRUE(explorer->selectProfileByName("Proof Copy"));
    {
        MessageBoxAnswerer answerer(QMessageBox::No);
        // The same call as before, but with the question active again: No makes it return false,
        // and the lookup below confirms that no profile took the new name.
        EXPECT_FALSE(explorer->applyProfileName(explorer->itemView()->currentIndex(), QString("Proof Other")));
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts().front(),
                  translateToQString("ARE YOU SURE YOU WANT TO RENAME THE SELECTED PROFILE?"));
    }
    EXPECT_EQ(profile("Proof Other"), nullptr);

    // A second copy of the copy replaces the number.
    ASSERT_TRUE(explorer->selectProfileByName("Proof Paper"));
    // Starts from Proof Paper itself. The first copy is now called Proof Copy, so the number 2 is
    // free again and the new copy gets it, not a 3.
    explorer->duplicateSelected();
    EXPECT_NE(profile("Proof Paper_(2)"), nullptr);
}

TEST_F(ProfilesExplorerTest, DuplicatingAnExtendedGamutProfileGivesTheCopyItsOwnIdentifier)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const ProfileModelPtr source = profile("Octavane Press");
    ASSERT_TRUE(source->isOctavaneProfile());
    ASSERT_TRUE(explorer->selectProfileByName("Octavane Press"));
    MessageBoxAnswerer answerer;
    explorer->duplicateSelected();
    const ProfileModelPtr copy = colorObjectDatabaseModel()->profiles()->refreshProfile("Octavane Press_(2)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isOctavaneProfile());
    // A plain file copy would carry the source's identifier along and leave two profiles with the
    // same one. The copy must get a new identifier, while the source keeps OCT-7, as the next
    // check shows.
    EXPECT_NE(copy->octavaneId(), source->octavaneId());
    EXPECT_EQ(source->octavaneId(), "OCT-7");
    // Duplicating must finish without any message box; the collected texts are printed on failure
    // to show what came up.
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join("|").toStdString();
}

TEST_F(ProfilesExplorerTest, RenamingAReferencedProfileShowsItsLinksAndKeepsTheName)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(explorer->selectProfileByName("Offset CMYK"));
    // Declared before the script because a step captures it by reference and the script must not
    // outlive it.
    bool linksShown = false;
    // Each step pairs a test that recognises a dialog with the action that closes it. The rename
    // asks its question first, and only after Yes does the links dialog come up; rejecting that
    // one ends the rename.
    ModalScript script({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                         [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); }},
                        {[](QWidget* w) { return dynamic_cast<ColorObjectsLinksDialog*>(w) != nullptr; },
                         [&](QWidget* w) {
                             linksShown = true;
                             qobject_cast<QDialog*>(w)->reject();
                         }}},
                       60000);
    EXPECT_FALSE(explorer->applyProfileName(explorer->itemView()->currentIndex(), QString("Offset Renamed")));
    EXPECT_TRUE(linksShown);
    EXPECT_NE(profile("Offset CMYK"), nullptr);
    EXPECT_EQ(profile("Offset Renamed"), nullptr);
    // The unchanged name asks nothing.
    MessageBoxAnswerer answerer;
    // False here means that nothing was renamed, not that something failed: the new name equals
    // the current one, so the call ends before the question.
    EXPECT_FALSE(explorer->applyProfileName(explorer->itemView()->currentIndex(), QString("Offset CMYK")));
    EXPECT_TRUE(answerer.texts().isEmpty());
}

TEST_F(ProfilesExplorerTest, DeleteKeepsReferencedAndReadOnlyProfilesAndDeletesTheOthers)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // sRGB is free, calibrator read-only and referenced, Offset CMYK referenced.
    withSidecarLine("Mixed Press", "protected=1");
    // Gives sRGB a companion file, so the test can check below that deleting a profile removes its
    // measurement data too.
    std::ofstream(profileFile("sRGB", ".meas.txt")) << "measurements\n";
    // The three rows stand for three outcomes: sRGB can be deleted, Offset CMYK is held by
    // references, and Mixed Press carries the protected=1 line added above.
    select(explorer, {"sRGB", "Offset CMYK", "Mixed Press"});
    ASSERT_EQ(explorer->selectedProfiles().size(), 3u);
    QStringList errors;
    bool linksShown = false;
    // Steps in the order the deletion raises them: the question, the links of the referenced
    // profile, then the list of what was kept. The text in the first step is the plural form,
    // since three rows are selected; a single row gets its own wording.
    ModalScript script({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                         [](QWidget* w) {
                             auto* box = qobject_cast<QMessageBox*>(w);
                             EXPECT_EQ(box->text(),
                                       translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED PROFILES?"));
                             box->button(QMessageBox::Yes)->click();
                         }},
                        {[](QWidget* w) { return dynamic_cast<ColorObjectsLinksDialog*>(w) != nullptr; },
                         [&](QWidget* w) {
                             linksShown = true;
                             // Accepting the links dialog lets the run go on to the other
                             // profiles, unlike the rename test, where rejecting it stops the
                             // operation.
                             qobject_cast<QDialog*>(w)->accept();
                         }},
                        {[](QWidget* w) { return dynamic_cast<MultipleErrorsDialog*>(w) != nullptr; },
                         [&](QWidget* w) {
                             auto* dialog = dynamic_cast<MultipleErrorsDialog*>(w);
                             // The texts are collected and compared after the run. As the list
                             // grows with each dialog, the later comparison would also fail if the
                             // error dialog appeared twice.
                             errors << dialog->windowTitle() << dialog->messageLabel()->text();
                             dialog->accept();
                         }}},
                       60000);
    explorer->deleteSelected();
    // Confirms that all steps were used, so none of the expected dialogs was skipped.
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(linksShown);
    EXPECT_EQ(errors, (QStringList{translateToQString("ERROR DELETING PROFILES"),
                                   translateToQString("THE FOLLOWING PROFILES WERE NOT DELETED:")}));
    EXPECT_EQ(profile("sRGB"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(profileFile("sRGB", ".meas.txt")));
    EXPECT_NE(profile("Offset CMYK"), nullptr);
    EXPECT_NE(profile("Mixed Press"), nullptr);
}

TEST_F(ProfilesExplorerTest, AnsweringNoToTheDeleteQuestionDeletesNothing)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {"sRGB"});
    MessageBoxAnswerer answerer(QMessageBox::No);
    explorer->deleteSelected();
    ASSERT_EQ(answerer.texts().size(), 1);
    // One selected row gives the singular question, where the three rows of the previous test give
    // the plural.
    EXPECT_EQ(answerer.texts().front(), translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED PROFILE?"));
    EXPECT_NE(profile("sRGB"), nullptr);
}

TEST_F(ProfilesExplorerTest, ExportWithoutAnExportModuleWarnsForEveryRow)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {"sRGB", "Unused Press"});
    MessageBoxAnswerer answerer;
    explorer->exportSelected();
    // Both selected rows fail, yet the user gets a single summary box and not one for each row.
    // The cause goes to the log, which the last check reads.
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts().front(), translateToQString("SOME OF THE SELECTED PROFILES CANNOT BE EXPORTED."));
    EXPECT_TRUE(logged("Error creating profile exporter: no export module is available"));
}

TEST_F(ProfilesExplorerTest, ExtendedGamutProfilesNeedTheReferenceProfile)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    {
        // Lives in its own block, so its texts do not mix with those of the second answerer.
        // Within the block they add up: one warning from opening, a second from the verb for a new
        // profile.
        MessageBoxAnswerer answerer;
        explorer->openProfile(profile("Octavane Press"));
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts().front().contains("GRACoL2006_Coated1_GCR_bas.icc"));
        // The refused open must leave the viewer inactive, not merely show the warning.
        EXPECT_NE(window->currentContext(), explorer->viewer());
        // The new extended-gamut profile verb stops before any dialog.
        explorer->newOctavaneProfile();
        EXPECT_EQ(answerer.texts().size(), 2);
    }
    // Once the reference is an ICC profile of the database it opens.
    std::filesystem::copy_file(profileFile("Offset CMYK", ".icc"),
                               profileFile("GRACoL2006_Coated1_GCR_bas.icc", ".icc"));
    // The .ini file is copied as well as the .icc, so the new entry has both files that Offset
    // CMYK has. Its contents come from an unrelated press profile, so finding the reference
    // depends on the name.
    std::filesystem::copy_file(profileFile("Offset CMYK", ".ini"),
                               profileFile("GRACoL2006_Coated1_GCR_bas.icc", ".ini"));
    // The files were put on disk behind the model's back, so it has to read this name in before
    // the reference can be found.
    ASSERT_NE(colorObjectDatabaseModel()->profiles()->refreshProfile("GRACoL2006_Coated1_GCR_bas.icc"), nullptr);
    MessageBoxAnswerer answerer;
    EXPECT_FALSE(octavaneReferenceProfileMissing(nullptr));
    // Repeats the call that was refused above. Only the reference profile has been added since, so
    // that is what lets the viewer open.
    explorer->openProfile(profile("Octavane Press"));
    EXPECT_EQ(window->currentContext(), explorer->viewer());
}

TEST_F(ProfilesExplorerTest, OpeningAProfileActivatesTheViewerAndDoneReturns)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->openProfile(profile("Proof Paper"));
    ASSERT_EQ(window->currentContext(), explorer->viewer());
    EXPECT_EQ(explorer->viewer()->profile()->profileName(), "Proof Paper");
    ASSERT_NE(explorer->viewer()->toolBar(), nullptr);
    auto* done = dynamic_cast<DoneToolBar*>(explorer->viewer()->toolBar());
    ASSERT_NE(done, nullptr);
    // Goes through the button and not a controller method, so the check also covers the connection
    // from the tool bar back to the explorer.
    done->doneButton()->click();
    EXPECT_EQ(window->currentContext(), explorer);
}
