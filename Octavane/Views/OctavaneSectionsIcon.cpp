#include "Octavane/Views/OctavaneSectionsIcon.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkModel.h"
#include "Octavane/OvInks.h"
#include "View/ViewMetrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int Edge = 144;
const char* const kCmykPicture = ":/OctavaneSectionsIcon_Cmyk.png";
const char* const kCmykWhiteout = ":/OctavaneSectionsIcon_Cmyk_whiteout.png";

// The extended-gamut model's ink numbers: 0-3 process, 4 red, 5 orange,
// 6 green, 7 blue, 8 violet.
int bitOfInkNumber(int ink)
{
    if (ink >= 0 && ink <= 3)
        return 1;
    if (ink == 4 || ink == 5)
        return 2;
    if (ink == 6)
        return 4;
    if (ink == 7 || ink == 8)
        return 8;
    return 0;
}

QColor lightenColor(const QColor& colour, double f)
{
    return QColor::fromRgbF(float(1 - (1 - colour.redF()) * f), float(1 - (1 - colour.greenF()) * f),
                            float(1 - (1 - colour.blueF()) * f), 1.0f);
}

QPointF pointOnEllipse(const QRectF& rect, double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    return QPointF(rect.center().x() + rect.width() / 2 * std::cos(radians),
                   rect.center().y() - rect.height() / 2 * std::sin(radians));
}

void drawSectionLabel(QPainter& painter, const QString& text, const QPoint& point)
{
    QFont font;
    font.setPointSize(ViewMetrics::largeFontPointSize());
    QPainterPath probe;
    probe.addText(point, font, text);
    const QRectF box = probe.boundingRect();
    QPainterPath path;
    path.addText(QPointF(point.x() - box.width() / 2, point.y() + box.height() / 2), font, text);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(Qt::darkGray), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::darkGray);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

} // namespace

int sectionBitOfInk(TCMS::InkSetInk ink) { return bitOfInkNumber(int(ink)); }

int sectionBitOfInks(const std::vector<TCMS::InkSetInk>& inks)
{
    if (inks.empty())
        return 0;
    for (const TCMS::InkSetInk ink : inks) {
        const int bit = sectionBitOfInk(ink);
        if (bit != 1)
            return bit;
    }
    return 1;
}

OctavaneSectionsIcon::OctavaneSectionsIcon(QWidget* parent, bool clickable) : QWidget(parent)
{
    m_sections[1] = {QColor(), QPixmap(kCmykPicture), "CMYK", 0.5, 0.5};
    m_sections[2] = {QColor(255, 0, 0, 255), QPixmap(), "R", 0.86, 0.3};
    m_sections[4] = {QColor(0, 255, 0, 255), QPixmap(), "G", 0.14, 0.3};
    m_sections[8] = {QColor(0, 0, 255, 255), QPixmap(), "B", 0.5, 0.92};
    m_cmykPicture = kCmykPicture;
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    setFixedSize(Edge, Edge);
}

OctavaneSectionsIcon::~OctavaneSectionsIcon() = default;

QSize OctavaneSectionsIcon::sizeHint() const { return QSize(Edge, Edge); }

QSize OctavaneSectionsIcon::minimumSizeHint() const { return QSize(Edge, Edge); }

void OctavaneSectionsIcon::setInkSet(int inkSet, const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    const std::vector<int> real = octavaneInksOfInkSet(inkSet);
    m_shownMask = 1;
    m_sections[1].label = QString::fromUtf8(inkSetName(0, 1));
    for (size_t i = 0; i < real.size(); ++i) {
        const int bit = bitOfInkNumber(real[i]);
        if (bit == 2 || bit == 4 || bit == 8) {
            setSectionFromInk(bit, real[i], i < inks.size() ? inks[i] : boost::shared_ptr<InkModel>());
            m_shownMask |= bit;
        }
    }
    m_highlightMask = m_shownMask;
    update();
}

