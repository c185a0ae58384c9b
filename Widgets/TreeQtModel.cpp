// The tree model: nodes that own their subtrees and announce every insert,
// removal and change to the model, index and data mapping over the column
// descriptions, and the parent-aware filter.
#include "Widgets/TreeQtModel.h"

#include "Widgets/ListQtModel.h"

TreeNode::TreeNode(TreeQtModel* model, TreeNode* parent, boost::shared_ptr<ItemModel> item)
    : model_(model), parent_(parent), item_(std::move(item))
{
    if (item_)
        item_->watchChanges([this](const ItemModel*) { onItemChanged(); }, &itemConnection);
}

TreeNode::~TreeNode() = default;

void TreeNode::setItem(const boost::shared_ptr<ItemModel>& item)
{
    if (item == item_)
        return;
    // Watch the item the row now shows; the old one no longer speaks for it.
    itemConnection.disconnect();
    item_ = item;
    if (item_)
        item_->watchChanges([this](const ItemModel*) { onItemChanged(); }, &itemConnection);
    onItemChanged();
}

boost::shared_ptr<TreeNode> TreeNode::child(int i) const
{
    if (i < 0 || i >= childCount())
        return boost::shared_ptr<TreeNode>();
    return children[static_cast<std::size_t>(i)];
}

boost::shared_ptr<ItemModel> TreeNode::childItem(int i) const
{
    const boost::shared_ptr<TreeNode> node = child(i);
    return node ? node->item() : boost::shared_ptr<ItemModel>();
}

boost::shared_ptr<TreeNode> TreeNode::appendChild(const boost::shared_ptr<ItemModel>& item)
{
    return insertChild(item, childCount());
}

boost::shared_ptr<TreeNode> TreeNode::insertChild(const boost::shared_ptr<ItemModel>& item, int position)
{
    if (position < 0 || position > childCount())
        return boost::shared_ptr<TreeNode>();
    boost::shared_ptr<TreeNode> node(new TreeNode(model_, this, item));
    if (model_)
        model_->beginInsertRows(indexAsParent(), position, position);
    children.insert(children.begin() + position, node);
    if (model_)
        model_->endInsertRows();
    return node;
}

bool TreeNode::removeChild(int position)
{
    if (position < 0 || position >= childCount())
        return false;
    if (model_)
        model_->beginRemoveRows(indexAsParent(), position, position);
    // Held until the model has finished the removal: items released by the
    // subtree may call back into code that reads the model.
    const boost::shared_ptr<TreeNode> removed = children[static_cast<std::size_t>(position)];
    children.erase(children.begin() + position);
    if (model_)
        model_->endRemoveRows();
    removed->detachFromModel(false);
    return true;
}

bool TreeNode::removeAllChildren()
{
    if (children.empty())
        return false;
    if (model_)
        model_->beginRemoveRows(indexAsParent(), 0, childCount() - 1);
    std::vector<boost::shared_ptr<TreeNode>> removed;
    removed.swap(children);
    if (model_)
        model_->endRemoveRows();
    for (const auto& node : removed)
        node->detachFromModel(false);
    return true;
}

