#include "Widgets/ListView.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>

template class boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)>;

ListView::ListView(QWidget* parent)
    : QTableView(parent), background_(this), sizing(this),
      hotSpots_(this, [this](const QModelIndex& index) { return columnOf(index); }),
      clickDelay(
          this, [this](QMouseEvent* event) { handlePress(event); },
          [this](QMouseEvent* event) { handleRelease(event); }),
      inactiveSelection(this)
{
    setHorizontalHeader(new ExtendedHeaderView(Qt::Horizontal, this));
    styleMinimumSection = horizontalHeader()->minimumSectionSize();
    setDragEnabled(true);

    proxy_ = new SortFilterProxyQtModel(this, [this] { return groupsCollapsible_; });
    setItemDelegate(new BaseItemDelegate(this));

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(0);

    setItemViewPalette(this);

    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(::rowHeight());
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    resetFontSize(this);

    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    // A list of rows: Tab goes on to the window's next control, as from
    // Qt's own lists, instead of through every cell; the arrow keys move
    // between the rows.
    setTabKeyNavigation(false);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(false);

    // Clicking a title sorts through QTableView; the indicator then shows
    // which column sorts.
    sigfwd::connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { onClicked(index); });
    sigfwd::connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
                    [this](int) { horizontalHeader()->setSortIndicatorShown(true); });
}

ListView::~ListView()
{
    // The proxy goes before the model it reads from.
    modelConnections.clear();
    delete proxy_;
    proxy_ = nullptr;
}

void ListView::setModel(const boost::shared_ptr<ListQtModel>& model)
{
    if (model_ || !model)
        return;
    model_ = model;
    proxy_->setSourceModel(static_cast<QAbstractTableModel*>(model.get()));
    QTableView::setModel(proxy_);

    modelConnections.push_back(columnviews::installSelectionModel(this, selectionChangedSignal));

    modelConnections.push_back(makeScopedConnection(
        model->columnsAboutToChange.connect([this](const Columns& columns) { onColumnsAboutToChange(columns); })));
    modelConnections.push_back(
        makeScopedConnection(model->columnsChanged.connect([this](const Columns& columns) { setUpColumns(columns); })));
    modelConnections.push_back(makeScopedConnection(model->grouperChanged.connect(
        [this](const boost::shared_ptr<ItemGrouper>& grouper) { proxy_->setItemGrouper(grouper); })));
    modelConnections.push_back(
        makeScopedConnection(model->inserted.connect([this](int, int) { onListChanged(true); })));
    modelConnections.push_back(
        makeScopedConnection(model->removed.connect([this](int, int) { onListChanged(false); })));

    setUpColumns(model->columns());
    proxy_->setItemGrouper(model->grouper());
}

void ListView::setFilter(const boost::shared_ptr<FilterDelegate>& filter)
{
    filterConnection.reset();
    proxy_->setFilter(filter);
    if (filter)
        filterConnection = makeScopedConnection(filter->changed.connect([this] { refilterWhenVisible(); }));
}

void ListView::clearAndScrollToTop()
{
    clearSelection();
    scrollToTop();
    onCleared();
}

void ListView::onCleared() {}

QModelIndexList ListView::groupRowIndexes(const QModelIndex& index) const
{
    QModelIndexList rows;
    const QModelIndex source = proxy_->mapToSource(index);
    if (!source.isValid())
        return rows;
    const QAbstractItemModel* model = source.model();
    const QString title = source.data(GroupTitleRole).toString();
    // The list keeps its own order, so a group's rows need not be adjacent
    // there: take every row of the group, not only the neighbours.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex candidate = model->index(row, source.column());
        if (candidate.data(GroupTitleRole).toString() == title)
            rows.append(candidate);
    }
    return rows;
}

