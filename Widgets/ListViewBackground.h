// What a list view paints below and between its cells: filler rows from the
// last row to the bottom of the viewport, painted by a fill delegate per
// column, and the lines between columns.
#pragma once

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>

class FillDelegate;
class QPainter;
class QTableView;

class ListViewBackground
{
public:
    explicit ListViewBackground(QTableView* view);

    void setFillEmptyArea(bool on);
    void setFillDelegate(const boost::shared_ptr<FillDelegate>& delegate);
    void setColumnFillDelegate(int column, const boost::shared_ptr<FillDelegate>& delegate);
    void clearColumnFillDelegates() { columnFillDelegates.clear(); }
    // All or no column lines; setColumnLineVisible switches to a chosen set.
    void setColumnLinesVisible(bool on);
    void setColumnLineVisible(int column, bool on);

    // Paints on the view's viewport after the cells.
    void paint();

private:
    void paintFillerRows(QPainter& painter);
    void paintColumnLines(QPainter& painter);

    QTableView* view;
    bool fillEmptyArea = true;
    boost::shared_ptr<FillDelegate> defaultFillDelegate;
    std::map<int, boost::shared_ptr<FillDelegate>> columnFillDelegates;
    // 0 every line, 1 none, 2 those of columnsWithLines.
    int columnLinesMode = 1;
    std::set<int> columnsWithLines;
};
