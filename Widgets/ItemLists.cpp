// Item root, list interface and the vector-backed list.
#include "Widgets/ItemLists.h"

// Holds shared items in a vector and announces insertions and removals with one signal before the
// change and one after it, a swap only afterwards. The calls for single items and for clearing go
// through the virtual insert and remove, so they share those range checks and signals. Handlers
// connected directly run before the edit returns: the first signal finds the old list, the second
// the new one.
ItemModel::~ItemModel() = default;

void ItemModel::watchChanges(boost::function<void(const ItemModel*)>, boost::signals2::scoped_connection*) {}

AbstractListModel::AbstractListModel() = default;
AbstractListModel::~AbstractListModel() = default;

void AbstractListModel::clear()
{
    const int n = size();
    if (n >= 1)
        remove(0, n);
}

bool AbstractListModel::appendItem(const ItemModelPtr& item) { return insert(size(), std::vector<ItemModelPtr>{item}); }

bool AbstractListModel::insertItem(int index, const ItemModelPtr& item)
{
    return insert(index, std::vector<ItemModelPtr>{item});
}

ListModel::ListModel() = default;
ListModel::~ListModel() = default;

int ListModel::size() const { return static_cast<int>(items.size()); }

bool ListModel::insert(int index, const std::vector<ItemModelPtr>& newItems)
{
    if (newItems.empty())
        return true;
    if (index < 0 || index > size())
        return false;
    const int n = static_cast<int>(newItems.size());
    aboutToInsert(index, n);
    items.insert(items.begin() + index, newItems.begin(), newItems.end());
    inserted(index, n);
    return true;
}

bool ListModel::remove(int first, int count)
{
    // Comparing count with size() - first cannot overflow as first + count could. With 5 items,
    // first 3 and count 3 is refused because 3 > 2.
    if (first < 0 || count < 0 || first > size() || count > size() - first)
        return false;
    aboutToRemove(first, count);
    items.erase(items.begin() + first, items.begin() + first + count);
    removed(first, count);
    return true;
}

void ListModel::swap(int a, int b)
{
    if (a < 0 || a >= size() || b < 0 || b >= size())
        return;
    std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
    changed(a, 1);
    changed(b, 1);
}

ItemModelPtr ListModel::at(int index) const
{
    if (index < 0 || index >= size())
        return ItemModelPtr();
    return items[static_cast<std::size_t>(index)];
}
