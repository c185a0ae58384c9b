// The plane scene of the two-dimensional viewer: background and gamut
// images, axes and grid, and the ink markers with their labels.
#include "View/TwoDViewerScene.h"

#include "View/TwoDInkItems.h"

#include "Models/ColorLibraryContext.h"

#include "Imported/HueToolsShared/GamutPlanes.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QResizeEvent>

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

TwoDViewerScene::TwoDViewerScene(QWidget* viewer, boost::shared_ptr<ProfilesViewerList> profiles, int planeType,
                                 int value, boost::shared_ptr<TwoDInkList> inks)
    : QGraphicsScene(viewer), m_profiles(std::move(profiles)), m_planeType(planeType),
      m_background(BackgroundGenerator::Create(colorLibrary(), "", "")),
      m_pixels(new unsigned char[size_t(Resolution) * Resolution * 4]()),
      m_coverage(size_t(Resolution) * Resolution, 0), m_inks(std::move(inks))
{
    if (planeType != 0)
        m_hue = value;
    else
        m_lightness = value;
    setPlaneType(planeType, false);
}

TwoDViewerScene::~TwoDViewerScene() = default;

void TwoDViewerScene::setProfilesShown(bool source, bool destination, bool update)
{
    m_showSource = source;
    m_showDestination = destination;
    m_gamutImage = buildGamutImage();
    if (update)
        QGraphicsScene::update();
}

void TwoDViewerScene::setHue(double hue, bool update)
{
    m_hue = hue;
    movePlane(3, update);
}

void TwoDViewerScene::setLightness(double lightness, bool update)
{
    m_lightness = lightness;
    movePlane(0, update);
}

void TwoDViewerScene::movePlane(int type, bool update)
{
    m_planeType = type;
    m_gamutImage = buildGamutImage();
    m_backgroundImage = type == 3 ? huePlaneBackground() : lightnessPlaneBackground();
    if (update)
        QGraphicsScene::update();
}

void TwoDViewerScene::setPlaneType(int type, bool update)
{
    m_backgroundImage = type == 3 ? huePlaneBackground() : lightnessPlaneBackground();
    // Snap: an ink lying on the plane of the new type's stored value moves
    // the slider to that ink's value in the new dimension.
    const bool currentLightness = m_planeType != 3, newLightness = type != 3;
    const int c = int(newLightness ? m_lightness : m_hue);
    bool emitted = false;
    if (m_inks)
        for (const auto& ink : *m_inks) {
            const bool reference = std::abs(ink->referenceRoundedValue(currentLightness) - c) <= 1;
            if (!reference && std::abs(ink->roundedValue(currentLightness) - c) > 1)
                continue;
            valueSelected(reference ? ink->referenceRoundedValue(newLightness) : ink->roundedValue(newLightness));
            emitted = true;
            break;
        }
    m_planeType = type;
    if (update && !emitted)
        QGraphicsScene::update();
}

void TwoDViewerScene::setLabelsShown(bool shown, bool update)
{
    m_showLabels = shown;
    refreshInkItems(update);
}

void TwoDViewerScene::setAxisShown(bool shown)
{
    m_showAxis = shown;
    QGraphicsScene::update();
}

PlaneImage TwoDViewerScene::planeBackground(int type, double value)
{
    const int n = m_resolution;
    m_backgroundColours = m_background->PlaneGetRgbValues(n, n, TPlane::PlaneType(type), value);
    PlaneImage result;
    result.bytes = m_backgroundColours;
    if (m_backgroundColours)
        // The last sample of each row is not shown; the stride stays a full
        // row of samples.
        result.image = QImage(m_backgroundColours.get(), n - 1, n - 1, 3 * n, QImage::Format_RGB888);
    return result;
}

PlaneImage TwoDViewerScene::lightnessPlaneBackground() { return planeBackground(0, m_lightness); }

PlaneImage TwoDViewerScene::huePlaneBackground() { return planeBackground(3, m_hue); }

