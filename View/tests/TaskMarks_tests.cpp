/*
 * Checks two kinds of drawing by reading pixels back: the task state icon with its turning arc,
 * and the shadow effect with its blur. Icon states are painted into a transparent 20 x 20 image or
 * taken as a pixmap, then probed at chosen points. Two of the shadow tests render a scene with one
 * red patch onto white, with and without the effect, and compare whole images or single pixels.
 * The widget test steps the animation by direct calls, so the order of its show, hide and setState
 * calls decides the step it expects.
 */
#include "View/CustomShadowEffect.h"
#include "View/UnfinishedTaskIconWidget.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

bool allTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

QImage paintedState(int state, double progress)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Both corners belong to the rectangle, so (0, 0) to (19, 19) is 20 x 20 and covers the whole
    // image.
    UnfinishedTaskIconWidget::paintState(&painter, QRect(QPoint(0, 0), QPoint(19, 19)), state, progress);
    return image;
}

// White fails this test because its red and blue are equal. A transparent black pixel fails both
// tests, so a spot left unpainted is not taken for either colour.
bool orange(const QColor& c) { return c.red() > c.blue() + 80 && c.green() < c.red(); }
bool white(const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }

// The pixel on the arc's circle (the rectangle 1, 1, 18 x 18: centre 10,
// radius 9) at an angle counted counterclockwise from three o'clock.
QPoint onCircle(double degrees)
{
    const double a = degrees * M_PI / 180.0;
    // Image y grows downwards, hence the minus before the sine. Flooring picks the pixel that
    // holds the point: 45 degrees gives 16.36 and 3.64, so pixel (16, 3).
    return QPoint(int(std::floor(10 + 9 * std::cos(a))), int(std::floor(10 - 9 * std::sin(a))));
}

// A graphics object to carry the shadow.
class Patch : public QGraphicsObject
{
public:
    QRectF boundingRect() const override { return QRectF(50, 50, 20, 20); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->fillRect(boundingRect(), Qt::red);
    }
};

QImage render(QGraphicsScene& scene)
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target rectangles are equal, so one scene unit is one pixel and the tests can use
    // scene coordinates to address the image.
    scene.render(&painter, QRectF(0, 0, 120, 120), QRectF(0, 0, 120, 120));
    return image;
}

} // namespace

TEST(UnfinishedTaskIcon, StatesOutsideOneToFourPaintNothing)
{
    for (int state : {0, 5, -1})
        EXPECT_TRUE(allTransparent(UnfinishedTaskIconWidget::statePixmap(state).toImage())) << state;
    for (int state : {1, 2, 3, 4})
        EXPECT_FALSE(allTransparent(UnfinishedTaskIconWidget::statePixmap(state).toImage())) << state;
    EXPECT_EQ(UnfinishedTaskIconWidget::iconSize(), QSize(20, 20));
}

TEST(UnfinishedTaskIcon, IconsSitTwoPixelsIn)
{
    const QImage icon = QPixmap(QStringLiteral(":/UnfinishedTaskIcon.png")).toImage();
    const QImage disabled = QPixmap(QStringLiteral(":/UnfinishedTaskIcon_Disabled.png")).toImage();
    ASSERT_FALSE(icon.isNull());
    ASSERT_FALSE(disabled.isNull());
    const QImage one = UnfinishedTaskIconWidget::statePixmap(1).toImage();
    const QImage two = UnfinishedTaskIconWidget::statePixmap(2).toImage();
    EXPECT_EQ(one.pixelColor(2 + 5, 2 + 10), icon.pixelColor(5, 10));
    EXPECT_EQ(two.pixelColor(2 + 5, 2 + 10), disabled.pixelColor(5, 10));
    // If the two pictures had the same colour here, the two checks above could not tell state 1
    // from state 2.
    EXPECT_NE(icon.pixelColor(5, 10), disabled.pixelColor(5, 10));
    EXPECT_EQ(qAlpha(one.pixel(1, 1)), 0);
}

TEST(UnfinishedTaskIcon, AnimationArcTurnsWithTheProgress)
{
    // Progress -1 starts the arc at 5817 sixteenths (3.6 degrees) and runs
    // 270 degrees counterclockwise: the lower right stays white.
    const QImage start = paintedState(4, -1);
    EXPECT_TRUE(orange(start.pixelColor(onCircle(45))));
    EXPECT_TRUE(orange(start.pixelColor(onCircle(200))));
    EXPECT_TRUE(white(start.pixelColor(onCircle(315))));
    // A quarter on, the gap has moved to the lower left.
    const QImage quarter = paintedState(4, 25);
    EXPECT_TRUE(white(quarter.pixelColor(onCircle(225))));
    EXPECT_TRUE(orange(quarter.pixelColor(onCircle(315))));
    // Steps 50 and 0 (progress 100 and 0) draw the same.
    EXPECT_EQ(paintedState(4, 100), paintedState(4, 0));
}

