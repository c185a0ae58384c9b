// The source list under every flat list and icon list of colour objects: one
// ColorObjectItem per child of one collection, kept in step with the
// collection's insertions, removals and changes. Removing rows removes the
// children from the collection. Beside it, the grouper that puts the rows of
// a grouped list under one header per kind of object.
#pragma once

#include "Widgets/ItemGrouper.h"
#include "Widgets/ItemLists.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class ColorObjectItem;
class ColorObjectModel;
class ColorObjectWithChildrenModel;
class Progress;

class ColorObjectItemListModel : public ListModel
{
public:
    ColorObjectItemListModel();
    ~ColorObjectItemListModel() override;

    // The progress (may be null) sees the first load of the children and is
    // set to 100 at the end, also when the parent stays the same.
    void setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& parent, Progress* progress);
    boost::shared_ptr<ColorObjectWithChildrenModel> parentModel() const { return parent; }
    // Children for which it holds get no row (set before the parent).
    void setHiddenChildren(const boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>& hidden)
    {
        hides = hidden;
    }

    boost::shared_ptr<ColorObjectItem> itemAt(int row) const;
    ColorObjectItem* rawItemAt(int row) const;

    // With a parent, the parent removes the children first; the rows go only
    // when it agreed.
    bool remove(int first, int count) override;

private:
    void removeRowsOnly(int first, int count);
    void onChildrenInserted(int first, int count);
    void onChildrenRemoved(int first, int count);
    void onChildrenChanged(int first, int count);

    // The row of the first shown child at or after child index i.
    int rowOfChild(int child) const;
    int childOfRow(int row) const;

    boost::shared_ptr<ColorObjectWithChildrenModel> parent;
    boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)> hides;
    std::vector<bool> shown; // per child of the parent
    bool forwardRemovals = true;
    boost::signals2::connection insertedConnection;
    boost::signals2::connection removedConnection;
    boost::signals2::connection changedConnection;
};

class ColorObjectItemGrouperByKind : public ItemGrouper
{
public:
    ColorObjectItemGrouperByKind();

protected:
    // Key and title are the object's kind text; the empty key for an item
    // without a colour object.
    GroupId groupIdOf(const ItemModel* item) override;
};