void OctavaneSectionsIcon::setSectionFromInk(int bit, int ink, const boost::shared_ptr<InkModel>& model)
{
    const std::string name = octavaneInkName(ink);
    m_sections[bit].label = QString::fromUtf8(localizedInkAbbreviation(name.substr(0, 1)));
    if (model) {
        const auto rgb = model->rgb();
        m_sections[bit].color =
            QColor(int(rgb[0] * 255.999999), int(rgb[1] * 255.999999), int(rgb[2] * 255.999999), 255);
    }
}

void OctavaneSectionsIcon::setSectionStates(const std::vector<TCMS::InkSetInk>& inks)
{
    m_highlightMask = sectionBitOfInks(inks);
    update();
}

void OctavaneSectionsIcon::setHighlightMask(int mask)
{
    m_highlightMask = mask;
    update();
}

bool OctavaneSectionsIcon::setSectionLabel(int bit, const QString& label)
{
    const auto it = m_sections.find(bit);
    if (it == m_sections.end())
        return false;
    it->second.label = label;
    update();
    return true;
}

QString OctavaneSectionsIcon::sectionLabel(int bit) const
{
    const auto it = m_sections.find(bit);
    return it == m_sections.end() ? QString() : it->second.label;
}

bool OctavaneSectionsIcon::setSectionColor(int bit, const QColor& color)
{
    if (bit != 2 && bit != 4 && bit != 8)
        return false;
    m_sections[bit].color = color;
    update();
    return true;
}

QColor OctavaneSectionsIcon::sectionColor(int bit) const
{
    const auto it = m_sections.find(bit);
    return it == m_sections.end() ? QColor() : it->second.color;
}

void OctavaneSectionsIcon::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    double dx = event->position().x() - Edge / 2;
    if (dx > -0.001 && dx < 0.001)
        dx = 0.001;
    const double dy = Edge / 2 - event->position().y();
    int bit = 1;
    if (dx * dx + dy * dy >= 2500) {
        double angle = std::atan2(dy, dx) * 180.0 / M_PI;
        if (angle < 0)
            angle += 360.0;
        if (angle < 90 || angle > 330)
            bit = 2;
        else if (angle < 210)
            bit = 4;
        else
            bit = 8;
    }
    Q_EMIT sectionClicked(bit);
}

void OctavaneSectionsIcon::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPixmap pixmap(Edge, Edge);
    pixmap.fill(QColor(0, 0, 0, 0));
    std::vector<int> highlighted, faded;
    for (const auto& [bit, section] : m_sections) {
        if (!(m_shownMask & bit))
            continue;
        (m_highlightMask & bit ? highlighted : faded).push_back(bit);
    }
    m_cmykPicture = (m_highlightMask & 1) ? kCmykPicture : kCmykWhiteout;
    m_sections[1].picture = QPixmap(m_cmykPicture);
    {
        QPainter painter(&pixmap);
        for (int bit : faded)
            drawSection(painter, pixmap.size(), bit, true);
        for (int bit : highlighted)
            drawSection(painter, pixmap.size(), bit, false);
    }
    QPainter widgetPainter(this);
    if (size() != QSize(Edge, Edge))
        widgetPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    widgetPainter.drawPixmap(rect(), pixmap);
}

void OctavaneSectionsIcon::drawSection(QPainter& painter, const QSize& size, int bit, bool faded) const
{
    const auto it = m_sections.find(bit);
    if (it == m_sections.end())
        return;
    const Section& section = it->second;
    if (bit == 1) {
        painter.drawPixmap(0, 0, section.picture);
    } else {
        const QRectF outer(1, 1, 142, 142);
        const QRectF inner(21, 21, 102, 102);
        const double start = bit == 2 ? -30 : bit == 4 ? 90 : -150;
        QPainterPath path;
        path.arcMoveTo(outer, start);
        path.arcTo(outer, start, 120);
        path.lineTo(pointOnEllipse(inner, start + 120));
        path.arcTo(inner, start + 120, -120);
        path.lineTo(pointOnEllipse(outer, start));
        path.closeSubpath();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.fillPath(path, QBrush(faded ? lightenColor(section.color, 0.3) : section.color));
        painter.restore();
    }
    painter.save();
    drawSectionLabel(painter, section.label, QPoint(int(size.width() * section.x), int(size.height() * section.y)));
    painter.restore();
}