QPixmap ListView::renderGroupDragPixmap(const QModelIndex& index, QPoint* hotSpot) const
{
    const QString title = index.data(GroupTitleRole).toString();
    int firstRow = index.row();
    while (firstRow > 0 && index.sibling(firstRow - 1, index.column()).data(GroupTitleRole).toString() == title)
        --firstRow;
    const QModelIndex first = index.sibling(firstRow, index.column());
    const QRect cell = visualRect(first);
    *hotSpot = firstRow == index.row() ? QPoint(pressPos.x(), pressPos.y() - cell.top())
                                       : QPoint(pressPos.x(), cell.height() / 2);
    QPixmap pixmap(cell.size().expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionViewItem option;
    option.state = QStyle::State_Selected;
    option.rect = pixmap.rect();
    itemDelegateForIndex(first)->paint(&painter, option, first);
    return pixmap;
}

void ListView::startGroupDrag(const QModelIndex& index)
{
    const QModelIndexList rows = groupRowIndexes(index);
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(rows.first().model()->mimeData(rows));
    QPoint hotSpot;
    drag->setPixmap(renderGroupDragPixmap(index, &hotSpot));
    drag->setHotSpot(hotSpot);
    pressedOnGroup = false;
    drag->exec(Qt::CopyAction);
}

void ListView::refilter()
{
    setUpdatesEnabled(false);
    proxy_->refilter();
    setUpdatesEnabled(true);
    pendingRefilter = false;
}

void ListView::updateGroupRows() { proxy_->updateGroupRows(); }

void ListView::refilterWhenVisible()
{
    if (isVisible())
        refilter();
    else
        pendingRefilter = true;
}

void ListView::onListChanged(bool inserted)
{
    // The proxy does not sort by itself: rows added to a flat list sorted
    // by a column would stay at its end, out of the order the header shows.
    if (inserted && !model_->isGrouped() && horizontalHeader()->isSortIndicatorShown())
        proxy_->resort();
    if (model_->isGrouped()) {
        proxy_->setGroupCollapsingEnabled(false);
        if (inserted)
            proxy_->resort();
        else
            proxy_->updateGroupRows();
        proxy_->setGroupCollapsingEnabled(true);
        proxy_->updateGroupRows();
    }
    refilterWhenVisible();
    if (inserted && isVisible())
        widenCutColumnsIntoFreeRoom();
}

void ListView::setUpColumns(const Columns& columns)
{
    widenedToCells.clear();
    widthConnections.clear();
    widthConnections.reserve(columns.size());
    bool groupingNow = false;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const boost::shared_ptr<ColumnDelegate>& column = columns[static_cast<std::size_t>(i)];
        groupingNow = groupingNow || column->isGroupColumn();
        setItemDelegateForColumn(i, column->createItemDelegate(this));
        allowSectionWidth(column->width());
        setColumnWidth(i, column->width());
        horizontalHeader()->setSectionResizeMode(i, static_cast<QHeaderView::ResizeMode>(column->resizeMode()));
        const ColumnDelegate* sender = column.get();
        widthConnections.push_back(makeScopedConnection(
            column->widthChanged.connect([this, sender](int width) { onColumnWidthChanged(sender, width); })));
    }

    columnviews::decorateHeader(horizontalHeader(), columns);

    background_.clearColumnFillDelegates();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        if (columns[static_cast<std::size_t>(i)]->isGroupColumn())
            background_.setColumnFillDelegate(i, boost::make_shared<GroupFillDelegate>(this));
    }

    proxy_->setColumns(columns);

    if (groupingNow != hadGroupColumn)
        refilterWhenVisible();
}

void ListView::onColumnsAboutToChange(const Columns& oldColumns)
{
    hadGroupColumn = std::any_of(oldColumns.begin(), oldColumns.end(),
                                 [](const boost::shared_ptr<ColumnDelegate>& c) { return c->isGroupColumn(); });
    columnviews::dropColumnDelegates(this, oldColumns);
}

// The header clamps every section to the style's smallest size (wider than
// a spacer or icon column), so narrow columns would push the row past the
// width the view's size hint counts for them. A column of no width of its
// own (a filler) does not lower it: the user could then drag any column
// away; nor is a smallest size that the list's owner set changed.
void ListView::allowSectionWidth(int width)
{
    QHeaderView* header = horizontalHeader();
    const int smallest = header->minimumSectionSize();
    if (width > 0 && width < smallest && (smallest == styleMinimumSection || smallest == ownMinimumSection)) {
        header->setMinimumSectionSize(width);
        ownMinimumSection = width;
    }
}

void ListView::onColumnWidthChanged(const ColumnDelegate* column, int width)
{
    if (!model_)
        return;
    const Columns& columns = model_->columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        if (columns[static_cast<std::size_t>(i)].get() == column) {
            allowSectionWidth(width);
            setColumnWidth(i, width);
            widenedToCells.erase(i);
            return;
        }
    }
}

void ListView::setSortIndicatorMode(int mode)
{
    sortIndicatorMode_ = mode;
    if (isVisible())
        updateSortIndicator(false);
}

