// The window controller as its main window's host: the layout it hands in,
// the application's window list and the import and close it answers.
#include "AppServices/tests/TestSupport.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/WindowActionTable.h"
#include "Controller/ContextController.h"
#include "Controller/WindowController.h"
#include "Preferences/SpectroPreferences.h"
#include "View/MainWindow.h"
#include "View/tests/WindowTestHelpers.h"
#include "WindowTestSupport.h"

#include <algorithm>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

namespace {

// Gives each test one window made by the application's own createWindow, so controller and window
// are a real pair. The fixture deletes neither pointer; TearDown closes whatever main windows the
// test left open.
class MainWindowHostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window is made, since the preference is shared by the whole process and
        // decides whether the WINDOW menu has the simulator entry; the entry counts below rely on
        // it being off.
        SpectroPreferences::instance()->setShowSpmSimulatorTag(false);
        controller = Application::instance()->createWindow();
        window = controller->mainWindow();
    }
    void TearDown() override
    {
        SpectroPreferences::instance()->setShowSpmSimulatorTag(false);
        closeAllMainWindowsAndSettle();
    }
    QMenu* menu(const char* key) const { return window->findChild<QMenu*>(QString::fromLatin1(key)); }
    std::vector<int> entries(QMenu* m) const { return menuEntryIds(m, *controller, ActionId::Last); }
    std::vector<QAction*> windowMenuActions() const
    {
        // Copied into one named list first: begin() and end() must come from the same list, and
        // two calls of actions() would give two.
        const auto list = menu("WINDOW (MENU)")->actions();
        return {list.begin(), list.end()};
    }

    // The title's tail: the library's explorer on screen.
    static QString contextPart(WindowController* w)
    {
        // Reads the current context without a null test, so it is for windows that have one.
        return " - " + QString::fromStdString(w->currentContext()->title());
    }

    WindowController* controller = nullptr;
    MainWindow* window = nullptr;
};

TEST_F(MainWindowHostingTest, HandsItsWindowItselfAndItsIndex)
{
    EXPECT_EQ(window->host(), controller);
    EXPECT_EQ(window->windowIndex(), controller->windowIndex());
    EXPECT_EQ(window->objectName(), "MAIN WINDOW 0");
}

TEST_F(MainWindowHostingTest, TitlesCountWindowsFromOne)
{
    ASSERT_NE(controller->currentContext(), nullptr);
    // The first window carries no number; the one with index 1 shows (2).
    EXPECT_EQ(window->windowTitle(), "CHROMAPLAN" + contextPart(controller));
    WindowController* second = Application::instance()->createWindow();
    EXPECT_EQ(second->mainWindow()->objectName(), "MAIN WINDOW 1");
    EXPECT_EQ(second->mainWindow()->windowTitle(), "CHROMAPLAN (2)" + contextPart(second));
    EXPECT_EQ(second->mainWindow()->windowAction()->text(), "CHROMAPLAN (2)" + contextPart(second));
    // The title has to follow at once: no events are processed between the switch and the check.
    ASSERT_TRUE(second->switchContext(nullptr));
    EXPECT_EQ(second->mainWindow()->windowTitle(), "CHROMAPLAN (2)") << "no context, no tail";
}

TEST_F(MainWindowHostingTest, RegistersItsCheckableWindowActionUnderGroupZero)
{
    // Group 0 holds the main windows; the tool windows further down are registered under 1 and 2.
    const auto entries = Application::instance()->windowActions(0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].window, window);
    EXPECT_EQ(entries[0].action, window->windowAction());
    EXPECT_TRUE(window->windowAction()->isCheckable());
    EXPECT_EQ(window->windowAction()->text(), "CHROMAPLAN" + contextPart(controller));
}

TEST_F(MainWindowHostingTest, EditingAndInstrumentActionsBelongToTheWindow)
{
    const auto own = window->actions();
    for (const int id : {19, 20, 21, 22, 23, 12, 13})
        EXPECT_TRUE(own.contains(controller->actions()->action(id))) << id;
    EXPECT_EQ(own.size(), 7);
}

TEST_F(MainWindowHostingTest, MenusComeFromTheActionTableWithoutMissingIds)
{
    const auto bar = window->menuBar()->actions();
    // Five menus and the separator that sets HELP apart. A fatal check, because bar[5] is read
    // below.
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar[0]->menu(), menu("FILE (MENU)"));
    EXPECT_EQ(bar[1]->menu(), menu("EDIT (MENU)"));
    EXPECT_EQ(bar[2]->menu(), menu("WINDOW (MENU)"));
    EXPECT_EQ(bar[3]->menu(), menu("KEYWORDS (MENU)"));
    EXPECT_TRUE(bar[4]->isSeparator());
    EXPECT_EQ(bar[5]->menu(), menu("HELP (MENU)"));
    EXPECT_EQ(menu("FILE (MENU)")->title(), "FILE (MENU)");
    // 28 belongs to the strategies module, which is not here.
    EXPECT_EQ(entries(menu("FILE (MENU)")), (std::vector<int>{4, 5, -1, 0}));
    // The lists are compared in order, with -1 where a separator stands, so a moved entry fails as
    // well as a lost one.
    EXPECT_EQ(entries(menu("EDIT (MENU)")), (std::vector<int>{21, 22, 23, 24, 25, -1, 3}));
    EXPECT_EQ(entries(menu("KEYWORDS (MENU)")), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(entries(menu("HELP (MENU)")), (std::vector<int>{2, 1}));
    // A second set-up changes nothing.
    window->setupActions(mainWindowLayout());
    // Were the menus added again, the bar would hold more than six entries.
    EXPECT_EQ(window->menuBar()->actions().size(), 6);
}

