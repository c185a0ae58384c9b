/*
 * Checks a main window against a fake host that supplies its actions and permissions and records
 * what the window hands back. The fixture builds window 0 on a fresh host and sets up its menus
 * from testLayout(). When the host's window list changes, the host fires a signal and the window
 * refills its window menu, so many cases change the host and then read the menu. Drag, drop and
 * close cases send events to the window and look at the event, the host's records, or both. The
 * simulator preference is shared by the process, so the fixture switches it off before and after
 * each case.
 */
#include "View/MainWindow.h"

#include "Preferences/SpectroPreferences.h"
#include "View/tests/WindowTestHelpers.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/StatusBarSpectroWidget.h"
#include "Widgets/tests/EventLoop.h"
#include "AppServices/Signals.h"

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

#include <map>
#include <memory>

namespace {

// The controller's side of a main window, recorded.
class FakeHost : public MainWindowHost
{
public:
    // Every id from 0 to 9 has an action except 7, which no controller
    // registered; so have the instrument's 12 and 13.
    FakeHost()
    {
        for (int id : {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13})
            m_actions[id] = std::make_unique<QAction>(QStringLiteral("ACTION %1").arg(id));
    }

    // Lends the action and keeps ownership, so the pointers are good for as long as the host
    // lives. An id without an action gives null, which is how id 7 of the test layout tests the
    // skipping.
    QAction* action(int id) const override
    {
        const auto it = m_actions.find(id);
        return it == m_actions.end() ? nullptr : it->second.get();
    }
    // Counts the request before answering, so a refused close is recorded as well as an allowed
    // one.
    bool prepareClose() override
    {
        ++closeRequests;
        return mayClose;
    }
    bool acceptsDroppedFiles() const override { return takesDrops; }
    void importFiles(const QStringList& files) override { imported.push_back(files); }

    // Windows that list themselves through the interface land in group 0; groups 1 and 2 can be
    // filled only through addEntry().
    void addToWindowList(QWidget* window, QAction* action) override { addEntry(0, window, action); }
    void removeFromWindowList(QWidget* window) override
    {
        for (auto& group : m_entries)
            for (auto it = group.begin(); it != group.end();) {
                // The signal fires inside the loop, while an iterator into the group is held.
                // Subscribers may therefore read the list but must not change it. Continuing from
                // the iterator that erase() returns keeps the loop valid.
                if (it->first == window) {
                    it = group.erase(it);
                    listChanged();
                } else {
                    ++it;
                }
            }
    }
    std::vector<std::vector<QAction*>> windowListGroups() const override
    {
        // Empty groups are kept as empty lists, so the result has three parts and a group's
        // position is its number.
        std::vector<std::vector<QAction*>> groups;
        for (const auto& group : m_entries) {
            std::vector<QAction*>& actions = groups.emplace_back();
            for (const auto& entry : group)
                actions.push_back(entry.second);
        }
        return groups;
    }
    // The callback runs directly within listChanged(), with no event loop in between. That is why
    // the cases can read the menu right after changing the list.
    boost::shared_ptr<ScopedConnection> connectWindowListChanged(std::function<void()> onChange) override
    {
        return makeScopedConnection(listChanged.connect(onChange));
    }

    // The group indexes a fixed array without a check, so it must be 0, 1 or 2. Adding the same
    // window twice gives two entries.
    void addEntry(int group, QWidget* window, QAction* action)
    {
        m_entries[group].emplace_back(window, action);
        // Fired after the entry is stored, so that a subscriber reading the list already finds it.
        listChanged();
    }
    std::vector<std::pair<QWidget*, QAction*>> entries(int group) const { return m_entries[group]; }