void ListView::resetSorting()
{
    horizontalHeader()->setSortIndicatorShown(false);
    proxy_->restoreNaturalOrder();
}

void ListView::setSortIndicator(int column, Qt::SortOrder order)
{
    horizontalHeader()->setSortIndicator(column, order);
    horizontalHeader()->setSortIndicatorShown(true);
    // The header reports no change when it already showed this column and
    // order, yet the rows may be in another order: the indicator must not lie.
    if (proxy_->sortColumnAsked() != column || proxy_->sortOrder() != order)
        sortByColumn(column, order);
}

void ListView::setLessThan(const SortFilterProxyQtModel::NaturalLessThan& lessThan, int mode)
{
    proxy_->setNaturalLessThan(lessThan);
    if (mode == 1)
        resetSorting();
}

void ListView::updateSortIndicator(bool keepShown)
{
    QHeaderView* header = horizontalHeader();
    const int firstDataColumn = (model_ && model_->isGrouped()) ? 1 : 0;
    const bool shownNow = header->isVisible() && header->isSortIndicatorShown();
    const auto reapply = [this, header] {
        setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
    };

    if (keepShown && shownNow) {
        reapply();
        return;
    }
    switch (sortIndicatorMode_) {
    case 1: resetSorting(); break;
    case 2:
        if (shownNow)
            reapply();
        else
            setSortIndicator(firstDataColumn, Qt::AscendingOrder);
        break;
    case 3: setSortIndicator(firstDataColumn, Qt::AscendingOrder); break;
    default: break;
    }
}

void ListView::setVisibleRowCount(int rows)
{
    visibleRowCount_ = rows;
    if (rows >= 0)
        fitHeightToRows(rows, 0);
}

void ListView::showEvent(QShowEvent* event)
{
    if (pendingRefilter)
        refilter();
    updateSortIndicator(false);
    if (model_) {
        columnviews::fitSectionsToTitles(horizontalHeader(), model_->columns());
        // A list fitted to its columns takes the room their titles widened.
        if (widthFitMode >= 0)
            fitWidthToColumns(widthFitMode);
        widenCutColumnsIntoFreeRoom();
    }
    if (visibleRowCount_ >= 0)
        fitHeightToRows(visibleRowCount_, 0);
    QWidget::showEvent(event);
}

void ListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (!isVisible() || !model_)
        return;
    if (event->size().width() > event->oldSize().width())
        widenCutColumnsIntoFreeRoom();
    else if (event->size().width() < event->oldSize().width())
        narrowWidenedColumnsToTheRoom();
}

int ListView::widthColumnsNeed() const
{
    QHeaderView* header = horizontalHeader();
    const Columns& columns = model_->columns();
    const int count = std::min(header->count(), static_cast<int>(columns.size()));
    const int lastVisual = header->count() - 1;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        // A stretching last section shrinks no narrower than its column's
        // width, nor than its title.
        if (header->stretchLastSection() && header->visualIndex(i) == lastVisual) {
            const ColumnDelegate& last = *columns[static_cast<std::size_t>(i)];
            used += std::max(last.width(), last.title().isEmpty() ? 0 : header->sectionSizeHint(i) + 4);
        } else
            used += header->sectionSize(i);
    }
    return used;
}

void ListView::narrowWidenedColumnsToTheRoom()
{
    QHeaderView* header = horizontalHeader();
    int overflow = widthColumnsNeed() - viewport()->width();
    for (int visual = header->count() - 1; visual >= 0 && overflow > 0; --visual) {
        const int i = header->logicalIndex(visual);
        const auto widened = widenedToCells.find(i);
        if (widened == widenedToCells.end() || widened->second <= 0 || header->isSectionHidden(i))
            continue;
        const int back = std::min({widened->second, overflow, header->sectionSize(i)});
        header->resizeSection(i, header->sectionSize(i) - back);
        widened->second -= back;
        overflow -= back;
        if (widened->second == 0)
            widenedToCells.erase(widened);
    }
}

