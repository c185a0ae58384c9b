/*
 * Checks the scene that draws gamuts, plane colours, axes and ink markers for one cut through Lab
 * space, at a fixed lightness (plane type 0) or a fixed hue (type 3). Tests fill the shared
 * profile and ink lists, build a scene on them, move its plane, and then read pixels of the gamut
 * image or look up graphics items by type. On the lightness plane at zoom 1, a* and b* land at x =
 * a* + 128 and y = 128 - b*. Clicks on markers come back through the valueSelected signal.
 */
#include "View/TwoDViewerScene.h"

#include "View/TwoDInkItems.h"
#include "View/tests/TwoDViewerFixture.h"

#include "Models/ProfilesModel.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <boost/make_shared.hpp>

#include <cmath>

using ViewTest::TwoDViewerTest;

namespace {

// Holds the two lists and the scene that works on them. The lists are shared with the scene, so a
// test adds its entries to them and then lets a setter redraw.
class TwoDSceneTest : public TwoDViewerTest
{
protected:
    void SetUp() override
    {
        TwoDViewerTest::SetUp();
        profiles = boost::make_shared<ProfilesViewerList>();
        inks = boost::make_shared<TwoDInkList>();
    }
    void TearDown() override
    {
        // The scene goes before the base fixture takes down the colour settings it was built on.
        scene.reset();
        TwoDViewerTest::TearDown();
    }

    // Replaces any earlier scene, so a reference from a previous call is dead afterwards.
    TwoDViewerScene& makeScene(int type = 0, int value = 50)
    {
        scene = std::make_unique<TwoDViewerScene>(nullptr, profiles, type, value, inks);
        return *scene;
    }
    void addProfile(const char* name, const QColor& destination, const QColor& source = Qt::green)
    {
        // An unknown name still gives a profile here, which lets a test add an entry that has no
        // usable gamut. The null destination makes source and destination the same.
        ProfileModelPtr profile = findProfileOrPlaceholder(name);
        ASSERT_TRUE(profile);
        profiles->emplace_back(m_library, source, destination, profile, ProfileModelPtr());
    }
    TwoDInkRepresentativePtr addInk(double l, double a, double b)
    {
        const double lab[3] = {l, a, b};
        inks->push_back(boost::make_shared<TwoDInkRepresentative>(sky, lab));
        return inks->back();
    }
    QRgb gamutPixel(int x, int y) const { return scene->gamutImage().image.pixel(x, y); }
    // Collects items of exactly type T. The typeid check keeps subclasses out, which dynamic_cast
    // alone would let in, so plain outlines can be counted apart from the marker classes.
    // Ascending order runs from the bottom of the stack to the top.
    template <typename T>
    std::vector<T*> itemsOf() const
    {
        std::vector<T*> out;
        for (QGraphicsItem* item : scene->items(Qt::AscendingOrder))
            if (auto* t = dynamic_cast<T*>(item); t && typeid(*t) == typeid(T))
                out.push_back(t);
        return out;
    }
    // Sends the press straight to the item, without a view, a position or a hit test, so even a
    // covered marker gets it.
    static int press(QGraphicsScene& scene, QGraphicsItem* item)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(Qt::LeftButton);
        scene.sendEvent(item, &event);
        return 0;
    }

    boost::shared_ptr<ProfilesViewerList> profiles;
    boost::shared_ptr<TwoDInkList> inks;
    std::unique_ptr<TwoDViewerScene> scene;
};

} // namespace

// Gamut image

TEST_F(TwoDSceneTest, GamutImageWithoutEntriesIsTransparent)
{
    makeScene().setLightness(50, false);
    const QImage& image = scene->gamutImage().image;
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(image.pixel(x, y), 0u) << x << "," << y;
}

TEST_F(TwoDSceneTest, SingleProfileDrawsOnlyItsDestinationColour)
{
    addProfile("sRGB", QColor(200, 0, 0));
    makeScene().setLightness(50, false);
    // Lab 50/0/0 lies inside sRGB, the corner a* -128 b* 128 outside.
    EXPECT_EQ(gamutPixel(128, 128), qRgba(200, 0, 0, 150));
    EXPECT_EQ(gamutPixel(0, 0), 0u);
    // x 228 stands for a* 100 at b* 0, which is too strong a red for sRGB at this lightness.
    EXPECT_EQ(gamutPixel(228, 128), 0u);
    EXPECT_TRUE(scene->showSource());
}

TEST_F(TwoDSceneTest, OverlappingLayersGetTheMeanColourAndSourcesGoOff)
{
    addProfile("sRGB", QColor(200, 0, 0));
    addProfile("calibrator", QColor(0, 0, 100));
    makeScene().setLightness(50, false);
    // Where two layers overlap each channel is averaged: red (200 + 0) / 2 = 100, blue (0 + 100) /
    // 2 = 50. The alpha stays 150 and does not build up.
    EXPECT_EQ(gamutPixel(128, 128), qRgba(100, 0, 50, 150));
    EXPECT_FALSE(scene->showSource());
}

