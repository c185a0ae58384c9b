/*
 * Draws pages into a chart view and inspects the scene items, the transform and the emitted
 * signals that result. A page follows a fixed order: beginPage() makes a new scene, setupPage()
 * fixes its size and scale, the draw calls add items, and endPage() puts the scene on show.
 * PlainPage runs this order without profiles, which is enough for texts, outlines and navigation.
 * The colour fixture adds a profile and a display, which patches need, and lets the chart library
 * drive the view through the same drawing interface. Draw calls return 0 for success and 1 when no
 * colour can be computed.
 */
#include "View/ChartView.h"
#include "View/CustomShadowEffect.h"
#include "View/ChartRefinementItem.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

const std::string kData = std::string(ZQ_TEST_DATA_DIR) + "/";

// A view without profiles: texts and outlines only, and its navigation.
struct PlainPage
{
    ChartView view;
    PlainPage(double width = 100.0, double height = 80.0)
    {
        // A fixed widget size keeps the zoom tests meaningful: the default page of 100 by 80
        // becomes a scene of 600 by 480 at scale 6, larger than the widget in both directions.
        view.resize(400, 300);
        view.beginPage();
        view.setupPage(4, width, height, 10.0, 10.0, "DejaVu Sans");
        view.endPage();
    }
};

// Renders the scene at one pixel per scene unit into its own image and reads the pixel at the
// item's centre. The view's zoom and scroll position have no influence. The item's centre must lie
// inside the scene rectangle.
QColor pixelOf(ChartView& view, const QGraphicsItem* item)
{
    QImage image(view.chartScene()->sceneRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.chartScene()->render(&painter, QRectF(), view.chartScene()->sceneRect());
    painter.end();
    // The image starts at the scene rectangle's top left corner, so that corner is subtracted to
    // turn scene coordinates into pixel positions.
    const QPointF c = item->sceneBoundingRect().center() - view.chartScene()->sceneRect().topLeft();
    return image.pixelColor(c.toPoint());
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    // Qt separates the button that caused the event from the buttons held afterwards. A release is
    // caused by the left button but leaves none held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, const QPoint& at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

void keyClick(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Only the press is sent, since zooming by keys is expected to react to it without a release.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(ChartView, ScalesMillimetresByTheMeanDefaultPatchSize)
{
    ChartView view;
    // Set-up before any page only keeps the values.
    EXPECT_EQ(view.setupPage(4, 200.0, 100.0, 0.0, 0.0, "Sans"), 0);
    // The scene exists only from beginPage() on, so callers that set up first must expect null
    // here.
    EXPECT_EQ(view.chartScene(), nullptr);
    EXPECT_DOUBLE_EQ(view.scale(), 6.0);
    view.beginPage();
    view.setupPage(4, 200.0, 100.0, 12.0, 8.0, "Sans");
    EXPECT_DOUBLE_EQ(view.scale(), 6.0);
    // The default patch sizes 12 and 8 have a mean of 10 and give scale 6, so 200 by 100 becomes
    // 1200 by 600.
    EXPECT_EQ(view.chartScene()->sceneRect(), QRectF(0, 0, 1200, 600));
    view.setupPage(4, 200.0, 100.0, 5.0, 0.0, "Sans");
    EXPECT_DOUBLE_EQ(view.scale(), 8.0);
    // With scale 8, 1.5 becomes 12 scene units and back again. The origin is not scaled: the
    // absolute position adds it (1 + 2 = 3, 1 + 3 = 4) and the relative one subtracts it (1 - 2 =
    // -1, 1 - 3 = -2).
    view.setOrigin(2.0, 3.0);
    EXPECT_DOUBLE_EQ(view.toScene(1.5), 12.0);
    EXPECT_DOUBLE_EQ(view.fromScene(12.0), 1.5);
    EXPECT_DOUBLE_EQ(view.absoluteX(1.0), 3.0);
    EXPECT_DOUBLE_EQ(view.absoluteY(1.0), 4.0);
    EXPECT_DOUBLE_EQ(view.relativeX(1.0), -1.0);
    EXPECT_DOUBLE_EQ(view.relativeY(1.0), -2.0);
}

TEST(ChartView, EachPageReplacesTheSceneAndItsHighlight)
{
    PlainPage page;
    // A QPointer turns null when its object is deleted, so it shows that beginPage() destroys the
    // previous scene and does not merely detach it. Item pointers taken from an old page are
    // dangling after that call.
    QPointer<QGraphicsScene> first = page.view.chartScene();
    const double xs[3] = {0, 10, 10};
    const double ys[3] = {0, 0, 10};
    EXPECT_EQ(page.view.drawPolygon(3, xs, ys, false, nullptr), 0);
    EXPECT_EQ(first->items().size(), 1);
    page.view.beginPage();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(page.view.chartScene()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_TRUE(page.view.chartScene()->items().isEmpty());
    // Between beginPage() and endPage() the new scene can be drawn into through chartScene(), but
    // the view itself shows none.
    EXPECT_EQ(page.view.scene(), nullptr);
    page.view.endPage();
    EXPECT_EQ(page.view.scene(), page.view.chartScene());
}

TEST(ChartView, PolygonsAreOutlinedOrFilledBlackAndNeedColoursForValues)
{
    PlainPage page;
    const double xs[4] = {0, 10, 10, 0};
    const double ys[4] = {0, 0, 10, 10};
    // A polygon without points is accepted and adds no item.
    EXPECT_EQ(page.view.drawPolygon(0, xs, ys, true, nullptr), 0);
    EXPECT_TRUE(page.view.chartScene()->items().isEmpty());
    EXPECT_EQ(page.view.drawPolygon(4, xs, ys, true, nullptr), 0);
    EXPECT_EQ(page.view.drawPolygon(4, xs, ys, false, nullptr), 0);
    const double values[4] = {1, 1, 1, 1};
    // Without profiles there is no colour for values.
    EXPECT_EQ(page.view.drawPolygon(4, xs, ys, true, values), 1);
    // Ascending order is the order of drawing here, so the filled shape comes first. The refused
    // third polygon must not have left an item behind.
    const auto items = page.view.chartScene()->items(Qt::AscendingOrder);
    ASSERT_EQ(items.size(), 2);
    auto* filled = dynamic_cast<ChartShape*>(items[0]);
    auto* outline = dynamic_cast<ChartShape*>(items[1]);
    ASSERT_TRUE(filled && outline);
    EXPECT_EQ(filled->brush().color(), QColor(Qt::black));
    EXPECT_EQ(filled->pen().style(), Qt::NoPen);
    EXPECT_EQ(outline->brush().style(), Qt::NoBrush);
    EXPECT_EQ(outline->polygon().boundingRect(), QRectF(0, 0, 60, 60));
}

TEST(ChartView, PlacesTextsByAlignmentAndOrientation)
{
    // clang-format off
    struct Case { int orientation; int alignment; double rotation; bool movedLeft; };
    // Orientation 1 turns the text only together with alignment 1 or 2; with alignment 0 it stays
    // level. The unknown alignment 3 is treated like 0.
    const Case cases[] = {
        {0, 0, 0.0, false}, {0, 1, 0.0, true}, {1, 1, -90.0, true}, {0, 2, 0.0, true}, {1, 2, -90.0, true},
        {1, 0, 0.0, false}, {0, 3, 0.0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        PlainPage page;
        // The origin is added before scaling: (9 + 1) * 6 = 60, the position expected for a text
        // that is not moved.
        page.view.setOrigin(1.0, 1.0);
        EXPECT_EQ(page.view.drawText("Label", 3, 9.0, 9.0, c.orientation, c.alignment, false), 0);
        const auto items = page.view.chartScene()->items();
        ASSERT_EQ(items.size(), 1);
        auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(items[0]);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), "Label");
        // The product is 3 * 6 * 0.75 = 13.5, which the conversion cuts to 13 points.
        EXPECT_EQ(text->font().pointSize(), int(3 * 6.0 * 0.75));
        EXPECT_DOUBLE_EQ(text->rotation(), c.rotation) << c.orientation << c.alignment;
        // How far the text moves depends on the width of the installed font, so only the direction
        // is checked.
        if (c.movedLeft)
            EXPECT_LT(text->pos().x(), 60.0) << c.orientation << c.alignment;
        else
            EXPECT_EQ(text->pos(), QPointF(60.0, 60.0)) << c.orientation << c.alignment;
    }
}

TEST(ChartView, InverseTextLiesWhiteOnABlackBox)
{
    PlainPage page;
    page.view.drawText("Inverse", 0, 5.0, 5.0, 0, 0, true);
    const auto items = page.view.chartScene()->items(Qt::AscendingOrder);
    // The box must be added before the text, otherwise it would cover the letters.
    ASSERT_EQ(items.size(), 2);
    auto* box = dynamic_cast<ChartShape*>(items[0]);
    auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(items[1]);
    ASSERT_TRUE(box && text);
    // A size of 0 still gives a font of one point.
    EXPECT_EQ(text->font().pointSize(), 1);
    EXPECT_EQ(text->brush().color(), QColor(Qt::white));
    EXPECT_EQ(box->brush().color(), QColor(Qt::black));
    const QRectF r = box->polygon().boundingRect();
    // The box reaches 0.5 beyond the text at each side and 0.1 above and below, before scaling. At
    // scale 6 its corner lies at (27, 29.4), its width grows by 2 * 0.5 * 6 = 6 and its height by
    // 2 * 0.1 * 6 = 1.2.
    EXPECT_NEAR(r.left(), (5.0 - 0.5) * 6.0, 1e-9);
    EXPECT_NEAR(r.top(), (5.0 - 0.1) * 6.0, 1e-9);
    EXPECT_NEAR(r.width(), text->boundingRect().width() + 6.0, 1e-9);
    EXPECT_NEAR(r.height(), text->boundingRect().height() + 1.2, 1e-9);
}

TEST(ChartView, PatchesNeedBothProfiles)
{
    PlainPage page;
    const double values[4] = {1, 1, 1, 1};
    EXPECT_EQ(page.view.drawPatch(values, 0, 0), 1);
    EXPECT_TRUE(page.view.patches().empty());
    // This view has not even a page; the missing profiles must be noticed before a scene is
    // touched.
    ChartView fresh;
    EXPECT_EQ(fresh.drawPatch(values, 0, 0), 1);
    EXPECT_TRUE(fresh.patchColor({1, 1, 1, 1}).isEmpty());
}

TEST(ChartView, ZoomStaysWithinItsBounds)
{
    PlainPage page;
    // One step multiplies by 1.25, so 16 becomes exactly 20, the upper bound.
    page.view.setZoom(16.0, QPointF());
    page.view.zoomIn(QPointF());
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 20.0);
    EXPECT_DOUBLE_EQ(page.view.transform().m11(), 20.0);
    // The transform is changed behind the view's back. A zoomIn() that applied its factor again at
    // the bound would overwrite this 3.
    page.view.setTransform(QTransform::fromScale(3.0, 3.0));
    page.view.zoomIn(QPointF());
    // Already at the bound: the transform is left alone.
    EXPECT_DOUBLE_EQ(page.view.transform().m11(), 3.0);
    // A step out divides by 1.25: 0.5 / 1.25 = 0.4.
    page.view.setZoom(0.5, QPointF());
    page.view.zoomOut(QPointF());
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 0.4);
    page.view.setZoom(2.0, QPointF());
    EXPECT_DOUBLE_EQ(page.view.transform().m22(), 2.0);
    page.view.fitToScene();
    // Fitting must also update the stored factor, or the next zoom step would start from a stale
    // value. The scene is larger than the widget, hence a factor below 1.
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), page.view.transform().m11());
    EXPECT_LT(page.view.zoomFactor(), 1.0);
}

