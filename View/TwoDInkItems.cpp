// Ink marker items of the two-dimensional viewer.
#include "View/TwoDInkItems.h"

#include <QBrush>
#include <QFont>
#include <QPen>

sourceColorPatch::sourceColorPatch(const QRectF& rect, const QColor& color, int value, const QString& toolTip)
    : ValuePatch(value, rect)
{
    setStartAngle(480);
    setSpanAngle(5760);
    setBrush(QBrush(color, Qt::SolidPattern));
    setPen(QPen(QColor(Qt::transparent)));
    setToolTip(toolTip);
}

destColorPatch::destColorPatch(const QPolygon& points, const QColor& color, int value, const QString& toolTip,
                               bool onPlane)
    : ValuePatch(value, QPolygonF(points))
{
    setBrush(QBrush(color, Qt::SolidPattern));
    setToolTip(toolTip);
    if (!onPlane) {
        QPen p = pen();
        p.setColor(Qt::transparent);
        setPen(p);
    }
}

textLabelPatch::textLabelPatch(const QString& text, int value) : ValuePatch(value)
{
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    setHtml(QStringLiteral("<div style='background:#ffffff;'>") + text.toHtmlEscaped() + QStringLiteral(" </p>"));
}
