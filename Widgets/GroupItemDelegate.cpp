// Painting and sizing of group-column cells.
#include "Widgets/GroupItemDelegate.h"

#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"

#include <QPainter>

#include <algorithm>

GroupItemDelegate::GroupItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

GroupItemDelegate::~GroupItemDelegate() = default;

namespace {

QFont titleFont()
{
    QFont font;
    font.setPointSize(defaultFontPointSize());
    font.setWeight(QFont::Bold);
    return font;
}

// Where the title starts in its cell, right of the disclosure triangle.
constexpr int kTitleIndent = 20;

} // namespace

void GroupItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, index.data(Qt::BackgroundRole).value<QBrush>());

    const int flags = index.data(GroupFlagsRole).toInt();
    if (flags & GroupFirstRow) {
        const QString title = index.data(Qt::DisplayRole).toString();
        if (!title.isEmpty()) {
            if (!(flags & GroupNotCollapsible)) {
                const QPixmap triangle((flags & GroupCollapsed) ? ":/DisclosureTriangleClosedIcon.png"
                                                                : ":/DisclosureTriangleOpenIcon.png");
                const int y = static_cast<int>(r.top() + (r.height() - triangle.height()) * 0.6);
                painter->drawPixmap(r.left() + 4, y, triangle);
            }
            painter->setFont(titleFont());
            painter->setPen(Qt::black);
            painter->drawText(r.adjusted(kTitleIndent, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        }
    }

    const int slice = index.data(GroupPixmapSliceRole).toInt();
    const QVariant picture = index.data(GroupPixmapRole);
    if (slice > 0 && picture.isValid() && picture.canConvert<QPixmap>()) {
        const QPixmap pixmap = picture.value<QPixmap>();
        if (!pixmap.isNull())
            painter->drawPixmap(QPoint(r.left() + 18, r.top()), pixmap,
                                QRect(0, rowHeight() * (slice - 1) - 2, pixmap.width(), rowHeight()));
    }

    const int lines = index.data(BorderLinesRole).toInt();
    painter->setPen(borderColor());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->setPen(gridLineColor());
    if (lines & 1)
        painter->drawLine(r.topLeft(), r.topRight());
    if (lines & 2)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setClipping(false);
    painter->restore();
}

QSize GroupItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int lines = index.data(BorderLinesRole).toInt();
    size.rheight() += ((lines & 1) ? 1 : 0) + ((lines & 2) ? 1 : 0);
    size.rwidth() += 17;
    // The title is drawn in bold, which is wider than the cell's own font.
    const QString title = index.data(Qt::DisplayRole).toString();
    if ((index.data(GroupFlagsRole).toInt() & GroupFirstRow) && !title.isEmpty())
        size.setWidth(std::max(size.width(), kTitleIndent + QFontMetrics(titleFont()).horizontalAdvance(title) + 2));
    return size;
}
