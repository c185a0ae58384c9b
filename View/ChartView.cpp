// The chart view: a chart-writer whose output is a graphics scene, with the
// colour simulation of the patches and the page navigation.
#include "View/ChartView.h"

#include "View/CustomShadowEffect.h"
#include "View/ChartRefinementItem.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxZoom = 20.0;
constexpr double kMinZoom = 0.4;
constexpr double kShadowRoom = 8.0;

QCursor zoomCursor(const char* image)
{
    const QPixmap pixmap(QString::fromLatin1(image));
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

ChartPatch::ChartPatch(const QRectF& rect, const std::vector<double>& values, const std::vector<std::string>& inkNames)
    : QGraphicsRectItem(rect), m_values(values), m_inkNames(inkNames)
{}

ChartPatch::~ChartPatch() = default;

std::vector<double> ChartPatch::coverages() const
{
    std::vector<double> out;
    out.reserve(m_values.size());
    for (double v : m_values)
        out.push_back(1.0 - v);
    return out;
}

QRectF ChartPatch::boundingRect() const
{
    return QGraphicsRectItem::boundingRect().adjusted(-kShadowRoom, -kShadowRoom, kShadowRoom, kShadowRoom);
}

void ChartPatch::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QGraphicsRectItem::paint(painter, option, widget);
}

void ChartPatch::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Q_EMIT clicked(this);
    QGraphicsRectItem::mousePressEvent(event);
}

ChartShape::ChartShape(const QPolygonF& polygon) : QGraphicsPolygonItem(polygon) {}

void ChartShape::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    QGraphicsPolygonItem::paint(painter, option, widget);
}

ChartView::ChartView(QWidget* parent) : QGraphicsView(parent) { setAttribute(Qt::WA_MouseTracking, true); }

ChartView::~ChartView() { delete m_scene; }

void ChartView::setProfile(const boost::shared_ptr<ProfileModel>& profile, const std::string& displayProfile)
{
    m_profile = profile;
    const std::string name =
        displayProfile.empty() ? ColorSettingsPreferences::defaultMonitorProfile() : displayProfile;
    m_displayProfile.reset();
    if (const auto& database = colorObjectDatabaseModel(); database && database->profiles())
        m_displayProfile = database->profiles()->findProfile(name);
    setInkNames(profile ? profile->inkAbbreviations() : std::vector<std::string>());
}

void ChartView::setRefinementModels(const std::vector<boost::shared_ptr<ChartRefinementItem>>& models)
{
    if (models.empty() || !models.front())
        return;
    const auto strategy = models.front()->strategy();
    if (!strategy)
        return;
    setProfile(strategy->effectiveProfile(), std::string());
    setInkNames(strategy->outputInkAbbreviations());
    const auto forMC = strategy->inksForMC();
    const auto inks = strategy->profileInks();
    m_channelToInk.clear();
    for (std::size_t i = 0; i < inks.size(); ++i)
        if (!forMC.count(inks[i]))
            m_channelToInk.push_back(int(i));
    m_spotColors.clear();
    for (const auto& ink : strategy->extraOutputInksForCustomValues()) {
        const auto rgb = ink ? ink->rgb() : std::array<double, 3>{1.0, 1.0, 1.0};
        m_spotColors.emplace_back(rgb[0], rgb[1], rgb[2]);
    }
}

void ChartView::setInkNames(const std::vector<std::string>& names)
{
    m_inkNames.clear();
    for (const auto& name : names)
        m_inkNames.push_back(localizedInkAbbreviation(name));
}

double ChartView::scale() const
{
    const double mean = (m_defaultPatchWidth + m_defaultPatchHeight) / 2.0;
    return mean > 0.0 ? 60.0 / mean : 6.0;
}

double ChartView::toScene(double mm) const { return mm * scale(); }
double ChartView::fromScene(double units) const { return units / scale(); }

QPointF ChartView::scenePoint(double x, double y) const { return {toScene(absoluteX(x)), toScene(absoluteY(y))}; }

