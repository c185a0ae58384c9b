// Colour objects in a tree: the tree model whose nodes are ColorObjectItems
// (grey names for missing objects, disabled nodes for disabled objects, the
// item under the item role), and the tree view that keeps its model alive.
#pragma once

#include "Widgets/TreeQtModel.h"
#include "Widgets/TreeView.h"

#include <boost/shared_ptr.hpp>

class ColorObjectTreeQtModel : public TreeQtModel
{
public:
    ColorObjectTreeQtModel();
    ~ColorObjectTreeQtModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Tree nodes are never dragged.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class ColorObjectTreeView : public TreeView
{
public:
    explicit ColorObjectTreeView(QWidget* parent = nullptr);
    ~ColorObjectTreeView() override;

    // Shows the model and keeps it, releasing the one shown before.
    void setModel(const boost::shared_ptr<TreeQtModel>& model);
    boost::shared_ptr<TreeQtModel> model() const { return m_model; }

private:
    boost::shared_ptr<TreeQtModel> m_model;
};
