/*
 * Drives the library part of a main window through windows made by Application and checks the
 * outcome in the window, the section lists and the explorers. A section chosen in a list becomes
 * the window's current context through the library controller, and a context shown by other means
 * selects its own section in the lists. The proof-server option is shared by the whole process, so
 * the fixtures save it, set it before they create a window and restore it after the windows are
 * closed. The database fixtures also create the colour-object model before the window, so that its
 * explorers find objects to list.
 */
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextController.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Preferences/ProofServerPreferences.h"
#include "TestExplorer.h"
#include "View/MainWindow.h"
#include "View/NavigatorSectionViews.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProfilesModel.h"
#include "View/GetKeywordNamesDialog.h"
#include "View/tests/ModalScript.h"
#include "Widgets/PopupMenu.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The proof-server option decides the first section while the database
// holds no press; each test sets it and puts it back.
class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { savedOption = ProofServerPreferences::instance()->option(); }
    void TearDown() override
    {
        closeAllMainWindowsAndSettle();
        ProofServerPreferences::instance()->setOption(savedOption);
    }
    // The option must be set before createWindow(), since the opening section is decided while the
    // window is made. A second call points window and library at the newer window, so use them
    // only until the windows are closed.
    WindowController* open(int proofServerOption)
    {
        ProofServerPreferences::instance()->setOption(proofServerOption);
        window = Application::instance()->createWindow();
        library = window->libraryController();
        return window;
    }

    int savedOption = 0;
    WindowController* window = nullptr;
    LibraryController* library = nullptr;
};

} // namespace

// Each row gives an action number and what the new window's action must carry. The checked column
// covers two properties at once: actions 48 to 51 are checkable and start checked, and the other
// rows are neither.
TEST_F(LibraryTest, CreatesTheSharedLibraryActionsWithTheirTipsIconsAndChecks)
{
    open(ProofServerPreferences::None);
    // clang-format off
    const struct { int id; const char* tip; const char* icon; bool checked; } table[] = {
        {10, "ASSIGN KEYWORDS TIP",   nullptr, false},
        {11, "UNASSIGN KEYWORDS TIP", nullptr, false},
        {52, "FLAG AS USED",          nullptr, false},
        {48, "",                      nullptr, true},
        {49, "",                      nullptr, true},
        {50, "",                      nullptr, true},
        {51, "",                      nullptr, true},
        {31, "OPEN GAMUT VIEWER",     ":/ToolIconColorSettings.png", false},
        {32, "",                      ":/ToolIconColorSettings.png", false},
        {30, "",                      ":/ToolIconColorSettings.png", false},
        {17, "OPEN NEW COMPARE INKS SESSION", ":/CompareInksToolIcon.png", false},
        {56, "PRINT INK BOOK (TIP)",  ":/PrintInkBookToolIcon.png", false},
        {57, "MEASUREMENT VIEW (TIP)", ":/show_tables.png", false},
        {58, "SHRINK GAMUT (TIP)",    ":/show_tables.png", false},
        {63, "LINEARIZES THE PROFILE ALONG THE AXES", ":/show_tables.png", false},
        {64, "CHANGES THE VERSION NUMBER TO 12.2",    ":/show_tables.png", false},
        {65, "VIEW AND EDIT SECTION DATA OF THIS OCTAVANE PROFILE", ":/ToolIconOctavaneProfileSections.png", false},
    };
    // clang-format on
    for (const auto& row : table) {
        QAction* action = window->actions()->action(row.id);
        ASSERT_NE(action, nullptr) << row.id;
        EXPECT_EQ(action->text(), QString::fromLatin1(ActionId::textKey(row.id))) << row.id;
        EXPECT_EQ(action->statusTip(), QString::fromLatin1(row.tip)) << row.id;
        // The pictures come with the program's resources, which this test
        // program may lack: an icon exactly where its picture exists.
        EXPECT_EQ(!action->icon().isNull(), row.icon && QFile::exists(QString::fromLatin1(row.icon))) << row.id;
        EXPECT_EQ(action->isCheckable(), row.checked) << row.id;
        EXPECT_EQ(action->isChecked(), row.checked) << row.id;
        EXPECT_EQ(action->parent(), window->actions()) << row.id;
    }
    // The loop takes its expected texts from ActionId::textKey(); this one literal pins a text
    // independently of that function.
    EXPECT_EQ(window->actions()->action(48)->text(), "NAME");
}

