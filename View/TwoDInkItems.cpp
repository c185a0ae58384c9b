// Ink marker items of the two-dimensional viewer.
#include "View/TwoDInkItems.h"

#include <QBrush>
#include <QFont>
#include <QPen>

sourceColorPatch::sourceColorPatch(const QRectF& rect, const QColor& color, int value, const QString& toolTip)
    : QGraphicsEllipseItem(rect), m_value(value)
{
    setStartAngle(480);
    setSpanAngle(5760);
    setBrush(QBrush(color, Qt::SolidPattern));
    setPen(QPen(QColor(Qt::transparent)));
    setToolTip(toolTip);
}

void sourceColorPatch::mousePressEvent(QGraphicsSceneMouseEvent*) { clicked(m_value); }

destColorPatch::destColorPatch(const QPolygon& points, const QColor& color, int value, const QString& toolTip,
                               bool onPlane)
    : QGraphicsPolygonItem(QPolygonF(points)), m_value(value)
{
    setBrush(QBrush(color, Qt::SolidPattern));
    setToolTip(toolTip);
    if (!onPlane) {
        QPen p = pen();
        p.setColor(Qt::transparent);
        setPen(p);
    }
}

void destColorPatch::mousePressEvent(QGraphicsSceneMouseEvent*) { clicked(m_value); }

textLabelPatch::textLabelPatch(const QString& text, int value) : m_value(value)
{
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    setHtml(QStringLiteral("<div style='background:#ffffff;'>") + text.toHtmlEscaped() + QStringLiteral(" </p>"));
}

void textLabelPatch::mousePressEvent(QGraphicsSceneMouseEvent*) { clicked(m_value); }
