// State pixmaps of the pixmap button: tinting, choice and painting.
#include "Widgets/PixmapButton.h"

#include <QPainter>

namespace {

QPixmap filled(const QPixmap& pixmap, const QColor& colour)
{
    QPixmap result = pixmap;
    QPainter painter(&result);
    painter.fillRect(result.rect(), colour);
    return result;
}

QPixmap outlined(const QPixmap& pixmap)
{
    QPixmap result = pixmap;
    QPainter painter(&result);
    painter.setPen(QPen(QColor(0, 0, 0, 64), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(result.width() - 2, result.height() - 2)));
    return result;
}

} // namespace

QPixmap darkenedPixmap(const QPixmap& pixmap) { return filled(pixmap, QColor(0, 0, 0, 64)); }

PixmapButton::PixmapButton(const QPixmap& pixmap)
{
    setStyleSheet("QToolButton { border: none }");
    setPixmap(pixmap);
}

PixmapButton::~PixmapButton() = default;

void PixmapButton::setPixmap(const QPixmap& pixmap)
{
    pixmaps.clear();
    pixmaps[0] = pixmap;
    if (!pixmap.isNull()) {
        pixmaps[1] = darkenedPixmap(pixmap);
        pixmaps[2] = outlined(pixmap);
        pixmaps[3] = filled(pixmap, QColor(0, 0, 0, 128));
        pixmaps[5] = filled(pixmap, QColor(0, 0, 0, 160));
        pixmaps[4] = outlined(pixmaps[3]);
        pixmaps[6] = filled(pixmap, QColor(255, 255, 255, 64));
    }
    setFixedSize(pixmap.size());
    update();
}

QPixmap PixmapButton::pixmapForState(int state) const
{
    const auto it = pixmaps.find(state);
    return it == pixmaps.end() ? QPixmap() : it->second;
}

void PixmapButton::setStatePixmap(int state, const QPixmap& pixmap)
{
    pixmaps[state] = pixmap;
    update();
}

int PixmapButton::currentState() const
{
    if (!isEnabled())
        return 6;
    if (hovered) {
        if (isChecked())
            return pressed ? 5 : 4;
        return pressed ? 1 : 2;
    }
    return isChecked() ? 3 : 0;
}

void PixmapButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    hovered = true;
    update();
}

void PixmapButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    hovered = false;
    update();
}

void PixmapButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    pressed = true;
    update();
}

void PixmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    pressed = false;
    update();
}

void PixmapButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    hovered = false;
    pressed = false;
}

void PixmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& pixmap = pixmaps[currentState()];
    if (!pixmap.isNull())
        painter.drawPixmap(rect(), pixmap, pixmap.rect());
    // The pictures have no focused state: the keyboard focus is framed.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
