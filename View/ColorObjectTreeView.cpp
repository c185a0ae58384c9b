// The colour-object tree model and view.
#include "View/ColorObjectTreeView.h"

#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"

#include "Models/ColorObjectModel.h"

namespace {

ColorObjectItemPtr nodeItem(const TreeQtModel& model, const QModelIndex& index)
{
    // Every node of a colour-object tree holds a ColorObjectItem.
    const TreeNode* node = model.nodeFromIndex(index);
    return node ? boost::dynamic_pointer_cast<ColorObjectItem>(node->item()) : nullptr;
}

} // namespace

ColorObjectTreeQtModel::ColorObjectTreeQtModel() { registerColorObjectItemPtrMetaType(); }

ColorObjectTreeQtModel::~ColorObjectTreeQtModel() = default;

QVariant ColorObjectTreeQtModel::data(const QModelIndex& index, int role) const
{
    // Answered before the columns are asked: the columns read their node's
    // item through this role.
    if (role == ColorObjectItemRole) {
        const ColorObjectItemPtr item = index.isValid() ? nodeItem(*this, index) : nullptr;
        return item ? colorObjectItemVariant(item) : QVariant();
    }
    const QVariant value = TreeQtModel::data(index, role);
    if (value.isValid() || !index.isValid() || role != Qt::ForegroundRole)
        return value;
    const ColorObjectItemPtr item = nodeItem(*this, index);
    return colorObjectForeground(item ? item->colorObject() : nullptr);
}

Qt::ItemFlags ColorObjectTreeQtModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!index.isValid())
        return result;
    const ColorObjectItemPtr item = nodeItem(*this, index);
    return colorObjectItemFlags(result, item ? item->colorObject() : nullptr, ColorObjectItemFilter());
}

ColorObjectTreeView::ColorObjectTreeView(QWidget* parent) : TreeView(parent) {}

ColorObjectTreeView::~ColorObjectTreeView() = default;

void ColorObjectTreeView::setModel(const boost::shared_ptr<TreeQtModel>& model)
{
    TreeView::setModel(model);
    m_model = model;
}
