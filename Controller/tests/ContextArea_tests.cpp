#include "Controller/ContextArea.h"
#include "Controller/ContextStackWidget.h"
#include "View/ContextTitleBar.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

void settle(QWidget& w)
{
    w.layout()->activate();
    QApplication::processEvents();
}

} // namespace

TEST(ContextArea, StartsWithBothBandsHiddenAndTheBreadcrumbInTheTitleBand)
{
    ContextArea area(nullptr, nullptr);
    EXPECT_TRUE(area.titleArea()->isHidden());
    EXPECT_TRUE(area.toolArea()->isHidden());
    EXPECT_EQ(area.titleArea()->stackWidget()->parentWidget(), area.titleArea());
    EXPECT_EQ(area.titleArea()->currentWidget(), area.titleArea()->defaultTitleBar());
    EXPECT_EQ(area.currentWidget(), nullptr);
    EXPECT_EQ(area.toolArea()->currentWidget(), nullptr);
}

TEST(ContextArea, NullWidgetsChangeNoneOfTheStacks)
{
    ContextArea area(nullptr, nullptr);
    auto* page = new QLabel("PAGE");
    auto* toolBar = new QLabel("TOOLS");
    EXPECT_EQ(area.addWidget(page), 0);
    EXPECT_EQ(area.toolArea()->addWidget(toolBar), 0);

    EXPECT_EQ(area.addWidget(nullptr), -1);
    EXPECT_EQ(area.toolArea()->addWidget(nullptr), -1);
    area.titleArea()->addWidget(nullptr);
    area.setCurrentWidget(nullptr);
    area.toolArea()->setCurrentWidget(nullptr);
    area.removeWidget(nullptr);
    area.toolArea()->removeWidget(nullptr);
    EXPECT_EQ(area.currentWidget(), page);
    EXPECT_EQ(area.toolArea()->currentWidget(), toolBar);
}

TEST(ContextArea, PagesBecomeChildrenAndAreNotDeletedWhenRemoved)
{
    ContextArea area(nullptr, nullptr);
    auto* first = new QLabel("FIRST");
    auto* second = new QLabel("SECOND");
    area.addWidget(first);
    area.addWidget(second);
    EXPECT_EQ(first->parentWidget(), &area);
    area.setCurrentWidget(second);
    EXPECT_EQ(area.currentWidget(), second);

    QPointer<QLabel> kept(second);
    area.removeWidget(second);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(area.currentWidget(), first);
    delete second;

    auto* toolBar = new QLabel("TOOLS");
    area.toolArea()->addWidget(toolBar);
    EXPECT_EQ(toolBar->parentWidget(), area.toolArea());
    QPointer<QLabel> keptBar(toolBar);
    area.toolArea()->removeWidget(toolBar);
    EXPECT_FALSE(keptBar.isNull());
    delete toolBar;
}

TEST(ContextTitleArea, NullTitleBarShowsTheDefaultEmptyOne)
{
    ContextArea area(nullptr, nullptr);
    ContextTitleArea* title = area.titleArea();
    auto* bar = new ContextTitleBar(nullptr);
    title->addWidget(bar);
    title->setCurrentWidget(bar);
    EXPECT_EQ(title->currentWidget(), bar);
    title->setCurrentWidget(nullptr);
    EXPECT_EQ(title->currentWidget(), title->defaultTitleBar());
    EXPECT_TRUE(title->defaultTitleBar()->containers().empty());
}

TEST(ContextTitleArea, BandIsAsHighAsTheCurrentTitleBarNeeds)
{
    ContextArea area(nullptr, nullptr);
    ContextTitleArea* title = area.titleArea();
    auto* tall = new ContextTitleBar(nullptr);
    tall->setMinimumHeight(90);
    title->addWidget(tall);
    title->show();
    area.resize(600, 400);
    area.show();
    settle(area);
    const int low = title->sizeHint().height();
    EXPECT_LT(low, 90) << "the tall bar is not current";

    title->setCurrentWidget(tall);
    settle(area);
    EXPECT_GE(title->sizeHint().height(), 90);
    title->setCurrentWidget(nullptr);
    settle(area);
    EXPECT_EQ(title->sizeHint().height(), low);
}

TEST(ContextTitleArea, PaintsAGradientFromGreyToWhiteAtEightyPercent)
{
    ContextArea area(nullptr, nullptr);
    ContextTitleArea* title = area.titleArea();
    title->setLineVisible(false);
    title->stackWidget()->hide();
    for (const int height : {50, 10}) {
        title->setMinimumHeight(height);
        title->setMaximumHeight(height);
        title->resize(200, height);
        const QImage image = title->grab().toImage();
        ASSERT_EQ(image.height(), height) << height;
        // The default title bar paints nothing itself; sample its left, empty side.
        const QColor top = image.pixelColor(2, 0);
        EXPECT_NEAR(top.red(), 204, 3) << height;
        EXPECT_EQ(top.red(), top.blue()) << height;
        const QColor bottom = image.pixelColor(2, height - 1);
        EXPECT_EQ(bottom, QColor(Qt::white)) << "the lowest fifth is white, " << height;
        const QColor middle = image.pixelColor(2, int(0.4 * height));
        EXPECT_GT(middle.red(), top.red()) << height;
        EXPECT_LT(middle.red(), 255) << height;
    }
}

TEST(ContextToolArea, HasTheViewMarginOnBothSidesAndASeparatorAbove)
{
    ContextArea area(nullptr, nullptr);
    ContextToolArea* tools = area.toolArea();
    EXPECT_EQ(tools->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(tools->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    auto* toolBar = new QLabel("TOOLS");
    tools->addWidget(toolBar);
    tools->show();
    area.resize(500, 300);
    area.show();
    settle(area);
    EXPECT_EQ(toolBar->geometry().left(), 12);
    EXPECT_EQ(tools->width() - 1 - toolBar->geometry().right(), 12);
    EXPECT_GE(toolBar->geometry().top(), 1) << "below the one-pixel line";
}
