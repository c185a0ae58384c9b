/*
 * Sends key presses and context menu events to a real list view and records each position at which
 * the helper asks for a menu. The tests then check how often it was asked and whether the position
 * lies within the current item. The view must be active and focused before keys are sent.
 */
#include "Widgets/KeyboardContextMenu.h"

#include "EventLoop.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The callback captures this, so the object must stay where it was built. The view is declared
// after the model and is therefore destroyed before it.
struct MenuList
{
    MenuList()
    {
        model.setStringList({"Ink books", "Profiles", "Strategies", "Curves"});
        view.setModel(&model);
        view.resize(200, 200);
        openContextMenuByKeyboard(&view, [this](const QPoint& global) { asked.push_back(global); });
        view.show();
        view.activateWindow();
        // A widget has keyboard focus only in the active window, and activation may arrive later
        // through the event loop.
        waitUntil([this] { return view.isActiveWindow(); });
        view.setFocus(Qt::OtherFocusReason);
    }
    QStringListModel model;
    QListView view;
    std::vector<QPoint> asked;
};

} // namespace

TEST(KeyboardContextMenu, MenuKeyAndShiftF10OpenItAndNoOtherKeyDoes)
{
    // clang-format off
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; bool opens; } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier,      true},
        {Qt::Key_F10,  Qt::ShiftModifier,   true},
        {Qt::Key_F10,  Qt::NoModifier,      false},
        {Qt::Key_F10,  Qt::ControlModifier, false},
        {Qt::Key_Menu, Qt::ControlModifier, false},
        {Qt::Key_Down, Qt::NoModifier,      false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new list for each key keeps the count at 0 or 1, with nothing carried over.
        MenuList list;
        ASSERT_TRUE(list.view.hasFocus());
        QTest::keyClick(&list.view, c.key, c.modifiers);
        EXPECT_EQ(list.asked.size(), c.opens ? 1u : 0u) << int(c.key) << " " << int(c.modifiers);
    }
}

// The menu opens beside the current item, not wherever the mouse is.
TEST(KeyboardContextMenu, OpensBesideTheCurrentItem)
{
    MenuList list;
    list.view.setCurrentIndex(list.model.index(2, 0));
    QTest::keyClick(&list.view, Qt::Key_Menu);
    ASSERT_EQ(list.asked.size(), 1u);
    const QRect item = list.view.visualRect(list.model.index(2, 0));
    // The callback receives global coordinates while visualRect uses those of the viewport, so one
    // must be mapped.
    const QPoint local = list.view.viewport()->mapFromGlobal(list.asked[0]);
    EXPECT_TRUE(item.contains(local)) << local.x() << "," << local.y();
}

// The platform's own request of the Menu key opens it once, beside the
// current item; a right click is left to the list's own handling.
TEST(KeyboardContextMenu, ThePlatformsKeyboardRequestOpensItOnceAndAClickIsLeftAlone)
{
    MenuList list;
    list.view.setCurrentIndex(list.model.index(1, 0));
    // The event's own point, (1,1), lies outside row 1, so the check passes only if the position
    // comes from the current item.
    QContextMenuEvent byKeys(QContextMenuEvent::Keyboard, QPoint(1, 1), list.view.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&list.view, &byKeys);
    ASSERT_EQ(list.asked.size(), 1u);
    EXPECT_TRUE(
        list.view.visualRect(list.model.index(1, 0)).contains(list.view.viewport()->mapFromGlobal(list.asked[0])));
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(5, 5), list.view.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&list.view, &byMouse);
    EXPECT_EQ(list.asked.size(), 1u);
}
