// Row holders that follow a source list, and the table model over them.
#include "Widgets/ListQtModel.h"

#include <QIcon>
#include <QPixmap>
#include <QSortFilterProxyModel>

#include <boost/make_shared.hpp>

#include <iterator>
#include <set>

int registerItemModelPtrMetaType()
{
    static const int id = qRegisterMetaType<ItemModelPtr>("ItemModelPtr");
    return id;
}

ItemModelPtr itemModelFromIndex(const QModelIndex& index)
{
    const QVariant value = index.data(ItemModelRole);
    return value.canConvert<ItemModelPtr>() ? value.value<ItemModelPtr>() : ItemModelPtr();
}

ItemHolder::ItemHolder() = default;
ItemHolder::~ItemHolder() = default;

ListQtModelBase::ListQtModelBase() : source_(new ListModel)
{
    onSourceInserted(0, source_->size());
    insertedConnection = source_->inserted.connect([this](int first, int count) { onSourceInserted(first, count); });
    removedConnection = source_->removed.connect([this](int first, int count) { onSourceRemoved(first, count); });
    changedConnection = source_->changed.connect([this](int first, int count) { onSourceChanged(first, count); });
}

ListQtModelBase::~ListQtModelBase() = default;

void ListQtModelBase::setSource(const boost::shared_ptr<AbstractListModel>& list)
{
    // Offering the shown list again would show every item twice.
    if (!list || list == source_)
        return;
    const int n = holderCount();
    if (n > 0) {
        aboutToRemove(0, n);
        holders.clear();
        removed(0, n);
    }
    source_ = list;
    insertedConnection.disconnect();
    removedConnection.disconnect();
    changedConnection.disconnect();
    onSourceInserted(0, list->size());
    insertedConnection = list->inserted.connect([this](int first, int count) { onSourceInserted(first, count); });
    removedConnection = list->removed.connect([this](int first, int count) { onSourceRemoved(first, count); });
    changedConnection = list->changed.connect([this](int first, int count) { onSourceChanged(first, count); });
}

int ListQtModelBase::size() const { return holderCount(); }

bool ListQtModelBase::insert(int index, const std::vector<ItemModelPtr>& items)
{
    return source_->insert(index, items);
}

bool ListQtModelBase::remove(int first, int count) { return source_->remove(first, count); }

void ListQtModelBase::swap(int a, int b)
{
    const int n = holderCount();
    if (a < 0 || a >= n || b < 0 || b >= n)
        return;
    std::swap(holders[static_cast<std::size_t>(a)], holders[static_cast<std::size_t>(b)]);
    source_->swap(a, b);
}

ItemModelPtr ListQtModelBase::at(int index) const
{
    if (index < 0 || index >= holderCount())
        return ItemModelPtr();
    return holders[static_cast<std::size_t>(index)]->item;
}

void ListQtModelBase::removeIndexes(const QModelIndexList& indexes)
{
    if (indexes.isEmpty())
        return;
    const QAbstractItemModel* model = indexes.first().model();
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model);
    if (proxy)
        model = proxy->sourceModel();
    // Rows of another model name other items here: leave them alone.
    if (dynamic_cast<const ListQtModelBase*>(model) != this)
        return;
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.model() != indexes.first().model())
            continue;
        const int row = proxy ? proxy->mapToSource(index).row() : index.row();
        if (row >= 0)
            rows.insert(row);
    }
    auto it = rows.rbegin();
    while (it != rows.rend()) {
        int low = *it;
        int length = 1;
        for (++it; it != rows.rend() && *it == low - 1; ++it) {
            low = *it;
            ++length;
        }
        remove(low, length);
    }
}

void ListQtModelBase::removeSelection(const QItemSelection& selection) { removeIndexes(selection.indexes()); }

void ListQtModelBase::rewatchIndex(const QModelIndex& index)
{
    const QAbstractItemModel* model = index.model();
    QModelIndex sourceIndex = index;
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model)) {
        sourceIndex = proxy->mapToSource(index);
        model = proxy->sourceModel();
    }
    auto* base = const_cast<ListQtModelBase*>(dynamic_cast<const ListQtModelBase*>(model));
    if (!base || sourceIndex.row() < 0 || sourceIndex.row() >= base->holderCount())
        return;
    base->onHolderAdded(*base->rawHolderAt(sourceIndex.row()));
}

boost::shared_ptr<ItemHolder> ListQtModelBase::createItemHolder() { return boost::make_shared<ItemHolder>(); }

void ListQtModelBase::onHolderAdded(ItemHolder& holder)
{
    if (holder.item)
        holder.item->watchChanges([this](const ItemModel* item) { onItemChanged(item); }, &holder.changeConnection);
}

