// Index widgets for the rows that can be on screen: made on demand, kept
// while they stay in range, parked when they leave it and deleted at the
// next scroll.
#include "Widgets/IconListWidgetView.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include <boost/signals2/connection.hpp>

#include <algorithm>

IconListWidgetView::IconListWidgetView(QWidget* parent) : IconListView(parent)
{
    sigfwd::connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { onScrolled(); });
    sigfwd::connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { onScrolled(); });
}

IconListWidgetView::~IconListWidgetView()
{
    modelConnections.clear();
    releaseModelDelegate();
    // The widgets point to the delegate, which may go before the viewport does.
    for (WidgetMap* widgets : {&visibleWidgets_, &parkedWidgets_})
        for (auto& entry : *widgets)
            delete entry.second.data();
}

void IconListWidgetView::setModel(const boost::shared_ptr<IconListQtModel>& model)
{
    if (!model || IconListView::model())
        return;
    IconListView::setModel(model);
    QAbstractItemModel* shown = QListView::model();
    modelConnections.push_back(makeScopedQtConnection(
        sigfwd::connect(shown, &QAbstractItemModel::rowsInserted, [this] { onRowsInserted(); })));
    modelConnections.push_back(
        makeScopedQtConnection(sigfwd::connect(shown, &QAbstractItemModel::rowsRemoved, [this] { onRowsRemoved(); })));
    modelConnections.push_back(makeScopedQtConnection(sigfwd::connect(
        shown, &QAbstractItemModel::dataChanged,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) { onDataChanged(topLeft, bottomRight); })));
    modelConnections.push_back(makeScopedConnection(
        selectionChangedSignal.connect([this](const QItemSelection& selected, const QItemSelection& deselected) {
            onSelectionChanged(selected, deselected);
        })));
}

void IconListWidgetView::setIconDelegate(const boost::shared_ptr<IconIndexWidgetDelegate>& delegate)
{
    if (delegate) {
        // Shared ownership only: as a child of the view it would be deleted
        // twice when someone else still holds it.
        if (delegate->parent() == this)
            delegate->setParent(nullptr);
        setItemDelegate(delegate.get());
    }
    removeWidgets(parkedWidgets_);
    removeWidgets(visibleWidgets_);
    widgetDelegate = delegate;
    updateIndexWidgets();
}

QModelIndex IconListWidgetView::toSource(const QModelIndex& index) const
{
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model()))
        return proxy->mapToSource(index);
    return index;
}

QWidget* IconListWidgetView::createIndexWidgetFor(const QModelIndex& index)
{
    if (!widgetDelegate)
        return nullptr;
    QWidget* widget = widgetDelegate->createWidget(this, toSource(index));
    if (!widget)
        return nullptr;
    widget->setGeometry(visualRect(index));
    refreshIndexWidget(widget, index);
    return widget;
}

void IconListWidgetView::updateIndexWidgets()
{
    WidgetMap visible;
    QAbstractItemModel* shown = QListView::model();
    const QModelIndex first = shown ? rawIndexAt(QPoint(0, 0)) : QModelIndex();
    if (first.isValid() && widgetDelegate) {
        QStyleOptionViewItem option;
        option.initFrom(viewport());
        option.rect = visualRect(first);
        const QSize hint = widgetDelegate->sizeHint(option, first);
        // An item without extent gives no range: no widgets rather than a division by zero.
        if (hint.width() > 0 && hint.height() > 0) {
            const int reach = (width() / hint.width() + 2) * (height() / hint.height() + 2);
            const int last = std::min(first.row() + reach, shown->rowCount() - 1);
            for (int row = first.row(); row <= last; ++row) {
                const QModelIndex index = shown->index(row, 0);
                QWidget* widget = indexWidget(index);
                if (!widget) {
                    widget = createIndexWidgetFor(index);
                    if (widget)
                        setIndexWidget(index, widget);
                }
                if (!widget)
                    continue;
                visible[row] = widget;
                widget->setGeometry(visualRect(index));
                parkedWidgets_.erase(row);
            }
        }
    }
    for (const auto& [row, widget] : visibleWidgets_)
        if (!visible.count(row))
            parkedWidgets_[row] = widget;
    visibleWidgets_.swap(visible);
}

