// The table view of every list: shows a ListQtModel through the sort and
// filter proxy, takes its columns from the model's column descriptions, and
// paints filler rows below the last row and optional lines between columns.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QPalette>
#include <QTableView>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ScopedConnection;
class QTimer;

class ListView : public QTableView
{
public:
    using Columns = ListQtModel::Columns;

    using MouseSignal = boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)>;

    boost::signals2::signal<void(const std::string& groupKey)> groupClicked;
    boost::signals2::signal<void(const std::string& groupKey)> groupCtrlClicked;
    boost::signals2::signal<void(const QItemSelection& selected, const QItemSelection& deselected)>
        selectionChangedSignal;
    boost::signals2::signal<void(const QModelIndex&, const HotSpotInfo&)> hotSpotClicked;
    MouseSignal pressed;
    MouseSignal released;
    MouseSignal doubleClicked;
    MouseSignal entered;
    // The event is null: leaving the view is no mouse event.
    MouseSignal left;

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Attaches a model once; later calls and a null model are ignored.
    void setModel(const boost::shared_ptr<ListQtModel>& model);
    boost::shared_ptr<ListQtModel> model() const { return model_; }
    SortFilterProxyQtModel* proxy() const { return proxy_; }
    void setFilter(const boost::shared_ptr<FilterDelegate>& filter);
    void clearAndScrollToTop();
    void refilter();
    void updateGroupRows();
    void setGroupsCollapsible(bool on) { groupsCollapsible_ = on; }
    bool groupsCollapsible() const { return groupsCollapsible_; }
    bool isRefilterPending() const { return pendingRefilter; }

    // 0 leaves the indicator alone, 1 hides it and restores the natural
    // order, 2 shows it on the first data column unless the user chose one,
    // 3 always shows it on the first data column, ascending.
    void setSortIndicatorMode(int mode);
    int sortIndicatorMode() const { return sortIndicatorMode_; }
    void resetSorting();
    void setSortIndicator(int column, Qt::SortOrder order);
    void setLessThan(const SortFilterProxyQtModel::NaturalLessThan& lessThan, int mode);

    // Modes: 0 size hint only, 1 minimum, 2 fixed; others do nothing.
    void fitWidthToColumns(int mode);
    void fitHeightToContents(int mode);
    void fitWidthAndHeight(int mode);
    void fitHeightToRows(int rows, int mode);
    int heightForRows(int rows) const;
    void applyWidth(int width, int mode);
    void applyHeight(int height, int mode);
    QSize sizeHint() const override;

    void setFillEmptyArea(bool on);
    void setFillDelegate(const boost::shared_ptr<FillDelegate>& delegate);
    void setColumnFillDelegate(int column, const boost::shared_ptr<FillDelegate>& delegate);
    // All or no column lines; setColumnLineVisible switches to a chosen set.
    void setColumnLinesVisible(bool on);
    void setColumnLineVisible(int column, bool on);
    void setInactiveSelectionOnFocusOut(bool on);

    // Hot spots are tracked and reported only while the pointing cursor is on.
    void setPointingCursorEnabled(bool on);
    bool isPointingCursorEnabled() const { return pointingCursorEnabled; }
    int hoveredHotSpotId() const { return hoveredHotSpotId_; }
    QModelIndex hotSpotIndex() const { return hoveredHotSpotId_ >= 0 ? QModelIndex(hoverIndex_) : QModelIndex(); }
    QModelIndex hoverIndex() const { return hoverIndex_; }

    int groupColumn() const;
    bool isGroupColumn(const QModelIndex& index) const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    using QTableView::edit;

protected:
    virtual void onCleared();
    // Drags every row of the index's group, its title cell as the picture.
    virtual void startGroupDrag(const QModelIndex& index);
    // Source indexes of the rows of the index's group, top to bottom.
    QModelIndexList groupRowIndexes(const QModelIndex& index) const;
    QPixmap renderGroupDragPixmap(const QModelIndex& index, QPoint* hotSpot) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Only a ListQtModel may be attached, through the overload above.
    using QTableView::setModel;

    void setUpColumns(const Columns& columns);
    void onColumnsAboutToChange(const Columns& oldColumns);
    void onColumnWidthChanged(const ColumnDelegate* column, int width);
    void onListChanged(bool inserted);
    void refilterWhenVisible();
    void updateSortIndicator(bool keepShown);
    void paintFillerRows(QPainter& painter);
    void paintColumnLines(QPainter& painter);
    void handlePress(QMouseEvent* event);
    void handleRelease(QMouseEvent* event);
    void flushDelayedMouseEvents();
    ColumnDelegate* columnOf(const QModelIndex& index) const;
    void reopenEditor(QWidget* editor);
    void onClicked(const QModelIndex& index);
    // The key of the group whose title row the index is on, or false.
    bool groupTitleKey(const QModelIndex& index, std::string* key, bool* collapsible) const;
    void updateHotSpot(const QModelIndex& oldHover, const QPoint& pos);

    boost::shared_ptr<ListQtModel> model_;
    SortFilterProxyQtModel* proxy_ = nullptr;
    bool pressedOnGroup = false;
    QPersistentModelIndex hoverIndex_;
    bool pointingCursorEnabled = false;
    int hoveredHotSpotId_ = -1;
    HotSpotInfo hoveredHotSpot;
    QPoint pressPos;
    // A release on a selected cell that may start an edit waits for the
    // double-click interval; a press arriving meanwhile waits behind it.
    std::unique_ptr<QMouseEvent> pendingRelease;
    std::unique_ptr<QMouseEvent> pendingPress;
    QTimer* delayTimer = nullptr;
    bool suppressSelectedClickEdit = false;
    bool doubleClickInProgress = false;
    QPersistentModelIndex editIndex;
    bool committed = false;
    bool validating = false;
    bool inCurrentChange = false;
    bool keepEditing = false;
    bool reopenPending = false;
    bool pendingRefilter = false;
    bool hadGroupColumn = false;
    bool inactiveSelectionOnFocusOut = true;
    bool paletteSwapped = false;
    QPalette savedPalette;
    int sortIndicatorMode_ = 0;
    boost::shared_ptr<ScopedConnection> filterConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> widthConnections;
    std::vector<boost::shared_ptr<ScopedConnection>> modelConnections;
    int columnLinesMode = 1;
    std::set<int> columnsWithLines;
    bool fillEmptyArea = true;
    boost::shared_ptr<FillDelegate> defaultFillDelegate;
    std::map<int, boost::shared_ptr<FillDelegate>> columnFillDelegates;
    int fittedWidth = -1;
    int fittedHeight = -1;
    bool groupsCollapsible_ = true;
};
