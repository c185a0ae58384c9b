// The clickable items that mark an ink on the viewer's plane: the disc of
// its reference colour, the square or star of the colour a strategy
// reproduces it with, and its name label. A press reports the plane value
// the item stands for.
#pragma once

#include "AppServices/Signals.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsTextItem>

#include <utility>

// A graphics item that reports its value when pressed, instead of the
// item's own press handling.
template <typename Item>
class ValuePatch : public Item
{
public:
    int value() const { return m_value; }

    boost::signals2::signal<void(int)> clicked;

protected:
    template <typename... Args>
    explicit ValuePatch(int value, Args&&... args) : Item(std::forward<Args>(args)...), m_value(value)
    {}
    void mousePressEvent(QGraphicsSceneMouseEvent*) override { clicked(m_value); }

private:
    int m_value;
};

class sourceColorPatch : public ValuePatch<QGraphicsEllipseItem>
{
public:
    sourceColorPatch(const QRectF& rect, const QColor& color, int value, const QString& toolTip);
};

class destColorPatch : public ValuePatch<QGraphicsPolygonItem>
{
public:
    destColorPatch(const QPolygon& points, const QColor& color, int value, const QString& toolTip, bool onPlane);
};

class textLabelPatch : public ValuePatch<QGraphicsTextItem>
{
public:
    // text is plain: it is escaped before it goes into the label's HTML.
    textLabelPatch(const QString& text, int value);
};