void IconListWidgetView::removeWidgets(WidgetMap& widgets)
{
    QAbstractItemModel* shown = QListView::model();
    if (shown) {
        for (const auto& entry : widgets)
            setIndexWidget(shown->index(entry.first, 0), nullptr);
    }
    widgets.clear();
}

void IconListWidgetView::removeVisibleWidgets() { removeWidgets(visibleWidgets_); }

void IconListWidgetView::removeParkedWidgets() { removeWidgets(parkedWidgets_); }

void IconListWidgetView::refreshIndexWidget(QWidget* widget, const QModelIndex& index)
{
    auto* iconWidget = dynamic_cast<IconIndexWidget*>(widget);
    if (!iconWidget)
        return;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    widget->setUpdatesEnabled(false);
    iconWidget->setIndex(toSource(index), selected);
    widget->setUpdatesEnabled(true);
    widget->update();
}

void IconListWidgetView::refreshAllIndexWidgets()
{
    QAbstractItemModel* shown = QListView::model();
    if (!shown)
        return;
    for (const auto& [row, widget] : visibleWidgets_)
        if (widget)
            refreshIndexWidget(widget, shown->index(row, 0));
}

void IconListWidgetView::onRowsInserted() { updateIndexWidgets(); }

void IconListWidgetView::onRowsRemoved() { updateIndexWidgets(); }

void IconListWidgetView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    QAbstractItemModel* shown = QListView::model();
    if (!shown)
        return;
    for (auto it = visibleWidgets_.lower_bound(topLeft.row());
         it != visibleWidgets_.end() && it->first <= bottomRight.row(); ++it)
        if (it->second)
            refreshIndexWidget(it->second, shown->index(it->first, 0));
}

void IconListWidgetView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (const QItemSelection* selection : {&selected, &deselected}) {
        const QModelIndexList indexes = selection->indexes();
        for (const QModelIndex& index : indexes) {
            const auto it = visibleWidgets_.find(index.row());
            if (it != visibleWidgets_.end() && it->second)
                refreshIndexWidget(it->second, index);
        }
    }
}

void IconListWidgetView::onScrolled()
{
    updateIndexWidgets();
    removeParkedWidgets();
}

void IconListWidgetView::focusInEvent(QFocusEvent* event)
{
    IconListView::focusInEvent(event);
    refreshAllIndexWidgets();
}

void IconListWidgetView::focusOutEvent(QFocusEvent* event)
{
    IconListView::focusOutEvent(event);
    refreshAllIndexWidgets();
}

void IconListWidgetView::showEvent(QShowEvent* event)
{
    IconListView::showEvent(event);
    updateIndexWidgets();
}

void IconListWidgetView::resizeEvent(QResizeEvent* event)
{
    IconListView::resizeEvent(event);
    updateIndexWidgets();
}

void IconListWidgetView::onZoomChanged(double)
{
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
    updateIndexWidgets();
}

void IconListWidgetView::renderItem(const QModelIndex& index, QPaintDevice* device)
{
    if (QWidget* widget = indexWidget(index))
        widget->render(device, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

bool IconListWidgetView::baseEdit(const QModelIndex& index, QAbstractItemView::EditTrigger, QEvent*)
{
    if (widgetDelegate)
        widgetDelegate->editInWidget(index);
    return true;
}

void IconListWidgetView::baseCloseEditor(QWidget*, QAbstractItemDelegate::EndEditHint)
{
    if (!widgetDelegate)
        return;
    widgetDelegate->closeEditorInWidget();
    setFocus(Qt::OtherFocusReason);
}

void IconListWidgetView::baseCommitData(QWidget* editor)
{
    // Qt knows only the editors it opened itself: a caption edited inside a
    // widget is written here, or it would be lost.
    if (widgetDelegate && editor && editor == widgetDelegate->inPlaceEditor()) {
        widgetDelegate->setModelData(editor, QListView::model(), editIndex());
        return;
    }
    IconListView::baseCommitData(editor);
}