TEST_F(MainWindowHostingTest, WindowMenuListsMainWindowsThenToolWindows)
{
    WindowController* second = Application::instance()->createWindow();
    auto items = windowMenuActions();
    // NEW WINDOW and a separator, then the main windows; COMPARE INKS is
    // the ink-book tool bar's, not the menu's.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], controller->actions()->action(ActionId::NewWindow));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], window->windowAction());
    EXPECT_EQ(items[3], second->mainWindow()->windowAction());
    // This separator already stands with nothing after it, so the first tool window adds one
    // entry, not two.
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(std::count(items.begin(), items.end(), controller->actions()->action(ActionId::CompareInks)), 0);

    // Tool windows follow the main windows after one separator when no
    // compare-inks window is open.
    QWidget logWindow;
    QAction logAction("LOG");
    Application::instance()->addWindowAction(&logWindow, &logAction, 2);
    items = windowMenuActions();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[5], &logAction);

    QWidget compareWindow;
    QAction compareAction("COMPARE");
    // Registered after LOG but listed before it: the group number decides, not the time of
    // registration. The entry and a separator between the groups turn six into eight.
    Application::instance()->addWindowAction(&compareWindow, &compareAction, 1);
    items = windowMenuActions();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[5], &compareAction);
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], &logAction);

    // Both windows and their actions are locals of this test, so they leave the application's list
    // before they are destroyed.
    Application::instance()->removeWindowActions(&logWindow);
    Application::instance()->removeWindowActions(&compareWindow);
    second->mainWindow()->close();
    // The application may let go of the window only after events have run, hence the wait before
    // the menu is counted: NEW WINDOW, separator, one window, separator.
    ASSERT_TRUE(waitUntil([] { return Application::instance()->windowCount() == 1; }));
    EXPECT_EQ(windowMenuActions().size(), 4u);
}

TEST_F(MainWindowHostingTest, WindowMenuOffersThePressSimulatorOnlyWhenThePreferenceAsks)
{
    // Without it the last entry is the last window's (the separator after
    // it is collapsed when shown).
    ASSERT_EQ(windowMenuActions().size(), 4u);
    EXPECT_EQ(windowMenuActions()[2], window->windowAction());
    EXPECT_TRUE(windowMenuActions()[3]->isSeparator());
    SpectroPreferences::instance()->setShowSpmSimulatorTag(true);
    // Sent by hand so that the menu is filled anew with the changed preference; four entries, a
    // separator and the simulator make six.
    Q_EMIT Application::instance()->windowsChanged();
    auto items = windowMenuActions();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5], controller->actions()->action(ActionId::DigitalPressSimulator));
}

TEST_F(MainWindowHostingTest, DragsAreTakenOnlyWhileAnExplorerIsCurrent)
{
    // The events keep only a pointer to the data, so it has to outlive them.
    std::unique_ptr<QMimeData> data = urlData({QUrl::fromLocalFile("/tmp/a.icc")});
    // Each drag starts from the opposite answer, so only the window decides.
    const auto accepted = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(!controller->currentContextIsExplorer());
        deliver(window, &enter);
        return enter.isAccepted();
    };
    // Kept to switch back to later: leaving the explorer must not destroy it.
    ContextController* explorer = controller->currentContext();
    ASSERT_TRUE(controller->currentContextIsExplorer());
    EXPECT_TRUE(accepted());
    ASSERT_TRUE(controller->switchContext(nullptr));
    EXPECT_FALSE(accepted());
    ASSERT_TRUE(controller->switchContext(explorer));
    EXPECT_TRUE(accepted());
}

TEST_F(MainWindowHostingTest, DroppedFilesReachTheControllersImport)
{
    ScopedRecordingLogger logger;
    std::unique_ptr<QMimeData> data = urlData(
        {QUrl("https://example.org/x.icc"), QUrl::fromLocalFile("/tmp/b.icc"), QUrl::fromLocalFile("/tmp/c d.cxf")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The import answers after the drop has returned; its failure is what the test can see,
    // because the error names the files it was given.
    ASSERT_TRUE(waitUntil([&] { return !logger.log.errors.empty(); }, 60000));
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_TRUE(containsLine(logger.log.errors, "main window 0 did not import: /tmp/b.icc, /tmp/c d.cxf\n"));
}

TEST_F(MainWindowHostingTest, ClosingRemovesTheWindowFromTheMenusAndAnnouncesIt)
{
    int closing = 0;
    // Disconnects at the end of the test body, before the counter it captures by reference is gone
    // and before TearDown closes windows.
    boost::signals2::scoped_connection c = controller->connectClosing([&] { ++closing; });
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closing, 1);
    // Checked right after close(), so the entry has to go during the close and not when events are
    // next processed.
    EXPECT_TRUE(Application::instance()->windowActions(0).empty());
}

} // namespace
