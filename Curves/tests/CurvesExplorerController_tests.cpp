/*
 * Exercises the curves module through real main windows over a temporary colour-settings folder.
 * The fixture writes curve files, opens the curve library and the database on them, and registers
 * the module; tests then open a window and fetch the explorer from its library controller. The
 * library handle, database, preferences and settings are shared by the whole process, so each test
 * sets them up afresh and tears them down in order. The later tests work on the curve updater
 * directly, changing files on disk and reloading.
 */
#include "Curves/CurvesExplorerController.h"
#include "Curves/ModuleInitialisers.h"

#include "AppServices/ProcessHandles.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/CurvesModelUpdater.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurveModel.h"
#include "Models/CurvesModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/tests/EventLoop.h"

#include <QHeaderView>
#include <QSettings>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A main window over a real colour-settings folder with two curve files,
// the module's explorer registered as the program's start-up does.
class CurvesTest : public ModelsTest::ColourSettingsTest
{
protected:
    // The order matters: the folder comes from the base fixture, the curve files must be in it
    // before the library opens, and the database is created once the library handle is set. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        writeCurve("Press.dgc", "0:0 50:60 100:100");
        writeCurve("Proof.dgc", "0:0 50:55 100:100");
        curveLibraryHandle() = CCurveInitByRootDir((m_dir / "dgc").c_str());
        ASSERT_NE(curveLibraryHandle(), nullptr);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        // The option belongs to a process-wide instance, so the old value is kept for TearDown to
        // put back.
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Curves__());
        // Cleared before any window opens, so that no width or view type left by another test is
        // restored.
        QSettings().clear();
    }
    // Undoes SetUp from the outside in. Windows go first because their explorers hold models from
    // the database, then the database, then the curve library, and the folder last.
    void TearDown() override
    {
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        // Closing may finish only through the event loop, so the count is waited for before
        // anything the windows use is released.
        waitUntil([app] { return app->windowCount() == 0; });
        ProofServerPreferences::instance()->setOption(savedOption);
        releaseColorObjectDatabaseModel();
        // The shared handle is nulled before the library is closed, so nothing can pick up a
        // handle that is already gone.
        CCurveExit(std::exchange(curveLibraryHandle(), nullptr));
        ColourSettingsTest::TearDown();
    }
    // Points are input:output pairs in percent: "50:60" makes valueAt(0.5) about 0.6. An existing
    // file is overwritten, and the temporary stream is closed at the end of the statement, so the
    // file is complete on return.
    void writeCurve(const std::string& file, const std::string& points)
    {
        std::ofstream(m_dir / "dgc" / file) << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = " << points << "\n";
    }
    // Also stores the window for the test to use. The result is null when the section's explorer
    // is of another type, so callers assert on it first.
    CurvesExplorerController* open()
    {
        window = Application::instance()->createWindow();
        return dynamic_cast<CurvesExplorerController*>(window->libraryController()->sectionExplorer(CurvesSection));
    }
    // A set, so comparisons with the displayed rows do not depend on sort order.
    static std::set<std::string> collectionNames()
    {
        std::set<std::string> names;
        const auto curves = colorObjectDatabaseModel()->curves();
        for (int i = 0; i < curves->numChildren(); ++i)
            names.insert(curves->child(i)->name());
        return names;
    }

    int savedOption = 0;
    WindowController* window = nullptr;
};

} // namespace

TEST_F(CurvesTest, StartUpRegistersABrowseOnlyListExplorerForTheCurvesSection)
{
    EXPECT_TRUE(hasSectionExplorerFactory(CurvesSection));
    CurvesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 6);
    EXPECT_EQ(explorer->title(), translateToQString("ALL DOT GAIN CURVES").toStdString());
    EXPECT_EQ(explorer->settingsKey(), "Curves/ViewType");
    // clang-format off
    const struct { ViewType type; bool supported; } table[] = {
        {ViewType::List, true}, {ViewType::GroupedList, false}, {ViewType::Icon, false}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);

    ColorObjectListView* view = explorer->listView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), window->mainWindow()->objectName() + "/CURVES EXPLORER LIST VIEW");
    std::vector<std::string> identifiers;
    for (const auto& column : view->listModel()->columns())
        identifiers.push_back(column->identifier());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"Name", "DateModified", "Keywords"}));
    EXPECT_EQ(view->listModel()->columns()[0]->title(), translateToQString("DOT GAIN CURVE NAME"));
    EXPECT_EQ(view->sortIndicatorMode(), 2);
}

