// The icon grid: proxy and selection wiring, zoom and fixed-column layout,
// hit-tested mouse handling, drags with a rendered picture, and the caption
// edit cycle (commit, keep open for a correction, or cancel).
#include "Widgets/IconListView.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/ItemLabelTextEdit.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>

#include <boost/signals2/connection.hpp>

#include <utility>
#include <vector>

namespace {

bool isMouseEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

} // namespace

IconListView::IconListView(QWidget* parent) : QListView(parent), proxy_(new SortFilterProxyQtModel(this))
{
    setMovement(Static);
    setViewMode(IconMode);
    // After the movement and mode: Qt ties dragging and dropping to movable items.
    setDragEnabled(true);
    setAcceptDrops(false);
    setResizeMode(Adjust);
    setFrameStyle(0);
    resetFontSize(this);
    setSelectionBehavior(SelectItems);
    setSelectionMode(ExtendedSelection);
    setSelectionRectVisible(true);
    // The item under the mouse is painted as hovered (the delegates' hover
    // outline).
    viewport()->setAttribute(Qt::WA_Hover, true);

    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, foregroundRole(), lineColor());
        p.setColor(group, QPalette::Base, viewBackgroundColor());
    }
    setPalette(p);

    // The scroll bar is the view's own child, so the connection ends with the view.
    sigfwd::connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { onScrolled(); });
}

IconListView::~IconListView() { releaseModelDelegate(); }

void IconListView::releaseModelDelegate()
{
    // The model may outlive the view; its edits must not reach a delegate that is gone.
    if (!model_)
        return;
    if (iconDelegate_)
        iconDelegate_->detachModel(model_.get());
    if (model_->itemDelegate() == installedDelegate)
        model_->setItemDelegate(nullptr);
    installedDelegate = nullptr;
}

void IconListView::setModel(const boost::shared_ptr<IconListQtModel>& model)
{
    if (model_ || !model)
        return;
    model_ = model;
    installedDelegate = iconDelegate_;
    model_->setItemDelegate(installedDelegate);
    if (iconDelegate_)
        iconDelegate_->attachModel(model_.get());
    proxy_->setSourceModel(model_.get());
    QListView::setModel(proxy_);
    selectionConnection = columnviews::installSelectionModel(this, selectionChangedSignal);
    insertedConnection = makeScopedConnection(model_->inserted.connect([this](int, int) {
        if (isVisible())
            proxy_->restoreNaturalOrder();
    }));
}

void IconListView::setItemDelegate(IconItemDelegate* delegate)
{
    if (iconDelegate_ && model_)
        iconDelegate_->detachModel(model_.get());
    iconDelegate_ = delegate;
    installedDelegate = delegate;
    if (model_) {
        model_->setItemDelegate(delegate);
        if (delegate)
            delegate->attachModel(model_.get());
    }
    QAbstractItemView::setItemDelegate(delegate);
    updateViewportMargins();
}

void IconListView::setFilter(const boost::shared_ptr<FilterDelegate>& filter)
{
    proxy_->setFilter(filter);
    filterConnection.reset();
    if (filter)
        filterConnection = makeScopedConnection(filter->changed.connect([this] { onFilterChanged(); }));
}

void IconListView::onFilterChanged()
{
    if (isVisible()) {
        proxy_->refilter();
        refilterPending = false;
    } else {
        refilterPending = true;
    }
}

void IconListView::setLessThan(const SortFilterProxyQtModel::NaturalLessThan& lessThan)
{
    proxy_->setNaturalLessThan(lessThan);
    proxy_->restoreNaturalOrder();
}

void IconListView::setZoomModel(const boost::shared_ptr<RangeValueModel>& zoom)
{
    if (zoomModel_ || !zoom)
        return;
    zoomModel_ = zoom;
    zoomConnection = makeScopedConnection(zoom->valueChanged.connect([this](double v) { onZoomValueChanged(v); }));
    onZoomValueChanged(zoom->value());
}

void IconListView::onZoomValueChanged(double value)
{
    if (columnCount_ < 0)
        onZoomChanged(value);
}

void IconListView::onZoomChanged(double)
{
    if (!iconDelegate_)
        return;
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
}

