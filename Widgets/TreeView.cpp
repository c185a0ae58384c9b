// The tree view: set-up, model and proxy exchange, columns, filter, sorting
// back to the model's order, and edits gated by the column descriptions.
#include "Widgets/TreeView.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QItemSelectionModel>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QScrollBar>

TreeView::TreeView(QWidget* parent) : QTreeView(parent)
{
    setHeader(new ExtendedHeaderView(Qt::Horizontal, this));
    setUniformRowHeights(true);
    setItemDelegate(new StyledItemDelegate(this));
    setFrameStyle(0);

    setItemViewPalette(this);

    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft);
    header()->setHighlightSections(false);
    resetFontSize(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSortingEnabled(true);
    // Shown only once the user has sorted by a column.
    header()->setSortIndicatorShown(false);

    proxy_ = new SortFilterProxyQtModel(this);
    sigfwd::connect(header(), &QHeaderView::sectionClicked, this, [this](int) { onSectionClicked(); });
}

TreeView::~TreeView()
{
    // The proxy goes before the model it reads from.
    modelConnections.clear();
    filterConnection.reset();
    delete proxy_;
    proxy_ = nullptr;
}

void TreeView::setModel(const boost::shared_ptr<TreeQtModel>& model)
{
    modelConnections.clear();
    model_ = model;
    if (!model) {
        QTreeView::setModel(nullptr);
        return;
    }

    SortFilterProxyQtModel* oldProxy = proxy_;
    proxy_ = new SortFilterProxyQtModel(this);
    // The filter belongs to the view, not to one proxy.
    proxy_->setFilter(oldProxy->filter());
    proxy_->setSourceModel(model.get());
    // Attaching sorts by the header's column; the model's own order stays.
    proxy_->setColumnSortingEnabled(false);
    QTreeView::setModel(proxy_);
    proxy_->setColumnSortingEnabled(true);
    delete oldProxy;

    modelConnections.push_back(columnviews::installSelectionModel(this, selectionChangedSignal));
    modelConnections.push_back(makeScopedConnection(
        model->columnsAboutToChange.connect([this](const Columns& columns) { onColumnsAboutToChange(columns); })));
    modelConnections.push_back(
        makeScopedConnection(model->columnsChanged.connect([this](const Columns& columns) { setUpColumns(columns); })));
    setUpColumns(model->columns());
}

void TreeView::onColumnsAboutToChange(const Columns& columns) { columnviews::dropColumnDelegates(this, columns); }

void TreeView::setUpColumns(const Columns& columns)
{
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const boost::shared_ptr<ColumnDelegate>& column = columns[static_cast<std::size_t>(i)];
        setItemDelegateForColumn(i, column->createItemDelegate(this));
        setColumnWidth(i, column->width());
        header()->setSectionResizeMode(i, static_cast<QHeaderView::ResizeMode>(column->resizeMode()));
    }
    columnviews::decorateHeader(header(), columns);
    proxy_->setColumns(columns);
}

void TreeView::setFilter(const boost::shared_ptr<FilterDelegate>& filter)
{
    filterConnection.reset();
    if (filter)
        filterConnection = makeScopedConnection(filter->changed.connect([this] { onFilterChanged(); }));
    proxy_->setFilter(filter);
}

void TreeView::onFilterChanged()
{
    setUpdatesEnabled(false);
    proxy_->refilter();
    setUpdatesEnabled(true);
}

void TreeView::onSectionClicked() { header()->setSortIndicatorShown(true); }

void TreeView::setLessThan(const SortFilterProxyQtModel::NaturalLessThan& lessThan, bool resetSort)
{
    proxy_->setNaturalLessThan(lessThan);
    if (resetSort)
        this->resetSort();
}

void TreeView::resetSort()
{
    header()->setSortIndicatorShown(false);
    proxy_->restoreNaturalOrder();
}

void TreeView::fitWidthToColumns(int mode)
{
    if (!model_)
        return;
    applyWidth(columnviews::widthForColumns(*this, model_->columns()), mode);
}

void TreeView::applyWidth(int width, int mode) { columnviews::applyWidthMode(this, width, mode, &preferredWidth); }

QSize TreeView::sizeHint() const
{
    QSize hint = QTreeView::sizeHint();
    if (preferredWidth >= 0)
        hint.setWidth(preferredWidth);
    return hint;
}

bool TreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (model_ && index.isValid()) {
        const Columns columns = model_->columns();
        if (index.column() >= 0 && index.column() < static_cast<int>(columns.size())) {
            const ColumnDelegate& column = *columns[static_cast<std::size_t>(index.column())];
            if (!(column.editTriggers() & trigger) && !column.isUserCheckable())
                return false;
        }
    }
    // The column decides which triggers edit it, so the view lets all of them through.
    setEditTriggers(editTriggers() | trigger);
    proxy_->setUserEditInProgress(true);
    const bool started = QAbstractItemView::edit(index, trigger, event);
    proxy_->setUserEditInProgress(false);
    return started;
}

void TreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    drawCurrentItemFocus(*this, true);
}

void TreeView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void TreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
