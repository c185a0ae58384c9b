// The table view of every list: shows a ListQtModel through the sort and
// filter proxy, takes its columns from the model's column descriptions, and
// paints filler rows below the last row and optional lines between columns.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/SelectionSignal.h"
#include "Widgets/InactiveSelectionPalette.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListViewBackground.h"
#include "Widgets/ListViewClickDelay.h"
#include "Widgets/ListViewHotSpots.h"
#include "Widgets/ListViewSizing.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QTableView>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class ScopedConnection;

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
    void fitHeightToRows(int rows, int mode) { applyHeight(heightForRows(rows), mode); }
    int heightForRows(int rows) const { return sizing.heightForRows(rows); }
    // The rows the view asks room for in its size hint, measured again
    // each time it shows (its header has its height then); -1 for none.
    void setVisibleRowCount(int rows);
    int visibleRowCount() const { return visibleRowCount_; }
    void applyWidth(int width, int mode) { sizing.applyWidth(width, mode); }
    void applyHeight(int height, int mode) { sizing.applyHeight(height, mode); }
    QSize sizeHint() const override;

    // The filler rows and column lines.
    ListViewBackground& background() { return background_; }
    void setFillEmptyArea(bool on) { background_.setFillEmptyArea(on); }
    void setFillDelegate(const boost::shared_ptr<FillDelegate>& delegate) { background_.setFillDelegate(delegate); }
    void setColumnFillDelegate(int column, const boost::shared_ptr<FillDelegate>& delegate)
    {
        background_.setColumnFillDelegate(column, delegate);
    }
    void setColumnLinesVisible(bool on) { background_.setColumnLinesVisible(on); }
    void setColumnLineVisible(int column, bool on) { background_.setColumnLineVisible(column, on); }
    void setInactiveSelectionOnFocusOut(bool on) { inactiveSelection.setEnabled(on); }

    // Hot spots are tracked and reported only while the pointing cursor is on.
    const ListViewHotSpots& hotSpots() const { return hotSpots_; }
    void setPointingCursorEnabled(bool on) { hotSpots_.setPointingCursorEnabled(on); }
    bool isPointingCursorEnabled() const { return hotSpots_.isPointingCursorEnabled(); }
    int hoveredHotSpotId() const { return hotSpots_.hoveredHotSpotId(); }
    QModelIndex hotSpotIndex() const { return hotSpots_.hotSpotIndex(); }
    QModelIndex hoverIndex() const { return hotSpots_.hoverIndex(); }

    int groupColumn() const;
    bool isGroupColumn(const QModelIndex& index) const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    using QTableView::edit;

    // The whole text of a cell too narrow to show it, which the cell's tool
    // tip shows; empty when the text fits or the cell has a tool tip of its
    // own (index of the view's model).
    QString cutCellText(const QModelIndex& index) const;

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
    void timerEvent(QTimerEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Only a ListQtModel may be attached, through the overload above.
    using QTableView::setModel;

    void setUpColumns(const Columns& columns);
    void onColumnsAboutToChange(const Columns& oldColumns);
    void onColumnWidthChanged(const ColumnDelegate* column, int width);
    void allowSectionWidth(int width);
    void onListChanged(bool inserted);
    // Widens columns whose cells are cut, left to right, into the room the
    // view has beside its columns; never narrows one nor takes the room the
    // stretching last column needs for its title.
    void widenCutColumnsIntoFreeRoom();
    // Gives back, right to left, the width widened columns took beside the
    // others when the view narrows, as far as their sections run past its
    // edge; never below a column's own width.
    void narrowWidenedColumnsToTheRoom();
    // The width the sections take, a stretching last one counted at the
    // least it shrinks to.
    int widthColumnsNeed() const;
    int widestCellOfColumn(int column) const;
    void refilterWhenVisible();
    void updateSortIndicator(bool keepShown);
    void handlePress(QMouseEvent* event);
    void handleRelease(QMouseEvent* event);
    ColumnDelegate* columnOf(const QModelIndex& index) const;
    void reopenEditor(QWidget* editor);
    void onClicked(const QModelIndex& index);
    // The key of the group whose title row the index is on, or false.
    bool groupTitleKey(const QModelIndex& index, std::string* key, bool* collapsible) const;

    boost::shared_ptr<ListQtModel> model_;
    SortFilterProxyQtModel* proxy_ = nullptr;
    ListViewBackground background_;
    ListViewSizing sizing;
    ListViewHotSpots hotSpots_;
    ListViewClickDelay clickDelay;
    InactiveSelectionPalette inactiveSelection;
    bool pressedOnGroup = false;
    // The toolkit opens the edit of a clicked selected cell from a timer,
    // after the double-click interval; a double click since that click
    // cancels it.
    bool inTimerEvent = false;
    // The header's smallest section as the style gives it, and as the view
    // lowered it for its narrow columns.
    int styleMinimumSection = 0;
    int ownMinimumSection = -1;
    bool doubleClickSinceSelectedClick = false;
    QPoint pressPos;
    QPersistentModelIndex editIndex;
    bool committed = false;
    bool validating = false;
    bool inCurrentChange = false;
    bool keepEditing = false;
    bool reopenPending = false;
    bool pendingRefilter = false;
    bool hadGroupColumn = false;
    int sortIndicatorMode_ = 0;
    // The mode of the last fit of the width to the columns, -1 for none.
    int widthFitMode = -1;
    int visibleRowCount_ = -1;
    // Per section, the pixels it took beside the columns for its cut cells.
    std::map<int, int> widenedToCells;
    boost::shared_ptr<ScopedConnection> filterConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> widthConnections;
    std::vector<boost::shared_ptr<ScopedConnection>> modelConnections;
    bool groupsCollapsible_ = true;
};
