// Item lists shown to Qt views: one row holder per item, following every
// change of the source list, and the table model whose columns are column
// descriptions, optionally grouped.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ColumnQtModel.h"
#include "Widgets/ItemGrouper.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ItemQtModelBase.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QItemSelection>
#include <QMetaType>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <map>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(ItemModelPtr)

enum ItemDataRole {
    GroupKeyRole = 10033,
    GroupTitleRole = 10034,
    GroupPixmapRole = 10035,
    GroupFlagsRole = 10036,
    GroupPixmapSliceRole = 10037,
    ItemModelRole = 10038,
    BorderLinesRole = 10039,
};

enum GroupFlag {
    GroupFirstRow = 1,
    GroupLastRow = 2,
    GroupCollapsed = 4,
    GroupNotCollapsible = 8,
};

// Registers "ItemModelPtr" with Qt's meta-type system (once).
int registerItemModelPtrMetaType();
// The item behind a row of any list or tree: the index's ItemModelRole value;
// null when the index carries none.
ItemModelPtr itemModelFromIndex(const QModelIndex& index);

class ItemHolder
{
public:
    ItemHolder();
    virtual ~ItemHolder();

    ItemModelPtr item;
    boost::signals2::scoped_connection changeConnection;
};

class GroupedListItemHolder : public ItemHolder
{
public:
    const GroupId* groupId = nullptr; // owned by the model's groupIds table
    int groupFlags = 0;
    int pixmapSlice = 0;
};

class ListQtModelBase : public ItemQtModelBase, public AbstractListModel
{
public:
    ListQtModelBase();
    ~ListQtModelBase() override;

    // Null keeps the current list, and so does the current list itself.
    void setSource(const boost::shared_ptr<AbstractListModel>& list);
    boost::shared_ptr<AbstractListModel> source() const { return source_; }

    int holderCount() const { return static_cast<int>(holders.size()); }
    boost::shared_ptr<ItemHolder> holderAt(int row) const { return holders[static_cast<std::size_t>(row)]; }
    ItemHolder* rawHolderAt(int row) const { return holders[static_cast<std::size_t>(row)].get(); }

    void setTrackItemChanges(bool on) { trackItemChanges = on; }

    int size() const override;
    bool insert(int index, const std::vector<ItemModelPtr>& items) override;
    bool remove(int first, int count) override;
    void swap(int a, int b) override;
    ItemModelPtr at(int index) const override;

    // Removes the items of the rows of view indexes (of this model, or of a
    // sort proxy over it), one removal per run of adjacent rows, highest first.
    void removeIndexes(const QModelIndexList& indexes);
    void removeSelection(const QItemSelection& selection);
    void rewatchIndex(const QModelIndex& index);

protected:
    virtual boost::shared_ptr<ItemHolder> createItemHolder();
    virtual void onHolderAdded(ItemHolder& holder);

private:
    void onSourceInserted(int first, int count);
    void onSourceRemoved(int first, int count);
    void onSourceChanged(int first, int count);
    void onItemChanged(const ItemModel* item);

    std::vector<boost::shared_ptr<ItemHolder>> holders;
    boost::shared_ptr<AbstractListModel> source_;
    bool trackItemChanges = true;
    boost::signals2::scoped_connection insertedConnection;
    boost::signals2::scoped_connection removedConnection;
    boost::signals2::scoped_connection changedConnection;
};

// A Qt model whose rows are the row holders of a list: the list's change
// notifications become Qt's.
template <class QtModel>
class ListRowsQtModel : public ListQtModelBase, public QtModel
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    explicit ListRowsQtModel(QObject* parent);
    ~ListRowsQtModel() override;
};

extern template class ListRowsQtModel<QAbstractTableModel>;
extern template class ListRowsQtModel<QAbstractListModel>;
extern template class ColumnQtModel<ListRowsQtModel<QAbstractTableModel>>;

class ListQtModel : public ColumnQtModel<ListRowsQtModel<QAbstractTableModel>>
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<ItemGrouper>&)> grouperChanged;

    // Mode 1 is grouped; anything else flat.
    explicit ListQtModel(int mode = 0, QObject* parent = nullptr);
    ~ListQtModel() override;

    boost::shared_ptr<ColumnDelegate> groupColumn() const { return groupColumn_; }
    // Only a grouped model takes a grouper; it groups the rows added later.
    void setItemGrouper(const boost::shared_ptr<ItemGrouper>& grouper);
    boost::shared_ptr<ItemGrouper> grouper() const { return grouper_; }
    bool isGrouped() const { return grouped; }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    boost::shared_ptr<ItemHolder> createItemHolder() override;
    void onHolderAdded(ItemHolder& holder) override;
    void columnsReplacing(const Columns& columns) override;

private:
    const GroupedListItemHolder* groupedHolder(int row) const;

    boost::shared_ptr<ColumnDelegate> groupColumn_;
    bool grouped;
    boost::shared_ptr<ItemGrouper> grouper_;
    std::map<std::string, boost::shared_ptr<GroupId>> groupIds;
};
