// Painting helpers of items and the separator line.
#include "Widgets/ItemPainting.h"

#include "Widgets/Style.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QAbstractItemView>
#include <QTableView>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Paints the parts of an item in layers, from shadow, selection frame and rounded background to
// the caption, and also makes badges, group icons, focus frames and a separator line. An
// ItemPaintState carries selection, focus and activity to the helpers, which choose colours and
// fonts from it. Captions and badges share one pair of fonts, kept with their metrics so that
// measuring and drawing agree. The shadows all end in one ring-drawing template, and a wrapped
// caption is split into lines that are drawn as single captions.
struct ItemFonts
{
    ItemFonts() : bold(makeFont(75)), plain(makeFont(50)), boldMetrics(bold), plainMetrics(plain) {}
    static QFont makeFont(int weight)
    {
        QFont font;
        font.setPointSize(defaultFontPointSize());
        font.setWeight(QFont::Weight(weight == 75 ? QFont::Bold : QFont::Normal));
        return font;
    }
    QFont bold;
    QFont plain;
    // The metrics are built from the fonts above, and members are constructed in the order of
    // declaration, so they must stay declared after them.
    QFontMetrics boldMetrics;
    QFontMetrics plainMetrics;
};

const ItemFonts& itemFonts()
{
    // Built at the first call and kept: a default point size that changes later does not reach
    // these fonts. The first call needs a running GUI application, as fonts do.
    static const ItemFonts fonts;
    return fonts;
}

template <typename Shape>
void drawShadow(QPainter* painter, const QRect& rect, int dx, int dy, int steps, Shape shape)
{
    if (steps <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    // Each ring is almost transparent, and the darkness comes from overlap. With 5 steps the outer
    // edge gets one layer and the middle five, about 26 percent black.
    painter->setBrush(QColor(0, 0, 0, 15));
    // Starts with the largest ring and shrinks by one pixel a side, so the last ring is still one
    // pixel larger than the shifted rectangle.
    QRect ring = rect.translated(dx, dy).adjusted(-steps, -steps, steps, steps);
    for (int i = 0; i < steps; ++i) {
        shape(ring);
        ring.adjust(1, 1, -1, -1);
    }
}

} // namespace

void ItemPaintState::set(bool s, bool f, bool a)
{
    selected = s;
    focused = f;
    active = a;
}

ItemPaintState ItemPaintState::fromStyleState(const QStyle::State& state, const QWidget* widget)
{
    ItemPaintState result;
    result.selected = state.testFlag(QStyle::State_Selected);
    result.focused = state.testFlag(QStyle::State_HasFocus);
    result.active = state.testFlag(QStyle::State_Active);
    // The widget can only add focus or activity to the style's flags, not take them away. A null
    // widget leaves the flags as they are.
    if (widget) {
        result.active = result.active || widget->isActiveWindow();
        result.focused = result.focused || widget->hasFocus();
    }
    return result;
}

