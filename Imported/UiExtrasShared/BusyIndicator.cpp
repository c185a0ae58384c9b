// The busy sign's timer and drawing.
#include "Imported/UiExtrasShared/BusyIndicator.h"

#include <QPainter>
#include <QTimer>

namespace UiExtras {

// A repeating timer turns a short arc, and its active state is the only running flag that painting
// consults.
BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 80 ms make a turn in 0.96 s.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

BusyIndicator::~BusyIndicator() = default;

void BusyIndicator::Start() { m_timer->start(); }

void BusyIndicator::Stop()
{
    m_timer->stop();
    // This last repaint clears the arc, as paintEvent draws nothing once stopped.
    update();
}

bool BusyIndicator::isRunning() const { return m_timer->isActive(); }

QSize BusyIndicator::sizeHint() const { return QSize(12, 12); }

void BusyIndicator::paintEvent(QPaintEvent*)
{
    if (!isRunning())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    const QRect r = rect().adjusted(2, 2, -2, -2);
    // Qt counts sixteenths of a degree counter-clockwise, so the minus turns the arc clockwise.
    painter.drawArc(r, -m_angle * 16, 90 * 16);
}

} // namespace UiExtras