void IconListView::onCleared() {}

void IconListView::setColumnCount(int count, int maximumContentWidth)
{
    columnCount_ = count;
    maximumContentWidth_ = maximumContentWidth;
    if (count > 0)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    relayout();
}

void IconListView::updateViewportMargins()
{
    if (columnCount_ <= 0)
        return;
    // Before the view is first shown the bar has no size of its own yet.
    QScrollBar* bar = verticalScrollBar();
    const int barWidth =
        bar->isVisible() ? bar->width() : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int available = width() - barWidth - 1;
    int contentWidth = available;
    int rightMargin = 0;
    if (maximumContentWidth_ > 0 && maximumContentWidth_ < available) {
        contentWidth = maximumContentWidth_;
        rightMargin = available - contentWidth;
    }
    if (iconDelegate_)
        iconDelegate_->setLayoutWidth(contentWidth, columnCount_);
    setViewportMargins(0, 0, rightMargin, 0);
}

void IconListView::relayout()
{
    if (columnCount_ <= 0)
        return;
    scheduleDelayedItemsLayout();
    updateViewportMargins();
    executeDelayedItemsLayout();
    const QModelIndex top = proxy_->index(firstVisibleRow_, 0);
    if (top.isValid())
        scrollTo(top, PositionAtTop);
}

void IconListView::clearAndScrollToTop()
{
    clearSelection();
    scrollToTop();
    onCleared();
}

QModelIndex IconListView::rawIndexAt(const QPoint& point) const { return QListView::indexAt(point); }

QModelIndex IconListView::indexAt(const QPoint& point) const
{
    const QModelIndex index = QListView::indexAt(point);
    if (index.isValid() && iconDelegate_ && !iconDelegate_->hitTest(visualRect(index), point, index))
        return QModelIndex();
    return index;
}

void IconListView::onScrolled() { firstVisibleRow_ = indexAt(QPoint(0, 0)).row(); }

void IconListView::resizeEvent(QResizeEvent* event)
{
    relayout();
    QListView::resizeEvent(event);
}

void IconListView::showEvent(QShowEvent* event)
{
    proxy_->restoreNaturalOrder();
    if (refilterPending) {
        proxy_->refilter();
        refilterPending = false;
    }
    relayout();
    QListView::showEvent(event);
}

bool IconListView::event(QEvent* event)
{
    // The margins beside the viewport take the view's background too.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::Base));
    }
    return QListView::event(event);
}

void IconListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (movement() == Static && index.isValid()) {
        dragPending = true;
        pressPosition = pos;
    }
    // Qt keeps the selection on a right click into the empty area.
    if (event->button() == Qt::RightButton && !index.isValid())
        clearSelection();
    QAbstractItemView::mousePressEvent(event);
    if (index.isValid())
        pressed(index, event);
}

void IconListView::mouseMoveEvent(QMouseEvent* event)
{
    if (movement() != Static || !dragPending) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // A drag swallows its release, so a pending drag ends with the buttons.
    if (event->buttons() == Qt::NoButton) {
        dragPending = false;
        QListView::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    if (indexAt(pressPosition).isValid()) {
        dragPending = false;
        startDrag(Qt::CopyAction);
    }
}

void IconListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (movement() == Static)
        dragPending = false;
    QListView::mouseReleaseEvent(event);
    if (index.isValid())
        released(index, event);
}

bool IconListView::carriesOwnFormat(const QMimeData* data) const
{
    const QAbstractItemModel* shown = QListView::model();
    if (!data || !shown)
        return false;
    const QStringList own = shown->mimeTypes();
    for (const QString& format : own)
        if (data->hasFormat(format))
            return true;
    return false;
}

void IconListView::dropEvent(QDropEvent* event)
{
    // Data from elsewhere (files, text, other programs) is no item of ours.
    if (!carriesOwnFormat(event->mimeData())) {
        event->ignore();
        return;
    }
    if (movement() != Static)
        QListView::dropEvent(event);
    else
        QAbstractItemView::dropEvent(event);
}

