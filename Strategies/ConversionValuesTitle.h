// The floating "CONVERSION VALUES" title of the exceptions list: over the
// channel columns, between the search field and the total, elided where a
// neighbour covers it and hidden when neither leaves it room.
#pragma once

#include <QRect>

class ElidingLabel;
class QHeaderView;
class QSize;
class QWidget;

class ConversionValuesTitle
{
public:
    struct Placement
    {
        QRect geometry;
        Qt::TextElideMode elideMode = Qt::ElideNone;
        bool visible = false;
    };

    // The title is a child of the panel that holds the list and its neighbours.
    ConversionValuesTitle(QWidget* panel, QWidget* list, QHeaderView* header, QWidget* searchField,
                          QWidget* totalLabel);

    ElidingLabel* label() const { return m_label; }
    // Follows the header's first channel column.
    void place();
    // x the first channel column's left edge, size the title's size hint,
    // top its top edge, searchRight and totalLeft the neighbours' edges.
    static Placement placement(int x, const QSize& size, int top, int searchRight, int totalLeft);

private:
    ElidingLabel* m_label;
    QWidget* m_list;
    QHeaderView* m_header;
    QWidget* m_searchField;
    QWidget* m_totalLabel;
};
