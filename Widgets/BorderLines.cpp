// Grid lines along the edges of a cell.
#include "Widgets/BorderLines.h"

#include "Widgets/Style.h"

#include <QPainter>

void drawBorderLines(QPainter* painter, const QRect& r, int lines)
{
    if (lines == 0)
        return;
    painter->save();
    painter->setPen(gridLineColor());
    if (lines & 1)
        painter->drawLine(r.topLeft(), r.topRight());
    if (lines & 2)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (lines & 4)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (lines & 8)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}
