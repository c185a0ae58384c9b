#include "Strategies/StrategiesToolBar.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "View/GamutActionButton.h"

#include <QAction>
#include <QMenu>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

TEST(StrategiesToolBar, ShowsNewStrategyThenASpringThenTheGamutButtonWithItsMenu)
{
    WindowController window(Application::instance(), 42);
    Actions* actions = window.actions();
    // clang-format off
    const struct { int id; const char* text; } made[] = {
        {ActionId::NewColorStrategy, "NEW COLOR STRATEGY..."},
        {ActionId::CheckGamut,       "CHECK GAMUT"},
        {ActionId::GamutView,        "GAMUT VIEW"},
        {ActionId::GamutCheck,       "GAMUT CHECK"},
    };
    // clang-format on
    for (const auto& m : made)
        if (!actions->action(m.id))
            ASSERT_TRUE(actions->registerAction(m.id, new QAction(QString::fromLatin1(m.text), actions)));

    StrategiesToolBar bar(nullptr, &window);
    const QList<QAction*> entries = bar.actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], actions->toolBarAction(ActionId::NewColorStrategy));
    EXPECT_EQ(entries[0]->text(), QStringLiteral("NEW COLOR STRATEGY"));
    EXPECT_EQ(bar.widgetForAction(entries[2]), bar.gamutButton());
    ASSERT_TRUE(bar.gamutButton());
    EXPECT_EQ(bar.gamutButton()->action(), actions->action(ActionId::CheckGamut));
    ASSERT_TRUE(bar.gamutButton()->menu());
    const QList<QAction*> menu = bar.gamutButton()->menu()->actions();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0], actions->action(ActionId::GamutCheck));
    EXPECT_EQ(menu[1], actions->action(ActionId::GamutView));
}

} // namespace