int ListView::widestCellOfColumn(int column) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Rows are one line high: a text that would wrap is cut instead.
    option.features &= ~QStyleOptionViewItem::WrapText;
    // A long list is measured on its first rows only, so that showing it
    // stays quick.
    const int rows = std::min(proxy_->rowCount(), 500);
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = proxy_->index(row, column);
        if (index.data(Qt::DisplayRole).toString().trimmed().isEmpty())
            continue;
        // A group's title is drawn on its first row only.
        if (isGroupColumn(index) && !(index.data(GroupFlagsRole).toInt() & GroupFirstRow))
            continue;
        if (QAbstractItemDelegate* delegate = itemDelegateForIndex(index)) {
            option.rect = visualRect(index);
            widest = std::max(widest, delegate->sizeHint(option, index).width());
        }
    }
    return widest;
}

void ListView::widenCutColumnsIntoFreeRoom()
{
    QHeaderView* header = horizontalHeader();
    const Columns& columns = model_->columns();
    const int count = std::min(header->count(), static_cast<int>(columns.size()));
    if (count == 0)
        return;
    const int lastVisual = header->count() - 1;
    int room = viewport()->width() - widthColumnsNeed();
    for (int visual = 0; visual < header->count() && room > 0; ++visual) {
        const int i = header->logicalIndex(visual);
        if (i < 0 || i >= count || header->isSectionHidden(i))
            continue;
        const bool stretches = header->sectionResizeMode(i) == QHeaderView::Stretch
                               || (header->stretchLastSection() && visual == lastVisual);
        if (stretches || header->sectionResizeMode(i) != QHeaderView::Interactive)
            continue;
        const int wanted = widestCellOfColumn(i) - header->sectionSize(i);
        if (wanted <= 0)
            continue;
        const int grant = std::min(wanted, room);
        header->resizeSection(i, header->sectionSize(i) + grant);
        widenedToCells[i] += grant;
        room -= grant;
    }
}

void ListView::fitWidthToColumns(int mode)
{
    if (!model_)
        return;
    widthFitMode = mode;
    int width = columnviews::widthForColumns(*this, model_->columns());
    // Sections a title widened beyond their column's width.
    const Columns& columns = model_->columns();
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < std::min(header->count(), static_cast<int>(columns.size())); ++i) {
        const ColumnDelegate& column = *columns[static_cast<std::size_t>(i)];
        const bool stretches = header->sectionResizeMode(i) == QHeaderView::Stretch
                               || (header->stretchLastSection() && header->visualIndex(i) == header->count() - 1);
        // Room a cut cell took beside the columns is no room they need.
        const auto widened = widenedToCells.find(i);
        const int toCells = widened == widenedToCells.end() ? 0 : widened->second;
        if (!header->isSectionHidden(i) && column.resizeMode() != QHeaderView::ResizeToContents && !stretches)
            width += std::max(0, header->sectionSize(i) - toCells - column.width());
    }
    applyWidth(width, mode);
}

void ListView::fitHeightToContents(int mode)
{
    if (!model_)
        return;
    applyHeight(heightForRows(model_->rowCount()), mode);
}

void ListView::fitWidthAndHeight(int mode)
{
    fitHeightToContents(mode);
    fitWidthToColumns(mode);
}

QSize ListView::sizeHint() const { return sizing.adjustedHint(QAbstractScrollArea::sizeHint()); }

int ListView::groupColumn() const
{
    if (!model_)
        return -1;
    const Columns& columns = model_->columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        if (columns[static_cast<std::size_t>(i)]->isGroupColumn())
            return i;
    }
    return -1;
}

bool ListView::isGroupColumn(const QModelIndex& index) const
{
    if (!model_ || index.column() < 0)
        return false;
    const Columns& columns = model_->columns();
    const auto column = static_cast<std::size_t>(index.column());
    return column < columns.size() && columns[column]->isGroupColumn();
}

QString ListView::cutCellText(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != QTableView::model() || !index.data(Qt::ToolTipRole).toString().isEmpty())
        return QString();
    // A group's title is drawn on its first row only.
    if (isGroupColumn(index) && !(index.data(GroupFlagsRole).toInt() & GroupFirstRow))
        return QString();
    const QString text = index.data(Qt::DisplayRole).toString();
    QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    const QRect cell = visualRect(index);
    if (text.trimmed().isEmpty() || !delegate || !cell.isValid())
        return QString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // Rows are one line high: a text that would wrap is cut instead.
    option.features &= ~QStyleOptionViewItem::WrapText;
    return delegate->sizeHint(option, index).width() > cell.width() ? text : QString();
}

