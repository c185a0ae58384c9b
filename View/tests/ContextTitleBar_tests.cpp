/*
 * Checks how a title bar wraps the controls it is given in containers that may carry a separator
 * line, and how a tool bar lays out its buttons. The fixture shows a bar with three controls, and
 * its tests hide or show controls and then read the containers' collapsed state, widths and lines.
 * Geometry is read after layout and events have been run, since Qt postpones both.
 */
#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"
#include "Widgets/ItemPainting.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A bar with controls A, B and C added in this order, each with a line.
class TitleBarTest : public ::testing::Test
{
protected:
    // The cap of 60 gives every control a finite limit, from which the containers' own limits can
    // be worked out.
    void SetUp() override
    {
        bar.resize(400, 35);
        for (const char* name : {"A", "B", "C"}) {
            auto* control = new QLabel(QString::fromLatin1(name));
            control->setObjectName(QString::fromLatin1(name));
            control->setMaximumWidth(60);
            bar.addWidget(control, true);
        }
        bar.show();
        settle();
    }

    // Runs the pending layout and then the queued events. To be called after a control is hidden
    // or shown, as the geometry would otherwise still be the old one.
    void settle()
    {
        bar.layout()->activate();
        QApplication::processEvents();
    }

    WidgetContainer* container(int index) const { return bar.containers().at(std::size_t(index)); }
    // Asks isHidden() and not isVisible(), so the answer does not depend on whether the parents
    // are shown. The container must have been added with a line, since line() is null without one.
    bool lineShown(int index) const { return !container(index)->line()->isHidden(); }

    ContextTitleBar bar{nullptr};
};

} // namespace

TEST_F(TitleBarTest, ControlsAddedLaterStandLeftOfEarlierOnesAndNoLineAtTheRightEdge)
{
    ASSERT_EQ(bar.containers().size(), 3u);
    EXPECT_GE(bar.minimumHeight(), 35);
    const int a = container(0)->geometry().x(), b = container(1)->geometry().x(), c = container(2)->geometry().x();
    EXPECT_LT(c, b);
    EXPECT_LT(b, a);
    // QRect::right() is x + width - 1, so in a bar 400 wide the last pixel is 399.
    EXPECT_EQ(container(0)->geometry().right(), bar.width() - 1) << "the first control added ends at the edge";
    EXPECT_EQ(container(0)->widget()->objectName(), "A");
    EXPECT_EQ(container(0)->widget()->parentWidget(), container(0)) << "controls move into their containers";

    EXPECT_FALSE(lineShown(0));
    EXPECT_TRUE(lineShown(1));
    EXPECT_TRUE(lineShown(2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(container(i)->isCollapsed()) << i;
        // A container with a line allows 17 more than its control: 60 + 17 = 77, the value that
        // must also come back after a hide and a show.
        EXPECT_EQ(container(i)->maximumWidth(), 60 + 17) << i;
    }
}

TEST_F(TitleBarTest, HidingTheRightmostControlHandsTheEdgeToTheNextOne)
{
    container(0)->widget()->hide();
    settle();
    EXPECT_TRUE(container(0)->isCollapsed());
    EXPECT_EQ(container(0)->maximumWidth(), 0);
    EXPECT_EQ(container(0)->width(), 0);
    EXPECT_FALSE(lineShown(1)) << "B now stands at the edge";
    EXPECT_TRUE(lineShown(2));

    container(0)->widget()->show();
    settle();
    EXPECT_FALSE(lineShown(0));
    EXPECT_TRUE(lineShown(1));
    EXPECT_EQ(container(0)->maximumWidth(), 77);
}

TEST_F(TitleBarTest, HidingEveryControlLeavesNoRoomAndNoStrayLine)
{
    // With every container collapsed there is no neighbour left to separate, so the lines must go
    // as well.
    for (int i = 0; i < 3; ++i)
        container(i)->widget()->hide();
    settle();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(container(i)->isCollapsed()) << i;
        EXPECT_EQ(container(i)->width(), 0) << i;
        EXPECT_FALSE(lineShown(i)) << i;
    }
}

TEST(ContextTitleBar, ControlHiddenBeforeTheBarIsShownNeverTakesRoom)
{
    ContextTitleBar bar(nullptr);
    auto* hidden = new QLabel("HIDDEN");
    hidden->hide();
    auto* shown = new QLabel("SHOWN");
    bar.addWidget(hidden, true);
    bar.addWidget(shown, false);
    EXPECT_TRUE(bar.containers()[0]->isCollapsed()) << "not yet visible: collapsed from the start";
    EXPECT_EQ(bar.containers()[1]->line(), nullptr);
    bar.resize(300, 35);
    bar.show();
    bar.layout()->activate();
    QApplication::processEvents();
    EXPECT_TRUE(bar.containers()[0]->isCollapsed());
    EXPECT_EQ(bar.containers()[0]->width(), 0);
    EXPECT_FALSE(bar.containers()[1]->isCollapsed());
}

TEST(ContextTitleBar, UnlimitedControlGivesAnUnlimitedContainerWithoutOverflow)
{
    ContextTitleBar bar(nullptr);
    auto* control = new QLabel("WIDE");
    // Qt's limit is 16777215. Adding the 17 for the line would pass it, so the container's limit
    // has to stay at Qt's value.
    ASSERT_EQ(control->maximumWidth(), QWIDGETSIZE_MAX);
    bar.addWidget(control, true);
    bar.show();
    QApplication::processEvents();
    EXPECT_FALSE(bar.containers()[0]->isCollapsed());
    EXPECT_EQ(bar.containers()[0]->maximumWidth(), 16777215);
}

TEST(ContextTitleBar, EventsOfOtherObjectsPassThrough)
{
    ContextTitleBar bar(nullptr);
    QLabel stranger;
    QEvent show(QEvent::Show);
    // False lets Qt deliver the event to its receiver; true would swallow it.
    EXPECT_FALSE(bar.eventFilter(&stranger, &show));
}

TEST(ContextToolBar, IsBorderlessWithTextUnderLargeIcons)
{
    ContextToolBar toolBar(nullptr);
    EXPECT_EQ(toolBar.styleSheet(), "QToolBar { border: 0px; }");
    EXPECT_EQ(toolBar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(toolBar.iconSize(), QSize(32, 32));

    toolBar.addAction("LEFT");
    toolBar.addSpring();
    toolBar.addAction("RIGHT");
    toolBar.resize(600, 60);
    toolBar.show();
    QApplication::processEvents();
    const QList<QToolButton*> buttons = toolBar.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Buttons are found by text, as a tool bar may own tool buttons of its own. If RIGHT were
    // missing, right would stay -1 and the distance below would fail.
    int left = -1, right = -1;
    for (QToolButton* button : buttons) {
        if (button->text() == "LEFT")
            left = button->geometry().right();
        if (button->text() == "RIGHT")
            right = button->geometry().left();
    }
    ASSERT_GE(left, 0);
    EXPECT_GT(right - left, 300) << "the spring pushes what follows to the right";
}
