/*
 * Checks a main window as its controller builds it, from its sizes and title to the files dropped
 * on it. The fixture makes one window through the application and closes whatever is open
 * afterwards, so the tests share only the application and the preferences. Menu tests translate
 * what stands in a menu back to action ids and compare whole lists; window menu tests change the
 * application's list and read the menu again. Drop tests hand events straight to the window and
 * recognise an import by the error it logs, since the import starts only after a delay.
 */
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/WindowActionTable.h"
#include "Controller/WindowController.h"
#include "Preferences/SpectroPreferences.h"
#include "TestSupport.h"
#include "View/MainWindow.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// controller and window are set again for each test and not deleted here; TearDown closes the
// windows instead.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SpectroPreferences::instance()->setShowSpmSimulatorTag(false);
        controller = Application::instance()->createWindow();
        window = controller->mainWindow();
    }
    void TearDown() override
    {
        // Runs even after a failed ASSERT, so a preference switched on in a test does not stay on
        // for the next one.
        SpectroPreferences::instance()->setShowSpmSimulatorTag(false);
        closeAllMainWindowsAndSettle();
    }
    QMenu* menu(const char* key) const { return window->findChild<QMenu*>(QString::fromLatin1(key)); }
    // A menu's entries as action ids, separators as -1 and foreign actions as -2.
    std::vector<int> entries(QMenu* m) const
    {
        std::vector<int> ids;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) {
                ids.push_back(-1);
                continue;
            }
            int found = -2;
            // Looks the action up by pointer, trying the ids 0 to 71. A menu of action 4, action
            // 5, a separator and action 0 gives {4, 5, -1, 0}; an action whose id lies above 71
            // would come out as -2, so the limit has to grow with the table.
            for (int id = 0; id <= 71; ++id)
                if (controller->actions()->action(id) == a)
                    found = id;
            ids.push_back(found);
        }
        return ids;
    }
    std::vector<QAction*> windowMenuActions() const
    {
        const auto list = menu("WINDOW (MENU)")->actions();
        return {list.begin(), list.end()};
    }

    WindowController* controller = nullptr;
    MainWindow* window = nullptr;
};

TEST_F(MainWindowTest, IsBuiltAsTheControllersWindow)
{
    EXPECT_EQ(window->objectName(), "MAIN WINDOW 0");
    EXPECT_EQ(window->windowController(), controller);
    // With this attribute Qt would delete the window on close, behind the back of the controller
    // that still points to it.
    EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_EQ(window->minimumSize(), QSize(640, 480));
    EXPECT_EQ(window->size(), QSize(1024, 640));
    EXPECT_EQ(window->sizeHint(), QSize(1024, 640));
    EXPECT_NE(window->centralWidget(), nullptr);
    EXPECT_NE(window->findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(window->styleSheet(), "QStatusBar::item {border: none;}");
    auto* toolBar = window->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_FALSE(toolBar->isMovable());
    EXPECT_FALSE(toolBar->isFloatable());
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(MainWindowTest, TitlesCountWindowsFromOne)
{
    EXPECT_EQ(window->windowTitle(), "CHROMAPLAN");
    WindowController* second = Application::instance()->createWindow();
    EXPECT_EQ(second->mainWindow()->objectName(), "MAIN WINDOW 1");
    EXPECT_EQ(second->mainWindow()->windowTitle(), "CHROMAPLAN (2)");
    EXPECT_EQ(second->mainWindow()->windowAction()->text(), "CHROMAPLAN (2)");
    // A repeated refresh must leave the title as it is, not append a second (2).
    second->refreshWindowTitle();
    EXPECT_EQ(second->mainWindow()->windowTitle(), "CHROMAPLAN (2)");
}

TEST_F(MainWindowTest, RegistersItsCheckableWindowActionUnderGroupZero)
{
    const auto entries = Application::instance()->windowActions(0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].window, window);
    EXPECT_EQ(entries[0].action, window->windowAction());
    EXPECT_TRUE(window->windowAction()->isCheckable());
    EXPECT_EQ(window->windowAction()->text(), "CHROMAPLAN");
}

TEST_F(MainWindowTest, EditingAndInstrumentActionsBelongToTheWindow)
{
    const auto own = window->actions();
    // An action added to the window itself keeps its shortcut working whether or not a menu shows
    // it. The count below makes sure nothing beyond these seven is added.
    for (const int id : {19, 20, 21, 22, 23, 12, 13})
        EXPECT_TRUE(own.contains(controller->actions()->action(id))) << id;
    EXPECT_EQ(own.size(), 7);
}

TEST_F(MainWindowTest, MenusComeFromTheActionTableWithoutMissingIds)
{
    const auto bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar[0]->menu(), menu("FILE (MENU)"));
    EXPECT_EQ(bar[1]->menu(), menu("EDIT (MENU)"));
    EXPECT_EQ(bar[2]->menu(), menu("WINDOW (MENU)"));
    EXPECT_EQ(bar[3]->menu(), menu("KEYWORDS (MENU)"));
    EXPECT_TRUE(bar[4]->isSeparator());
    EXPECT_EQ(bar[5]->menu(), menu("HELP (MENU)"));
    EXPECT_EQ(menu("FILE (MENU)")->title(), "FILE (MENU)");
    // 28, 10 and 11 belong to explorers and the library, which are not here.
    EXPECT_EQ(entries(menu("FILE (MENU)")), (std::vector<int>{4, 5, -1, 0}));
    EXPECT_EQ(entries(menu("EDIT (MENU)")), (std::vector<int>{21, 22, 23, 24, 25, -1, 3}));
    EXPECT_EQ(entries(menu("KEYWORDS (MENU)")), (std::vector<int>{9}));
    EXPECT_EQ(entries(menu("HELP (MENU)")), (std::vector<int>{2, 1}));
    // A second set-up changes nothing.
    window->setupActions(controller->actions());
    EXPECT_EQ(window->menuBar()->actions().size(), 6);
}

