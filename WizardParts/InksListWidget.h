// A table of inks that a screen fills and whose selection it reads: the
// ink names, optionally their ink books. Rows can be copied and dragged out;
// nothing is pasted or dropped in.
#pragma once

#include "View/ColorObjectListView.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class ColorObjectGroupModel;
class ColorObjectModel;

class InksListWidget : public ColorObjectListView
{
public:
    InksListWidget(QWidget* parent, bool withBookColumn);
    ~InksListWidget() override;

    // Replaces the inks shown, in order.
    void setInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks);
    // The inks of the selected rows, in the selection's order.
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedInks() const;
    // Rows for which the predicate is true are shown disabled and cannot be
    // selected.
    void setItemFilter(const ColorObjectItemFilter& filter);

    boost::signals2::signal<void()> inkSelectionChanged;

private:
    boost::shared_ptr<ColorObjectGroupModel> m_group;
    boost::shared_ptr<ColorObjectListQtModel> m_model;
    QMetaObject::Connection m_selectionConnection;
};
