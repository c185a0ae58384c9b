#include "Controller/Actions.h"

#include "Controller/ActionIds.h"
#include "View/ActionLock.h"
#include "View/ProxyAction.h"

#include <QAction>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(Actions, firstRegistrationOfAnIdWins)
{
    Actions actions(nullptr);
    auto* first = new QAction("COMPARE INKS", &actions);
    auto* second = new QAction("COMPARE INKS...", &actions);
    EXPECT_TRUE(actions.registerAction(ActionId::CompareInks, first));
    EXPECT_FALSE(actions.registerAction(ActionId::CompareInks, second));
    EXPECT_EQ(actions.action(ActionId::CompareInks), first);
}

TEST(Actions, unregisteredIdGivesNoAction)
{
    Actions actions(nullptr);
    EXPECT_EQ(actions.action(ActionId::Delete), nullptr);
    EXPECT_EQ(actions.toolBarAction(ActionId::Delete), nullptr);
    EXPECT_FALSE(actions.registerAction(ActionId::Delete, nullptr));
    EXPECT_EQ(actions.action(ActionId::Delete), nullptr);
}

TEST(Actions, idOfADeletedActionIsFreeAgain)
{
    Actions actions(nullptr);
    auto* gone = new QAction("RENAME", &actions);
    actions.registerAction(ActionId::Rename, gone);
    delete gone;
    EXPECT_EQ(actions.action(ActionId::Rename), nullptr);
    actions.disableFreeActions(); // must skip the dead entry
    auto* next = new QAction("RENAME", &actions);
    EXPECT_TRUE(actions.registerAction(ActionId::Rename, next));
    EXPECT_EQ(actions.action(ActionId::Rename), next);
}

TEST(Actions, toolBarActionOfAnEllipsisActionIsAKeptProxyWithoutTheDots)
{
    Actions actions(nullptr);
    auto* add = new QAction("ADD KEYWORDS...", &actions);
    actions.registerAction(ActionId::AddKeywords, add);

    QAction* proxy = actions.toolBarAction(ActionId::AddKeywords);
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(proxy, add);
    auto* asProxy = qobject_cast<ProxyAction*>(proxy);
    ASSERT_NE(asProxy, nullptr);
    EXPECT_EQ(asProxy->target(), add);
    EXPECT_EQ(proxy->text(), "ADD KEYWORDS");
    EXPECT_EQ(proxy->parent(), &actions);
    EXPECT_EQ(actions.toolBarAction(ActionId::AddKeywords), proxy) << "the same proxy on every call";

    add->setText("ADD 3 KEYWORDS...");
    EXPECT_EQ(proxy->text(), "ADD KEYWORDS");
    add->setEnabled(false);
    EXPECT_FALSE(proxy->isEnabled());
}

TEST(Actions, toolBarActionWithoutTrailingDotsIsTheActionItself)
{
    struct Case
    {
        const char* text;
        bool proxied;
    };
    const Case cases[] = {
        {"DELETE", false}, {"GAMUT VIEW..", false},     {"SAVE CHART AS PDF...", true},
        {"...", true},     {"OPEN\xE2\x80\xA6", false}, // a typographic ellipsis is not three dots
    };
    for (const Case& c : cases) {
        Actions actions(nullptr);
        auto* a = new QAction(QString::fromUtf8(c.text), &actions);
        actions.registerAction(1, a);
        QAction* shown = actions.toolBarAction(1);
        EXPECT_EQ(shown != a, c.proxied) << c.text;
        if (c.proxied) {
            const std::string text = c.text;
            EXPECT_EQ(shown->text().toStdString(), text.substr(0, text.size() - 3));
        }
    }
}

TEST(Actions, toolBarActionLooksAgainAfterTheTextGainsDots)
{
    Actions actions(nullptr);
    auto* a = new QAction("SET PROFILE", &actions);
    actions.registerAction(ActionId::SetProfile, a);
    EXPECT_EQ(actions.toolBarAction(ActionId::SetProfile), a);
    a->setText("SET PROFILE...");
    QAction* proxy = actions.toolBarAction(ActionId::SetProfile);
    EXPECT_NE(proxy, a);
    EXPECT_EQ(proxy->text(), "SET PROFILE");
}

TEST(Actions, disableFreeActionsLeavesHeldActionsAlone)
{
    Actions actions(nullptr);
    auto* held = new QAction("RENAME", &actions);
    auto* free = new QAction("DELETE", &actions);
    actions.registerAction(ActionId::Rename, held);
    actions.registerAction(ActionId::Delete, free);
    auto lock = ActionLock::acquire(held);
    lock->setText("RENAME INK");

    actions.disableFreeActions();
    EXPECT_TRUE(held->isEnabled());
    EXPECT_EQ(held->text(), "RENAME INK");
    EXPECT_FALSE(free->isEnabled());
    EXPECT_FALSE(ActionLock::isLocked(free)) << "the probe lock is released at once";
    EXPECT_TRUE(ActionLock::isLocked(held));
}

TEST(ActionIds, everyIdHasItsTranslationKey)
{
    EXPECT_STREQ(ActionId::textKey(ActionId::Exit), "EXIT (ACTION)");
    EXPECT_STREQ(ActionId::textKey(ActionId::CompareInks), "COMPARE INKS");
    EXPECT_STREQ(ActionId::textKey(ActionId::Copy), "COPY");
    EXPECT_STREQ(ActionId::textKey(ActionId::Paste), "PASTE");
    EXPECT_STREQ(ActionId::textKey(ActionId::Delete), "DELETE");
    EXPECT_STREQ(ActionId::textKey(ActionId::CreateLinearization), "Create Linearization...");
    EXPECT_STREQ(ActionId::textKey(ActionId::OpenBold), "OPEN");
    EXPECT_STREQ(ActionId::textKey(ActionId::SaveChartAsPdf), "SAVE CHART AS PDF...");
    EXPECT_EQ(ActionId::textKey(-1), nullptr);
    EXPECT_EQ(ActionId::textKey(72), nullptr);
    for (int id = ActionId::First; id <= ActionId::Last; ++id) {
        ASSERT_NE(ActionId::textKey(id), nullptr) << id;
        EXPECT_GT(std::strlen(ActionId::textKey(id)), 0u) << id;
    }
}
