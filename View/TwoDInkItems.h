// The clickable items that mark an ink on the viewer's plane: the disc of
// its reference colour, the square or star of the colour a strategy
// reproduces it with, and its name label. A press reports the plane value
// the item stands for.
#pragma once

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsTextItem>

#include <boost/signals2/signal.hpp>

class sourceColorPatch : public QGraphicsEllipseItem
{
public:
    sourceColorPatch(const QRectF& rect, const QColor& color, int value, const QString& toolTip);
    int value() const { return m_value; }

    boost::signals2::signal<void(int)> clicked;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_value;
};

class destColorPatch : public QGraphicsPolygonItem
{
public:
    destColorPatch(const QPolygon& points, const QColor& color, int value, const QString& toolTip, bool onPlane);
    int value() const { return m_value; }

    boost::signals2::signal<void(int)> clicked;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_value;
};

class textLabelPatch : public QGraphicsTextItem
{
public:
    // text is plain: it is escaped before it goes into the label's HTML.
    textLabelPatch(const QString& text, int value);
    int value() const { return m_value; }

    boost::signals2::signal<void(int)> clicked;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_value;
};