TEST(UnfinishedTaskIcon, AnimatesOnlyWhileVisibleAndAnimating)
{
    UnfinishedTaskIconWidget widget;
    EXPECT_EQ(widget.size(), QSize(20, 20));
    EXPECT_EQ(widget.state(), 1);
    widget.show();
    // The widget is visible but in state 1, so this call must not count.
    widget.advanceAnimation();
    EXPECT_EQ(widget.animationStep(), 0);
    widget.setState(4);
    // Steps run from 0 to 50: fifty calls reach the last step and the next one wraps to 0.
    for (int i = 0; i < 50; ++i)
        widget.advanceAnimation();
    EXPECT_EQ(widget.animationStep(), 50);
    widget.advanceAnimation();
    EXPECT_EQ(widget.animationStep(), 0);
    widget.advanceAnimation();
    // Hiding holds the step at 1 and the call made while hidden is dropped. Showing the widget
    // again goes on to 2 instead of starting over.
    widget.hide();
    widget.advanceAnimation();
    EXPECT_EQ(widget.animationStep(), 1);
    widget.show();
    widget.advanceAnimation();
    EXPECT_EQ(widget.animationStep(), 2);
}

TEST(CustomShadowEffect, GrowsTheBoundsByBlurAndDistance)
{
    CustomShadowEffect effect;
    EXPECT_DOUBLE_EQ(effect.distance(), 4.0);
    EXPECT_DOUBLE_EQ(effect.blurRadius(), 10.0);
    EXPECT_EQ(effect.color(), QColor(0, 0, 0, 80));
    // Blur 10 plus distance 4 adds 14 on each side, so the width becomes 10 + 2 * 14 = 38.
    EXPECT_EQ(effect.boundingRectFor(QRectF(0, 0, 10, 10)), QRectF(-14, -14, 38, 38));
}

TEST(CustomShadowEffect, WithoutDistanceAndBlurDrawsTheSourceUnchanged)
{
    QGraphicsScene scene;
    auto* item = new Patch;
    scene.addItem(item);
    const QImage plain = render(scene);
    auto* effect = new CustomShadowEffect(item);
    effect->setDistance(0);
    effect->setBlurRadius(0);
    item->setGraphicsEffect(effect);
    EXPECT_EQ(render(scene), plain);
}

TEST(CustomShadowEffect, ShadowSwitchesOnAndOff)
{
    QGraphicsScene scene;
    auto* item = new Patch;
    scene.addItem(item);
    setShadowEffect(item, true);
    auto* effect = dynamic_cast<CustomShadowEffect*>(item->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->color(), QColor(0, 0, 0, 100));
    EXPECT_DOUBLE_EQ(effect->blurRadius(), 15.0);
    EXPECT_DOUBLE_EQ(effect->distance(), 10.0);
    const QImage shadowed = render(scene);
    // The patch stays red on top; beside it the shadow greys the white,
    // fading with the distance.
    EXPECT_EQ(shadowed.pixelColor(60, 60), QColor(Qt::red));
    // The patch ends at x = 70. Pixel 74 lies close beside it, and 95 is 25 further out, the blur
    // radius 15 plus the distance 10.
    const QColor near = shadowed.pixelColor(74, 60), far = shadowed.pixelColor(95, 60);
    EXPECT_LT(near.red(), 240);
    EXPECT_EQ(near.red(), near.blue());
    EXPECT_GT(far.red(), near.red());
    // Taking the effect off the item destroys it, so the effect pointer must not be used from here
    // on.
    setShadowEffect(item, false);
    EXPECT_EQ(item->graphicsEffect(), nullptr);
    EXPECT_EQ(render(scene).pixelColor(74, 60), QColor(Qt::white));
}

TEST(CustomShadowEffect, BlurKeepsTheAlphaMassAndSpreadsIt)
{
    QImage image(21, 21, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    image.setPixel(10, 10, qRgba(255, 255, 255, 255));
    blurAlpha(image, 3);
    // Box radius 1, three passes each way: the centre keeps (7/27)^2 of it.
    EXPECT_NEAR(qAlpha(image.pixel(10, 10)), 255.0 * 49 / 729, 3);
    // In one direction the three passes weigh the offsets 0 to 3 with 7, 6, 3 and 1 parts of 27.
    // Offset 2 therefore keeps 255 * 3 * 7 / 729, about 7, while offset 4 is out of reach.
    EXPECT_GT(qAlpha(image.pixel(12, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(14, 10)), 0);
    // The source pixel was white, so a red of 0 shows that the blur carries over the alpha and
    // drops the colour.
    EXPECT_EQ(qRed(image.pixel(10, 10)), 0);
}
