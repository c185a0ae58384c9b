// Items and recorders shared by the item-view tests.
#pragma once

#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include "AppServices/Signals.h"

#include <string>
#include <vector>

namespace testitems {

// An item with a name whose changes it reports to the lists showing it.
class NamedItem : public ItemModel
{
public:
    explicit NamedItem(std::string name, std::string group = std::string())
        : name(std::move(name)), group(std::move(group))
    {}

    void watchChanges(boost::function<void(const ItemModel*)> notify,
                      boost::signals2::scoped_connection* connection) override
    {
        *connection = changedSignal.connect([notify, this] { notify(this); });
    }

    void rename(const std::string& newName)
    {
        name = newName;
        changedSignal();
    }

    std::string name;
    std::string group;
    boost::signals2::signal<void()> changedSignal;
};

inline ItemModelPtr item(const std::string& name, const std::string& group = std::string())
{
    return ItemModelPtr(new NamedItem(name, group));
}

inline std::string nameOf(const ItemModelPtr& item) { return static_cast<const NamedItem*>(item.get())->name; }

// A column showing the item's name.
inline boost::shared_ptr<ColumnDelegate> displayNameColumn()
{
    boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
    column->setDataGetter([](const QModelIndex& index, int role) -> QVariant {
        if (role != Qt::DisplayRole)
            return QVariant();
        return QString::fromStdString(nameOf(index.data(ItemModelRole).value<ItemModelPtr>()));
    });
    return column;
}

// Writes every notification of a list as "<signal>(first,count)".
class ListRecorder
{
public:
    explicit ListRecorder(AbstractListModel& list)
    {
        connect(list.aboutToInsert, "aboutToInsert");
        connect(list.inserted, "inserted");
        connect(list.aboutToRemove, "aboutToRemove");
        connect(list.removed, "removed");
        connect(list.changed, "changed");
    }

    std::vector<std::string> calls;

private:
    void connect(AbstractListModel::RangeSignal& signal, const std::string& name)
    {
        connections.emplace_back(signal.connect([this, name](int first, int count) {
            calls.push_back(name + "(" + std::to_string(first) + "," + std::to_string(count) + ")");
        }));
    }

    std::vector<boost::signals2::scoped_connection> connections;
};

// Lets rows through whose name contains a text; inactive while it is empty.
class ContainsFilter : public FilterDelegate
{
public:
    std::string text;

    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex&) const override
    {
        return nameOf(model->index(row, 0).data(ItemModelRole).value<ItemModelPtr>()).find(text) != std::string::npos;
    }
    bool isInactive() const override { return text.empty(); }
};

} // namespace testitems
