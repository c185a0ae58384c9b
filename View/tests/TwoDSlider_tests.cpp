/*
 * Tests a vertical slider that picks a lightness or a hue and marks the inks of a shared list
 * beside its colour ramp. The fixture gives it a fixed size of 26 x 262, which puts the usable
 * positions at 3 to 259, with the highest value at the top. Mouse tests move the real cursor and
 * then send the event, since the slider goes by the cursor. Painting is checked on a grabbed
 * image, and position changes are counted through the signal.
 */
#include "View/TwoDSlider.h"

#include "View/tests/TwoDViewerFixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>

#include <boost/make_shared.hpp>

using ViewTest::TwoDViewerTest;

namespace {

class TwoDSliderTest : public TwoDViewerTest
{
protected:
    void SetUp() override
    {
        TwoDViewerTest::SetUp();
        inks = boost::make_shared<TwoDInkList>();
        slider = std::make_unique<TwoDSlider>(inks, nullptr);
        slider->resize(26, 262);
        slider->positionChanged.connect([this] { ++moves; });
    }
    // The slider is destroyed before the base class takes down what it set up.
    void TearDown() override
    {
        slider.reset();
        TwoDViewerTest::TearDown();
    }
    // The ink goes straight into the list the slider shares. Without a name the fixture's sky
    // model is used, so several marks can share one model.
    void addInk(double l, double a, double b, const char* name = nullptr)
    {
        const double lab[3] = {l, a, b};
        inks->push_back(
            boost::make_shared<TwoDInkRepresentative>(name ? findOrCreateInkModel("Spot", name, false) : sky, lab));
    }
    void mouse(QEvent::Type type, double x, double y)
    {
        // The slider reads where the cursor is.
        QCursor::setPos(slider->mapToGlobal(QPoint(int(x), int(y))));
        // On release the event's set of held buttons no longer contains the left one, as Qt
        // reports the state after the event.
        QMouseEvent event(type, QPointF(x, y), slider->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider.get(), &event);
    }

    boost::shared_ptr<TwoDInkList> inks;
    std::unique_ptr<TwoDSlider> slider;
    int moves = 0;
};

} // namespace

TEST_F(TwoDSliderTest, StartsAtPosition150ReadAsLightness43OrHue154)
{
    EXPECT_EQ(slider->objectName(), "TWO D SLIDER");
    EXPECT_EQ(slider->position(), 150);
    EXPECT_TRUE(slider->isLightnessMode());
    EXPECT_EQ(slider->value(), 43);
    slider->setLightnessMode(false);
    // Changing the mode is announced although the position stays at 150, because the value read
    // from it changes.
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(slider->position(), 150);
    EXPECT_EQ(slider->value(), 154);
    EXPECT_EQ(slider->sizeHint(), QSize(26, 259));
}

// The value read back is the share (259 - position) / 256 of 100 or 360, rounded up. Setting
// lightness 1 gives position 256, which reads as 1.17 and so as 2; hue 200 gives 116, which reads
// as 201.09 and so as 202.
TEST_F(TwoDSliderTest, SetterAndValueAreNotExactInverses)
{
    // clang-format off
    const struct { bool lightness; int set; int position; int readBack; } cases[] = {
        {true, 43, 149, 43},
        {true, 1, 256, 2},
        {true, 100, 3, 100},
        {true, 0, 259, 0},
        {true, 75, 67, 75},
        {false, 200, 116, 202},
        {false, 360, 3, 360},
        {false, 0, 259, 0},
        {false, 154, 149, 155},
    };
    // clang-format on
    for (const auto& c : cases) {
        slider->setLightnessMode(c.lightness);
        slider->setValue(c.set);
        EXPECT_EQ(slider->position(), c.position) << c.set;
        EXPECT_EQ(slider->value(), c.readBack) << c.set;
    }
}

