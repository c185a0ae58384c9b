// The tree counterpart of the list view: shows a TreeQtModel through its own
// sort and filter proxy, with the toolkit's header, delegates and palette, and
// takes its columns from the model's column descriptions.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/SelectionSignal.h"
#include "Widgets/SortFilterProxyQtModel.h"
#include "Widgets/TreeQtModel.h"

#include <QItemSelection>
#include <QTreeView>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class ScopedConnection;

class TreeView : public QTreeView
{
public:
    using Columns = TreeQtModel::Columns;

    boost::signals2::signal<void(const QItemSelection& selected, const QItemSelection& deselected)>
        selectionChangedSignal;

    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // Each model gets a fresh proxy and selection model; null detaches.
    void setModel(const boost::shared_ptr<TreeQtModel>& model);
    boost::shared_ptr<TreeQtModel> model() const { return model_; }
    SortFilterProxyQtModel* proxy() const { return proxy_; }
    void setFilter(const boost::shared_ptr<FilterDelegate>& filter);
    boost::shared_ptr<FilterDelegate> filter() const { return proxy_->filter(); }
    void setLessThan(const SortFilterProxyQtModel::NaturalLessThan& lessThan, bool resetSort);
    void resetSort();

    // Modes: 0 size hint only, 1 minimum, 2 fixed; others do nothing.
    void fitWidthToColumns(int mode);
    void applyWidth(int width, int mode);
    QSize sizeHint() const override;

    using QTreeView::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The delegates paint no focus rectangle: the view frames the current
    // row while it has the focus.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Only a TreeQtModel may be attached, through the overload above.
    using QTreeView::setModel;

    void onColumnsAboutToChange(const Columns& columns);
    void setUpColumns(const Columns& columns);
    void onFilterChanged();
    void onSectionClicked();

    boost::shared_ptr<TreeQtModel> model_;
    std::vector<boost::shared_ptr<ScopedConnection>> modelConnections;
    SortFilterProxyQtModel* proxy_ = nullptr;
    boost::shared_ptr<ScopedConnection> filterConnection;
    int preferredWidth = -1;
};
