// The colour-object item list following its collection, and grouping by kind.
#include "View/ColorObjectItemListModel.h"

#include "View/ColorObjectItem.h"

#include "Models/ColorObjectWithChildrenModel.h"

#include "AppServices/Progress.h"

#include <boost/signals2/shared_connection_block.hpp>

#include <algorithm>

ColorObjectItemListModel::ColorObjectItemListModel() = default;

ColorObjectItemListModel::~ColorObjectItemListModel()
{
    insertedConnection.disconnect();
    removedConnection.disconnect();
    changedConnection.disconnect();
}

void ColorObjectItemListModel::removeRowsOnly(int first, int count)
{
    // The parent has dropped (or keeps) these children: only the rows go.
    if (count <= 0 || first >= size())
        return;
    const bool forward = forwardRemovals;
    forwardRemovals = false;
    remove(first, count);
    forwardRemovals = forward;
}

void ColorObjectItemListModel::setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& newParent,
                                              Progress* progress)
{
    if (newParent != parent) {
        parent = newParent;
        removeRowsOnly(0, size());
        if (parent) {
            const int n = parent->numChildren(progress);
            std::vector<ItemModelPtr> items;
            items.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                items.push_back(makeColorObjectItem(parent->child(i)));
            if (!items.empty())
                ListModel::insert(0, items);
            insertedConnection.disconnect();
            removedConnection.disconnect();
            changedConnection.disconnect();
            insertedConnection =
                parent->childrenInserted.connect([this](int first, int count) { onChildrenInserted(first, count); });
            removedConnection =
                parent->childrenRemoved.connect([this](int first, int count) { onChildrenRemoved(first, count); });
            changedConnection =
                parent->childrenChanged.connect([this](int first, int count) { onChildrenChanged(first, count); });
        } else {
            insertedConnection.disconnect();
            removedConnection.disconnect();
            changedConnection.disconnect();
        }
    }
    if (progress)
        progress->setValue(100);
}

boost::shared_ptr<ColorObjectItem> ColorObjectItemListModel::itemAt(int row) const
{
    return boost::dynamic_pointer_cast<ColorObjectItem>(at(row));
}

ColorObjectItem* ColorObjectItemListModel::rawItemAt(int row) const
{
    return dynamic_cast<ColorObjectItem*>(at(row).get());
}

bool ColorObjectItemListModel::remove(int first, int count)
{
    if (!parent)
        return ListModel::remove(first, count);
    if (!forwardRemovals) {
        ListModel::remove(first, count);
        return true;
    }
    bool removedByParent = false;
    {
        // The parent's removal signal must not remove the rows a second time.
        boost::signals2::shared_connection_block block(removedConnection);
        removedByParent = parent->removeChildren(first, count);
    }
    // The parent clamps the count to its children; the rows follow suit.
    if (removedByParent && first < size())
        ListModel::remove(first, std::min(count, size() - first));
    return removedByParent;
}

void ColorObjectItemListModel::onChildrenInserted(int first, int count)
{
    std::vector<ItemModelPtr> items;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = first; i < first + count; ++i)
        items.push_back(makeColorObjectItem(parent->child(i)));
    if (!items.empty())
        ListModel::insert(first, items);
}

void ColorObjectItemListModel::onChildrenRemoved(int first, int count) { removeRowsOnly(first, count); }

void ColorObjectItemListModel::onChildrenChanged(int first, int count) { changed(first, count); }

ColorObjectItemGrouperByKind::ColorObjectItemGrouperByKind() = default;

GroupId ColorObjectItemGrouperByKind::groupIdOf(const ItemModel* item)
{
    const auto* colorObjectItem = dynamic_cast<const ColorObjectItem*>(item);
    if (!colorObjectItem || !colorObjectItem->colorObject())
        return GroupId();
    return GroupId(colorObjectItem->colorObject()->typeName(), QString());
}