TEST(ChartView, InteractionModesSetDragModeAndCursor)
{
    ChartView view;
    // clang-format off
    struct Case { ChartView::InteractionMode mode; QGraphicsView::DragMode drag; Qt::CursorShape cursor; };
    // A cursor made from an image reports the shape BitmapCursor, so the two zoom modes cannot be
    // told apart by shape.
    const Case cases[] = {
        {ChartView::ZoomInMode, QGraphicsView::RubberBandDrag, Qt::BitmapCursor},
        {ChartView::ZoomOutMode, QGraphicsView::RubberBandDrag, Qt::BitmapCursor},
        {ChartView::SelectionMode, QGraphicsView::NoDrag, Qt::ArrowCursor},
        {ChartView::PanMode, QGraphicsView::ScrollHandDrag, Qt::OpenHandCursor},
    };
    // clang-format on
    for (const Case& c : cases) {
        view.setInteractionMode(c.mode);
        EXPECT_EQ(view.interactionMode(), c.mode);
        EXPECT_EQ(view.dragMode(), c.drag);
        EXPECT_EQ(view.viewport()->cursor().shape(), c.cursor) << c.mode;
    }
    // An unknown mode is stored as it is. The drag mode is then still that of PanMode, which must
    // stay the last case above for this check to hold.
    view.setInteractionMode(static_cast<ChartView::InteractionMode>(7));
    EXPECT_EQ(view.interactionMode(), 7);
    EXPECT_EQ(view.dragMode(), QGraphicsView::ScrollHandDrag);
}