    // The defaults allow everything; a case changes only the permission it wants refused.
    bool mayClose = true;
    bool takesDrops = true;
    int closeRequests = 0;
    std::vector<QStringList> imported;
    boost::signals2::signal<void()> listChanged;

private:
    std::map<int, std::unique_ptr<QAction>> m_actions;
    // Indexed by group: the cases use 0 for main windows, 1 for compare windows and 2 for tool
    // windows.
    std::vector<std::pair<QWidget*, QAction*>> m_entries[3];
};

constexpr int kSeparator = MainWindowLayout::kMenuSeparator;

// A small layout that has one of each kind of entry. Id 7, which has no action, appears both among
// the window-wide ids and in a menu, so that both places have to skip it.
MainWindowLayout testLayout()
{
    MainWindowLayout layout;
    layout.windowWideIds = {1, 2, 7};
    // The entry with a null key becomes a separator in the menu bar, and the one flagged true is
    // filled from the window list instead of from ids.
    layout.menus = {
        {"FILE (MENU)", {3, kSeparator, 7, 0}, false},
        {"WINDOW (MENU)", {}, true},
        {nullptr, {}, false},
        {"HELP (MENU)", {4, 5}, false},
    };
    layout.newWindowId = 6;
    layout.pressSimulatorId = 8;
    return layout;
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window exists, because the menu built in setupActions() depends on it.
        SpectroPreferences::instance()->setShowSpmSimulatorTag(false);
        window = std::make_unique<MainWindow>(&host, 0);
        window->setupActions(testLayout());
    }
    void TearDown() override
    {
        // The window takes itself off the host's list when destroyed, so it goes while the host is
        // still there. Resetting again does no harm in a case that has already destroyed the
        // window.
        window.reset();
        SpectroPreferences::instance()->setShowSpmSimulatorTag(false);
    }
    // Menus are found by object name, which equals the layout's key. An unknown key gives null,
    // and the callers use the result without checking.
    QMenu* menu(const char* key) const { return window->findChild<QMenu*>(QString::fromLatin1(key)); }
    // Turns a menu back into layout ids so it can be compared with the layout; a separator reads
    // as -1.
    std::vector<int> entries(QMenu* m) const { return menuEntryIds(m, host, 9); }
    // Returns a copy of the pointers, so a list taken earlier does not follow later changes and
    // has to be fetched again.
    std::vector<QAction*> windowMenuActions() const
    {
        const auto list = menu("WINDOW (MENU)")->actions();
        return {list.begin(), list.end()};
    }

    // Declared before the window, so that it is also destroyed after it.
    FakeHost host;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, IsBuiltForItsHostAndIndex)
{
    EXPECT_EQ(window->objectName(), "MAIN WINDOW 0");
    EXPECT_EQ(window->host(), &host);
    EXPECT_EQ(window->windowIndex(), 0);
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
    EXPECT_EQ(toolBar->objectName(), "MAIN TOOL BAR");
    EXPECT_FALSE(toolBar->isMovable());
    EXPECT_FALSE(toolBar->isFloatable());
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(MainWindowTest, TitlesCountWindowsFromOne)
{
    struct Case
    {
        int index;
        const char* name;
        const char* title;
    };
    // Index 0 has the bare title; from index 1 on the title carries the index plus one. Index 9
    // therefore reads "(10)", while the object name keeps the 9.
    for (const Case& c : {Case{0, "MAIN WINDOW 0", "CHROMAPLAN"}, Case{1, "MAIN WINDOW 1", "CHROMAPLAN (2)"},
                          Case{9, "MAIN WINDOW 9", "CHROMAPLAN (10)"}}) {
        // Each window gets its own host, declared first so that it outlives the window and the
        // fixture's list stays untouched.
        FakeHost otherHost;
        MainWindow other(&otherHost, c.index);
        EXPECT_EQ(other.objectName(), c.name) << c.index;
        EXPECT_EQ(other.windowTitle(), c.title) << c.index;
        EXPECT_EQ(other.windowAction()->text(), c.title) << c.index;
        // Updating once more must rebuild the title, not add a second number to it.
        other.updateTitle();
        EXPECT_EQ(other.windowTitle(), c.title) << c.index;
    }
}

TEST_F(MainWindowTest, PutsItsCheckableWindowActionOnTheWindowList)
{
    const auto listed = host.entries(0);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].first, window.get());
    EXPECT_EQ(listed[0].second, window->windowAction());
    EXPECT_TRUE(window->windowAction()->isCheckable());
    EXPECT_EQ(window->windowAction()->text(), "CHROMAPLAN");
}

TEST_F(MainWindowTest, WindowWideActionsOfTheLayoutBelongToTheWindow)
{
    const auto own = window->actions();
    // The layout names 1, 2 and 7; the last has no action, so two remain, in layout order.
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(own[0], host.action(1));
    EXPECT_EQ(own[1], host.action(2));
}