void ListQtModelBase::onSourceInserted(int first, int count)
{
    if (count <= 0)
        return;
    std::vector<boost::shared_ptr<ItemHolder>> added;
    added.reserve(static_cast<std::size_t>(count));
    for (int i = first; i < first + count; ++i) {
        boost::shared_ptr<ItemHolder> holder = createItemHolder();
        holder->item = source_->at(i);
        onHolderAdded(*holder);
        added.push_back(std::move(holder));
    }
    aboutToInsert(first, count);
    holders.insert(holders.begin() + first, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    inserted(first, count);
}

void ListQtModelBase::onSourceRemoved(int first, int count)
{
    aboutToRemove(first, count);
    holders.erase(holders.begin() + first, holders.begin() + first + count);
    removed(first, count);
}

void ListQtModelBase::onSourceChanged(int first, int count) { changed(first, count); }

void ListQtModelBase::onItemChanged(const ItemModel* item)
{
    if (!trackItemChanges)
        return;
    for (int row = 0; row < holderCount(); ++row) {
        if (holders[static_cast<std::size_t>(row)]->item.get() == item) {
            changed(row, 1);
            return;
        }
    }
}

template <class QtModel>
ListRowsQtModel<QtModel>::ListRowsQtModel(QObject* parent) : QtModel(parent)
{
    registerItemModelPtrMetaType();
    aboutToInsert.connect([this](int first, int count) {
        if (count > 0)
            this->beginInsertRows(QModelIndex(), first, first + count - 1);
    });
    inserted.connect([this](int, int count) {
        if (count > 0)
            this->endInsertRows();
    });
    aboutToRemove.connect([this](int first, int count) {
        if (count > 0)
            this->beginRemoveRows(QModelIndex(), first, first + count - 1);
    });
    removed.connect([this](int, int count) {
        if (count > 0)
            this->endRemoveRows();
    });
    changed.connect([this](int first, int count) {
        // Through the base: a list model keeps its column count private.
        const int columns = static_cast<const QAbstractItemModel*>(this)->columnCount();
        if (count > 0 && columns > 0)
            Q_EMIT this->dataChanged(this->index(first, 0), this->index(first + count - 1, columns - 1));
    });
}

template <class QtModel>
ListRowsQtModel<QtModel>::~ListRowsQtModel() = default;

template <class QtModel>
int ListRowsQtModel<QtModel>::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : holderCount();
}

template class ListRowsQtModel<QAbstractTableModel>;
template class ListRowsQtModel<QAbstractListModel>;

ListQtModel::ListQtModel(int mode, QObject* parent) : ColumnQtModel(parent), grouped(mode == 1) {}

ListQtModel::~ListQtModel() = default;

void ListQtModel::columnsReplacing(const Columns& newColumns)
{
    groupColumn_.reset();
    for (const auto& column : newColumns) {
        if (column->isGroupColumn()) {
            groupColumn_ = column;
            break;
        }
    }
}

void ListQtModel::setItemGrouper(const boost::shared_ptr<ItemGrouper>& grouper)
{
    if (!grouped)
        return;
    grouper_ = grouper;
    grouperChanged(grouper);
}

int ListQtModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

const GroupedListItemHolder* ListQtModel::groupedHolder(int row) const
{
    if (!grouped || row < 0 || row >= holderCount())
        return nullptr;
    return dynamic_cast<const GroupedListItemHolder*>(rawHolderAt(row));
}

QVariant ListQtModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && suppressText())
        return QString("");
    if (role == Qt::DecorationRole && suppressDecoration())
        return QVariant();
    ColumnDelegate* column = index.isValid() ? columnAt(index.column()) : nullptr;
    if (!column || index.row() >= holderCount())
        return QVariant();
    const GroupedListItemHolder* holder = groupedHolder(index.row());
    if (grouped && (role == Qt::DisplayRole || role == Qt::DecorationRole) && column != groupColumn_.get() && holder
        && (holder->groupFlags & GroupCollapsed))
        return QVariant();

    QVariant value;
    switch (role) {
    case ItemModelRole: return QVariant::fromValue(rawHolderAt(index.row())->item);
    case GroupPixmapRole:
        if (grouped && grouper_)
            return grouper_->groupPixmap(holder && holder->groupId ? holder->groupId->key : std::string());
        break;
    case GroupKeyRole:
        if (grouped)
            value = holder && holder->groupId ? QString::fromStdString(holder->groupId->key) : QString("");
        break;
    case GroupTitleRole:
        if (grouped)
            value = holder && holder->groupId ? holder->groupId->title : QString();
        break;
    case GroupFlagsRole:
        if (grouped)
            value = holder ? holder->groupFlags : 0;
        break;
    case GroupPixmapSliceRole:
        if (grouped)
            value = holder ? holder->pixmapSlice : 0;
        break;
    case BorderLinesRole:
        if (grouped)
            value = holder && (holder->groupFlags & GroupLastRow) ? 2 : 0;
        break;
    default: break;
    }
    if (!value.isValid())
        value = column->data(index, role);
    if (role == Qt::DecorationRole)
        return untintedIcon(value);
    return value;
}

QVariant ListQtModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && isHeaderTextSuppressed())
        return QString("");
    if (orientation == Qt::Horizontal) {
        if (ColumnDelegate* column = columnAt(section)) {
            QVariant value = column->headerData(role);
            if (value.isValid())
                return value;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ListQtModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ColumnDelegate* column = index.isValid() ? columnAt(index.column()) : nullptr;
    if (column && column->setData(this, index, value, role)) {
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }
    return QAbstractTableModel::setData(index, value, role);
}

Qt::ItemFlags ListQtModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    ColumnDelegate* column = index.isValid() ? columnAt(index.column()) : nullptr;
    if (!column)
        return result;
    column->flags(index, result);
    const GroupedListItemHolder* holder = groupedHolder(index.row());
    if (holder && (holder->groupFlags & GroupCollapsed))
        result &= ~(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    return result;
}

boost::shared_ptr<ItemHolder> ListQtModel::createItemHolder()
{
    if (grouped)
        return boost::make_shared<GroupedListItemHolder>();
    return ListQtModelBase::createItemHolder();
}

void ListQtModel::onHolderAdded(ItemHolder& holder)
{
    ListQtModelBase::onHolderAdded(holder);
    if (!grouped || !grouper_)
        return;
    auto* groupedHolder = dynamic_cast<GroupedListItemHolder*>(&holder);
    if (!groupedHolder)
        return;
    const GroupId gid = grouper_->groupIdFor(holder.item.get());
    auto it = groupIds.find(gid.key);
    if (it == groupIds.end())
        it = groupIds.emplace(gid.key, boost::shared_ptr<GroupId>(new GroupId(gid))).first;
    groupedHolder->groupId = it->second.get();
}
