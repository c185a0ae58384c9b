/*
 * Exercises ActionLock, which holds a QAction exclusively while its properties are changed for a
 * time and puts them back on release. The fixture prepares an action with distinctive values and a
 * snapshot of them; its tests take a lock, change the action and compare it with the snapshot once
 * the last lock pointer is gone. The tests outside the fixture build their own actions, because
 * they destroy the action under a live lock or depend on how QAction derives its tool tip.
 */
#include "View/ActionLock.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each call builds a new icon with a cache key of its own, so two icons of the same colour still
// compare as different. Creating the pixmap needs a running QGuiApplication.
QIcon colouredIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

struct ActionState
{
    bool enabled;
    // QIcon has no equality operator, so the cache key stands for the icon; copies of an icon
    // share it.
    qint64 iconKey;
    QString text;
    QString toolTip;
};

ActionState stateOf(const QAction& action)
{
    return {action.isEnabled(), action.icon().cacheKey(), action.text(), action.toolTip()};
}

void expectState(const QAction& action, const ActionState& state)
{
    EXPECT_EQ(action.isEnabled(), state.enabled);
    EXPECT_EQ(action.icon().cacheKey(), state.iconKey);
    EXPECT_EQ(action.text(), state.text);
    EXPECT_EQ(action.toolTip(), state.toolTip);
}

class ActionLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        action.setText("COPY");
        action.setToolTip("COPY TIP");
        action.setIcon(colouredIcon(Qt::red));
        // Actions start out enabled, so the disabled state shows that a release restores the
        // earlier value and not Qt's default.
        action.setEnabled(false);
        // Taken last, after the four properties have their starting values; a setter placed below
        // it would make the later comparisons fail.
        before = stateOf(action);
    }

    QAction action;
    ActionState before{};
};

} // namespace

TEST_F(ActionLockTest, refusesNullAction) { EXPECT_FALSE(ActionLock::acquire(nullptr)); }

TEST_F(ActionLockTest, secondAcquireFailsUntilFirstLockIsReleased)
{
    auto first = ActionLock::acquire(&action);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action(), &action);
    EXPECT_TRUE(ActionLock::isLocked(&action));
    // The refused attempt gives an empty pointer and must leave the first lock in force.
    EXPECT_FALSE(ActionLock::acquire(&action));

    first.reset();
    EXPECT_FALSE(ActionLock::isLocked(&action));
    auto again = ActionLock::acquire(&action);
    EXPECT_TRUE(again);
}

