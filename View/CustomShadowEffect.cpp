// The shadow effect: the item's pixmap grown by the distance, its alpha
// blurred and tinted, drawn under the item.
#include "View/CustomShadowEffect.h"

#include <QGraphicsObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

// Paints a blurred, tinted copy of an item's picture beneath the item itself. The distance and
// blur setters report a changed bounding rectangle, which boundingRectFor computes and which
// decides how much padding draw receives around the source pixmap. From that pixmap draw makes an
// enlarged copy, blurAlpha softens its alpha through repeated box passes, and the colour is laid
// over the result. setShadowEffect installs a ready-made effect on an item or removes it.
CustomShadowEffect::CustomShadowEffect(QObject* parent) : QGraphicsEffect(parent) {}

// Qt has to be told when the bounding rectangle changes; with the old one a larger shadow would be
// cut off.
void CustomShadowEffect::setDistance(double distance)
{
    m_distance = distance;
    updateBoundingRect();
}

void CustomShadowEffect::setBlurRadius(double radius)
{
    m_blurRadius = radius;
    updateBoundingRect();
}

// Blur 15 and distance 10 add 25 on every side. The union keeps the item's own rectangle covered
// even if the sum is negative.
QRectF CustomShadowEffect::boundingRectFor(const QRectF& rect) const
{
    const double grow = m_blurRadius + m_distance;
    return rect.united(rect.adjusted(-grow, -grow, grow, grow));
}

namespace {

// One box pass along rows (step 1) or columns (step = width) of an alpha
// plane; edges repeat their last value.
void boxPass(std::vector<int>& alpha, int lines, int length, int along, int across, int radius)
{
    // The line is copied first, because the results overwrite the plane while the window still
    // needs the old values behind it.
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const size_t base = size_t(l) * size_t(across);
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = alpha[base + size_t(i) * size_t(along)];
        int sum = 0;
        auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < length; ++i) {
            alpha[base + size_t(i) * size_t(along)] = sum / (2 * radius + 1);
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

} // namespace

void blurAlpha(QImage& image, double radius)
{
    if (image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = qAlpha(row[x]);
    }
    // Three box passes of this size come close to a Gaussian of the radius.
    const int box = std::max(0, int(std::lround(radius / 3.0)));
    // Radius 15 gives box 5, a window of 11 values, and three passes reach 15 pixels. A radius
    // below 1.5 rounds to box 0 and skips the blur, yet the colours still turn black below.
    for (int pass = 0; box > 0 && pass < 3; ++pass) {
        boxPass(alpha, h, w, 1, w, box);
        boxPass(alpha, w, h, w, 1, box);
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, alpha[size_t(y) * size_t(w) + size_t(x)]);
    }
}

void CustomShadowEffect::draw(QPainter* painter)
{
    if (m_distance + m_blurRadius <= 0) {
        drawSource(painter);
        return;
    }
    // The pixmap comes in device coordinates, so the world transform is reset while drawing;
    // otherwise it would apply twice. The null test comes before the reset and leaves nothing to
    // restore.
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pixmap.isNull())
        return;
    const QTransform transform = painter->worldTransform();
    painter->setWorldTransform(QTransform());

    const QSize size(int(pixmap.width() + 2 * m_distance), int(pixmap.height() + 2 * m_distance));
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(0);
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Enlarging by twice the distance and shifting back by it keeps the centre in place. With
        // a 200-pixel pixmap and distance 10, the copy is 220 wide: column 100 stays at 100, while
        // column 25 moves out to 17.5.
        p.drawPixmap(QPointF(-m_distance, -m_distance),
                     pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    blurAlpha(shadow, m_blurRadius);
    {
        QPainter p(&shadow);
        // SourceIn keeps the blurred alpha as a mask for the colour: where it is 255, a colour of
        // alpha 100 gives 100.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), m_color);
    }
    painter->drawImage(offset, shadow);
    painter->drawPixmap(offset, pixmap);
    painter->setWorldTransform(transform);
}

void setShadowEffect(QGraphicsItem* item, bool on)
{
    if (!item)
        return;
    if (on) {
        // A plain item is no QObject, so the cast yields a null parent. The item takes ownership
        // of the effect in setGraphicsEffect, which also deletes the one it had.
        auto* effect = new CustomShadowEffect(dynamic_cast<QObject*>(item));
        effect->setColor(QColor(0, 0, 0, 100));
        effect->setBlurRadius(15);
        effect->setDistance(10);
        item->setGraphicsEffect(effect);
    } else {
        item->setGraphicsEffect(nullptr);
    }
    item->update();
}
