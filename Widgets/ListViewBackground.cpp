/*
 * Draws the parts of a table view that no cell covers. The setters only record a choice and
 * schedule a repaint of the viewport; drawing waits for paint(), which shares one painter between
 * two passes, fillers first, so that column lines run over the filler cells too.
 */
#include "Widgets/ListViewBackground.h"

#include "Widgets/SortFilterProxyQtModel.h"
#include "Widgets/Style.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

ListViewBackground::ListViewBackground(QTableView* view) : view(view), defaultFillDelegate(new FillDelegate(view)) {}

void ListViewBackground::setFillEmptyArea(bool on)
{
    if (fillEmptyArea == on)
        return;
    fillEmptyArea = on;
    view->viewport()->update();
}

void ListViewBackground::setFillDelegate(const boost::shared_ptr<FillDelegate>& delegate)
{
    defaultFillDelegate = delegate;
    view->viewport()->update();
}

void ListViewBackground::setColumnFillDelegate(int column, const boost::shared_ptr<FillDelegate>& delegate)
{
    columnFillDelegates[column] = delegate;
    view->viewport()->update();
}

void ListViewBackground::setColumnLinesVisible(bool on)
{
    columnLinesMode = on ? 0 : 1;
    view->viewport()->update();
}

void ListViewBackground::setColumnLineVisible(int column, bool on)
{
    // Naming a single column leaves the all-or-none modes. The set outlives those modes: columns 1
    // and 3 chosen earlier show their lines again once column 2 is switched on.
    columnLinesMode = 2;
    if (on)
        columnsWithLines.insert(column);
    else
        columnsWithLines.erase(column);
    view->viewport()->update();
}

void ListViewBackground::paint()
{
    // Must run during the viewport's paint event, since Qt paints on a widget only there.
    if (!fillEmptyArea && columnLinesMode == 1)
        return;
    QPainter painter(view->viewport());
    if (fillEmptyArea)
        paintFillerRows(painter);
    if (columnLinesMode == 0 || columnLinesMode == 2)
        paintColumnLines(painter);
}

void ListViewBackground::paintFillerRows(QPainter& painter)
{
    QAbstractItemModel* shown = view->model();
    const int rows = shown ? shown->rowCount() : 0;
    int y = 0;
    int row = 0;
    if (rows > 0) {
        const int last = rows - 1;
        // bottom() is the last pixel inside the row, so a row covering 80 to 99 puts the first
        // filler at 100.
        y = view->visualRect(shown->index(last, 0)).bottom() + 1;
        row = last + 1;
    }
    int height = view->verticalHeader()->defaultSectionSize();
    // The loop below advances by this height and would never end with zero.
    if (height < 1)
        height = ::rowHeight();
    QHeaderView* header = view->horizontalHeader();
    const QRect area = view->viewport()->rect();
    for (; y <= area.bottom(); y += height, ++row) {
        int x = header->sectionViewportPosition(0);
        for (int i = 0; i < header->count() && x <= area.right(); ++i) {
            const int width = header->sectionSize(i);
            const QRect cell(x, y, width, height);
            const auto found = columnFillDelegates.find(i);
            // A column's own entry wins even when it holds a null pointer, which leaves that
            // column unfilled.
            FillDelegate* delegate =
                found != columnFillDelegates.end() ? found->second.get() : defaultFillDelegate.get();
            if (delegate)
                delegate->paint(&painter, cell, row, i);
            x += width;
        }
    }
}

void ListViewBackground::paintColumnLines(QPainter& painter)
{
    painter.setPen(borderColor());
    QHeaderView* header = view->horizontalHeader();
    const QRect area = view->viewport()->rect();
    int x = header->sectionViewportPosition(0);
    for (int i = 0; i < header->count(); ++i) {
        x += header->sectionSize(i);
        // x is already the next column's left edge, so the line takes this column's last pixel:
        // widths 100 and 50 from 0 give lines at 99 and 149.
        if (x - 1 > area.right())
            break;
        if (columnLinesMode == 0 || columnsWithLines.count(i))
            painter.drawLine(x - 1, area.top(), x - 1, area.bottom());
    }
}