TEST_F(TwoDSceneTest, TransparentLayerStillCountsInTheMean)
{
    addProfile("sRGB", QColor(200, 0, 0));
    addProfile("calibrator", QColor(0, 0, 0, 0));
    makeScene().setLightness(50, false);
    // The layer's own alpha is ignored: it counts as black, so red is (200 + 0) / 2 = 100 rather
    // than 200.
    EXPECT_EQ(gamutPixel(128, 128), qRgba(100, 0, 0, 150));
}

TEST_F(TwoDSceneTest, ProfilesThatDifferShowSourceAndDestinationAsToggled)
{
    // The strategy's profiles differ, so this single entry brings two layers, a green source and a
    // red destination; together they average to 100/100/0.
    profiles->emplace_back(m_library, QColor(0, 200, 0), QColor(200, 0, 0), strategy);
    auto& s = makeScene();
    s.setLightness(50, false);
    EXPECT_EQ(gamutPixel(128, 128), qRgba(100, 100, 0, 150));
    // The first flag is the source, the second the destination. Hiding one layer takes it out of
    // the mean, so the other returns to its full 200.
    s.setProfilesShown(false, true, false);
    EXPECT_EQ(gamutPixel(128, 128), qRgba(200, 0, 0, 150));
    s.setProfilesShown(true, false, false);
    EXPECT_EQ(gamutPixel(128, 128), qRgba(0, 200, 0, 150));
    s.setProfilesShown(false, false, false);
    EXPECT_EQ(gamutPixel(128, 128), 0u);
}

TEST_F(TwoDSceneTest, ProfileWhoseGamutCannotBeCutTouchesNothing)
{
    addProfile("No Such Profile", QColor(200, 0, 0));
    makeScene().setLightness(50, false);
    EXPECT_EQ(gamutPixel(128, 128), 0u);
}

// Background and axes

TEST_F(TwoDSceneTest, BackgroundShowsThePlaneColours)
{
    auto& s = makeScene(0, 50);
    const QImage& image = s.backgroundImage().image;
    ASSERT_EQ(image.size(), QSize(255, 255));
    // A row of 255 pixels needs 765 bytes; QImage pads it to a multiple of four, 768. Code that
    // writes rows must step by this and not by three times the width.
    EXPECT_EQ(image.bytesPerLine(), 768);
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    // Pixel 128/128 is a* 0, b* 0, and L* 50 is about 119 in sRGB.
    const QColor grey = image.pixelColor(128, 128);
    EXPECT_NEAR(grey.red(), 119, 1);
    EXPECT_NEAR(grey.blue(), 119, 1);
    // Setting a hue also switches the scene to the hue plane, as the type 3 below shows.
    s.setHue(0, false);
    // On the hue plane at 0 degrees the right half leans to red (+a*).
    const QColor right = s.backgroundImage().image.pixelColor(200, 128);
    EXPECT_GT(right.red(), right.green() + 50);
    EXPECT_EQ(s.planeType(), 3);
}

