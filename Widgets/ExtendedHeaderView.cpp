// Header sections with check boxes, drop-down arrows, pixmaps, elided titles
// and delayed tool tips.
#include "Widgets/ExtendedHeaderView.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"
#include "Widgets/TreeQtModel.h"

#include <QAbstractProxyModel>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>

namespace {

bool inZone(int kind, int offset)
{
    if (kind == ExtendedHeaderView::CheckBoxDecoration)
        return offset >= 3 && offset <= 15;
    if (kind == ExtendedHeaderView::DropDownDecoration)
        return offset >= 2 && offset <= 16;
    return false;
}

} // namespace

ExtendedHeaderView::ExtendedHeaderView(Qt::Orientation orientation, QWidget* owner)
    : QHeaderView(orientation, owner), toolTipTimer(this)
{
    setMouseTracking(true);
    setStretchLastSection(true);
    setSectionsClickable(true);
    toolTipTimer.setSingleShot(true);
    QFont headerFont = font();
    headerFont.setPointSize(defaultFontPointSize());
    setFont(headerFont);
    setSortIndicator(0, Qt::AscendingOrder);
    sigfwd::connect(&toolTipTimer, &QTimer::timeout, this, [this] { showToolTip(); });
}

ExtendedHeaderView::~ExtendedHeaderView() = default;

ExtendedHeaderView::SectionDecoration& ExtendedHeaderView::record(int section) { return decorations[section]; }

const ExtendedHeaderView::SectionDecoration* ExtendedHeaderView::findRecord(int section) const
{
    auto it = decorations.find(section);
    return it == decorations.end() ? nullptr : &it->second;
}

void ExtendedHeaderView::setSectionDecoration(int section, int kind)
{
    record(section).kind = kind;
    repaintSection(section);
}

int ExtendedHeaderView::sectionDecoration(int section) const
{
    const SectionDecoration* r = findRecord(section);
    return r ? r->kind : 0;
}

void ExtendedHeaderView::setSectionPixmap(int section, const QPixmap& pixmap, int margin, bool rightAligned)
{
    SectionDecoration& r = record(section);
    r.kind = PixmapDecoration;
    r.pixmap = pixmap;
    r.margin = margin;
    r.rightAligned = rightAligned ? 1 : 0;
    repaintSection(section);
}

void ExtendedHeaderView::setSectionChecked(int section, bool checked)
{
    record(section).checked = checked;
    repaintSection(section);
}

bool ExtendedHeaderView::isSectionChecked(int section) const
{
    const SectionDecoration* r = findRecord(section);
    return r && r->checked;
}

void ExtendedHeaderView::setSectionToolTip(int section, const QString& toolTip)
{
    record(section).toolTip = toolTip;
    repaintSection(section);
}

QString ExtendedHeaderView::sectionToolTip(int section) const
{
    const SectionDecoration* r = findRecord(section);
    return r ? r->toolTip : QString();
}

QString ExtendedHeaderView::sectionFullTitle(int section) const
{
    const SectionDecoration* r = findRecord(section);
    return r ? r->fullTitle : QString();
}

void ExtendedHeaderView::repaintSection(int section)
{
    if (section >= 0 && section < count())
        headerDataChanged(orientation(), section, section);
}

int ExtendedHeaderView::positionOf(const QMouseEvent* event) const
{
    const QPoint p = event->position().toPoint();
    return orientation() == Qt::Horizontal ? p.x() : p.y();
}

int ExtendedHeaderView::decoratedSectionAt(int position, bool* inHitZone) const
{
    *inHitZone = false;
    const int section = logicalIndexAt(position);
    for (const auto& [number, r] : decorations) {
        if (r.kind == 0)
            continue;
        if (inZone(r.kind, position - sectionViewportPosition(number))) {
            *inHitZone = true;
            return number;
        }
    }
    const SectionDecoration* r = findRecord(section);
    return r && r->kind != 0 ? section : -1;
}

void ExtendedHeaderView::mousePressEvent(QMouseEvent* event)
{
    bool inHitZone = false;
    decoratedSectionAt(positionOf(event), &inHitZone);
    if (inHitZone)
        return;
    QHeaderView::mousePressEvent(event);
}

void ExtendedHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    bool inHitZone = false;
    const int section = decoratedSectionAt(positionOf(event), &inHitZone);
    if (!inHitZone) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    SectionDecoration& r = record(section);
    if (r.kind == CheckBoxDecoration) {
        r.checked = !r.checked;
        repaintSection(section);
        sectionChecked(section, r.checked);
    } else if (r.kind == DropDownDecoration) {
        const int start = sectionViewportPosition(section);
        const QPoint corner = orientation() == Qt::Horizontal ? QPoint(start, height()) : QPoint(width(), start);
        dropDownClicked(section, mapToGlobal(corner));
    }
}

void ExtendedHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    bool inHitZone = false;
    const int section = decoratedSectionAt(positionOf(event), &inHitZone);
    if (section != hoverSection_ || inHitZone != hoverOnDecoration) {
        const int old = hoverSection_;
        hoverSection_ = section;
        hoverOnDecoration = inHitZone;
        repaintSection(old);
        if (section < 0) {
            toolTipTimer.stop();
        } else {
            repaintSection(section);
            toolTipTimer.start(250);
        }
        if (QToolTip::isVisible())
            QToolTip::hideText();
    }
    QHeaderView::mouseMoveEvent(event);
}