TEST_F(MainWindowTest, MenusFollowTheLayoutAndSkipIdsWithoutAction)
{
    const auto bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->menu(), menu("FILE (MENU)"));
    EXPECT_EQ(bar[1]->menu(), menu("WINDOW (MENU)"));
    EXPECT_TRUE(bar[2]->isSeparator());
    EXPECT_EQ(bar[3]->menu(), menu("HELP (MENU)"));
    // Without a catalogue a title is its key.
    EXPECT_EQ(menu("FILE (MENU)")->title(), "FILE (MENU)");
    EXPECT_EQ(menu("HELP (MENU)")->title(), "HELP (MENU)");
    // From 3, separator, 7, 0 only the 7 drops out; the separator still stands between its
    // neighbours.
    EXPECT_EQ(entries(menu("FILE (MENU)")), (std::vector<int>{3, -1, 0}));
    EXPECT_EQ(entries(menu("HELP (MENU)")), (std::vector<int>{4, 5}));
    // A second set-up changes nothing.
    window->setupActions(testLayout());
    EXPECT_EQ(window->menuBar()->actions().size(), 4);
    EXPECT_EQ(window->actions().size(), 2);
}

TEST_F(MainWindowTest, WindowMenuListsMainWindowsThenCompareThenToolWindows)
{
    QWidget second;
    QAction secondAction("SECOND");
    host.addEntry(0, &second, &secondAction);
    auto items = windowMenuActions();
    // The new-window action, a separator, the two main windows and a closing separator.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], host.action(6));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], window->windowAction());
    EXPECT_EQ(items[3], &secondAction);
    EXPECT_TRUE(items[4]->isSeparator());

    // Tool windows follow the main windows after one separator when no
    // compare window is open.
    QWidget logWindow;
    QAction logAction("LOG");
    host.addEntry(2, &logWindow, &logAction);
    items = windowMenuActions();
    // The empty compare group adds neither an entry nor a separator of its own, so the five items
    // grow by just one.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[5], &logAction);

    QWidget compareWindow;
    QAction compareAction("COMPARE");
    host.addEntry(1, &compareWindow, &compareAction);
    items = windowMenuActions();
    // The compare window brings its own separator, so six items become eight, and the log action
    // moves from position 5 to 7.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[5], &compareAction);
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], &logAction);

    // These widgets and actions are locals that die before the host does, so they are taken off
    // the list first. What stays is the new-window action, a separator, the window's own action
    // and a separator.
    host.removeFromWindowList(&logWindow);
    host.removeFromWindowList(&compareWindow);
    host.removeFromWindowList(&second);
    EXPECT_EQ(windowMenuActions().size(), 4u);
}

TEST_F(MainWindowTest, WindowMenuOffersThePressSimulatorOnlyWhenThePreferenceAsks)
{
    ASSERT_EQ(windowMenuActions().size(), 4u);
    EXPECT_EQ(windowMenuActions()[2], window->windowAction());
    EXPECT_TRUE(windowMenuActions()[3]->isSeparator());
    SpectroPreferences::instance()->setShowSpmSimulatorTag(true);
    // The menu is refilled on a list change, so the signal is fired by hand to make the new
    // preference count.
    host.listChanged();
    auto items = windowMenuActions();
    // The four items from before, then one more separator and the simulator's action.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5], host.action(8));
}

TEST_F(MainWindowTest, AClosedWindowNoLongerFollowsTheWindowList)
{
    ASSERT_TRUE(window->close());
    // Taken after the close, because closing itself changes the list by removing the window's own
    // entry.
    const auto before = windowMenuActions();
    QWidget other;
    QAction otherAction("OTHER");
    host.addEntry(0, &other, &otherAction);
    EXPECT_EQ(windowMenuActions(), before);
}