TEST_F(LibraryTest, MakesAnExplorerForEachSectionAndNoneForOtherNumbers)
{
    open(ProofServerPreferences::None);
    // clang-format off
    const struct { int section; const char* title; } table[] = {
        {0, "INK BOOKS"}, {1, "PROFILES"}, {2, "DEVICE LINKS"}, {3, "STRATEGIES"}, {4, "PROOFERS"},
        {5, "DIGITAL PRESSES"}, {6, "CURVES"}, {7, "INK LIMITATIONS"}, {8, "PANTONE LIVE"}, {9, "OVERPRINT CHARTS"},
    };
    // clang-format on
    for (const auto& row : table) {
        ExplorerController* explorer = library->sectionExplorer(row.section);
        ASSERT_NE(explorer, nullptr) << row.section;
        EXPECT_EQ(explorer->librarySection(), row.section);
        EXPECT_EQ(explorer->title(), row.title);
        // An explorer handed out by sectionExplorer() is already initialized, unlike a
        // ContextController made by hand, for which the tests below call ensureInitialized()
        // themselves.
        EXPECT_TRUE(explorer->isInitialized()) << row.section;
    }
    // -1 and 10 lie just outside the valid range of 0 to 9; such numbers give null, not a nearby
    // section.
    for (const int other : {-1, 10, 11})
        EXPECT_EQ(library->sectionExplorer(other), nullptr) << other;
}

TEST_F(LibraryTest, OpensOnProofersWithAProofServerElseOnProfiles)
{
    // clang-format off
    const struct { int option; int section; } table[] = {
        {ProofServerPreferences::None,   ProfilesSection},
        {ProofServerPreferences::Local,  ProofersSection},
        {ProofServerPreferences::Remote, ProofersSection},
    };
    // clang-format on
    for (const auto& row : table) {
        open(row.option);
        EXPECT_EQ(library->currentSectionNumber(), row.section) << row.option;
        EXPECT_EQ(window->currentContext(), library->sectionExplorer(row.section)) << row.option;
        EXPECT_EQ(window->contextStack(), std::vector<ContextController*>{window->currentContext()});
        closeAllMainWindowsAndSettle();
    }
}

TEST_F(LibraryTest, OffersSectionsAsTheProofServerAndThePressesAllow)
{
    // clang-format off
    const struct { int section; bool withoutServer; bool withServer; } table[] = {
        {0, true, true}, {1, true, true}, {2, true, true}, {3, true, true},
        {4, false, true},   // with a proof server only
        {5, false, false},  // no press in the database
        {6, true, true},
        {7, false, false},  // no press that limits inks
        {8, false, false},  // never
        {9, true, true},
    };
    // clang-format on
    for (const auto& row : table) {
        // No window is open in this test: isLibrarySectionAvailable() answers from the option in
        // force at the call, so section 4 turns from false to true between the two checks.
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        EXPECT_EQ(isLibrarySectionAvailable(row.section), row.withoutServer) << row.section;
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::Local);
        EXPECT_EQ(isLibrarySectionAvailable(row.section), row.withServer) << row.section;
    }
}

TEST_F(LibraryTest, InstallsTheNavigatorViewWithTheCurrentSectionSelected)
{
    open(ProofServerPreferences::None);
    NavigatorView* view = library->navigatorView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window->navigatorAreaProvider()->currentView(), view);
    EXPECT_EQ(view->libraryView()->listView()->selectedSection(), ProfilesSection);
    EXPECT_EQ(library->sectionSources().size(), 3u) << "library, devices and browser views";
}

TEST_F(LibraryTest, ChoosingASectionInAListShowsItsExplorerAndClearsTheOtherLists)
{
    // Starting on Proofers leaves a selection in the devices list, so the first choice in the
    // library list has something to clear.
    open(ProofServerPreferences::Local);
    NavigatorView* view = library->navigatorView();
    view->libraryView()->listView()->selectSection(StrategiesSection);
    EXPECT_EQ(library->currentSectionNumber(), StrategiesSection);
    EXPECT_EQ(window->currentContext(), library->sectionExplorer(StrategiesSection));
    EXPECT_EQ(view->devicesView()->listView()->selectedSection(), NoSection);
    EXPECT_EQ(window->mainWindow()->windowTitle(), "CHROMAPLAN - STRATEGIES");

    view->devicesView()->listView()->selectSection(ProofersSection);
    EXPECT_EQ(window->currentContext(), library->sectionExplorer(ProofersSection));
    EXPECT_EQ(view->libraryView()->listView()->selectedSection(), NoSection);
    EXPECT_EQ(window->contextStack().size(), 1u) << "a section replaces the whole stack";
}