int ChartView::setupPage(int channels, double width, double height, double patchWidth, double patchHeight,
                         const char* fontFamily)
{
    m_channels = std::max(0, channels);
    m_patchWidth = patchWidth;
    m_patchHeight = patchHeight;
    m_defaultPatchWidth = patchWidth == 0.0 ? 10.0 : patchWidth;
    m_defaultPatchHeight = patchHeight == 0.0 ? 10.0 : patchHeight;
    m_fontFamily = fontFamily ? fontFamily : "";
    if (m_scene)
        m_scene->setSceneRect(0.0, 0.0, toScene(width), toScene(height));
    return 0;
}

int ChartView::beginPage()
{
    auto* scene = new QGraphicsScene;
    if (m_scene && QGraphicsView::scene() == m_scene)
        QGraphicsView::setScene(nullptr);
    delete m_scene;
    m_scene = scene;
    m_scene->setBackgroundBrush(Qt::white);
    m_patches.clear();
    m_highlighted = nullptr;
    return 0;
}

int ChartView::endPage()
{
    if (!m_scene)
        return 0;
    QGraphicsView::setScene(m_scene);
    fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    return 0;
}

int ChartView::setOrigin(double x, double y)
{
    m_originX = x;
    m_originY = y;
    return 0;
}

int ChartView::setPatchSize(double width, double height)
{
    m_patchWidth = width;
    m_patchHeight = height;
    return 0;
}

int ChartView::drawPatch(const double* values, double x, double y)
{
    // Drawing before any page was begun has nowhere to go.
    if (!m_scene || !values)
        return 1;
    const std::vector<double> copy(values, values + m_channels);
    if (!m_profile || !m_displayProfile)
        return 1;
    const Measure::RGBValue colour = patchColor(copy);
    if (colour.isEmpty())
        return 1;
    const QPointF at = scenePoint(x, y);
    auto* patch =
        new ChartPatch(QRectF(at.x(), at.y(), toScene(m_patchWidth), toScene(m_patchHeight)), copy, m_inkNames);
    patch->setBrush(QColor::fromRgbF(float(colour.r()), float(colour.g()), float(colour.b())));
    patch->setPen(Qt::NoPen);
    m_scene->addItem(patch);
    QStringList lines;
    for (std::size_t c = 0; c < copy.size(); ++c)
        if (c < m_inkNames.size() && !m_inkNames[c].empty())
            lines << QString::fromUtf8(m_inkNames[c].c_str()) + QStringLiteral(": ")
                         + formatDouble((1.0 - copy[c]) * 100.0, 2, 0) + QStringLiteral("%");
    patch->setToolTip(lines.join(QLatin1Char('\n')));
    sigfwd::connect(patch, &ChartPatch::clicked, patch, [this](ChartPatch* p) { onPatchClicked(p); });
    m_patches.push_back(patch);
    return 0;
}

Measure::RGBValue ChartView::patchColor(const std::vector<double>& values)
{
    if (!m_profile || !m_displayProfile || !m_profile->handle() || !m_displayProfile->handle())
        return {};
    std::vector<double> first = values;
    std::vector<double> second(values.size(), 1.0);
    bool secondLayer = false;
    for (std::size_t c = 0; c < values.size(); ++c)
        if (values[c] < 0.0) {
            second[c] = values[c] + 1.0;
            first[c] = 0.0;
            secondLayer = true;
        }
    const int n = TCMS_ProcGetNrInks(m_profile->handle());
    if (n < 1)
        return {};
    std::vector<double> inks(std::size_t(n), 1.0);
    for (std::size_t c = 0; c < m_channelToInk.size() && c < first.size(); ++c) {
        const int k = m_channelToInk[c];
        if (k >= 0 && k < n)
            inks[std::size_t(k)] = first[c];
    }
    double lab[3] = {0.0, 0.0, 0.0};
    if (TCMS_ProcToLAB(m_profile->handle(), inks.data(), 1, lab, nullptr) != 0)
        return {};
    double device[3] = {1.0, 1.0, 1.0};
    if (TCMS_ProcFromLAB(m_displayProfile->handle(), lab, 1, device, nullptr) != 0)
        return {};
    Measure::RGBValue colour(device[0], device[1], device[2]);
    for (std::size_t i = 0; i < m_spotColors.size(); ++i) {
        const std::size_t channel = i + m_channelToInk.size();
        if (channel < std::size_t(m_channels) && channel < first.size())
            colour.blendWith(m_spotColors[i].percentage((1.0 - first[channel]) * 100.0));
    }
    if (secondLayer)
        colour.blendWith(patchColor(second));
    return colour;
}

