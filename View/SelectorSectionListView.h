// The list of sections at the top of the colour-object selector: the
// children of a root collection, one of them selected, and a signal with the
// selected section (null unless exactly one row is selected).
#pragma once

#include "View/ColorObjectListView.h"
#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>

class ColorObjectWithChildrenModel;
class QModelIndex;

// The order of the section list: the leading rows keep their model order
// ahead of the rest, which follow by name without regard to case.
class SectionComparator
{
public:
    void setLeadingRowCount(int count) { leadingRows = count; }
    int leadingRowCount() const { return leadingRows; }

    bool lessThan(const QModelIndex& a, const QModelIndex& b) const;

private:
    int leadingRows = 0;
};

class SelectorSectionListView : public ColorObjectListView
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<ColorObjectWithChildrenModel>&)> sectionSelected;

    explicit SelectorSectionListView(QWidget* parent = nullptr);
    ~SelectorSectionListView() override;

    // Shows the root's children, no taller than its rows: a group's leading
    // children first in their own order, the rest by name. Selects the first
    // row after the leading ones (row 0 when there is none); no rows, no
    // selection.
    void setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& root);
    boost::shared_ptr<ColorObjectWithChildrenModel> selectedSection() const;
    // Selects the row of this very model; nothing when no row shows it.
    void selectSection(const boost::shared_ptr<ColorObjectWithChildrenModel>& section);

    boost::shared_ptr<SectionComparator> comparator() const { return m_comparator; }

private:
    boost::shared_ptr<SectionComparator> m_comparator;
    boost::signals2::scoped_connection selectedConnection;
};