TEST_F(LibraryTest, ARefusedSwitchKeepsTheExplorerAndSelectsItsSectionAgain)
{
    // The factory has to be registered before open(), because the window makes its Profiles
    // explorer while opening.
    ScopedTestExplorer registered(ProfilesSection);
    open(ProofServerPreferences::None);
    TestExplorer* profiles = registered.last();
    ASSERT_EQ(window->currentContext(), profiles);
    profiles->leavable = false;
    NavigatorView* view = library->navigatorView();
    // The list has already moved to Ink Books when the explorer refuses to be left, so the
    // selection must also be moved back to Profiles.
    view->libraryView()->listView()->selectSection(InkBooksSection);
    EXPECT_EQ(window->currentContext(), profiles);
    EXPECT_EQ(library->currentSectionNumber(), ProfilesSection);
    EXPECT_EQ(view->libraryView()->listView()->selectedSection(), ProfilesSection);
    profiles->leavable = true;
}

TEST_F(LibraryTest, ShowingALibraryContextSelectsTheSectionTheContextBelongsTo)
{
    open(ProofServerPreferences::Local);
    NavigatorView* view = library->navigatorView();
    ASSERT_EQ(view->devicesView()->listView()->selectedSection(), ProofersSection);

    // An editor opened from the strategies explorer belongs to its section.
    ContextController editor(library->sectionExplorer(StrategiesSection));
    editor.ensureInitialized(window);
    // The section comes from the parent explorer: the editor is given no number of its own.
    ASSERT_EQ(editor.librarySection(), StrategiesSection);
    ASSERT_TRUE(window->showLibraryContext(&editor));
    // Here the selection follows the context, the reverse of a click: Proofers is cleared and
    // Strategies selected, while the editor and not the Strategies explorer stays current.
    EXPECT_EQ(view->libraryView()->listView()->selectedSection(), StrategiesSection);
    EXPECT_EQ(view->devicesView()->listView()->selectedSection(), NoSection);
    EXPECT_EQ(window->currentContext(), &editor) << "the lists' answer does not switch the window again";

    ASSERT_TRUE(window->showLibraryContext(library->sectionExplorer(ProofersSection)));
    EXPECT_EQ(view->devicesView()->listView()->selectedSection(), ProofersSection);
    EXPECT_EQ(view->libraryView()->listView()->selectedSection(), NoSection);

    // A context of no section leaves the lists as they are.
    ContextController loose(window);
    loose.ensureInitialized(window);
    // Made with the window as parent instead of an explorer, this context inherits no section.
    ASSERT_EQ(loose.librarySection(), ContextController::kNoLibrarySection);
    ASSERT_TRUE(window->showLibraryContext(&loose));
    EXPECT_EQ(window->currentContext(), &loose);
    EXPECT_EQ(view->devicesView()->listView()->selectedSection(), ProofersSection);
    EXPECT_EQ(view->libraryView()->listView()->selectedSection(), NoSection);
    // Leaves an explorer as the current context, since editor and loose are locals that are
    // destroyed on return, before TearDown() closes the window.
    ASSERT_TRUE(window->showLibraryContext(library->sectionExplorer(ProfilesSection)));
}

TEST_F(LibraryTest, ARegisteredFactoryMakesTheSectionsExplorerOfLaterWindows)
{
    {
        ScopedTestExplorer registered(DeviceLinksSection);
        EXPECT_TRUE(hasSectionExplorerFactory(DeviceLinksSection));
        open(ProofServerPreferences::None);
        EXPECT_EQ(library->sectionExplorer(DeviceLinksSection), registered.last());
        EXPECT_EQ(dynamic_cast<CollectionExplorerController*>(library->sectionExplorer(InkBooksSection)) != nullptr,
                  true);
        // Closes the window while the registration still exists, so that no explorer made by the
        // factory outlives it.
        closeAllMainWindowsAndSettle();
    }
    EXPECT_FALSE(hasSectionExplorerFactory(DeviceLinksSection));
    registerSectionExplorer(42, [](LibraryController*) { return boost::shared_ptr<ExplorerController>(); });
    EXPECT_FALSE(hasSectionExplorerFactory(42)) << "numbers outside the sections are ignored";
    open(ProofServerPreferences::None);
    EXPECT_NE(dynamic_cast<CollectionExplorerController*>(library->sectionExplorer(DeviceLinksSection)), nullptr);
}