PlaneImage TwoDViewerScene::buildGamutImage()
{
    const int n = m_resolution;
    const int samples = n * n;
    const double value = m_planeType == 3 ? m_hue : m_lightness;
    std::memset(m_pixels.get(), 0, size_t(samples) * 4);
    std::fill(m_coverage.begin(), m_coverage.end(), 0);

    struct Layer
    {
        const unsigned int* masks[2];
        int count;
        QColor colour;
    };
    std::vector<Layer> layers;
    const size_t entries = m_profiles ? m_profiles->size() : 0;
    const bool several = entries >= 2;
    if (several)
        m_showSource = false;
    int count = 0;
    auto addLayer = [&](TGamutGenerator* generator, const char* mask, const QColor& colour) {
        Layer layer{{nullptr, nullptr}, 0, colour};
        for (int variant = 0; variant < 2 && generator; ++variant) {
            auto plane = BackgroundGenerator::CreatePlane(n, n, TPlane::PlaneType(m_planeType), value);
            if (generator->GenerateGamutPlane(plane, variant != 0, mask) == 0)
                layer.masks[variant] = generator->GetLabPlane(&count, variant != 0, mask);
        }
        layer.count = std::clamp(count, 0, samples);
        layers.push_back(layer);
    };
    for (size_t e = 0; e < entries; ++e) {
        const ProfilesViewerStruct& entry = (*m_profiles)[e];
        if (entry.sourceProfile && !(several && entry.destinationProfile) && m_showSource
            && entry.sourceProfile != entry.destinationProfile)
            addLayer(entry.sourceGamut.get(), nullptr, entry.sourceColor);
        if (entry.destinationProfile && m_showDestination)
            addLayer(entry.destinationGamut.get(), entry.channelMask.empty() ? nullptr : entry.channelMask.c_str(),
                     entry.destinationColor);
    }
    auto covers = [](const Layer& layer, int p) {
        return (layer.masks[0] && layer.masks[0][p]) || (layer.masks[1] && layer.masks[1][p]);
    };
    for (const Layer& layer : layers)
        for (int p = 0; p < layer.count; ++p)
            if (covers(layer, p))
                ++m_coverage[size_t(p)];
    unsigned char* pixels = m_pixels.get();
    for (const Layer& layer : layers)
        for (int p = 0; p < layer.count; ++p) {
            if (!covers(layer, p))
                continue;
            const int share = m_coverage[size_t(p)];
            unsigned char* pixel = pixels + size_t(p) * 4;
            pixel[3] = 150;
            pixel[0] = static_cast<unsigned char>(pixel[0] + layer.colour.blue() / share);
            pixel[1] = static_cast<unsigned char>(pixel[1] + layer.colour.green() / share);
            pixel[2] = static_cast<unsigned char>(pixel[2] + layer.colour.red() / share);
        }
    refreshInkItems(false);
    // The colour bytes are not multiplied by the alpha: the image is
    // straight ARGB, not premultiplied.
    PlaneImage result;
    result.bytes = m_pixels;
    result.image = QImage(pixels, n, n, 4 * n, QImage::Format_ARGB32);
    return result;
}

int TwoDViewerScene::refreshInkItems(bool update)
{
    clear();
    if (m_inks)
        for (const auto& ink : *m_inks)
            addInkItems(ink);
    if (update)
        QGraphicsScene::update();
    return m_inks ? int(m_inks->size()) : 0;
}

namespace {

QColor displayColour(const double* rgb)
{
    return QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999), 255);
}

QPoint lhcPosition(const double* lhc, double hueRadians)
{
    return QPoint(int(std::floor(lhc[2] * std::cos(std::abs(lhc[1] - hueRadians)) + 128 + 0.5)),
                  int(256 - lhc[0] * 2.56));
}

QPoint labPosition(const double* lab) { return QPoint(int(lab[1] + 128), int(128 - lab[2])); }

} // namespace

