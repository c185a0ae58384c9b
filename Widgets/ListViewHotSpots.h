// Which cell the pointer is over and which of the cell's click areas: a
// list view reports clicks on an area and, while its pointing cursor is on,
// shows the pointing hand over areas of kind 0 and repaints the cells whose
// area changed.
#pragma once

#include "Widgets/ColumnDelegate.h"

#include <QPersistentModelIndex>

#include <functional>

class QPoint;
class QTableView;

class ListViewHotSpots
{
public:
    using ColumnOf = std::function<const ColumnDelegate*(const QModelIndex&)>;

    ListViewHotSpots(QTableView* view, ColumnOf columnOf) : view(view), columnOf(std::move(columnOf)) {}

    void setPointingCursorEnabled(bool on);
    bool isPointingCursorEnabled() const { return pointingCursorEnabled; }
    int hoveredHotSpotId() const { return hoveredHotSpotId_; }
    const HotSpotInfo& hoveredHotSpot() const { return hoveredHotSpot_; }
    QModelIndex hotSpotIndex() const { return hoveredHotSpotId_ >= 0 ? QModelIndex(hoverIndex_) : QModelIndex(); }
    QModelIndex hoverIndex() const { return hoverIndex_; }
    // A click on the released index reaches a hot spot.
    bool clickHitsHotSpot(const QModelIndex& index) const
    {
        return hoveredHotSpotId_ >= 0 && pointingCursorEnabled && index.isValid();
    }

    // The pointer moved to pos (viewport coordinates; off the view when
    // negative); returns the index hovered before.
    QModelIndex moveTo(const QPoint& pos);
    // The pointer left the view; returns the index hovered before.
    QModelIndex leave();
    // The view got the focus with the pointer at pos: no cell was hovered.
    void enterAt(const QPoint& pos);

private:
    void updateHotSpot(const QModelIndex& oldHover, const QPoint& pos);

    QTableView* view;
    ColumnOf columnOf;
    QPersistentModelIndex hoverIndex_;
    bool pointingCursorEnabled = false;
    int hoveredHotSpotId_ = -1;
    HotSpotInfo hoveredHotSpot_;
};
