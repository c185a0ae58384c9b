// The list of sections at the top of the colour-object selector: the
// children of a root collection, one of them selected, and a signal with the
// selected section (null unless exactly one row is selected).
#pragma once

#include "View/ColorObjectListView.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class ColorObjectWithChildrenModel;

class SelectorSectionListView : public ColorObjectListView
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<ColorObjectWithChildrenModel>&)> sectionSelected;

    explicit SelectorSectionListView(QWidget* parent = nullptr);
    ~SelectorSectionListView() override;

    // Shows the root's children, no taller than its rows, in their own
    // order, and selects the root's first section (row 0 when the root names
    // none or a row past the end); no rows, no selection.
    void setContents(const boost::shared_ptr<ColorObjectWithChildrenModel>& root);
    boost::shared_ptr<ColorObjectWithChildrenModel> selectedSection() const;
    // Selects the row of this very model; nothing when no row shows it.
    void selectSection(const boost::shared_ptr<ColorObjectWithChildrenModel>& section);

private:
    boost::signals2::scoped_connection selectedConnection;
};