void TwoDViewerScene::addInkItems(const TwoDInkRepresentativePtr& ink)
{
    constexpr int r = 7, size = 15;
    const QString text = QString::fromUtf8(ink->name().c_str());
    const bool lightness = m_planeType != 3;
    const int referenceValue = ink->referenceRoundedValue(lightness);
    const int reproducedValue = ink->roundedValue(lightness);
    const int s = int(m_planeType == 3 ? m_hue : m_lightness);
    const bool referenceOnPlane = std::abs(referenceValue - s) <= 2;
    const bool reproducedOnPlane = std::abs(reproducedValue - s) <= 2;
    const bool reproduced = ink->hasReproduction();

    QPoint p1, p2;
    if (m_planeType == 3) {
        const double h = m_hue * 2 * std::numbers::pi / 360.0;
        p1 = lhcPosition(ink->referenceLhc(), h);
        p2 = reproduced ? lhcPosition(ink->reproducedLhc(), h) : p1;
    } else {
        p1 = labPosition(ink->referenceLab());
        p2 = reproduced ? labPosition(ink->reproducedLab()) : p1;
    }
    p1 *= m_zoom;
    p2 *= m_zoom;

    auto connectPatch = [this](auto* patch) { patch->clicked.connect([this](int v) { onPatchClicked(v); }); };

    if (reproduced)
        addItem(new QGraphicsLineItem(QLineF(p1, p2)));

    // Reference: a full or dashed circle round a disc.
    const QRectF outline(p1.x() - r, p1.y() - r, size, size);
    if (referenceOnPlane) {
        auto* circle = new QGraphicsEllipseItem(outline);
        circle->setStartAngle(480);
        circle->setSpanAngle(5760);
        addItem(circle);
    } else {
        for (int start : {400, 1840, 3280, 4720}) {
            auto* arc = new QGraphicsEllipseItem(outline);
            arc->setStartAngle(start);
            arc->setSpanAngle(640);
            addItem(arc);
        }
    }
    auto* disc = new sourceColorPatch(QRectF(p1.x() - r + 1, p1.y() - r + 1, size - 2, size - 2),
                                      displayColour(ink->referenceRgb()), referenceValue, text);
    addItem(disc);
    connectPatch(disc);

    // Reproduction: a square on the plane, a star in a square off it.
    if (reproduced) {
        const int x = p2.x(), y = p2.y();
        destColorPatch* patch;
        if (reproducedOnPlane) {
            patch = new destColorPatch(
                QPolygon({QPoint(x - 6, y - 6), QPoint(x + 6, y - 6), QPoint(x + 6, y + 8), QPoint(x - 6, y + 8)}),
                displayColour(ink->reproducedRgb()), reproducedValue, text, true);
        } else {
            addItem(new QGraphicsRectItem(x - r, y - r, size, size));
            patch = new destColorPatch(
                QPolygon({QPoint(x - 6, y - 6), QPoint(x, y - 9), QPoint(x, y - 9), QPoint(x + 6, y - 6),
                          QPoint(x + 9, y), QPoint(x + 9, y), QPoint(x + 6, y + 6), QPoint(x, y + 9), QPoint(x, y + 9),
                          QPoint(x - 6, y + 6), QPoint(x - 9, y), QPoint(x - 9, y)}),
                displayColour(ink->reproducedRgb()), reproducedValue, text, false);
        }
        addItem(patch);
        connectPatch(patch);
    }

    if (!m_showLabels)
        return;
    auto* label = new textLabelPatch(text, referenceValue);
    addItem(label);
    connectPatch(label);
    const QRectF bounds = label->boundingRect();
    const int w = int(bounds.width()), h = int(bounds.height());
    const double extent = m_resolution * m_zoom;
    const int x = p1.x(), y = p1.y();
    const bool right = extent > x + w + r || (w - x + 15 + r) > (x + w + r - extent);
    QPolygonF pointer;
    if (right) {
        label->setPos(x + r + 12, y - r);
        pointer << QPointF(x + r, y) << QPointF(x + r + 16, y - r + h - 4) << QPointF(x + r + 16, y - r + 4);
    } else {
        label->setPos(x - w - r - 12, y - r);
        pointer << QPointF(x - r, y) << QPointF(x - r - 16, y - r + h - 4) << QPointF(x - r - 16, y - r + 4);
    }
    auto* triangle = new QGraphicsPolygonItem(pointer);
    triangle->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    triangle->setPen(Qt::NoPen);
    addItem(triangle);
}

void TwoDViewerScene::onPatchClicked(int value) { valueSelected(value); }