TEST(ChartView, ControlWheelAndKeysZoom)
{
    PlainPage page;
    page.view.setZoom(1.0, QPointF());
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // The angle delta is the fifth argument; Qt counts it in eighths of a degree, so 120 is
        // one notch of a common mouse wheel.
        QWheelEvent event(QPointF(100, 100), page.view.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.view.viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.25);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.0);
    const int scrolled = page.view.verticalScrollBar()->value();
    // A delta of zero has no direction and must neither zoom nor scroll, even with Control held.
    wheel(0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.0);
    EXPECT_EQ(page.view.verticalScrollBar()->value(), scrolled);
    wheel(120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.0);

    keyClick(&page.view, Qt::Key_Plus, "+", Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.25);
    keyClick(&page.view, Qt::Key_Minus, "-", Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.0);
    keyClick(&page.view, Qt::Key_Plus, "+", Qt::NoModifier);
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.0);
}

TEST(ChartView, RubberBandZoomsToTheBandOrStepsOnAClick)
{
    // At scale 6 this page is 1200 units square, so the bands below lie inside the scene and the
    // widget shows only a part of it.
    PlainPage page(200.0, 200.0);
    page.view.setInteractionMode(ChartView::ZoomInMode);
    page.view.setZoom(1.0, QPointF());
    auto release = [&](const QRectF& band) {
        QPainterPath path;
        path.addRect(band);
        // The selection area is set directly instead of dragging a band. The release event is what
        // makes the view read it, act according to its mode and clear it.
        page.view.chartScene()->setSelectionArea(path);
        sendMouse(page.view.viewport(), QEvent::MouseButtonRelease, QPoint(50, 50));
        EXPECT_TRUE(page.view.chartScene()->selectionArea().isEmpty());
    };
    // A band half a unit wide counts as a click.
    release(QRectF(10, 10, 0.5, 40));
    EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.25);

    page.view.setZoom(1.0, QPointF());
    // Visible scene area at zoom 1, measured before the release because the zoom changes it.
    const QRectF v = page.view.mapToScene(page.view.viewport()->rect()).boundingRect();
    const QRectF square(100, 100, 80, 78);
    // The band is made to fill the view along the visible area's shorter side. If 390 by 290 units
    // were visible, the factor would be 290 / 78, about 3.72. The current zoom is 1, so this ratio
    // is the new factor itself.
    const double f = v.width() > v.height() ? v.height() / 78.0 : v.width() / 80.0;
    release(square);
    EXPECT_NEAR(page.view.zoomFactor(), f, 1e-9);

    page.view.setInteractionMode(ChartView::ZoomOutMode);
    page.view.setZoom(2.0, QPointF());
    const QRectF v2 = page.view.mapToScene(page.view.viewport()->rect()).boundingRect();
    release(QRectF(100, 100, 20, 100));
    // Zooming out shrinks the view into the band: the current factor is multiplied by the band's
    // share of the visible height. With 145 units visible that would be 2 * 100 / 145, about 1.38.
    EXPECT_NEAR(page.view.zoomFactor(), 2.0 * 100.0 / v2.height(), 1e-9);

    // In these modes a release leaves the zoom alone but, as the lambda checks, still clears the
    // selection area.
    for (auto mode : {ChartView::SelectionMode, ChartView::PanMode}) {
        page.view.setInteractionMode(mode);
        page.view.setZoom(1.0, QPointF());
        release(QRectF(100, 100, 80, 80));
        EXPECT_DOUBLE_EQ(page.view.zoomFactor(), 1.0);
    }
}