TEST_F(CurvesTest, ListsTheCurvesOnlyOnceShown)
{
    window = Application::instance()->createWindow();
    auto* explorer =
        dynamic_cast<CurvesExplorerController*>(window->libraryController()->sectionExplorer(CurvesSection));
    ASSERT_NE(explorer, nullptr);
    // If the new window already has this explorer as its current context, the list may have been
    // shown and loaded, so the empty state is checked only otherwise.
    if (window->currentContext() != explorer)
        EXPECT_EQ(explorer->listModel()->parentModel(), nullptr);
    explorer->showView(ViewType::List);
    EXPECT_EQ(explorer->listModel()->parentModel(), colorObjectDatabaseModel()->curves());
    EXPECT_EQ(window->contextArea()->currentWidget(), explorer->listView());
    EXPECT_EQ(explorer->itemView(), explorer->listView());
    // The qualified call fetches the Qt item model the table really displays, so the rows are
    // compared as the user sees them.
    const QAbstractItemModel* shown = explorer->listView()->QTableView::model();
    std::set<std::string> listed;
    for (int row = 0; row < shown->rowCount(); ++row)
        listed.insert(shown->index(row, 0).data().toString().toStdString());
    EXPECT_EQ(listed, collectionNames());
    EXPECT_TRUE(listed.count("Press") && listed.count("Proof"));
}

TEST_F(CurvesTest, ColumnWidthsComeBackInTheNextWindow)
{
    CurvesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // Section 1 is the date column, which is why the width is looked up under DateModified below.
    explorer->listView()->horizontalHeader()->resizeSection(1, 111);
    explorer->saveSettings();
    EXPECT_EQ(QSettings().value("Curves/ListView/ColumnWidths/DateModified").toInt(), 111);
    EXPECT_EQ(QSettings().value("Curves/ViewType").toInt(), 0);
    window->mainWindow()->close();
    // The first window must be gone before the next opens, so the width can only travel through
    // the settings. The old explorer pointer is not used after this.
    waitUntil([] { return Application::instance()->windowCount() == 0; });
    CurvesExplorerController* again = open();
    ASSERT_NE(again, nullptr);
    again->restoreSettings();
    EXPECT_EQ(again->listView()->horizontalHeader()->sectionSize(1), 111);
}

TEST_F(CurvesTest, TheUpdaterIsSharedWhileHeldAndMadeAfreshAfterwards)
{
    boost::shared_ptr<CurvesModelUpdater> first = CurvesModelUpdater::instance();
    boost::shared_ptr<CurvesModelUpdater> second = CurvesModelUpdater::instance();
    EXPECT_EQ(first, second);
    // The weak pointer watches the updater without keeping it alive. It expires once both owners
    // are reset, which shows that instance() holds no owning reference itself.
    boost::weak_ptr<CurvesModelUpdater> old = first;
    first.reset();
    second.reset();
    EXPECT_TRUE(old.expired());
    EXPECT_NE(CurvesModelUpdater::instance(), nullptr);
}

TEST_F(CurvesTest, AReloadFollowsTheCurveFilesAndTellsItsListeners)
{
    boost::shared_ptr<CurvesModelUpdater> updater = CurvesModelUpdater::instance();
    int updates = 0;
    // Declared after the counter its slot refers to, so it disconnects before the counter goes out
    // of scope.
    boost::signals2::scoped_connection counting = updater->curvesUpdated.connect([&] { ++updates; });
    const auto curves = colorObjectDatabaseModel()->curves();
    ASSERT_TRUE(collectionNames().count("Proof"));
    const CurveModelPtr press = curves->findCurve("Press");
    ASSERT_NE(press, nullptr);
    EXPECT_NEAR(press->valueAt(0.5), 0.6, 0.02);

    // One reload has to cope with a removed, a changed and a new file together.
    fs::remove(m_dir / "dgc" / "Proof.dgc");
    writeCurve("Press.dgc", "0:0 50:70 100:100");
    writeCurve("Fresh.dgc", "0:0 100:100");
    updater->reload();
    // The count is read straight after the call, so the signal must come during reload, and once
    // for all three changes.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(collectionNames().count("Proof"));
    EXPECT_TRUE(collectionNames().count("Fresh"));
    // Press is looked up again by name instead of reading the pointer taken before the reload. Its
    // midpoint moved from 0.6 to 0.7.
    EXPECT_NEAR(curves->findCurve("Press")->valueAt(0.5), 0.7, 0.02);

    // Without a database nothing happens at all.
    releaseColorObjectDatabaseModel();
    updater->reload();
    EXPECT_EQ(updates, 1);
}