bool ListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString whole = cutCellText(indexAt(help->pos()));
        if (!whole.isEmpty()) {
            QToolTip::showText(help->globalPos(), whole, viewport(), visualRect(indexAt(help->pos())));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

ColumnDelegate* ListView::columnOf(const QModelIndex& index) const
{
    if (!model_ || !index.isValid() || index.column() >= static_cast<int>(model_->columns().size()))
        return nullptr;
    return model_->columns()[static_cast<std::size_t>(index.column())].get();
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    // A double click whose last release never came (a dialog it opened took
    // it) ends with the next press, so that this click may rename again.
    if (!clickDelay.holdsRelease())
        clickDelay.endDoubleClick();
    if (!clickDelay.holdPress(event))
        handlePress(event);
}

void ListView::handlePress(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && isGroupColumn(index)) {
        // A press on a group title neither selects nor starts QTableView's handling.
        pressedOnGroup = true;
        pressPos = event->position().toPoint();
    } else {
        QAbstractItemView::mousePressEvent(event);
    }
    if (index.isValid())
        pressed(index, event);
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (pressedOnGroup && (pos - pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const QModelIndex pressedIndex = indexAt(pressPos);
        if (pressedIndex.isValid())
            startGroupDrag(pressedIndex);
    }
    const QModelIndex old = hotSpots_.moveTo(pos);
    QAbstractItemView::mouseMoveEvent(event);
    const QModelIndex hover = hotSpots_.hoverIndex();
    if (hover.isValid() && hover != old)
        entered(hover, event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (clickDelay.holdsRelease()) {
        clickDelay.flush();
    } else if (model_ && !clickDelay.doubleClickInProgress() && event->button() == Qt::LeftButton) {
        // Hold back a release that would start an edit of a selected cell
        // until it is clear that it does not belong to a double click.
        const QModelIndex index = indexAt(event->position().toPoint());
        const ColumnDelegate* column = columnOf(index);
        if (column && selectionModel()->isSelected(index) && (column->editTriggers() & SelectedClicked)) {
            clickDelay.holdRelease(event);
            return;
        }
    }
    handleRelease(event);
    clickDelay.endDoubleClick();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a slow double click can come after the first
    // click's release was handed on and its edit asked for.
    doubleClickSinceSelectedClick = true;
    clickDelay.beginDoubleClick();
    QAbstractItemView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        doubleClicked(index, event);
}

void ListView::handleRelease(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        bool handled = false;
        if (event->modifiers() & Qt::ControlModifier) {
            handled = true;
            std::string key;
            bool collapsible = false;
            if (groupTitleKey(index, &key, &collapsible)) {
                groupCtrlClicked(key);
                if (collapsible)
                    proxy_->toggleAllGroups(key);
                clearSelection();
            }
        } else if (pressedOnGroup) {
            handled = true;
            Q_EMIT clicked(index);
        }
        if (hotSpots_.clickHitsHotSpot(index))
            hotSpotClicked(index, hotSpots_.hoveredHotSpot());
        pressedOnGroup = false;
        if (!handled)
            QAbstractItemView::mouseReleaseEvent(event);
    } else {
        QAbstractItemView::mouseReleaseEvent(event);
    }
    if (index.isValid())
        released(index, event);
}

bool ListView::groupTitleKey(const QModelIndex& index, std::string* key, bool* collapsible) const
{
    if (!index.isValid() || !isGroupColumn(index))
        return false;
    const int flags = index.data(GroupFlagsRole).toInt();
    if (!(flags & GroupFirstRow))
        return false;
    *key = index.data(GroupKeyRole).toString().toStdString();
    *collapsible = groupsCollapsible_ && !(flags & GroupNotCollapsible);
    return true;
}

void ListView::onClicked(const QModelIndex& index)
{
    std::string key;
    bool collapsible = false;
    if (!groupTitleKey(index, &key, &collapsible))
        return;
    groupClicked(key);
    if (collapsible)
        proxy_->toggleGroup(key);
    clearSelection();
}

void ListView::leaveEvent(QEvent* event)
{
    const QModelIndex old = hotSpots_.leave();
    QTableView::leaveEvent(event);
    if (old.isValid())
        left(old, nullptr);
}

bool ListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == SelectedClicked && clickDelay.suppressesSelectedClickEdit())
        return false;
    if (trigger == SelectedClicked)
        doubleClickSinceSelectedClick = false;
    else if (inTimerEvent && doubleClickSinceSelectedClick)
        return false;
    if (const ColumnDelegate* column = columnOf(index)) {
        // A key typed on a number cell is that cell's edit, whatever the
        // column's triggers: the editor opens and takes the key, in place
        // of the text it shows; searching the rows by it would drop it.
        const bool typedNumber = trigger == AnyKeyPressed && (index.flags() & Qt::ItemIsEditable)
                                 && dynamic_cast<DoubleSpinBoxItemDelegate*>(itemDelegateForIndex(index));
        if (!(column->editTriggers() & trigger) && !column->isUserCheckable() && !typedNumber)
            return false;
    }
    // The column decides which triggers edit it, so the view lets all of them through.
    setEditTriggers(editTriggers() | trigger);
    proxy_->setUserEditInProgress(true);
    const bool started = QAbstractItemView::edit(index, trigger, event);
    proxy_->setUserEditInProgress(false);
    if (started) {
        editIndex = index;
        committed = false;
    }
    return started;
}

