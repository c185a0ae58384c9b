/*
 * Covers the registry that maps an action id to the function opening its tool window, and its
 * effect on the windows' actions. The first test works on the registry alone and passes no window;
 * the second goes through a real window, from triggering the action to the opener being called.
 * Registrations outlive a test, so each one removes its own before it ends.
 */
#include "Controller/ToolWindows.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "Controller/tests/WindowTestSupport.h"
#include "View/MainWindow.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(ToolWindows, RegistryKeepsOneOpenerPerActionId)
{
    int opened = 0;
    EXPECT_FALSE(openToolWindow(ActionId::CompareInks, nullptr));
    // The openers add 1, 10 and 100, so the sum tells which ran. After the replacement it goes
    // from 1 to 101; 102 would mean the old opener ran too.
    registerToolWindowOpener(ActionId::CompareInks, [&](WindowController*) { ++opened; });
    registerToolWindowOpener(ActionId::PrintInkBook, [&](WindowController*) { opened += 10; });
    EXPECT_TRUE(hasToolWindowOpener(ActionId::CompareInks));
    EXPECT_EQ(toolWindowActionIds(), (std::vector<int>{ActionId::CompareInks, ActionId::PrintInkBook}));
    EXPECT_TRUE(openToolWindow(ActionId::CompareInks, nullptr));
    EXPECT_EQ(opened, 1);
    registerToolWindowOpener(ActionId::CompareInks, [&](WindowController*) { opened += 100; });
    EXPECT_TRUE(openToolWindow(ActionId::CompareInks, nullptr));
    EXPECT_EQ(opened, 101);
    // Registering a null opener removes the entry.
    registerToolWindowOpener(ActionId::CompareInks, nullptr);
    registerToolWindowOpener(ActionId::PrintInkBook, nullptr);
    EXPECT_FALSE(hasToolWindowOpener(ActionId::CompareInks));
    EXPECT_TRUE(toolWindowActionIds().empty());
}

TEST(ToolWindows, RegisteredToolWindowIsAnEnabledActionOutsideTheWindowMenu)
{
    WindowController* opener = nullptr;
    // Registered before the window is created, which finds the opener in place when its actions
    // are set up.
    registerToolWindowOpener(ActionId::CompareInks, [&](WindowController* window) { opener = window; });
    WindowController* window = Application::instance()->createWindow();
    QAction* action = window->actions()->action(ActionId::CompareInks);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("COMPARE INKS"));
    EXPECT_TRUE(action->isEnabled());
    QMenu* menu = window->mainWindow()->findChild<QMenu*>(QStringLiteral("WINDOW (MENU)"));
    ASSERT_TRUE(menu);
    // The ink-book tool bar offers it; the Window menu lists windows only.
    EXPECT_FALSE(menu->actions().contains(action));
    action->trigger();
    EXPECT_EQ(opener, window);
    // The opener refers to a local variable, so it must be gone before the test returns.
    registerToolWindowOpener(ActionId::CompareInks, nullptr);
    closeAllMainWindowsAndSettle();

    // Without the module the library's action stays, disabled: nothing
    // handles it.
    window = Application::instance()->createWindow();
    // Fetched again, since the earlier action belonged to the window just closed.
    action = window->actions()->action(ActionId::CompareInks);
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isEnabled());
    closeAllMainWindowsAndSettle();
}

} // namespace