QModelIndexList IconListView::draggableSelection() const
{
    QModelIndexList result;
    if (!selectionModel())
        return result;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        if (index.flags() & Qt::ItemIsDragEnabled)
            result.append(index);
    return result;
}

void IconListView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = draggableSelection();
    if (indexes.isEmpty())
        return;
    QMimeData* data = QListView::model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QPixmap pixmap;
    QPoint hotSpot;
    renderDragPixmap(pressPosition, indexes, pixmap, hotSpot);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    drag->exec(supportedActions);
}

void IconListView::renderDragPixmap(const QPoint& origin, const QModelIndexList& indexes, QPixmap& out, QPoint& hotSpot)
{
    std::vector<std::pair<QModelIndex, QRect>> shown;
    QRect united;
    const QRect viewportRect = viewport()->rect();
    for (const QModelIndex& index : indexes) {
        const QRect r = visualRect(index);
        if (!r.intersects(viewportRect))
            continue;
        shown.emplace_back(index, r);
        united |= r;
    }
    hotSpot = origin - united.topLeft();
    if (united.isEmpty()) {
        out = QPixmap();
        return;
    }
    const QColor transparentWhite(255, 255, 255, 0);
    out = QPixmap(united.size());
    out.fill(transparentWhite);
    QPainter painter(&out);
    for (const auto& [index, r] : shown) {
        QPixmap item(r.size());
        item.fill(transparentWhite);
        renderItem(index, &item);
        painter.drawPixmap(r.topLeft() - united.topLeft(), item);
    }
}

void IconListView::renderItem(const QModelIndex& index, QPaintDevice* device)
{
    QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    if (!delegate)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state = QStyle::State_Selected;
    option.rect = QRect(0, 0, device->width(), device->height());
    QPainter painter(device);
    delegate->paint(&painter, option, index);
}

bool IconListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable) || !(editTriggers() & trigger))
        return false;
    if (iconDelegate_ && event && isMouseEvent(event)) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!iconDelegate_->hitTestCaption(visualRect(index), pos, index))
            return false;
    }
    if (!baseEdit(index, trigger, event))
        return false;
    committed = false;
    editIndex_ = index;
    return true;
}

bool IconListView::baseEdit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event)
{
    return QAbstractItemView::edit(index, trigger, event);
}

void IconListView::commitData(QWidget* editor)
{
    if (currentChanging || committing)
        return;
    const auto* label = dynamic_cast<ItemLabelTextEdit*>(editor);
    if (iconDelegate_ && iconDelegate_->editValidator() && label) {
        committing = true;
        const int result = iconDelegate_->editValidator()(editIndex_, QVariant(label->text()));
        committing = false;
        // 1 keeps the editor open for a correction, 2 drops the edit.
        if (result == 1) {
            reopenRequested = true;
            return;
        }
        if (result == 2)
            return;
    }
    committed = true;
    baseCommitData(editor);
}

void IconListView::baseCommitData(QWidget* editor) { QAbstractItemView::commitData(editor); }

void IconListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool reopen = reopenRequested;
    reopenRequested = false;
    if (reopen) {
        if (!reopenScheduled) {
            reopenScheduled = true;
            columnviews::scheduleEditorReopen(this, editor, [this](QWidget* kept) { reopenEditor(kept); });
        }
        return;
    }
    if (reopenScheduled || committing)
        return;
    baseCloseEditor(editor, hint);
    if (!committed && iconDelegate_)
        iconDelegate_->editCancelled(editIndex_);
}

void IconListView::baseCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QAbstractItemView::closeEditor(editor, hint);
}

void IconListView::reopenEditor(QWidget* editor)
{
    reopenScheduled = false;
    if (!editor)
        return;
    if (selectionModel())
        selectionModel()->select(editIndex_, QItemSelectionModel::ClearAndSelect);
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* label = dynamic_cast<ItemLabelTextEdit*>(editor))
        label->selectAll();
}

void IconListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moving the current item ends the edit as cancelled: Qt's commit is ignored.
    currentChanging = true;
    reopenRequested = false;
    QListView::currentChanged(current, previous);
    currentChanging = false;
}

void IconListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    drawCurrentItemFocus(*this, false);
}

void IconListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void IconListView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}