namespace {

// Draws the source area at one pixel per scene unit, so pixel (x, y) is the scene point (x, y)
// offset by the area's top left corner.
QImage render(QGraphicsScene& scene, const QRectF& source)
{
    QImage image(source.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    return image;
}

} // namespace

TEST_F(TwoDSceneTest, AxesAndGridAreDrawnUnlessHiddenOrTooSmall)
{
    auto& s = makeScene(0, 50);
    const QRectF all(0, 0, 256, 256);
    // The horizontal axis runs through the middle in dark grey.
    const QColor onAxis = render(s, all).pixelColor(40, 128);
    EXPECT_EQ(onAxis, QColor(Qt::darkGray));
    s.setAxisShown(false);
    EXPECT_NE(render(s, all).pixelColor(40, 128), QColor(Qt::darkGray));
    s.setAxisShown(true);
    // A visible area 10 units high shows the images only.
    const QImage small = render(s, QRectF(123, 123, 10, 10));
    // Pixel 5/5 of this cut is scene point 128/128, where the axes would cross if they were drawn.
    EXPECT_NE(small.pixelColor(5, 5), QColor(Qt::darkGray));
}

TEST_F(TwoDSceneTest, ViewSetsZoomAndSceneRectangleFromItsWidth)
{
    auto& s = makeScene();
    TwoDViewerGraphicsView view(&s, nullptr);
    view.resize(200, 200);
    // Qt holds back the resize event of a hidden widget until it is shown, so the values below
    // need this call.
    view.show();
    // 270 / 256 = 1.0546875: the zoom is the side of the scene rectangle over the 256 units of the
    // plane. The side is 270 although 200 was asked for.
    EXPECT_DOUBLE_EQ(s.zoom(), 1.0546875);
    EXPECT_EQ(view.sceneRect(), QRectF(0, 0, 270, 270));
}

// Ink markers

TEST_F(TwoDSceneTest, InkOnThePlaneGetsAFullCircleAndADisc)
{
    addInk(50, 30, 40);
    auto& s = makeScene(0, 50);
    // Two units away still counts as on the plane; the test after this one has the ink three away.
    s.setLightness(52, false);
    auto outlines = itemsOf<QGraphicsEllipseItem>();
    ASSERT_EQ(outlines.size(), 1u);
    // The ink lies at x = 30 + 128 = 158, y = 128 - 40 = 88. The circle starts 7 before that, the
    // disc 6.
    EXPECT_EQ(outlines[0]->rect(), QRectF(151, 81, 15, 15));
    // Qt counts angles in sixteenths of a degree: 360 * 16 = 5760 is a full turn.
    EXPECT_EQ(outlines[0]->spanAngle(), 5760);
    auto discs = itemsOf<sourceColorPatch>();
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0]->rect(), QRectF(152, 82, 13, 13));
    // The marker carries the ink's own lightness 50, not the plane's 52, so a click can move the
    // plane onto the ink.
    EXPECT_EQ(discs[0]->value(), 50);
    EXPECT_EQ(discs[0]->toolTip(), "Sky Blue");
    const double* rgb = inks->front()->referenceRgb();
    // The factor just below 256 spreads 0 to 1 evenly over 0 to 255 and keeps 1.0 from becoming
    // 256.
    EXPECT_EQ(discs[0]->brush().color(),
              QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999)));
    EXPECT_TRUE(itemsOf<destColorPatch>().empty());
    EXPECT_TRUE(itemsOf<QGraphicsLineItem>().empty());
}

TEST_F(TwoDSceneTest, InkThreeAwayFromThePlaneGetsADashedCircle)
{
    addInk(50, 30, 40);
    makeScene(0, 53);
    scene->setLightness(53, false);
    auto arcs = itemsOf<QGraphicsEllipseItem>();
    ASSERT_EQ(arcs.size(), 4u);
    // In degrees the arcs start at 25, 115, 205 and 295 and span 40 each, which leaves gaps of 50.
    const int starts[] = {400, 1840, 3280, 4720};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(arcs[i]->startAngle(), starts[i]);
        EXPECT_EQ(arcs[i]->spanAngle(), 640);
    }
}

TEST_F(TwoDSceneTest, InkOnTheHuePlaneLiesAtItsChromaAndLightness)
{
    addInk(50, 30, 40); // hue 53.13 degrees, chroma 50
    makeScene(3, 53);
    scene->setHue(53, false);
    auto discs = itemsOf<sourceColorPatch>();
    ASSERT_EQ(discs.size(), 1u);
    // x = floor(50 cos(0.13 degrees) + 128.5) = 178, y = int(256 - 128) = 128.
    EXPECT_EQ(discs[0]->rect().topLeft(), QPointF(172, 122));
    EXPECT_EQ(discs[0]->value(), 53);
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>().size(), 1u);
}

TEST_F(TwoDSceneTest, ReproducedInkGetsALineAndASquareOrAStar)
{
    const double reference[3] = {50, 30, 40};
    const std::vector<double> values(size_t(strategy->exceptionValueCount()), 0.3);
    inks->push_back(boost::make_shared<TwoDInkRepresentative>(sky, reference, values, strategy));
    const auto& ink = *inks->back();
    // The plane is laid at the reproduction's lightness, which makes its marker a square; the
    // reference at 50 may be well off it.
    auto& s = makeScene(0, ink.roundedValue(true));
    s.setLightness(ink.roundedValue(true), false);
    ASSERT_EQ(itemsOf<QGraphicsLineItem>().size(), 1u);
    auto squares = itemsOf<destColorPatch>();
    ASSERT_EQ(squares.size(), 1u);
    // The position is cut to whole units, as the marker's is. The square reaches 6 left, right and
    // up but 8 down.
    const int x = int(ink.reproducedLab()[1] + 128), y = int(128 - ink.reproducedLab()[2]);
    EXPECT_EQ(squares[0]->polygon(), QPolygonF(QPolygon({QPoint(x - 6, y - 6), QPoint(x + 6, y - 6),
                                                         QPoint(x + 6, y + 8), QPoint(x - 6, y + 8)})));
    EXPECT_EQ(squares[0]->value(), ink.roundedValue(true));

    // Three units away the reproduction turns from a square into a star of 12 points without an
    // outline, joined by one plain rectangle item.
    s.setLightness(ink.roundedValue(true) + 3, false);
    auto stars = itemsOf<destColorPatch>();
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]->polygon().size(), 12);
    EXPECT_EQ(stars[0]->pen().color(), QColor(Qt::transparent));
    EXPECT_EQ(itemsOf<QGraphicsRectItem>().size(), 1u);
}