void ListView::timerEvent(QTimerEvent* event)
{
    inTimerEvent = true;
    QTableView::timerEvent(event);
    inTimerEvent = false;
}

void ListView::commitData(QWidget* editor)
{
    if (inCurrentChange || validating)
        return;
    const ColumnDelegate* column = columnOf(editIndex);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (column && column->editValidator() && line) {
        validating = true;
        const int result = column->editValidator()(editIndex, QVariant(line->text()));
        validating = false;
        // 1 keeps the editor open for a correction, 2 drops the edit.
        if (result == 1) {
            keepEditing = true;
            return;
        }
        if (result == 2) {
            keepEditing = false;
            return;
        }
    }
    keepEditing = false;
    committed = true;
    QAbstractItemView::commitData(editor);
}

void ListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool keep = keepEditing;
    keepEditing = false;
    if (keep && !reopenPending) {
        reopenPending = true;
        columnviews::scheduleEditorReopen(this, editor, [this](QWidget* kept) { reopenEditor(kept); });
    }
    if (reopenPending || validating || keep)
        return;
    QAbstractItemView::closeEditor(editor, hint);
    if (ColumnDelegate* column = columnOf(editIndex)) {
        if (!committed)
            column->editCancelled(editIndex);
        column->editorClosed(editIndex);
    }
}

void ListView::reopenEditor(QWidget* editor)
{
    reopenPending = false;
    if (!editor)
        return;
    selectionModel()->select(editIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moving the current index never commits the open editor's data.
    inCurrentChange = true;
    keepEditing = false;
    QTableView::currentChanged(current, previous);
    inCurrentChange = false;
}

void ListView::wheelEvent(QWheelEvent* event)
{
    // A sideways wheel belongs to the parent: this view never scrolls sideways.
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) > std::abs(delta.y())) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    update(index);
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && index.isValid())
        QTableView::scrollTo(index.sibling(index.row(), 0), hint);
    else
        QTableView::scrollTo(index, hint);
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    // Without a current row the table starts at its first row, also when
    // that row cannot be chosen; the keys then move nowhere. Start at the
    // first row that can be.
    QAbstractItemModel* rows = QTableView::model();
    if (currentIndex().isValid() || !rows || !next.isValid() || (next.flags() & Qt::ItemIsEnabled))
        return next;
    for (int visual = 0; visual < rows->rowCount(rootIndex()); ++visual) {
        const int row = verticalHeader()->logicalIndex(visual);
        if (row < 0 || isRowHidden(row))
            continue;
        const QModelIndex index = rows->index(row, next.column(), rootIndex());
        if (index.flags() & Qt::ItemIsEnabled)
            return index;
    }
    return next;
}

// Tab into a list where nothing is chosen puts the focus frame on a row
// without choosing it: the first Up or Down chooses that row, rather than
// the one after it.
void ListView::keyPressEvent(QKeyEvent* event)
{
    const bool upOrDown = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    if (upOrDown && event->modifiers() == Qt::NoModifier && selection && !selection->hasSelection() && current.isValid()
        && (current.flags() & Qt::ItemIsSelectable) && (current.flags() & Qt::ItemIsEnabled)
        && selectionMode() != NoSelection) {
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(current);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListView::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    hotSpots_.enterAt(viewport()->mapFromGlobal(QCursor::pos()));
    inactiveSelection.focusIn();
    viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    // Another widget of the window has the focus: the selection looks inactive.
    inactiveSelection.focusOut();
    viewport()->update();
}

void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    background_.paint();
    drawCurrentRowFocus(*this);
}
