/*
 * Follows a single child widget through a holder that owns it: placing, replacing, emptying,
 * taking it out and deleting it from outside. The holder copies the child's size limits and policy
 * and derives its own size hint from the child's hint and the layout margins. QPointer, which
 * turns null when its object is deleted, shows in these tests whether the child is still alive.
 */
#include "Widgets/WidgetHolder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Returns a label without a parent, to be handed to a holder. The limits and policies differ
// between width and height, so a mix-up of the two would show.
QLabel* sizedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setMinimumSize(30, 10);
    label->setMaximumSize(300, 40);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return label;
}

} // namespace

TEST(WidgetHolder, startsEmptyWithZeroMarginsAndNoSize)
{
    WidgetHolder<QLabel> holder;
    EXPECT_EQ(holder.widget(), nullptr);
    EXPECT_EQ(holder.sizeHint(), QSize(0, 0));
    EXPECT_EQ(holder.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // The zero size above comes from having no child, not from this flag.
    EXPECT_FALSE(holder.hasZeroSizeHint());
}

TEST(WidgetHolder, takesOverTheSizeConstraintsOfItsWidget)
{
    WidgetHolder<QLabel> holder;
    QLabel* label = sizedLabel("NAME");
    holder.setWidget(label);
    EXPECT_EQ(holder.widget(), label);
    EXPECT_EQ(label->parentWidget(), &holder);
    EXPECT_EQ(holder.minimumSize(), QSize(30, 10));
    EXPECT_EQ(holder.maximumSize(), QSize(300, 40));
    EXPECT_EQ(holder.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(holder.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(holder.sizeHint(), label->sizeHint());
}

TEST(WidgetHolder, sizeHintAddsTheLayoutMargins)
{
    WidgetHolder<QWidget> holder;
    holder.layout()->setContentsMargins(1, 2, 3, 4);
    QLabel* label = sizedLabel("KIND");
    holder.setWidget(label);
    // Left 1 and right 3 add 4 to the width; top 2 and bottom 4 add 6 to the height.
    EXPECT_EQ(holder.sizeHint(), label->sizeHint() + QSize(4, 6));
}

TEST(WidgetHolder, settingTheHeldWidgetAgainChangesNothing)
{
    WidgetHolder<QLabel> holder;
    QPointer<QLabel> label = sizedLabel("A");
    holder.setWidget(label);
    // A holder that deleted its old child before looking at the new one would destroy the label
    // here.
    holder.setWidget(label);
    ASSERT_TRUE(label);
    EXPECT_EQ(holder.widget(), label.data());
    EXPECT_EQ(holder.layout()->count(), 1);
}

TEST(WidgetHolder, anotherWidgetReplacesAndDeletesTheOldOne)
{
    WidgetHolder<QLabel> holder;
    QPointer<QLabel> first = sizedLabel("A");
    holder.setWidget(first);
    QPointer<QLabel> second = new QLabel("B");
    holder.setWidget(second);
    EXPECT_FALSE(first) << "the replaced widget is deleted";
    EXPECT_EQ(holder.widget(), second.data());
    EXPECT_EQ(holder.layout()->count(), 1);
}

TEST(WidgetHolder, nullEmptiesTheHolder)
{
    WidgetHolder<QLabel> holder;
    QPointer<QLabel> label = sizedLabel("A");
    holder.setWidget(label);
    holder.setWidget(nullptr);
    EXPECT_FALSE(label);
    EXPECT_EQ(holder.widget(), nullptr);
    EXPECT_EQ(holder.layout()->count(), 0);
    EXPECT_EQ(holder.sizeHint(), QSize(0, 0));
}

TEST(WidgetHolder, zeroSizeHintFlagHidesTheChildsSize)
{
    WidgetHolder<QPushButton> holder;
    holder.setWidget(new QPushButton("FILTER"));
    // Makes sure there is a size to hide, or the next check would prove nothing.
    ASSERT_NE(holder.sizeHint(), QSize(0, 0));
    holder.setZeroSizeHint(true);
    EXPECT_EQ(holder.sizeHint(), QSize(0, 0));
    holder.setZeroSizeHint(false);
    EXPECT_EQ(holder.sizeHint(), holder.widget()->sizeHint());
}

TEST(WidgetHolder, takeWidgetReleasesWithoutDeleting)
{
    WidgetHolder<QLabel> holder;
    QPointer<QLabel> label = sizedLabel("A");
    holder.setWidget(label);
    QLabel* taken = holder.takeWidget();
    EXPECT_EQ(taken, label.data());
    EXPECT_EQ(holder.widget(), nullptr);
    // Placing a new widget deletes the one still held, so the taken label survives only if the
    // holder has let go of it.
    holder.setWidget(new QLabel("B"));
    EXPECT_TRUE(label) << "a taken widget is the caller's";
    delete taken;
}

TEST(WidgetHolder, childDeletedElsewhereIsNotDeletedAgain)
{
    WidgetHolder<QLabel> holder;
    QLabel* label = sizedLabel("A");
    holder.setWidget(label);
    // Deletes the child without telling the holder, which then has to report null and not a
    // dangling pointer.
    delete label;
    EXPECT_EQ(holder.widget(), nullptr);
    EXPECT_EQ(holder.sizeHint(), QSize(0, 0));
    // The holder stays usable, and replacing must not delete the lost child a second time.
    holder.setWidget(new QLabel("B"));
    EXPECT_NE(holder.widget(), nullptr);
}