TEST(ChartView, SizeHintIsTheSceneRectPlusTheFrame)
{
    PlainPage page(100.0, 50.0);
    // Scale 6 turns 100 by 50 into 600 by 300, and the frame is counted once on each side.
    EXPECT_EQ(page.view.sizeHint(), QSize(600 + 2 * page.view.frameWidth(), 300 + 2 * page.view.frameWidth()));
}

class ChartViewColourTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the database model and its profiles are looked up in
        // the settings it prepares.
        ModelsTest::ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_profile = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK");
        ASSERT_TRUE(m_profile);
        m_view = std::make_unique<ChartView>();
        m_view->resize(500, 400);
        m_view->setProfile(m_profile, "sRGB");
        // An identity map: channel i of the chart prints ink i of the profile.
        m_view->setChannelToInkMap({0, 1, 2, 3});
    }
    void TearDown() override
    {
        // View and profile are released before the base fixture takes its environment down, so
        // that neither outlives it.
        m_view.reset();
        m_profile.reset();
        ModelsTest::ColourSettingsTest::TearDown();
    }
    void drawChart()
    {
        // The chart comes from a C interface, so its kill function is given as the deleter. A
        // failed load gives null, for which the deleter is not called.
        std::unique_ptr<TChart, void (*)(TChart*)> chart(
            TCMS_ChartNewFromIT8((kData + "chart-cmyk.it8").c_str(), 120.0, 60.0, 10.0, 10.0), TCMS_ChartKill);
        ASSERT_TRUE(chart) << TCMS_ChartGetLastErrorText();
        // The library calls the view back through its drawing interface, so page set-up, patches
        // and texts all arrive during this one call.
        ASSERT_EQ(TCMS_ChartWriteToInterface(chart.get(), m_view.get(), m_library, {0}), 0);
        ASSERT_EQ(m_view->patches().size(), 6u);
    }

    boost::shared_ptr<ProfileModel> m_profile;
    std::unique_ptr<ChartView> m_view;
};

