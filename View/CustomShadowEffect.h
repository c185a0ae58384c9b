// A soft, tinted shadow drawn behind a graphics item, and the switch that
// puts it on an item to highlight it.
#pragma once

#include <QColor>
#include <QGraphicsEffect>

class QGraphicsItem;

class CustomShadowEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit CustomShadowEffect(QObject* parent = nullptr);

    double distance() const { return m_distance; }
    void setDistance(double distance);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double m_distance = 4.0;
    double m_blurRadius = 10.0;
    QColor m_color = QColor(0, 0, 0, 80);
};

// On: a new shadow (black at alpha 100, blur 15, distance 10) replaces the
// item's effect; off: the item's effect goes. The item is repainted. An
// item that is also a QObject (a graphics object, a chart patch) parents the
// effect.
void setShadowEffect(QGraphicsItem* item, bool on);

// Blurs the alpha of a premultiplied image in place (three box passes,
// close to a Gaussian of the radius); the colour bytes become black.
void blurAlpha(QImage& image, double radius);
