// Item trees shown to Qt views: nodes that own their children and report every
// change of the tree to the model, the model whose columns are column
// descriptions, and the filter that decides how a row filter treats parents.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ColumnQtModel.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ItemQtModelBase.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QAbstractItemModel>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class TreeQtModel;

class TreeNode : public boost::enable_shared_from_this<TreeNode>
{
public:
    TreeNode(TreeQtModel* model, TreeNode* parent, boost::shared_ptr<ItemModel> item);
    ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    boost::shared_ptr<ItemModel> item() const { return item_; }
    void setItem(const boost::shared_ptr<ItemModel>& item);

    int childCount() const { return static_cast<int>(children.size()); }
    // Null when i is out of range.
    boost::shared_ptr<TreeNode> child(int i) const;
    boost::shared_ptr<ItemModel> childItem(int i) const;
    boost::shared_ptr<TreeNode> appendChild(const boost::shared_ptr<ItemModel>& item);
    // Null, and nothing inserted, when position is past the last child.
    boost::shared_ptr<TreeNode> insertChild(const boost::shared_ptr<ItemModel>& item, int position);
    bool removeChild(int position);
    bool removeAllChildren();

    TreeNode* parent() const { return parent_; }
    TreeQtModel* model() const { return model_; }
    // -1 for the root and for a node no longer in its parent.
    int row() const;
    QModelIndex modelIndex(int column) const;
    QModelIndex parentIndex() const;

    void onItemChanged();

private:
    friend class TreeQtModel;

    // Index of this node as the parent of its children: invalid for the root.
    QModelIndex indexAsParent() const;
    // A subtree taken out of the tree (or outliving its model) no longer
    // reports to the model: its rows are gone from it.
    void detachFromModel(bool keepParent);

    TreeQtModel* model_;
    TreeNode* parent_;
    boost::shared_ptr<ItemModel> item_;
    std::vector<boost::shared_ptr<TreeNode>> children;
    boost::signals2::scoped_connection itemConnection;
};

extern template class ColumnQtModel<QAbstractItemModel>;

class TreeQtModel : public ItemQtModelBase, public ColumnQtModel<QAbstractItemModel>
{
public:
    TreeQtModel();
    ~TreeQtModel() override;

    boost::shared_ptr<TreeNode> rootNode() const { return root; }
    TreeNode* nodeFromIndex(const QModelIndex& index) const;

    void setColumn(const boost::shared_ptr<ColumnDelegate>& column) { setColumns(Columns{column}); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    friend class TreeNode;

    boost::shared_ptr<TreeNode> root;
};

class TreeFilterDelegate : public FilterDelegate
{
public:
    // Mode 0: the inner filter judges every row; 1: children always pass,
    // top-level rows are judged; 2 and 3: leaves are judged, a parent passes
    // when some row below it passes.
    TreeFilterDelegate(const boost::shared_ptr<FilterDelegate>& inner, int mode);
    ~TreeFilterDelegate() override;

    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override;
    bool isInactive() const override;

    boost::shared_ptr<FilterDelegate> inner() const { return inner_; }
    int mode() const { return mode_; }

private:
    bool acceptsSubtree(QAbstractItemModel* model, int row, const QModelIndex& parent) const;

    boost::shared_ptr<FilterDelegate> inner_;
    boost::signals2::scoped_connection innerConnection;
    int mode_;
};

boost::shared_ptr<TreeFilterDelegate> makeTreeFilter(const boost::shared_ptr<FilterDelegate>& inner, int mode);