TEST_F(ChartViewColourTest, DrawsTheChartInSimulatedPrintColours)
{
    EXPECT_TRUE(m_view->displayProfile());
    const std::vector<std::string> names = {localizedInkAbbreviation("C"), localizedInkAbbreviation("M"),
                                            localizedInkAbbreviation("Y"), localizedInkAbbreviation("K")};
    EXPECT_EQ(m_view->inkNames(), names);
    drawChart();
    // Patch order in the chart: 0 is bare paper, 1 cyan, 2 magenta, 4 black and 5 a mixture of all
    // four inks.
    const auto& p = m_view->patches();
    const QColor paper = pixelOf(*m_view, p[0]);
    const QColor cyan = pixelOf(*m_view, p[1]);
    const QColor magenta = pixelOf(*m_view, p[2]);
    const QColor black = pixelOf(*m_view, p[4]);
    EXPECT_GT(paper.red(), 200);
    EXPECT_GT(paper.green(), 200);
    EXPECT_GT(paper.blue(), 200);
    EXPECT_LT(cyan.red(), cyan.blue());
    EXPECT_LT(magenta.green(), magenta.red());
    EXPECT_LT(black.lightness(), 80);
    // A patch of 10 becomes 60 units wide at scale 6.
    EXPECT_EQ(p[1]->rect(), QRectF(120, 108, 60, 60));
    EXPECT_EQ(p[5]->pen().style(), Qt::NoPen);
    EXPECT_EQ(p[5]->toolTip(), QString::fromStdString(names[0] + ": 25.00%\n" + names[1] + ": 50.00%\n" + names[2]
                                                      + ": 75.00%\n" + names[3] + ": 10.00%"));
    // The bounding rectangle extends 8 units on every side, evenly, so its centre, which pixelOf()
    // reads, is still the patch's centre.
    EXPECT_EQ(p[5]->boundingRect(), p[5]->rect().adjusted(-8, -8, 8, 8));
    // The page is shown fitted, and the title and frame are drawn too.
    EXPECT_EQ(m_view->scene(), m_view->chartScene());
    // Six patches plus the title and the frame.
    EXPECT_EQ(m_view->chartScene()->items().size(), 8);
}