int ChartView::drawText(const char* text, int size, double x, double y, int orientation, int alignment, bool inverse)
{
    if (!m_scene || !text)
        return 0;
    auto* item = new QGraphicsSimpleTextItem(QString::fromUtf8(text));
    // A point size below 1 is refused by Qt; tiny texts stay readable.
    QFont font(QString::fromLatin1(m_fontFamily.c_str()), std::max(1, int(size * scale() * 0.75)));
    item->setFont(font);
    item->moveBy(toScene(absoluteX(x)), toScene(absoluteY(y)));
    const double w = item->boundingRect().width();
    const double h = item->boundingRect().height();
    if (alignment == 1 && orientation == 0) {
        item->moveBy(-w / 2, -0.3 * h);
    } else if (alignment == 1 && orientation == 1) {
        item->moveBy(-0.3 * h, w / 2);
        item->setRotation(-90.0);
    } else if (alignment == 2 && orientation == 0) {
        item->moveBy(-w, -0.3 * h);
    } else if (alignment == 2 && orientation == 1) {
        item->moveBy(-0.3 * h, w);
        item->setRotation(-90.0);
    }
    if (inverse) {
        const double px = fromScene(item->pos().x()) - m_originX;
        const double py = fromScene(item->pos().y()) - m_originY;
        const double W = fromScene(w);
        const double H = fromScene(h);
        double left, top, right, bottom;
        if (orientation == 1) {
            left = px - 0.1;
            top = py - W - 0.5;
            right = px + 0.1 + H;
            bottom = py + 0.5;
        } else {
            left = px - 0.5;
            top = py - 0.1;
            right = px + 0.5 + W;
            bottom = py + 0.1 + H;
        }
        const double xs[4] = {left, right, right, left};
        const double ys[4] = {top, top, bottom, bottom};
        drawPolygon(4, xs, ys, true, nullptr);
        item->setBrush(Qt::white);
    }
    m_scene->addItem(item);
    return 0;
}

int ChartView::drawLine(double, double, double, double, double) { return 0; }
int ChartView::drawBarcode(const char*, double, double, double, double) { return 0; }
int ChartView::drawImage(const char*, double, double, double, double) { return 0; }

int ChartView::drawPolygon(int count, const double* xs, const double* ys, bool filled, const double* values)
{
    if (count < 1 || !xs || !ys || !m_scene)
        return 0;
    QPolygonF points;
    for (int i = 0; i < count; ++i)
        points << scenePoint(xs[i], ys[i]);
    auto* shape = new ChartShape(points);
    if (filled) {
        if (values) {
            const Measure::RGBValue colour = patchColor(std::vector<double>(values, values + m_channels));
            if (colour.isEmpty()) {
                delete shape;
                return 1;
            }
            shape->setBrush(QColor::fromRgbF(float(colour.r()), float(colour.g()), float(colour.b())));
        } else {
            shape->setBrush(Qt::black);
        }
        shape->setPen(Qt::NoPen);
    }
    m_scene->addItem(shape);
    return 0;
}

void ChartView::onPatchClicked(ChartPatch* patch)
{
    if (m_mode != SelectionMode || !patch)
        return;
    if (m_highlightEnabled)
        highlightItem(patch);
    patchClicked(patch->coverages());
}

void ChartView::setHighlightEnabled(bool enabled)
{
    m_highlightEnabled = enabled;
    if (!enabled && m_highlighted) {
        setShadowEffect(m_highlighted, false);
        m_highlighted = nullptr;
    }
}

void ChartView::highlightItem(QGraphicsItem* item)
{
    if (!m_highlightEnabled || item == m_highlighted)
        return;
    setShadowEffect(m_highlighted, false);
    m_highlighted = item;
    setShadowEffect(item, true);
}