TEST_F(LibraryTest, TheBrowsersFallbackShowsTheProfiles)
{
    // Starting on Proofers matters: a window that opened on Profiles would pass without any
    // switch.
    open(ProofServerPreferences::Local);
    ASSERT_EQ(library->currentSectionNumber(), ProofersSection);
    library->navigatorView()->browserView()->fallbackRequested();
    EXPECT_EQ(library->currentSectionNumber(), ProfilesSection);
    EXPECT_EQ(library->navigatorView()->libraryView()->listView()->selectedSection(), ProfilesSection);
    EXPECT_EQ(library->navigatorView()->devicesView()->listView()->selectedSection(), NoSection);
}

// The keys do not always follow the titles: section 8 uses LiveInkBooks and section 9 uses
// Layouts. A view type already stored under a key is found again only if the key stays as it is.
TEST(CollectionExplorer, UsesTheSectionsSettingsKeys)
{
    // clang-format off
    const struct { int section; const char* key; } table[] = {
        {0, "InkBooks/ViewType"}, {1, "Profiles/ViewType"}, {2, "DeviceLinks/ViewType"},
        {3, "Strategies/ViewType"}, {4, "Proofers/ViewType"}, {5, "DigitalPresses/ViewType"},
        {6, "Curves/ViewType"}, {7, "InkLimitations/ViewType"}, {8, "LiveInkBooks/ViewType"},
        {9, "Layouts/ViewType"},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(CollectionExplorerController::settingsKeyOf(row.section), row.key);
}

namespace {

// A window over a real colour-settings folder.
class LibraryOverDatabaseTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    }
    void TearDown() override
    {
        closeAllMainWindowsAndSettle();
        ProofServerPreferences::instance()->setOption(savedOption);
        ColourSettingsTest::TearDown();
    }

    int savedOption = 0;
};

} // namespace