void drawCurrentRowFocus(QTableView& view)
{
    if (!view.hasFocus())
        return;
    QWidget* viewport = view.viewport();
    QRect frame = viewport->rect();
    const QModelIndex current = view.currentIndex();
    if (current.isValid() && !view.isRowHidden(current.row())) {
        const int top = view.rowViewportPosition(current.row());
        const int height = view.rowHeight(current.row());
        // A row that starts above the viewport, like a hidden one, leaves the frame round the
        // whole viewport.
        if (top >= 0 && height > 0)
            frame = QRect(0, top, viewport->width(), height);
    }
    // A painter on a viewport works only during that viewport's paint event, so this must be
    // called from there.
    QPainter painter(viewport);
    painter.setPen(QPen(view.palette().color(QPalette::Active, QPalette::Highlight).darker(160), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height. Without the
    // reduction its right and bottom sides would be clipped at the viewport's edge.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void drawCurrentItemFocus(QAbstractItemView& view, bool wholeRow)
{
    if (!view.hasFocus())
        return;
    QWidget* viewport = view.viewport();
    QRect frame = viewport->rect();
    const QModelIndex current = view.currentIndex();
    if (current.isValid()) {
        const QRect item = view.visualRect(current);
        // An item partly in view is still framed at its own place. One scrolled out completely
        // gives the frame to the whole viewport.
        if (item.isValid() && item.intersects(viewport->rect()))
            frame = wholeRow ? QRect(0, item.top(), viewport->width(), item.height()) : item;
    }
    QPainter painter(viewport);
    painter.setPen(QPen(view.palette().color(QPalette::Active, QPalette::Highlight).darker(160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void drawRoundedRectShadow(QPainter* painter, const QRect& rect, double radiusX, double radiusY, int dx, int dy,
                           int steps)
{
    // All rings share one corner radius, widened for the spread: radius 5 with 5 steps gives 12.5.
    const double rx = radiusX + 1.5 * steps, ry = radiusY + 1.5 * steps;
    drawShadow(painter, rect, dx, dy, steps, [&](const QRect& r) { painter->drawRoundedRect(r, rx, ry); });
}

void drawRectShadow(QPainter* painter, const QRect& rect, int dx, int dy, int steps)
{
    drawRoundedRectShadow(painter, rect, 0, 0, dx, dy, steps);
}

void drawEllipseShadow(QPainter* painter, const QRect& rect, int dx, int dy, int steps)
{
    drawShadow(painter, rect, dx, dy, steps, [&](const QRect& r) { painter->drawEllipse(r); });
}

void drawSelectionFrame(QPainter* painter, const QRect& rect, const ItemPaintState& state, int frameStyle,
                        int frameMargin)
{
    if (frameStyle == 0) {
        // The margin serves twice, as the distance the glow extends beyond the rectangle and as
        // its corner radius.
        const int m = frameMargin;
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(state.focused ? QColor(0, 100, 255, 70) : QColor(0, 0, 0, 45));
        painter->drawRoundedRect(
            QRect(QPoint(rect.left() - m, rect.top() - m), QPoint(rect.right() + m, rect.bottom() + m)), m, m);
        return;
    }
    if (frameStyle != 1)
        return;
    // The suffix selects the second set of pictures, so every piece must exist with and without
    // it.
    const QString grey = state.focused ? QString() : QStringLiteral("_Grey");
    const auto piece = [&grey](const char* name) {
        return QPixmap(QStringLiteral(":/HeavySelectionRectangle_") + QLatin1String(name) + grey
                       + QStringLiteral(".png"));
    };
    // Corners are drawn at their own size and sides are stretched between them. QRect's right and
    // bottom are the last pixels inside: a 100 by 50 rectangle at 0,0 has r = 99 and b = 49, so N
    // fills x 0 to 98 and y -8 to 2, and W fills x -9 to -1 and y 3 to 49.
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter->drawPixmap(l - 9, t - 8, piece("NW"));
    painter->drawPixmap(QRect(QPoint(l, t - 8), QPoint(r - 1, t + 2)), piece("N"));
    painter->drawPixmap(r, t - 8, piece("NE"));
    painter->drawPixmap(QRect(QPoint(l - 9, t + 3), QPoint(l - 1, b)), piece("W"));
    painter->drawPixmap(l - 9, b + 1, piece("SW"));
    painter->drawPixmap(QRect(QPoint(l, b), QPoint(r - 1, b + 10)), piece("S"));
    painter->drawPixmap(r, b + 1, piece("SE"));
    painter->drawPixmap(QRect(QPoint(r, t + 3), QPoint(r + 8, b)), piece("E"));
}

void drawHoverFrame(QPainter* painter, const QRect& rect)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QColor(0, 100, 255, 110), 2.0));
    painter->setBrush(Qt::NoBrush);
    // The two-pixel pen is centred on an outline two pixels out, so it covers from one to three
    // pixels outside the item and leaves a gap of one.
    painter->drawRoundedRect(QRectF(rect).adjusted(-2, -2, 2, 2), 6, 6);
}

void drawItemBackground(QPainter* painter, const QRect& rect, const QColor& color, const ItemPaintState& state,
                        int frameStyle, int frameMargin)
{
    drawRoundedRectShadow(painter, rect, 5, 5, 1, 3, 5);
    // The glow is a filled shape and has to lie under the background, which would otherwise be
    // tinted by it. The other frame style is drawn last, on top of the background's edge.
    if (state.selected && frameStyle == 0)
        drawSelectionFrame(painter, rect, state, frameStyle, frameMargin);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRoundedRect(rect, 5, 5);
    if (state.selected && frameStyle != 0)
        drawSelectionFrame(painter, rect, state, frameStyle, frameMargin);
}

void drawItemText(QPainter* painter, const QRect& rect, const QString& text, const ItemPaintState& state,
                  QRect* boundingRect)
{
    const ItemFonts& fonts = itemFonts();
    const QFont& font = state.selected ? fonts.bold : fonts.plain;
    // The metrics must belong to the font chosen above, or the text would be elided for the wrong
    // width.
    const QFontMetrics& metrics = state.selected ? fonts.boldMetrics : fonts.plainMetrics;
    painter->setFont(font);
    QString elided = metrics.elidedText(text, Qt::ElideRight, rect.width());
    const int flags = Qt::AlignHCenter | Qt::TextSingleLine;
    QPen pen(Qt::black);
    if (state.selected) {
        const QRect bounds = painter->boundingRect(rect, flags, elided);
        const double c = rect.left() + rect.width() / 2.0;
        // The wider half of the text on either side of the centre sets both halves of the pill.
        // For a rectangle from 0 with width 100 and text from 30 to 69, c is 50 and h is 20, so
        // the pill runs from 26 to 73, four pixels beyond the text on each side.
        const double h = std::max(bounds.right() - c, c - bounds.left());
        const int left = int(c - h) - 4;
        const int right = int(c - h) + int(2 * h) + 3;
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(state.focused ? highlightColor() : QColor(Qt::lightGray));
        painter->drawRoundedRect(QRect(QPoint(left, bounds.top()), QPoint(right, bounds.bottom() + 1)), 6, 6);
        pen = QPen(state.focused ? Qt::white : Qt::black);
    }
    // Fit: shrink the allowed width until the drawn text fits the rectangle.
    painter->setPen(QPen(Qt::transparent));
    QRect drawn;
    // With the transparent pen this pass leaves no mark and only fills in the size the text really
    // takes.
    painter->drawText(rect, flags, elided, &drawn);
    int allowed = rect.width();
    while (drawn.width() > rect.width() && allowed > 0) {
        const int overshoot = drawn.width() - rect.width();
        // Each round takes off at least one pixel, so the loop ends. In a width of 100, text drawn
        // 103 wide is elided again for 97, always from the full text and not from the shortened
        // one.
        allowed -= overshoot < 2 ? 1 : overshoot;
        elided = metrics.elidedText(text, Qt::ElideRight, std::max(allowed, 0));
        drawn = painter->boundingRect(rect, flags, elided);
    }
    painter->setPen(pen);
    painter->drawText(rect, flags, elided, &drawn);
    if (boundingRect)
        *boundingRect = drawn;
}

void drawItemText(QPainter* painter, const QRect& rect, const QString& text, const ItemPaintState& state)
{
    drawItemText(painter, rect, text, state, nullptr);
}

QRect measureItemText(const QRect& rect, const QString& text, const ItemPaintState& state)
{
    // At least one pixel each way, because a painter cannot work on an empty pixmap.
    QPixmap scratch(std::max(rect.width(), 1), std::max(rect.height(), 1));
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    QRect bounds;
    // Runs the real drawing code at the origin, so the result includes the same eliding and
    // fitting, and then moves it back to the caller's position.
    drawItemText(&painter, QRect(QPoint(0, 0), rect.size()), text, state, &bounds);
    return bounds.translated(rect.topLeft());
}

QString nextTextLine(const QFontMetrics& metrics, int width, QStringList& words)
{
    QString line;
    int fitted = 0;
    for (int i = 0; i < words.size(); ++i) {
        const QString candidate = fitted == 0 ? words[i] : line + QLatin1Char(' ') + words[i];
        // Fourteen pixels of each line stay free: at width 100 a candidate of 86 pixels fits and
        // one of 87 does not.
        if (metrics.boundingRect(candidate).width() + 14 > width) {
            if (fitted > 0) {
                // The word that did not fit stays as the first of the list and begins the next
                // line.
                words.erase(words.begin(), words.begin() + fitted);
                return line;
            }
            // Reached only for the first word. It is taken even though it is too wide, so every
            // call shortens a non-empty list and a caller's loop ends.
            const QString shortened = metrics.elidedText(words[0], Qt::ElideMiddle, width - 14);
            words.removeFirst();
            return shortened;
        }
        line = candidate;
        ++fitted;
    }
    words.clear();
    return line;
}

void drawWrappedItemText(QPainter* painter, const QRect& rect, const QString& text, const ItemPaintState& state)
{
    // Lines are broken by the bold font even when drawn plain, so the breaks stay the same when
    // the item is selected.
    const QFontMetrics& metrics = itemFonts().boldMetrics;
    // An empty text gives one empty word, so one empty line is still drawn.
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::KeepEmptyParts);
    const int lineHeight = metrics.height() + 2;
    int offset = 0;
    while (!words.isEmpty()) {
        const QString line = nextTextLine(metrics, rect.width(), words);
        drawItemText(painter, QRect(rect.left(), rect.top() + offset, rect.width(), rect.height() - offset), line,
                     state);
        offset += lineHeight;
    }
}

QPixmap groupIcon(const QPixmap& icon)
{
    const QPixmap background(QStringLiteral(":/GroupBackgroundIcon.png"));
    // An empty icon gives the background at its own size. Otherwise the background is scaled to
    // the icon plus 8 pixels a side: 32 by 32 becomes 48 by 48.
    if (icon.isNull())
        return background;
    QPixmap result(icon.width() + 16, icon.height() + 16);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(result.rect(), background);
    painter.drawPixmap(8, 8, icon);
    return result;
}

QPixmap makeBadge(const QString& text, const ItemPaintState& state, const QColor& activeColor,
                  const QColor& inactiveColor, bool compact, int badgeStyle)
{
    const ItemFonts& fonts = itemFonts();
    const QRect textBounds = fonts.boldMetrics.boundingRect(text);
    const int w = textBounds.width(), h = textBounds.height();
    const int p = compact ? 1 : 6, b = compact ? 0 : 1, n = compact ? 7 : 10;
    // Never less than the text height, so the pill is at least as wide as it is tall and short
    // texts do not make it an upright oval.
    const int inner = std::max({w, n, h});
    QColor fill, textColor;
    // Selection swaps the two roles: a white pill with coloured text instead of a coloured pill
    // with white text.
    if (state.selected) {
        fill = Qt::white;
        textColor = state.active ? activeColor : inactiveColor;
    } else {
        fill = state.active ? activeColor : inactiveColor;
        textColor = Qt::white;
    }
    // For text 7 by 12, not compact, inner is 12 and the pixmap 26 by 16. The pill then runs from
    // 1,1 to 24,14, which leaves one clear pixel all round for its smooth edge.
    QPixmap pixmap(inner + 2 * (p + b), h + 2 * b + 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRect pill(QPoint(b, b), QPoint(inner - 1 + b + 2 * p, h - 1 + b + 2));
    painter.drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter.setFont(fonts.bold);
    if (badgeStyle == 1) {
        // The white shape one pixel smaller leaves only a thin ring of the fill colour.
        const QRect inside = pill.adjusted(1, 1, -1, -1);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(inside, inside.height() / 2.0, inside.height() / 2.0);
        painter.setPen(fill);
        painter.drawText(pill, Qt::AlignHCenter, text);
    } else if (badgeStyle == 2) {
        const QRect inside = pill.adjusted(1, 1, -1, -1);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::white);
        // The two hands start here, one up and one to the right. In a pill from 1,1 to 24,14 the
        // centre is 13,8 and they end at 13,3 and 23,8. The text is not drawn but still determines
        // the badge's size.
        const QPoint centre((inside.left() + inside.right()) / 2 + 1, (inside.top() + inside.bottom()) / 2 + 1);
        painter.drawLine(centre, centre - QPoint(0, inside.height() / 2 - 1));
        painter.drawLine(centre, centre + QPoint(inside.width() / 2 - 1, 0));
    } else {
        painter.setPen(textColor);
        painter.drawText(pill, Qt::AlignHCenter, text);
    }
    return pixmap;
}

QPixmap makeNumberBadge(int number, const ItemPaintState& state, const QColor& activeColor, const QColor& inactiveColor,
                        bool compact, int badgeStyle)
{
    return makeBadge(QString::number(number), state, activeColor, inactiveColor, compact, badgeStyle);
}

LineWidget::LineWidget(QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent), m_orientation(orientation), m_color(lineColor())
{
    // Also sets the size policy, which depends on the orientation stored above.
    setThickness(1);
}

LineWidget::~LineWidget() = default;

void LineWidget::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LineWidget::setThickness(int thickness)
{
    m_thickness = thickness;
    if (m_orientation == Qt::Horizontal) {
        setFixedHeight(thickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(thickness);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