QGraphicsView* TwoDViewerScene::mappingView() const
{
    const QList<QGraphicsView*> shown = views();
    return shown.isEmpty() ? nullptr : shown.first();
}

namespace {

// The view shows the scene magnified: lines are one pixel wide, as a
// zero-width pen drew them, and texts keep the font's size, wherever the
// view's scale puts them.
QPen hairline(const QColor& colour, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, 0.0, style);
    pen.setCosmetic(true);
    return pen;
}

void drawUnscaledText(QPainter* painter, const QPointF& at, const QString& text)
{
    const QPointF device = painter->transform().map(at);
    painter->save();
    painter->resetTransform();
    painter->drawText(device.toPoint(), text);
    painter->restore();
}

void drawAxis(QPainter* painter, double x1, double y1, double x2, double y2, const QString& label, const QColor& colour)
{
    const double s = std::max(x2 - x1, y1 - y2) / 38.5;
    const double half = s / 2.66, offset = s * 1.25;
    painter->setPen(hairline(colour));
    painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    if (x1 == x2)
        painter->drawPolygon(QPolygonF({QPointF(x2, y2), QPointF(x2 - half, y2 + s), QPointF(x2 + half, y2 + s)}));
    else if (y1 == y2)
        painter->drawPolygon(QPolygonF({QPointF(x2, y2), QPointF(x2 - s, y2 + half), QPointF(x2 - s, y2 - half)}));
    painter->setBrush(Qt::NoBrush);
    if (x1 == x2)
        drawUnscaledText(painter, QPoint(int(x2 + offset), int(y2 + offset)), label);
    else
        drawUnscaledText(painter, QPoint(int(x2 - offset), int(y2 - offset)), label);
}

void drawGrid(QPainter* painter, double x, double y, double w, double h, int step, const QColor& colour)
{
    if (step <= 0)
        return;
    painter->setPen(hairline(colour, Qt::DashLine));
    const double cy = y + h / 2, cx = x + w / 2;
    painter->drawLine(QPointF(x, cy), QPointF(x + w, cy));
    for (double v = cy - step; v >= 0; v -= step)
        painter->drawLine(QPointF(x, v), QPointF(x + w, v));
    for (double v = cy + step; v <= h; v += step)
        painter->drawLine(QPointF(x, v), QPointF(x + w, v));
    painter->drawLine(QPointF(cx, y), QPointF(cx, y + h));
    // The vertical lines share the bounds 0 and h of the horizontal ones.
    for (double v = cx - step; v >= 0; v -= step)
        painter->drawLine(QPointF(v, y), QPointF(v, y + h));
    for (double v = cx + step; v <= h; v += step)
        painter->drawLine(QPointF(v, y), QPointF(v, y + h));
}

} // namespace

void TwoDViewerScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QRectF visible = rect;
    if (QGraphicsView* view = mappingView()) {
        const QPointF topLeft = view->mapToScene(0, 0);
        const QPointF bottomRight = view->mapToScene(view->viewport()->width(), view->viewport()->height());
        visible = QRectF(topLeft, bottomRight);
    }
    painter->drawImage(visible, m_backgroundImage.image);
    if (!m_gamutImage.image.isNull())
        painter->drawImage(visible, m_gamutImage.image);
    const double x = visible.x(), y = visible.y(), w = visible.width(), h = visible.height();
    if (!m_showAxis || w <= 10 || h <= 10)
        return;
    const QColor grey(Qt::darkGray);
    const bool lc = m_planeType == 3;
    drawAxis(painter, x, y + h / 2, x + w, y + h / 2, lc ? QStringLiteral("C") : QStringLiteral("a"), grey);
    drawAxis(painter, x + w / 2, y + h, x + w / 2, y, lc ? QStringLiteral("L") : QStringLiteral("b"), grey);
    drawGrid(painter, x, y, w, h, int(h / 10), grey);
}

TwoDViewerGraphicsView::TwoDViewerGraphicsView(TwoDViewerScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent), m_scene(scene)
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

void TwoDViewerGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const double w = width();
    m_scene->setZoom(w / TwoDViewerScene::Resolution * 1.35);
    m_scene->refreshInkItems(true);
    setSceneRect(0, 0, 1.35 * w, 1.35 * w);
}
