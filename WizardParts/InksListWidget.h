// What the ink confirmation dialog needs of the ink-book explorer: a list
// of inks with their names, optionally their ink books, and how each ink
// is defined.
#pragma once

#include "View/ColorObjectListView.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;

class InksListWidget : public ColorObjectListView
{
public:
    InksListWidget(QWidget* parent, bool withBookColumn);
    ~InksListWidget() override;

    // Replaces the inks shown, in order.
    void setInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks);
    // The inks of the selected rows, from the top.
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedInks() const;
    // Rows for which the predicate is true are shown disabled and cannot be
    // selected.
    void setItemFilter(const ColorObjectItemFilter& filter);

private:
    boost::shared_ptr<ColorObjectListQtModel> m_model;
};
