// The one look of items in every view: rounded backgrounds with a soft
// shadow, selection frames, captions on a pill when selected, wrapped
// captions, count badges, group icons, and the one-pixel separator line.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QWidget>

class QAbstractItemView;
class QTableView;

class QFontMetrics;
class QPainter;

struct ItemPaintState
{
    ItemPaintState() = default;
    void set(bool selected, bool focused, bool active);
    static ItemPaintState fromStyleState(const QStyle::State& state, const QWidget* widget);

    bool selected = false;
    bool focused = true; // strong selection colours; grey when not
    bool active = true;
};

// All painting helpers change the painter's pen, brush, font and hints.
// The outline of an unselected item under the mouse, around its frame.
void drawHoverFrame(QPainter* painter, const QRect& rect);
void drawItemBackground(QPainter* painter, const QRect& rect, const QColor& color, const ItemPaintState& state,
                        int frameStyle, int frameMargin);
// Style 0 a glow, 1 the heavy rectangle of pictures, others nothing.
void drawSelectionFrame(QPainter* painter, const QRect& rect, const ItemPaintState& state, int frameStyle,
                        int frameMargin);
void drawItemText(QPainter* painter, const QRect& rect, const QString& text, const ItemPaintState& state,
                  QRect* boundingRect);
void drawItemText(QPainter* painter, const QRect& rect, const QString& text, const ItemPaintState& state);
QRect measureItemText(const QRect& rect, const QString& text, const ItemPaintState& state);
void drawWrappedItemText(QPainter* painter, const QRect& rect, const QString& text, const ItemPaintState& state);
// The next line of words that fits the width; a single word too wide is
// shortened in its middle. Taken words leave the list.
QString nextTextLine(const QFontMetrics& metrics, int width, QStringList& words);

// The keyboard focus of a list of rows in focus: a frame round its current
// row, or round the whole list when it has none. The item delegates paint
// no focus rectangle of their own.
void drawCurrentRowFocus(QTableView& view);
// The same for a tree (round the current row) or a list of icons (round
// the current item).
void drawCurrentItemFocus(QAbstractItemView& view, bool wholeRow);

void drawRoundedRectShadow(QPainter* painter, const QRect& rect, double radiusX, double radiusY, int dx, int dy,
                           int steps);
void drawRectShadow(QPainter* painter, const QRect& rect, int dx, int dy, int steps);
void drawEllipseShadow(QPainter* painter, const QRect& rect, int dx, int dy, int steps);

QPixmap groupIcon(const QPixmap& icon);
// badgeStyle 1 outlined, 2 a clock without text, others filled.
QPixmap makeBadge(const QString& text, const ItemPaintState& state, const QColor& activeColor,
                  const QColor& inactiveColor, bool compact, int badgeStyle);
QPixmap makeNumberBadge(int number, const ItemPaintState& state, const QColor& activeColor, const QColor& inactiveColor,
                        bool compact, int badgeStyle);

// A separator line: a fixed thickness across, stretching along.
class LineWidget : public QWidget
{
public:
    LineWidget(QWidget* parent, Qt::Orientation orientation);
    ~LineWidget() override;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setThickness(int thickness);
    int thickness() const { return m_thickness; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    QColor m_color;
    int m_thickness = 1;
};
