// The line frame: margins follow the drawn edges, lines on the outermost pixels.
#include "Widgets/LineFrame.h"

#include "Widgets/Style.h"

#include <QPainter>

LineFrame::LineFrame(QWidget* parent) : QWidget(parent), m_color(lineColor()) { setContentsMargins(1, 1, 1, 1); }

LineFrame::~LineFrame() = default;

void LineFrame::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LineFrame::setLeftLine(bool on)
{
    m_left = on;
    applyMargins();
}

void LineFrame::setTopLine(bool on)
{
    m_top = on;
    applyMargins();
}

void LineFrame::setRightLine(bool on)
{
    m_right = on;
    applyMargins();
}

void LineFrame::setBottomLine(bool on)
{
    m_bottom = on;
    applyMargins();
}

void LineFrame::applyMargins()
{
    setContentsMargins(m_left ? 1 : 0, m_top ? 1 : 0, m_right ? 1 : 0, m_bottom ? 1 : 0);
    update();
}

void LineFrame::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_left && !m_top && !m_right && !m_bottom)
        return;
    QPainter painter(this);
    painter.setPen(QPen(m_color, 1));
    const QRect r = rect();
    if (m_left)
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    if (m_top)
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
    if (m_right)
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (m_bottom)
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}