TEST_F(MainWindowTest, WindowMenuListsMainWindowsThenToolWindows)
{
    WindowController* second = Application::instance()->createWindow();
    auto items = windowMenuActions();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], controller->actions()->action(ActionId::NewWindow));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], window->windowAction());
    EXPECT_EQ(items[3], second->mainWindow()->windowAction());
    EXPECT_TRUE(items[4]->isSeparator());

    // Tool windows follow the main windows after one separator when no
    // compare-inks window is open.
    QWidget logWindow;
    QAction logAction("LOG");
    // An entry of group 2 goes behind the separator that closes the main windows, so five become
    // six.
    Application::instance()->addWindowAction(&logWindow, &logAction, 2);
    items = windowMenuActions();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[5], &logAction);

    QWidget compareWindow;
    QAction compareAction("COMPARE");
    // Group 1 comes before group 2 although it is registered later; the new entry and the
    // separator between the groups make eight.
    Application::instance()->addWindowAction(&compareWindow, &compareAction, 1);
    items = windowMenuActions();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[5], &compareAction);
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], &logAction);

    Application::instance()->removeWindowActions(&logWindow);
    Application::instance()->removeWindowActions(&compareWindow);
    second->mainWindow()->close();
    ASSERT_TRUE(waitUntil([] { return Application::instance()->windowCount() == 1; }));
    EXPECT_EQ(windowMenuActions().size(), 4u);
}

TEST_F(MainWindowTest, WindowMenuOffersThePressSimulatorOnlyWhenThePreferenceAsks)
{
    // Without it the last entry is the last window's (the separator after
    // it is collapsed when shown).
    ASSERT_EQ(windowMenuActions().size(), 4u);
    EXPECT_EQ(windowMenuActions()[2], window->windowAction());
    EXPECT_TRUE(windowMenuActions()[3]->isSeparator());
    SpectroPreferences::instance()->setShowSpmSimulatorTag(true);
    Q_EMIT Application::instance()->windowsChanged();
    auto items = windowMenuActions();
    // The four entries from before, one more separator and the simulator.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5], controller->actions()->action(ActionId::DigitalPressSimulator));
}

// Straight to the window's handlers: the application passes drop events only
// to the target of a running drag.
void deliver(MainWindow* window, QEvent* event)
{
    // event() is protected in the widget class but public in QObject, so the cast makes the call
    // legal; being virtual, it still runs the window's own handler.
    static_cast<QObject*>(window)->event(event);
}

// The caller owns the result. Drag and drop events only point to it, so it has to outlive them;
// the tests hold it in a unique_ptr.
QMimeData* urlData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TEST_F(MainWindowTest, DragsAreRefusedWhileNoExplorerIsActive)
{
    // A local file, so that a refusal comes from the missing explorer and not from the kind of
    // address.
    std::unique_ptr<QMimeData> data(urlData({QUrl::fromLocalFile("/tmp/a.icc")}));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Starts out accepted, so that only a refusal by the window can turn it false.
    enter.setAccepted(true);
    deliver(window, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainWindowTest, DropsHandLocalFilesToTheImportAfterAPause)
{
    ScopedRecordingLogger logger;
    std::unique_ptr<QMimeData> first(urlData({QUrl::fromLocalFile("/tmp/first.icc")}));
    std::unique_ptr<QMimeData> second(urlData(
        {QUrl("https://example.org/x.icc"), QUrl::fromLocalFile("/tmp/b.icc"), QUrl::fromLocalFile("/tmp/c d.cxf")}));
    QDropEvent drop1(QPointF(5, 5), Qt::CopyAction, first.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(window, &drop1);
    EXPECT_TRUE(drop1.isAccepted());
    QDropEvent drop2(QPointF(5, 5), Qt::CopyAction, second.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(window, &drop2);
    // The second drop replaces the first one's waiting files instead of adding to them, so
    // first.icc is gone; the web address does not get on the list. This is read before the delay
    // runs out, while the files still wait.
    EXPECT_EQ(window->pendingFiles(), (QStringList{"/tmp/b.icc", "/tmp/c d.cxf"}));
    EXPECT_TRUE(logger.log.errors.empty());

    ASSERT_TRUE(waitUntil([&] { return !logger.log.errors.empty(); }, 3000));
    // One more full pause: had the first drop kept a timer of its own, its import would show up as
    // a second error.
    processEventsFor(MainWindow::kDropDelayMs + 200);
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_TRUE(containsLine(logger.log.errors, "did not import: /tmp/b.icc, /tmp/c d.cxf\n"));
    EXPECT_TRUE(window->pendingFiles().isEmpty());
}

TEST_F(MainWindowTest, DropsOfWebAddressesOnlyAreRefused)
{
    ScopedRecordingLogger logger;
    std::unique_ptr<QMimeData> data(urlData({QUrl("https://example.org/x.icc")}));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(true);
    deliver(window, &drop);
    EXPECT_FALSE(drop.isAccepted());
    // Waits past the delay, because an import started by mistake would log its error only then.
    processEventsFor(MainWindow::kDropDelayMs + 200);
    EXPECT_TRUE(logger.log.errors.empty());
}

TEST_F(MainWindowTest, ClosingRemovesTheWindowFromTheMenusAndAnnouncesIt)
{
    int closing = 0;
    // Declared after the counter and so disconnected before it goes; the slot holds the counter by
    // reference.
    boost::signals2::scoped_connection c = controller->closing.connect([&] { ++closing; });
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closing, 1);
    EXPECT_TRUE(Application::instance()->windowActions(0).empty());
}

} // namespace