TEST_F(MainWindowTest, DragsAreTakenOnlyWithLocalFilesWhileTheHostTakesDrops)
{
    struct Case
    {
        bool hostTakes;
        QList<QUrl> urls;
        bool accepted;
    };
    // One local file is enough: the last case mixes it with a web address and is accepted. The
    // first has a local file too but is refused, because the host's answer comes first.
    const Case cases[] = {
        {false, {QUrl::fromLocalFile("/tmp/a.icc")}, false},
        {true, {QUrl::fromLocalFile("/tmp/a.icc")}, true},
        {true, {QUrl("https://example.org/x.icc")}, false},
        {true, {QUrl("https://example.org/x.icc"), QUrl::fromLocalFile("/tmp/b.icc")}, true},
    };
    for (const Case& c : cases) {
        host.takesDrops = c.hostTakes;
        std::unique_ptr<QMimeData> data = urlData(c.urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // The event starts with the opposite of the expected answer, so the window has to set it
        // in both directions and cannot pass by doing nothing.
        enter.setAccepted(!c.accepted);
        deliver(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.hostTakes << " " << c.urls.size();
    }
}

TEST_F(MainWindowTest, DropsHandLocalFilesToTheImportAfterAPause)
{
    std::unique_ptr<QMimeData> first = urlData({QUrl::fromLocalFile("/tmp/first.icc")});
    std::unique_ptr<QMimeData> second = urlData(
        {QUrl("https://example.org/x.icc"), QUrl::fromLocalFile("/tmp/b.icc"), QUrl::fromLocalFile("/tmp/c d.cxf")});
    QDropEvent drop1(QPointF(5, 5), Qt::CopyAction, first.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(window.get(), &drop1);
    EXPECT_TRUE(drop1.isAccepted());
    QDropEvent drop2(QPointF(5, 5), Qt::CopyAction, second.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(window.get(), &drop2);
    // The second drop came before the pause ended and replaced the first one's files, so first.icc
    // is gone. The web address was filtered out, and the name with a space is still one entry.
    EXPECT_EQ(window->pendingFiles(), (QStringList{"/tmp/b.icc", "/tmp/c d.cxf"}));
    EXPECT_TRUE(host.imported.empty());

    ASSERT_TRUE(waitUntil([&] { return !host.imported.empty(); }, 60000));
    // Waits for another whole pause, so that a second import left over from the first drop would
    // have time to show up.
    processEventsFor(MainWindow::kDropDelayMs + 200);
    ASSERT_EQ(host.imported.size(), 1u);
    EXPECT_EQ(host.imported[0], (QStringList{"/tmp/b.icc", "/tmp/c d.cxf"}));
    EXPECT_TRUE(window->pendingFiles().isEmpty());
}

TEST_F(MainWindowTest, DropsOfWebAddressesOnlyAreRefused)
{
    std::unique_ptr<QMimeData> data = urlData({QUrl("https://example.org/x.icc")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Accepted beforehand, so the refusal has to come from the window.
    drop.setAccepted(true);
    deliver(window.get(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    // Waits beyond the pause, since an import wrongly queued by the drop would not be visible
    // earlier.
    processEventsFor(MainWindow::kDropDelayMs + 200);
    EXPECT_TRUE(host.imported.empty());
}

TEST_F(MainWindowTest, ClosesOnlyWhenTheHostAllowsAndThenLeavesTheWindowList)
{
    host.mayClose = false;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(host.closeRequests, 1);
    // A refused close must leave the window listed, as it stays open.
    EXPECT_EQ(host.entries(0).size(), 1u);

    host.mayClose = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(host.closeRequests, 2);
    EXPECT_TRUE(host.entries(0).empty());
}

TEST_F(MainWindowTest, AWindowDestroyedWithoutClosingLeavesTheWindowList)
{
    // Destruction bypasses the close event, so the host is not asked for permission, yet the entry
    // must still go or the host would keep a dangling pointer.
    window.reset();
    EXPECT_TRUE(host.entries(0).empty());
    EXPECT_EQ(host.closeRequests, 0);
}

TEST_F(MainWindowTest, StatusBarHoldsTheInstrumentIndicatorWithTheWindowsInstrumentActions)
{
    StatusBarSpectroWidget* indicator = window->spectroIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(window->statusBar()->isAncestorOf(indicator));
    ASSERT_NE(indicator->popupMenu(), nullptr) << "initialised with the menus";
    const QList<QAction*> entries = indicator->popupMenu()->actions();
    // Two host actions, one entry not looked at here, and the submenu of measurement conditions.
    // Ids 12 and 13 are not in the test layout; the window asks the host for them itself.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], host.action(12));
    EXPECT_EQ(entries[1], host.action(13));
    EXPECT_EQ(entries[3]->menu(), indicator->measurementConditionMenu());
}

} // namespace