TEST_F(ChartViewColourTest, UnknownDisplayProfileDrawsNoPatches)
{
    m_view->setProfile(m_profile, "no such monitor");
    EXPECT_FALSE(m_view->displayProfile());
    m_view->beginPage();
    m_view->setupPage(4, 100, 100, 10, 10, "Sans");
    const double values[4] = {1, 1, 1, 1};
    // Patches fail without a display profile, while the text below needs no colour conversion and
    // is added, leaving one item.
    EXPECT_EQ(m_view->drawPatch(values, 0, 0), 1);
    EXPECT_EQ(m_view->drawText("still drawn", 3, 0, 0, 0, 0, false), 0);
    EXPECT_EQ(m_view->chartScene()->items().size(), 1);
    // An empty name is the colour settings' default monitor profile.
    m_view->setProfile(m_profile, "");
    ASSERT_TRUE(m_view->displayProfile());
    EXPECT_EQ(m_view->displayProfile()->profileName(), "calibrator");
    m_view->setProfile({}, "sRGB");
    EXPECT_TRUE(m_view->inkNames().empty());
}

TEST_F(ChartViewColourTest, NegativeValuesPrintASecondLayerOverFullInk)
{
    m_view->beginPage();
    m_view->setupPage(4, 100, 100, 10, 10, "Sans");
    // Values run opposite to coverage: 1 is no ink and 0 is full ink. A value of -0.25 stands for
    // 125 percent, printed as full ink (0) blended with a second layer of 1 - 0.25 = 0.75, a
    // coverage of 25 percent.
    const auto layered = m_view->patchColor({-0.25, 1, 1, 1});
    auto expected = m_view->patchColor({0, 1, 1, 1});
    expected.blendWith(m_view->patchColor({0.75, 1, 1, 1}));
    ASSERT_FALSE(layered.isEmpty());
    EXPECT_DOUBLE_EQ(layered.r(), expected.r());
    EXPECT_DOUBLE_EQ(layered.g(), expected.g());
    EXPECT_DOUBLE_EQ(layered.b(), expected.b());
    EXPECT_LT(layered.g() + layered.b(), m_view->patchColor({0, 1, 1, 1}).g() + m_view->patchColor({0, 1, 1, 1}).b());
}

TEST_F(ChartViewColourTest, SpotChannelsBlendTheirTint)
{
    m_view->setSpotColors({Measure::RGBValue(1.0, 0.5, 0.0)});
    m_view->beginPage();
    // The fifth channel is the first one beyond the four process inks and takes the first spot
    // colour.
    m_view->setupPage(5, 100, 100, 10, 10, "Sans");
    const auto paper = m_view->patchColor({1, 1, 1, 1, 1});
    const auto none = m_view->patchColor({1, 1, 1, 1, 1});
    const auto full = m_view->patchColor({1, 1, 1, 1, 0});
    const auto half = m_view->patchColor({1, 1, 1, 1, 0.5});
    EXPECT_DOUBLE_EQ(none.g(), paper.g());
    // The paper colour is multiplied by 1 - coverage * (1 - tint). The tint's green is 0.5, so
    // full coverage gives a factor of 0.5 and half coverage 1 - 0.5 * 0.5 = 0.75. Its blue is 0,
    // which removes all blue at full coverage.
    EXPECT_NEAR(full.g(), paper.g() * 0.5, 1e-12);
    EXPECT_NEAR(full.b(), 0.0, 1e-12);
    EXPECT_NEAR(half.g(), paper.g() * 0.75, 1e-12);
    // A spot channel beyond the page's channel count is left out.
    m_view->setupPage(4, 100, 100, 10, 10, "Sans");
    EXPECT_DOUBLE_EQ(m_view->patchColor({1, 1, 1, 1, 0}).b(), paper.b());
}

