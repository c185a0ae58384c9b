// The colour-object item list following its collection, and grouping by kind.
#include "View/ColorObjectItemListModel.h"

#include "View/ColorObjectItem.h"

#include "Models/ColorObjectWithChildrenModel.h"

#include "AppServices/Progress.h"

#include <boost/signals2/shared_connection_block.hpp>

#include <algorithm>

// Keeps a flat list with one row per shown child of a parent collection. setParentModel fills the
// rows and then connects three handlers, through which the parent's insertions, removals and
// changes reach the rows. A removal asked of the list runs the other way: remove has the parent
// drop the children, and the rows follow. The vector shown holds one flag per child and translates
// between child indexes and row numbers, so whatever adds or removes children has to update it as
// well. The grouper at the end takes a row's group from its object's type name.
ColorObjectItemListModel::ColorObjectItemListModel() = default;

// The handlers capture this, and the shared parent can outlive the list. A plain signals2
// connection does not disconnect when it is destroyed, so it is done by hand.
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
        // The parent is already the new one here, so an ordinary remove would delete children of
        // the new collection instead of just dropping the old rows.
        removeRowsOnly(0, size());
        if (parent) {
            const int n = parent->numChildren(progress);
            std::vector<ItemModelPtr> items;
            items.reserve(static_cast<std::size_t>(n));
            shown.assign(static_cast<std::size_t>(n), true);
            for (int i = 0; i < n; ++i) {
                const auto child = parent->child(i);
                if (hides && hides(child))
                    shown[static_cast<std::size_t>(i)] = false;
                else
                    items.push_back(makeColorObjectItem(child));
            }
            if (!items.empty())
                ListModel::insert(0, items);
            insertedConnection.disconnect();
            removedConnection.disconnect();
            changedConnection.disconnect();
            // Connected only after the rows are in place, so a signal the new parent sends while
            // it loads cannot add a second row for a child.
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
    if (hides) {
        // Rows map to children one by one: the parent removes each row's
        // child, and its removal signal removes the row.
        const int last = std::min(first + count, size());
        bool all = first < last;
        // Going backwards keeps the numbers of the rows still to be handled. The call stands
        // before the && so that one refusal does not stop the remaining removals.
        for (int row = last - 1; row >= first; --row)
            all = parent->removeChildren(childOfRow(row), 1) && all;
        return all;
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
    // The blocked handler would have shortened shown, so it is done here. hides is empty in this
    // branch, so row and child numbers are taken as equal.
    if (removedByParent && first < static_cast<int>(shown.size()))
        shown.erase(shown.begin() + first, shown.begin() + std::min<int>(first + count, shown.size()));
    return removedByParent;
}

int ColorObjectItemListModel::rowOfChild(int child) const
{
    const int end = std::min<int>(child, static_cast<int>(shown.size()));
    return static_cast<int>(std::count(shown.begin(), shown.begin() + std::max(end, 0), true));
}

// With children A, B (hidden) and C, shown is 1, 0, 1: row 1 is child 2, and rowOfChild(2) counts
// the one flag set before C and leads back to row 1.
int ColorObjectItemListModel::childOfRow(int row) const
{
    for (int i = 0, seen = 0; i < static_cast<int>(shown.size()); ++i)
        if (shown[static_cast<std::size_t>(i)] && seen++ == row)
            return i;
    return row;
}

void ColorObjectItemListModel::onChildrenInserted(int first, int count)
{
    const int row = rowOfChild(first);
    std::vector<ItemModelPtr> items;
    std::vector<bool> added;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = first; i < first + count; ++i) {
        const auto child = parent->child(i);
        const bool show = !(hides && hides(child));
        added.push_back(show);
        if (show)
            items.push_back(makeColorObjectItem(child));
    }
    const int at = std::clamp(first, 0, static_cast<int>(shown.size()));
    shown.insert(shown.begin() + at, added.begin(), added.end());
    if (!items.empty())
        ListModel::insert(row, items);
}

void ColorObjectItemListModel::onChildrenRemoved(int first, int count)
{
    // Both row numbers must be worked out before shown is cut. With shown 1, 0, 1, 1 and children
    // 1 and 2 removed, they are 1 and 2, so one row goes and shown becomes 1, 1.
    const int row = rowOfChild(first);
    const int rows = rowOfChild(first + count) - row;
    const int at = std::clamp(first, 0, static_cast<int>(shown.size()));
    shown.erase(shown.begin() + at, shown.begin() + std::clamp(first + count, at, static_cast<int>(shown.size())));
    removeRowsOnly(row, rows);
}

// hides is not asked again: a changed child keeps the visibility it got when it was loaded or
// inserted, and a change among hidden children alone reports nothing.
void ColorObjectItemListModel::onChildrenChanged(int first, int count)
{
    const int row = rowOfChild(first);
    const int rows = rowOfChild(first + count) - row;
    if (rows > 0)
        changed(row, rows);
}

ColorObjectItemGrouperByKind::ColorObjectItemGrouperByKind() = default;

GroupId ColorObjectItemGrouperByKind::groupIdOf(const ItemModel* item)
{
    const auto* colorObjectItem = dynamic_cast<const ColorObjectItem*>(item);
    if (!colorObjectItem || !colorObjectItem->colorObject())
        return GroupId();
    return GroupId(colorObjectItem->colorObject()->typeName(), QString());
}
