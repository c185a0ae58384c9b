// How a list view fits its size to its columns or rows: as its size hint
// (mode 0), its minimum (1) or its fixed size (2); other modes do nothing.
#pragma once

#include <QSize>

class QTableView;

class ListViewSizing
{
public:
    explicit ListViewSizing(QTableView* view) : view(view) {}

    int heightForRows(int rows) const;
    void applyWidth(int width, int mode);
    void applyHeight(int height, int mode);
    // The scroll area's hint with the fitted width and height put in.
    QSize adjustedHint(QSize hint) const;

private:
    QTableView* view;
    int fittedWidth = -1;
    int fittedHeight = -1;
};