void ExtendedHeaderView::leaveEvent(QEvent* event)
{
    if (hoverSection_ != -1 || hoverOnDecoration) {
        const int old = hoverSection_;
        hoverSection_ = -1;
        hoverOnDecoration = false;
        repaintSection(old);
        toolTipTimer.stop();
        QToolTip::hideText();
    }
    QWidget::leaveEvent(event);
}

QString ExtendedHeaderView::pendingToolTipText() const
{
    const SectionDecoration* r = hoverSection_ >= 0 ? findRecord(hoverSection_) : nullptr;
    if (!r)
        return QString();
    return r->toolTip.isEmpty() ? r->fullTitle : r->toolTip;
}

void ExtendedHeaderView::showToolTip()
{
    const QString text = pendingToolTipText();
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text, this);
}

void ExtendedHeaderView::setHeaderTextSuppressed(bool on) const
{
    QAbstractItemModel* m = model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(m))
        m = proxy->sourceModel();
    if (auto* list = dynamic_cast<ListQtModel*>(m))
        list->setHeaderTextSuppressed(on);
    else if (auto* tree = dynamic_cast<TreeQtModel*>(m))
        tree->setHeaderTextSuppressed(on);
}

namespace {

// The sort mark's room at the right of the section that shows it.
constexpr int kSortMarkRoom = 18;

} // namespace

void ExtendedHeaderView::titleMargins(int section, int* left, int* right) const
{
    *left = 2;
    *right = 3 + 1 + (isSortIndicatorShown() && sortIndicatorSection() == section ? kSortMarkRoom : 0);
    const SectionDecoration* r = findRecord(section);
    if (!r)
        return;
    if (r->kind == CheckBoxDecoration)
        *left += 19;
    else if (r->kind == DropDownDecoration)
        *left += QPixmap(QStringLiteral(":/HeaderDropDown.png")).width() + 2;
    else if (r->kind == PixmapDecoration && r->rightAligned)
        *right += r->margin + r->pixmap.width();
    else if (r->kind == PixmapDecoration)
        *left += r->pixmap.width() + r->margin;
}

int ExtendedHeaderView::titleRoom(int section) const
{
    if (!model())
        return 0;
    const QString title = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
    int left = 0, right = 0;
    titleMargins(section, &left, &right);
    return left + (title.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(title)) + right;
}

QSize ExtendedHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (orientation() != Qt::Horizontal || !model())
        return size;
    // The style's margins stay the least a title gets.
    const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const int text = title.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(title);
    size.setWidth(std::max(text + 2 * margin, titleRoom(logicalIndex)));
    return size;
}

void ExtendedHeaderView::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    setHeaderTextSuppressed(true);
    painter->save();
    QHeaderView::paintSection(painter, rect, section);
    painter->restore();
    setHeaderTextSuppressed(false);

    int left = rect.left() + 2;
    int right = rect.right() - 3;
    int reserve = isSortIndicatorShown() && sortIndicatorSection() == section ? kSortMarkRoom : 0;

    auto it = decorations.find(section);
    SectionDecoration* r = it == decorations.end() ? nullptr : &it->second;
    if (r && r->kind == CheckBoxDecoration) {
        QStyleOptionButton option;
        option.rect = QRect(QPoint(rect.left() + 3, rect.top()), rect.bottomRight());
        option.state =
            QStyle::State_Enabled | QStyle::State_Active | (r->checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawControl(QStyle::CE_CheckBox, &option, painter, this);
        left += 19;
    } else if (r && r->kind == DropDownDecoration) {
        const bool hot = hoverSection_ == section && hoverOnDecoration;
        const QPixmap arrow(hot ? ":/HeaderDropDownMouseOver.png" : ":/HeaderDropDown.png");
        const int y = static_cast<int>(rect.top() + rect.height() / 2.0 - arrow.height() / 2.0);
        painter->drawPixmap(rect.left() + 2, y, arrow);
        left += arrow.width() + 2;
    } else if (r && r->kind == PixmapDecoration) {
        const QPixmap& pixmap = r->pixmap;
        const int y = static_cast<int>(rect.top() + rect.height() / 2.0 - pixmap.height() / 2.0);
        if (r->rightAligned) {
            reserve += r->margin;
            const int x = rect.right() - reserve - pixmap.width() - 1;
            if (!pixmap.isNull())
                painter->drawPixmap(x, y, pixmap);
            right -= pixmap.width();
        } else {
            if (!pixmap.isNull())
                painter->drawPixmap(rect.left() + r->margin, y, pixmap);
            left += pixmap.width() + r->margin;
        }
    }

    if (!model() || left >= right - reserve)
        return;
    QString title = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
    if (title.isEmpty())
        return;
    const int alignment = model()->headerData(section, orientation(), Qt::TextAlignmentRole).toInt();
    const QRect area(QPoint(left, rect.top()), QPoint(right - reserve - 1, rect.bottom()));
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(title) > area.width()) {
        if (r)
            r->fullTitle = title;
        title = metrics.elidedText(title, Qt::ElideRight, area.width());
    }
    painter->setFont(font());
    painter->drawText(area, (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter, title);
}
