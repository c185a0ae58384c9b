/*
 * Tracks the hovered cell and the click area under the pointer. moveTo, leave and enterAt each set
 * the hovered index first and then call updateHotSpot, which looks the area up afresh, sets the
 * cursor and requests repaints.
 */
#include "Widgets/ListViewHotSpots.h"

#include <QTableView>

void ListViewHotSpots::setPointingCursorEnabled(bool on)
{
    if (pointingCursorEnabled == on)
        return;
    pointingCursorEnabled = on;
    if (on) {
        // Moves reach the cells through the viewport, so it tracks as well.
        view->setAttribute(Qt::WA_MouseTracking);
        view->viewport()->setMouseTracking(true);
    } else
        view->setCursor(Qt::ArrowCursor);
}

QModelIndex ListViewHotSpots::moveTo(const QPoint& pos)
{
    // Copied before the overwrite, because updateHotSpot needs the former cell to repaint it.
    const QModelIndex old = hoverIndex_;
    hoverIndex_ = view->indexAt(pos);
    updateHotSpot(old, pos);
    return old;
}

QModelIndex ListViewHotSpots::leave()
{
    const QModelIndex old = hoverIndex_;
    hoverIndex_ = QModelIndex();
    updateHotSpot(old, QPoint(-1, -1));
    return old;
}

void ListViewHotSpots::enterAt(const QPoint& pos)
{
    hoverIndex_ = view->indexAt(pos);
    updateHotSpot(QModelIndex(), pos);
}

void ListViewHotSpots::updateHotSpot(const QModelIndex& oldHover, const QPoint& pos)
{
    const QModelIndex index = view->indexAt(pos);
    // The former cell needs a repaint only if one of its areas was hovered.
    const QModelIndex previous = hoveredHotSpotId_ >= 0 ? oldHover : QModelIndex();
    const int previousId = hoveredHotSpotId_;
    hoveredHotSpotId_ = -1;
    hoveredHotSpot_ = HotSpotInfo();
    bool pointing = false;

    if (const ColumnDelegate* column = index.isValid() ? columnOf(index) : nullptr) {
        const std::vector<HotSpotInfo> areas = column->clickAreas(index);
        const QRect cell = view->visualRect(index);
        if (!areas.empty() && !cell.isNull()) {
            // Areas are relative to the cell: with the cell at (100, 40), a pointer at (110, 45)
            // tests as (10, 5).
            const QPoint local = pos - cell.topLeft();
            for (const HotSpotInfo& area : areas) {
                // A null rectangle stands for the whole cell. The first match wins, so the order
                // of the areas decides overlaps.
                if (area.rect.isNull() || area.rect.contains(local)) {
                    hoveredHotSpotId_ = area.id;
                    hoveredHotSpot_ = area;
                    pointing = area.kind == 0;
                    break;
                }
            }
        }
    }

    view->setCursor(pointing && pointingCursorEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (pointingCursorEnabled && hoveredHotSpotId_ != previousId) {
        if (previous.isValid())
            view->update(previous);
        if (hoveredHotSpotId_ >= 0)
            view->update(hoverIndex_);
    }
}