TEST_F(TwoDSceneTest, LabelsPointFromTheFreeSide)
{
    addInk(50, -100, 0); // x 28: left half, label on the right
    addInk(50, 120, 0);  // x 248: near the right edge, label on the left
    auto& s = makeScene(0, 50);
    s.setLabelsShown(true, false);
    auto labels = itemsOf<textLabelPatch>();
    ASSERT_EQ(labels.size(), 2u);
    // Centre 28, plus 7 for the circle and 12 for the pointer, puts the label's left edge at 47.
    EXPECT_EQ(labels[0]->pos(), QPointF(28 + 7 + 12, 128 - 7));
    // On the left side the label's own width must come off too, so that its right edge ends where
    // the pointer begins.
    const int w = int(labels[1]->boundingRect().width());
    EXPECT_EQ(labels[1]->pos(), QPointF(248 - w - 7 - 12, 128 - 7));
    EXPECT_EQ(labels[0]->toPlainText().trimmed(), "Sky Blue");
    auto triangles = itemsOf<QGraphicsPolygonItem>();
    ASSERT_EQ(triangles.size(), 2u);
    // The first corner of each pointer is its tip on the circle: 28 + 7 = 35 on the right, 248 - 7
    // = 241 on the left.
    EXPECT_EQ(triangles[0]->polygon().first(), QPointF(35, 128));
    EXPECT_EQ(triangles[1]->polygon().first(), QPointF(241, 128));
    s.setLabelsShown(false, false);
    EXPECT_TRUE(itemsOf<textLabelPatch>().empty());
}

TEST_F(TwoDSceneTest, LabelShowsMarkupAsText)
{
    textLabelPatch label(QStringLiteral("<b>Red & Co</b>"), 4);
    // The name must arrive literally, with its angle brackets and ampersand, and not be read as
    // rich text. Only the start is compared because padding may follow.
    EXPECT_TRUE(label.toPlainText().startsWith(QStringLiteral("<b>Red & Co</b>")));
}

TEST_F(TwoDSceneTest, ClickedMarkersReportTheirValues)
{
    const double reference[3] = {50, 30, 40};
    const std::vector<double> values(size_t(strategy->exceptionValueCount()), 0.3);
    inks->push_back(boost::make_shared<TwoDInkRepresentative>(sky, reference, values, strategy));
    auto& s = makeScene(0, 50);
    s.setLabelsShown(true, false);
    std::vector<int> selected;
    s.valueSelected.connect([&](int v) { selected.push_back(v); });
    // The items are looked up anew for each press, so no item pointer is held across a click.
    press(s, itemsOf<sourceColorPatch>().at(0));
    press(s, itemsOf<textLabelPatch>().at(0));
    press(s, itemsOf<destColorPatch>().at(0));
    // Disc and label report the reference's lightness 50; the reproduction's marker reports its
    // own.
    EXPECT_EQ(selected, (std::vector<int>{50, 50, inks->front()->roundedValue(true)}));
}

TEST_F(TwoDSceneTest, ZoomScalesMarkerPositions)
{
    addInk(50, 30, 40);
    auto& s = makeScene(0, 50);
    s.setZoom(2.0);
    EXPECT_EQ(s.refreshInkItems(false), 1);
    // Only the centre scales, 158 * 2 = 316 and 88 * 2 = 176; the disc still starts 6 before it.
    EXPECT_EQ(itemsOf<sourceColorPatch>().at(0)->rect().topLeft(), QPointF(316 - 6, 176 - 6));
}

TEST_F(TwoDSceneTest, PlaneTypeChangeSnapsToAnInkOnTheNewPlane)
{
    addInk(50, 30, 40);
    auto& s = makeScene(0, 70);
    // Each setter stores its value and switches the plane, so afterwards hue 49 is remembered
    // while the lightness plane at 70 is shown.
    s.setHue(49, false);
    s.setLightness(70, false);
    std::vector<int> selected;
    s.valueSelected.connect([&](int v) { selected.push_back(v); });
    // The stored hue 49 lies within 1 of the ink's lightness 50: the scene
    // offers the ink's hue.
    s.setPlaneType(3, false);
    EXPECT_EQ(selected, std::vector<int>{53});
    EXPECT_EQ(s.planeType(), 3);
    s.setPlaneType(0, false);
    // Going back offers nothing: the stored 70 is near neither the ink's lightness 50 nor its hue
    // 53.
    EXPECT_EQ(selected.size(), 1u);
}