TEST_F(LibraryOverDatabaseTest, ASectionWithoutItsModuleListsTheSectionsObjectsByName)
{
    WindowController* window = Application::instance()->createWindow();
    auto* explorer =
        dynamic_cast<CollectionExplorerController*>(window->libraryController()->sectionExplorer(ProfilesSection));
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(window->currentContext(), explorer);
    const boost::shared_ptr<ColorObjectWithChildrenModel> profiles = colorObjectDatabaseModel()->profiles();
    const int n = profiles->numChildren();
    ASSERT_GT(n, 0);
    // The qualified call asks Qt's table view for the item model on display, whatever model()
    // means in the list view's own class. Its row count therefore changes with the search filter.
    const QAbstractItemModel* shown = explorer->listView()->QTableView::model();
    ASSERT_EQ(shown->rowCount(), n);
    // Sets make the comparison independent of row order, but equal names fall together in them;
    // the row count checked above catches a missing duplicate.
    std::set<std::string> expected, listed;
    for (int i = 0; i < n; ++i) {
        expected.insert(profiles->child(i)->name());
        listed.insert(shown->index(i, 0).data().toString().toStdString());
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(explorer->itemView(), explorer->listView());

    // The search field filters the list (once it is on screen), and a
    // single row is the selected object.
    window->mainWindow()->show();
    const std::string first = *expected.begin();
    explorer->searchModel()->setText(QString::fromStdString(first));
    // Filtering takes effect later, so the test waits up to 60000 ms for it. A match must remain
    // and at least one other row must go, which takes two or more profiles: with n at 5, for
    // instance, 1 to 4 rows satisfy the condition.
    EXPECT_TRUE(waitUntil([&] { return shown->rowCount() >= 1 && shown->rowCount() < n; }, 60000))
        << shown->rowCount() << " rows for " << first;
    // An empty text lifts the filter, and the test waits for the full list before it picks row 0,
    // which could otherwise change under it.
    explorer->searchModel()->setText(QString());
    ASSERT_TRUE(waitUntil([&] { return shown->rowCount() == n; }, 60000));
    explorer->listView()->selectRow(0);
    ASSERT_NE(window->libraryController()->selectedColorObjectModel()->selected(), nullptr);
    EXPECT_EQ(window->libraryController()->selectedColorObjectModel()->selected()->name(),
              shown->index(0, 0).data().toString().toStdString());
    window->mainWindow()->hide();
}

namespace {

// With the keyword database open, the profiles are catalogued.
class KeywordActionsTest : public LibraryOverDatabaseTest
{
protected:
    void SetUp() override
    {
        // Calls ColourSettingsTest::SetUp() directly and skips the one in LibraryOverDatabaseTest,
        // which would create the database model before the keyword database is open. The steps
        // shared with it are repeated here.
        ModelsTest::ColourSettingsTest::SetUp();
        ASSERT_TRUE(KeywordsDatabase::initialize((m_dir / "cms").string(), nullptr));
        ASSERT_TRUE(createColorObjectDatabaseModel(false));
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        window = Application::instance()->createWindow();
        explorer = window->libraryController()->sectionExplorer(ProfilesSection);
        list = static_cast<CollectionExplorerController*>(explorer)->listView();
        ASSERT_GE(list->QTableView::model()->rowCount(), 2);
        // Select without Clear adds to the selection, so the second call keeps row 0 and ends with
        // both rows selected; Rows widens each index to its whole row.
        list->selectionModel()->select(list->QTableView::model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->selectionModel()->select(list->QTableView::model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void TearDown() override
    {
        // Order matters: the windows are closed, the model is released, and then the keyword
        // database it was created over is shut down. SetUp() opened them in the opposite order.
        closeAllMainWindowsAndSettle();
        releaseColorObjectDatabaseModel();
        KeywordsDatabase::shutdown();
        ProofServerPreferences::instance()->setOption(savedOption);
        ModelsTest::ColourSettingsTest::TearDown();
    }
    ColorObjectModelPtr rowObject(int row) const
    {
        return explorer->colorObjectAt(list->QTableView::model()->index(row, 0));
    }
    // Reads the record anew at each call, so a check after an action sees its effect; as a set, it
    // ignores the order of the keywords.
    std::set<std::string> keywordsOf(int row) const { return rowObject(row)->databaseRecord().keywords(); }
    // Answers the keyword-names dialog with a text, after noting its preset.
    ModalScript::Step answer(const char* text, QString* preset)
    {
        // The pair holds a test that recognizes the dialog and the work to do on it. The work runs
        // later, while the dialog is up, so the QString behind preset has to live at least as long
        // as the script.
        return {isModal<GetKeywordNamesDialog>(), [text, preset](QWidget* w) {
                    auto* dialog = static_cast<GetKeywordNamesDialog*>(w);
                    *preset = dialog->comboBox()->count() ? dialog->comboBox()->itemText(0) : QString();
                    dialog->comboBox()->setEditText(QString::fromUtf8(text));
                    dialog->accept();
                }};
    }

    WindowController* window = nullptr;
    ExplorerController* explorer = nullptr;
    ColorObjectListView* list = nullptr;
};

} // namespace

TEST_F(KeywordActionsTest, AddsAndRemovesKeywordsOnTheSelectedObjects)
{
    ASSERT_TRUE(rowObject(0)->isCataloguedInDatabase());
    QString preset;
    {
        // The script must exist before addKeywords() runs, because the dialog holds that call
        // until a step answers it.
        ModalScript script({answer(" draft , press ", &preset)});
        explorer->addKeywords();
        EXPECT_TRUE(script.done());
    }
    // The text is split at the comma and trimmed: " draft , press " gives draft and press, and
    // both selected rows get both.
    EXPECT_EQ(keywordsOf(0), (std::set<std::string>{"draft", "press"}));
    EXPECT_EQ(keywordsOf(1), (std::set<std::string>{"draft", "press"}));

    // The catalogued selection offers the keyword actions in its menu.
    explorer->contextMenu()->clear();
    explorer->fillContextMenu(explorer->contextMenu(), window->actions(), list->selectionModel());
    const QList<QAction*> entries = explorer->contextMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], window->actions()->action(ActionId::AddKeywords));
    EXPECT_EQ(entries[1], window->actions()->action(ActionId::RemoveKeywords));

    {
        ModalScript script({answer("press", &preset)});
        explorer->removeKeywords();
        EXPECT_TRUE(script.done());
    }
    // Both rows carry both keywords, so the dialog offers them joined with a comma and a space.
    EXPECT_EQ(preset, "draft, press") << "the keywords the selection shares";
    EXPECT_EQ(keywordsOf(0), std::set<std::string>{"draft"});

    // Removing what nobody has says so.
    QString warning;
    {
        // Two steps are queued: the first enters a keyword that neither row has, the second notes
        // the text of the message box that follows and closes it.
        ModalScript script({answer("absent", &preset), {isModal<QMessageBox>(), [&](QWidget* w) {
                                                            warning = static_cast<QMessageBox*>(w)->text();
                                                            static_cast<QMessageBox*>(w)->accept();
                                                        }}});
        explorer->removeKeywords();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(warning, "NO ITEMS IN THE SELECTION HAD KEYWORDS REMOVED.");
    // Shows two things about the second row: the earlier removal of press reached it too, and the
    // failed one left draft in place.
    EXPECT_EQ(keywordsOf(1), std::set<std::string>{"draft"});
}