TEST_F(ActionLockTest, locksOnDifferentActionsAreIndependent)
{
    QAction other;
    auto first = ActionLock::acquire(&action);
    auto second = ActionLock::acquire(&other);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST_F(ActionLockTest, sharedCopiesKeepTheLockUntilTheLastGoes)
{
    auto lock = ActionLock::acquire(&action);
    auto copy = lock;
    lock->setText("CHANGED");
    // Dropping one of two pointers releases nothing: the changed text stays and a new acquire is
    // refused. Only copy.reset() brings "COPY" back.
    lock.reset();
    EXPECT_EQ(action.text(), "CHANGED");
    EXPECT_FALSE(ActionLock::acquire(&action));
    copy.reset();
    EXPECT_EQ(action.text(), "COPY");
}

TEST_F(ActionLockTest, releaseAfterTextChangeRestoresAllFourProperties)
{
    {
        auto lock = ActionLock::acquire(&action);
        lock->setText("COPY 3 PROFILES");
        EXPECT_EQ(action.text(), "COPY 3 PROFILES");
        // Changed behind the lock's back: the release still puts it back.
        action.setEnabled(true);
        action.setIcon(colouredIcon(Qt::blue));
        action.setToolTip("OTHER TIP");
    }
    // The inner scope has ended, so the lock is released by now.
    expectState(action, before);
}

TEST_F(ActionLockTest, settersChangeTheActionAndReleaseRestoresIt)
{
    {
        auto lock = ActionLock::acquire(&action);
        // Kept in a variable because a second colouredIcon(Qt::blue) would have another cache key
        // and the comparison would fail.
        const QIcon blue = colouredIcon(Qt::blue);
        lock->setEnabled(true);
        lock->setIcon(blue);
        lock->setText("PASTE HERE");
        lock->setToolTip("PASTE HERE TIP");
        EXPECT_TRUE(action.isEnabled());
        EXPECT_EQ(action.icon().cacheKey(), blue.cacheKey());
        EXPECT_EQ(action.text(), "PASTE HERE");
        EXPECT_EQ(action.toolTip(), "PASTE HERE TIP");
    }
    expectState(action, before);
}

TEST_F(ActionLockTest, restorePutsOnePropertyBackAndKeepsTheSavedValue)
{
    auto lock = ActionLock::acquire(&action);
    lock->setText("FIRST");
    lock->setEnabled(true);
    // Puts the text back at once while the lock stays held. The enabled state remains changed
    // until the release.
    lock->restore(ActionLock::TextKey);
    EXPECT_EQ(action.text(), "COPY");
    EXPECT_TRUE(action.isEnabled()) << "restore touches only its own key";

    // A change after restore() must still be undone, so the saved "COPY" has to survive both the
    // restore and this second text.
    lock->setText("SECOND");
    lock.reset();
    EXPECT_EQ(action.text(), "COPY") << "the value from before the lock is restored";
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(ActionLockTest, restoreOfUnknownKeyChangesNothing)
{
    auto lock = ActionLock::acquire(&action);
    lock->setText("FIRST");
    // Keys that name no property, positive or negative, are ignored, so the changed text stays.
    lock->restore(7);
    lock->restore(-1);
    EXPECT_EQ(action.text(), "FIRST");
}

TEST(ActionLock, actionDestroyedUnderALiveLockIsReleasedSafely)
{
    auto action = std::make_unique<QAction>("DELETE", nullptr);
    // Remembered before the action goes, to ask isLocked() about the address afterwards; the
    // pointer must not be dereferenced then.
    const QAction* address = action.get();
    auto lock = ActionLock::acquire(action.get());
    ASSERT_TRUE(lock);
    action.reset();
    EXPECT_EQ(lock->action(), nullptr);
    EXPECT_FALSE(ActionLock::isLocked(address));
    // With the action gone, setters and restore() have to do nothing, as action() is already null.
    lock->setText("IGNORED");
    lock->restore(ActionLock::TextKey);
    lock.reset(); // must not touch the destroyed action
}

TEST(ActionLock, newActionAfterDestroyedLockedActionCanBeLocked)
{
    auto action = std::make_unique<QAction>("DELETE", nullptr);
    auto lock = ActionLock::acquire(action.get());
    action.reset();
    // Whatever address the new action gets, it must be lockable while the
    // stale lock still exists, and the stale lock's release must not free it.
    QAction fresh("RENAME");
    auto freshLock = ActionLock::acquire(&fresh);
    ASSERT_TRUE(freshLock);
    lock.reset();
    EXPECT_TRUE(ActionLock::isLocked(&fresh));
    EXPECT_FALSE(ActionLock::acquire(&fresh));
}

TEST(ActionLock, releaseLeavesATextDerivedToolTipFollowingTheText)
{
    QAction action("UNDO");
    // Without a tool tip of its own, a QAction derives one from its text. Writing "UNDO" back
    // explicitly would freeze it, so a release must leave an unchanged tool tip alone.
    ASSERT_EQ(action.toolTip(), "UNDO");
    // The temporary pointer dies at the end of this statement, so the release comes before the
    // next setText().
    ActionLock::acquire(&action)->setEnabled(true); // locked and released at once
    action.setText("UNDO RENAME");
    EXPECT_EQ(action.toolTip(), "UNDO RENAME");

    {
        auto lock = ActionLock::acquire(&action);
        lock->setToolTip("UNDO TIP");
    }
    // Here the tool tip was changed under the lock, so the release has to write back the value
    // read at that time, "UNDO RENAME".
    EXPECT_EQ(action.toolTip(), "UNDO RENAME") << "a changed tool tip is put back";
}