bool ChartView::highlightPatch(const std::vector<double>& coverages)
{
    for (ChartPatch* patch : m_patches) {
        const auto& values = patch->values();
        const std::size_t n = std::min(values.size(), coverages.size());
        bool match = true;
        for (std::size_t j = 0; j < n && match; ++j)
            match = std::fabs((1.0 - values[j]) - coverages[j]) <= 0.001;
        if (match) {
            highlightItem(patch);
            return true;
        }
    }
    return false;
}

bool ChartView::highlightedCoverages(std::vector<double>& coverages) const
{
    auto* patch = dynamic_cast<ChartPatch*>(m_highlighted);
    if (!patch)
        return false;
    coverages = patch->coverages();
    return true;
}

void ChartView::setInteractionMode(InteractionMode mode)
{
    m_mode = mode;
    switch (mode) {
    case SelectionMode:
        setDragMode(QGraphicsView::NoDrag);
        setCursor(Qt::ArrowCursor);
        break;
    case ZoomInMode:
        setDragMode(QGraphicsView::RubberBandDrag);
        setCursor(zoomCursor(":/ZoomIn.png"));
        break;
    case ZoomOutMode:
        setDragMode(QGraphicsView::RubberBandDrag);
        setCursor(zoomCursor(":/ZoomOut.png"));
        break;
    case PanMode: setDragMode(QGraphicsView::ScrollHandDrag); break;
    }
}

void ChartView::fitToScene()
{
    if (!m_scene)
        return;
    fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    m_zoom = transform().m11();
}

void ChartView::zoomBy(double factor, const QPointF& centre) { setZoom(m_zoom * factor, centre); }

void ChartView::setZoom(double factor, const QPointF& centre)
{
    if (factor >= kMaxZoom) {
        if (m_zoom == kMaxZoom)
            return;
        m_zoom = kMaxZoom;
    } else if (factor <= kMinZoom) {
        if (m_zoom == kMinZoom)
            return;
        m_zoom = kMinZoom;
    } else {
        m_zoom = factor;
    }
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    if (!centre.isNull())
        centerOn(centre);
}

void ChartView::zoomIn(const QPointF& centre) { zoomBy(1.25, centre); }
void ChartView::zoomOut(const QPointF& centre) { zoomBy(0.8, centre); }

QSize ChartView::sizeHint() const
{
    const QRectF rect = sceneRect();
    return {int(rect.width()) + 2 * frameWidth(), int(rect.height()) + 2 * frameWidth()};
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (!m_scene || QGraphicsView::scene() != m_scene)
        return;
    if (m_mode == ZoomInMode || m_mode == ZoomOutMode) {
        const QRectF r = m_scene->selectionArea().boundingRect();
        const bool in = m_mode == ZoomInMode;
        if (r.width() < 1.0 || r.height() < 1.0) {
            zoomBy(in ? 1.25 : 0.8, mapToScene(event->position().toPoint()));
        } else {
            const QRectF v = mapToScene(viewport()->rect()).boundingRect();
            double f;
            if (std::fabs(r.height() - r.width()) < 5.0)
                f = v.width() > v.height() ? v.height() / r.height() : v.width() / r.width();
            else
                f = r.height() > r.width() ? v.height() / r.height() : v.width() / r.width();
            if (!in)
                f = 1.0 / f;
            setZoom(m_zoom * f, r.center());
        }
    }
    m_scene->setSelectionArea(QPainterPath());
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomBy(1.25, mapToScene(event->position().toPoint()));
    else if (delta < 0)
        zoomBy(0.8, mapToScene(event->position().toPoint()));
    event->accept();
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->text() == QLatin1String("+") || event->key() == Qt::Key_Plus) {
            zoomBy(1.25, QPointF());
            return;
        }
        if (event->text() == QLatin1String("-") || event->key() == Qt::Key_Minus) {
            zoomBy(0.8, QPointF());
            return;
        }
    }
    QGraphicsView::keyPressEvent(event);
}

void ChartView::resizeEvent(QResizeEvent* event) { QGraphicsView::resizeEvent(event); }

// The view takes its zoom and scroll keys: the keyboard's place shows.
void ChartView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void ChartView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    viewport()->update();
}

void ChartView::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    viewport()->update();
}
