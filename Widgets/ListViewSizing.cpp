/*
 * Works out the height a number of rows needs and keeps fitted sizes for the view's size hint.
 */
#include "Widgets/ListViewSizing.h"

#include "Widgets/ColumnViews.h"

#include <QHeaderView>
#include <QTableView>

int ListViewSizing::heightForRows(int rows) const
{
    // Five rows of 20, a header of 24 and a frame of 1 give 100 + 24 + 2 = 126.
    return rows * view->verticalHeader()->defaultSectionSize() + view->horizontalHeader()->height()
           + 2 * view->frameWidth();
}

void ListViewSizing::applyWidth(int width, int mode) { columnviews::applyWidthMode(view, width, mode, &fittedWidth); }

void ListViewSizing::applyHeight(int height, int mode)
{
    switch (mode) {
    case 0:
        fittedHeight = height;
        // Makes the layout ask for the size hint again.
        view->updateGeometry();
        break;
    case 1: view->setMinimumHeight(height); break;
    case 2: view->setFixedHeight(height); break;
    default: break;
    }
}

QSize ListViewSizing::adjustedHint(QSize hint) const
{
    // Negative means not fitted; zero counts as a fitted size.
    if (fittedWidth >= 0)
        hint.setWidth(fittedWidth);
    if (fittedHeight >= 0)
        hint.setHeight(fittedHeight);
    return hint;
}