int TreeNode::row() const
{
    if (!parent_)
        return -1;
    const auto& siblings = parent_->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

QModelIndex TreeNode::modelIndex(int column) const
{
    const int r = row();
    if (!model_ || r < 0 || column < 0 || column >= model_->columnCount())
        return QModelIndex();
    return model_->createIndex(r, column, const_cast<TreeNode*>(this));
}

QModelIndex TreeNode::parentIndex() const { return parent_ ? parent_->modelIndex(0) : QModelIndex(); }

QModelIndex TreeNode::indexAsParent() const
{
    const int r = row();
    if (!model_ || r < 0)
        return QModelIndex();
    return model_->createIndex(r, 0, const_cast<TreeNode*>(this));
}

void TreeNode::onItemChanged()
{
    const int r = row();
    if (!model_ || r < 0 || model_->columnCount() == 0)
        return;
    auto* self = const_cast<TreeNode*>(this);
    Q_EMIT model_->dataChanged(model_->createIndex(r, 0, self),
                               model_->createIndex(r, model_->columnCount() - 1, self));
}

void TreeNode::detachFromModel(bool keepParent)
{
    model_ = nullptr;
    if (!keepParent)
        parent_ = nullptr;
    for (const auto& node : children)
        node->detachFromModel(true);
}

TreeQtModel::TreeQtModel() : root(new TreeNode(this, nullptr, boost::shared_ptr<ItemModel>()))
{
    registerItemModelPtrMetaType();
}

TreeQtModel::~TreeQtModel()
{
    // Nodes that others still hold must not report to a model that is gone.
    for (const auto& node : root->children)
        node->detachFromModel(false);
}

TreeNode* TreeQtModel::nodeFromIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return root.get();
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex TreeQtModel::index(int row, int column, const QModelIndex& parent) const
{
    // Children hang only under column 0.
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    if (column < 0 || column >= columnCount())
        return QModelIndex();
    TreeNode* node = nodeFromIndex(parent);
    const boost::shared_ptr<TreeNode> child = node ? node->child(row) : boost::shared_ptr<TreeNode>();
    return child ? createIndex(row, column, child.get()) : QModelIndex();
}

QModelIndex TreeQtModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    TreeNode* parentNode = nodeFromIndex(index)->parent();
    if (!parentNode || parentNode == root.get())
        return QModelIndex();
    return createIndex(parentNode->row(), 0, parentNode);
}

int TreeQtModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as index() says.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    TreeNode* node = nodeFromIndex(parent);
    return node ? node->childCount() : 0;
}

int TreeQtModel::columnCount(const QModelIndex&) const { return static_cast<int>(columns().size()); }

QVariant TreeQtModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && suppressText())
        return QString("");
    if (role == Qt::DecorationRole && suppressDecoration())
        return QVariant();
    if (!index.isValid() || index.column() < 0 || index.column() >= columnCount())
        return QVariant();
    if (role == ItemModelRole)
        return QVariant::fromValue(nodeFromIndex(index)->item());
    const QVariant value = columnAt(index.column())->data(index, role);
    return role == Qt::DecorationRole ? untintedIcon(value) : value;
}

QVariant TreeQtModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && isHeaderTextSuppressed())
        return QString("");
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
        return columnAt(section)->headerData(role);
    return QVariant();
}

TreeFilterDelegate::TreeFilterDelegate(const boost::shared_ptr<FilterDelegate>& inner, int mode)
    : inner_(inner), mode_(mode)
{
    if (inner_)
        innerConnection = inner_->changed.connect([this] { changed(); });
}

TreeFilterDelegate::~TreeFilterDelegate() = default;

bool TreeFilterDelegate::acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const
{
    if (!inner_)
        return true;
    switch (mode_) {
    case 1: return parent.isValid() || inner_->acceptsRow(model, row, parent);
    case 2:
    case 3: return acceptsSubtree(model, row, parent);
    default: return inner_->acceptsRow(model, row, parent);
    }
}

bool TreeFilterDelegate::acceptsSubtree(QAbstractItemModel* model, int row, const QModelIndex& parent) const
{
    const QModelIndex index = model->index(row, 0, parent);
    const int children = model->rowCount(index);
    if (children < 1)
        return inner_->acceptsRow(model, row, parent);
    for (int child = 0; child < children; ++child)
        if (acceptsSubtree(model, child, index))
            return true;
    return false;
}

bool TreeFilterDelegate::isInactive() const { return !inner_ || inner_->isInactive(); }

boost::shared_ptr<TreeFilterDelegate> makeTreeFilter(const boost::shared_ptr<FilterDelegate>& inner, int mode)
{
    return boost::shared_ptr<TreeFilterDelegate>(new TreeFilterDelegate(inner, mode));
}