TEST_F(ChartViewColourTest, HighlightsPatchesByCoveragesWithinATolerance)
{
    drawChart();
    // The 9.0 is a marker: without a highlighted patch the output list must be left as it was.
    std::vector<double> out{9.0};
    EXPECT_FALSE(m_view->highlightedCoverages(out));
    EXPECT_EQ(out, std::vector<double>{9.0});
    // Disabled: found, but nothing is highlighted.
    EXPECT_TRUE(m_view->highlightPatch({0.25, 0.5, 0.75, 0.1}));
    EXPECT_EQ(m_view->highlightedItem(), nullptr);
    m_view->setHighlightEnabled(true);
    // The difference of 0.0009 is accepted, whereas 0.2511 further down, off by 0.0011, is not.
    EXPECT_TRUE(m_view->highlightPatch({0.2509, 0.5, 0.75, 0.1}));
    EXPECT_EQ(m_view->highlightedItem(), m_view->patches()[5]);
    auto* shadow = dynamic_cast<CustomShadowEffect*>(m_view->patches()[5]->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->blurRadius(), 15.0);
    EXPECT_EQ(shadow->distance(), 10.0);
    EXPECT_FALSE(m_view->highlightPatch({0.2511, 0.5, 0.75, 0.1}));
    // The failed search above kept the earlier highlight. The result holds the patch's own 0.25,
    // not the 0.2509 that was searched for.
    ASSERT_TRUE(m_view->highlightedCoverages(out));
    EXPECT_NEAR(out[0], 0.25, 1e-12);
    // A shorter list compares only its own length.
    EXPECT_TRUE(m_view->highlightPatch({1.0}));
    EXPECT_EQ(m_view->highlightedItem(), m_view->patches()[1]);
    EXPECT_EQ(m_view->patches()[5]->graphicsEffect(), nullptr);
    m_view->setHighlightEnabled(false);
    EXPECT_EQ(m_view->highlightedItem(), nullptr);
    EXPECT_EQ(m_view->patches()[1]->graphicsEffect(), nullptr);
    // A new page starts without patches, so even an empty list, which has nothing to compare,
    // finds none.
    m_view->beginPage();
    EXPECT_FALSE(m_view->highlightPatch({}));
}

TEST_F(ChartViewColourTest, ReportsClickedPatchesOnlyInSelectionMode)
{
    drawChart();
    m_view->show();
    m_view->setHighlightEnabled(true);
    std::vector<std::vector<double>> reported;
    m_view->patchClicked.connect([&](const std::vector<double>& c) { reported.push_back(c); });
    auto clickPatch = [&](ChartPatch* patch) {
        // Patches are stored in scene coordinates but clicks go to the viewport, so the centre is
        // mapped with the current zoom and scroll position.
        click(m_view->viewport(), m_view->mapFromScene(patch->rect().center()));
    };
    clickPatch(m_view->patches()[2]);
    ASSERT_EQ(reported.size(), 1u);
    // Reported values are coverages, so the magenta patch gives 1 in its second place.
    EXPECT_EQ(reported[0], (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(m_view->highlightedItem(), m_view->patches()[2]);
    for (auto mode : {ChartView::PanMode, ChartView::ZoomInMode, ChartView::ZoomOutMode}) {
        m_view->setInteractionMode(mode);
        // A click in a zoom mode also steps the zoom, so the factor is put back before the next
        // mode is tried.
        const double zoom = m_view->zoomFactor();
        clickPatch(m_view->patches()[3]);
        m_view->setZoom(zoom, QPointF());
    }
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(m_view->highlightedItem(), m_view->patches()[2]);
}

TEST_F(ChartViewColourTest, TakesProfileInksAndSpotsFromTheRefinementStrategy)
{
    auto strategy = findStrategyByName("Spot to Proof");
    ASSERT_TRUE(strategy);
    // An empty list, a null item and an item without a strategy must all be tolerated and leave
    // the profile set earlier in place.
    m_view->setRefinementModels({});
    m_view->setRefinementModels({boost::shared_ptr<ChartRefinementItem>()});
    m_view->setRefinementModels({boost::make_shared<ChartRefinementItem>()});
    EXPECT_EQ(m_view->chartProfile(), m_profile);
    m_view->setRefinementModels({boost::make_shared<ChartRefinementItem>(strategy)});
    EXPECT_EQ(m_view->chartProfile(), strategy->effectiveProfile());
    // The map lists the positions of the profile inks that are not in inksForMC(). With five inks
    // of which the one at position 2 is in that set, it would be {0, 1, 3, 4}.
    std::vector<int> expectedMap;
    const auto inks = strategy->profileInks();
    const auto forMC = strategy->inksForMC();
    for (std::size_t i = 0; i < inks.size(); ++i)
        if (!forMC.count(inks[i]))
            expectedMap.push_back(int(i));
    EXPECT_EQ(m_view->channelToInkMap(), expectedMap);
    EXPECT_FALSE(expectedMap.empty());
    const auto spots = strategy->extraOutputInksForCustomValues();
    ASSERT_EQ(m_view->spotColors().size(), spots.size());
    ASSERT_FALSE(spots.empty());
    EXPECT_DOUBLE_EQ(m_view->spotColors()[0].r(), spots[0]->rgb()[0]);
    EXPECT_EQ(m_view->inkNames().size(), strategy->outputInkAbbreviations().size());
}
