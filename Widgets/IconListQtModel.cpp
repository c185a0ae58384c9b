#include "Widgets/IconListQtModel.h"

#include "Widgets/IconItemDelegate.h"
#include "Widgets/Style.h"

IconListQtModel::IconListQtModel(QObject* parent) : ListRowsQtModel(parent) {}

IconListQtModel::~IconListQtModel() = default;

QColor IconListQtModel::backgroundColor() const { return viewBackgroundColor(); }

void IconListQtModel::refreshAll()
{
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0));
}

QVariant IconListQtModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= holderCount())
        return QVariant();
    if (role == Qt::BackgroundRole)
        return QVariant::fromValue(backgroundColor());
    if (role == ItemModelRole)
        return QVariant::fromValue(rawHolderAt(index.row())->item);
    return QVariant();
}

bool IconListQtModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && role == Qt::EditRole && itemDelegate_ && itemDelegate_->dataSetter())
        return itemDelegate_->dataSetter()(index, value);
    return QAbstractListModel::setData(index, value, role);
}

Qt::ItemFlags IconListQtModel::flags(const QModelIndex& index) const
{
    // The root keeps Qt's flags: views treat a selectable root as an item.
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsSelectable : flags;
}
