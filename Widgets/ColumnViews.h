// What the list, tree and icon views do alike with their column
// descriptions: hand out and take back the columns' item delegates, decorate
// the header sections, and fit the view's width to its columns.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/SelectionSignal.h"
#include "Widgets/ColumnDelegate.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class QAbstractItemView;
class ScopedConnection;

namespace columnviews {

using Columns = std::vector<boost::shared_ptr<ColumnDelegate>>;

// Removes the views' item delegates of the old columns; a delegate serving
// several columns is deleted once.
void dropColumnDelegates(QAbstractItemView* view, const Columns& oldColumns);
// Header pixmaps (where no check box or drop-down is shown) and tool tips of
// the columns, when the header is the toolkit's own.
void decorateHeader(QHeaderView* header, const Columns& columns);
// Widens the sections whose title would be elided at their width in the
// header's font and style (with the sort mark where it is shown).
void fitSectionsToTitles(QHeaderView* header, const Columns& columns);

// Gives the view a fresh selection model over its model (a child of that
// model) and forwards the selection changes; the connection ends the forwarding.
boost::shared_ptr<ScopedConnection> installSelectionModel(QAbstractItemView* view, SelectionSignal& forwardTo);

// An editor kept open for a correction loses the focus while Qt closes it:
// reopen runs once the closing events are through, with the editor, or null
// when it went meanwhile.
void scheduleEditorReopen(QAbstractItemView* view, QWidget* editor, const boost::function<void(QWidget*)>& reopen);

// Mode 0 makes the width the size hint's (kept in *preferred), 1 the
// minimum, 2 the fixed width; other modes do nothing.
void applyWidthMode(QWidget* view, int width, int mode, int* preferred);

// The width that shows every column: contents-sized columns are sized first
// and measured, the others take their described width.
template <class View>
int widthForColumns(View& view, const Columns& columns)
{
    int width = 0;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const ColumnDelegate& column = *columns[static_cast<std::size_t>(i)];
        if (column.resizeMode() == QHeaderView::ResizeToContents) {
            view.resizeColumnToContents(i);
            width += view.columnWidth(i);
        } else {
            width += column.width();
        }
    }
    width += 2 * view.frameWidth();
    // A bar that is always on counts before the view is first shown too.
    if (view.verticalScrollBar()->isVisible())
        width += view.verticalScrollBar()->width();
    else if (view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += view.verticalScrollBar()->sizeHint().width();
    return width;
}

} // namespace columnviews