TEST_F(TwoDSliderTest, PressInTheBarMovesAndDragClampsToItsEnds)
{
    mouse(QEvent::MouseButtonPress, 10, 131);
    EXPECT_EQ(slider->position(), 131);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(moves, 1);
    mouse(QEvent::MouseMove, 10, -40);
    EXPECT_EQ(slider->position(), 3);
    EXPECT_EQ(slider->value(), 100);
    mouse(QEvent::MouseMove, 10, 400);
    EXPECT_EQ(slider->position(), 259);
    EXPECT_EQ(slider->value(), 0);
    mouse(QEvent::MouseButtonRelease, 10, 400);
    // This move still reports the left button as held, so it is the ended drag that makes the
    // slider ignore it.
    mouse(QEvent::MouseMove, 10, 131);
    EXPECT_EQ(slider->position(), 259);
    slider->setLightnessMode(false);
    // This press is not released, so the drag is still on when the late move below arrives.
    mouse(QEvent::MouseButtonPress, 10, 131);
    EXPECT_EQ(slider->value(), 180);
    // A move that was queued while the cursor went on reads the cursor.
    QCursor::setPos(slider->mapToGlobal(QPoint(10, 100)));
    QMouseEvent late(QEvent::MouseMove, QPointF(10, 200), slider->mapToGlobal(QPointF(10, 200)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider.get(), &late);
    EXPECT_EQ(slider->position(), 100);
}

TEST_F(TwoDSliderTest, PressBesideTheBarStartsNoDrag)
{
    // The outermost columns of the 26 pixel width, both outside the bar.
    for (double x : {0.0, 25.0}) {
        mouse(QEvent::MouseButtonPress, x, 100);
        mouse(QEvent::MouseMove, x, 200);
        EXPECT_EQ(slider->position(), 150) << x;
    }
    EXPECT_EQ(moves, 0);
}

TEST_F(TwoDSliderTest, PaintsPointerGradientAndInkMarks)
{
    addInk(50, 0, 0);
    const QImage image = slider->grab().toImage();
    // The pixel checks below rely on one image pixel per widget pixel, so a grab of another size
    // stops the test here.
    ASSERT_EQ(image.size(), QSize(26, 262));
    // Pointer tip at the position on the right edge.
    EXPECT_EQ(image.pixelColor(25, 150), QColor(Qt::black));
    // Grey ramp: row i of the bar is floor((255 - i) * 255 / 256).
    EXPECT_EQ(image.pixelColor(10, 3 + 20), QColor(234, 234, 234));
    EXPECT_EQ(image.pixelColor(10, 3 + 250), QColor(4, 4, 4));
    // The ink of L* 50 is marked at 256 - 128: black frame, white ring, its
    // colour inside.
    const double* rgb = inks->front()->referenceRgb();
    EXPECT_EQ(image.pixelColor(10, 129), QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255)));
    EXPECT_EQ(image.pixelColor(10, 127), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 126), QColor(Qt::black));
}

TEST_F(TwoDSliderTest, HueRampRunsFromRedAtTheBottomThroughGreen)
{
    const QImage& ramp = slider->gradient(false);
    ASSERT_EQ(ramp.size(), QSize(1, 256));
    // Row 255 is the bottom, hue 0. Row 170 is 85 rows higher, and 85 * 360 / 256 is 119.5
    // degrees, close to pure green.
    const QColor hue0 = ramp.pixelColor(0, 255), hue120 = ramp.pixelColor(0, 170);
    EXPECT_GT(hue0.red(), hue0.green() + 100);
    EXPECT_GT(hue120.green(), hue120.blue() + 50);
}

TEST_F(TwoDSliderTest, ToolTipNamesTheFirstInkAtTheHeight)
{
    // Both inks have the same colour values and so the same mark; their order in the list decides
    // which name is shown.
    addInk(50, 0, 0, "First");
    addInk(50, 0, 0, "Second");
    slider->show();
    // Away from every mark no tip shows, yet the event counts as handled.
    QHelpEvent away(QEvent::ToolTip, QPoint(10, 20), slider->mapToGlobal(QPoint(10, 20)));
    EXPECT_TRUE(QApplication::sendEvent(slider.get(), &away));
    // This check has to come before the hit below, since the tip text is shared by the whole
    // application.
    EXPECT_TRUE(QToolTip::text().isEmpty());
    // Both inks are marked at height 262 - 131; 2 pixels off still hits.
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 133), slider->mapToGlobal(QPoint(10, 133)));
    EXPECT_TRUE(QApplication::sendEvent(slider.get(), &help));
    EXPECT_EQ(QToolTip::text(), "First");
    // Hidden again so that the tip does not stay up after the slider is gone.
    QToolTip::hideText();
}
