// The ordered, observable lists of shared items under every list, table and
// icon view: the item root, the list interface with its five change
// notifications, and the plain vector-backed list.
#pragma once

#include "AppServices/Signals.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class ItemModel
{
public:
    virtual ~ItemModel();

    // An item whose content can change connects notify to its own change
    // signal, keeps the connection in *connection and calls notify(this) on
    // every change. The default item never changes.
    virtual void watchChanges(boost::function<void(const ItemModel*)> notify,
                              boost::signals2::scoped_connection* connection);
};

using ItemModelPtr = boost::shared_ptr<ItemModel>;

class AbstractListModel
{
public:
    using RangeSignal = boost::signals2::signal<void(int first, int count)>;

    RangeSignal aboutToInsert;
    RangeSignal inserted;
    RangeSignal aboutToRemove;
    RangeSignal removed;
    RangeSignal changed;

    AbstractListModel();
    virtual ~AbstractListModel();
    AbstractListModel(const AbstractListModel&) = delete;
    AbstractListModel& operator=(const AbstractListModel&) = delete;

    virtual int size() const = 0;
    virtual bool insert(int index, const std::vector<ItemModelPtr>& items) = 0;
    virtual bool remove(int first, int count) = 0;
    virtual void swap(int a, int b) = 0;
    virtual ItemModelPtr at(int index) const = 0;

    int count() const { return size(); }
    void clear();
    bool append(const std::vector<ItemModelPtr>& items) { return insert(size(), items); }
    bool appendItem(const ItemModelPtr& item);
    bool insertItems(int index, const std::vector<ItemModelPtr>& items) { return insert(index, items); }
    bool insertItem(int index, const ItemModelPtr& item);
    bool removeItems(int first, int count) { return remove(first, count); }
    bool removeAt(int index) { return remove(index, 1); }
    void swapItems(int a, int b) { swap(a, b); }
    ItemModelPtr itemAt(int index) const { return at(index); }
    // The list keeps the item alive.
    ItemModel* rawItemAt(int index) const { return at(index).get(); }
};

class ListModel : public AbstractListModel
{
public:
    ListModel();
    ~ListModel() override;

    int size() const override;
    // Positions outside the list are refused with false (and no signal), so
    // that a bad caller cannot corrupt the vector or its observers.
    bool insert(int index, const std::vector<ItemModelPtr>& items) override;
    bool remove(int first, int count) override;
    void swap(int a, int b) override;
    // Null for a position outside the list.
    ItemModelPtr at(int index) const override;

private:
    std::vector<ItemModelPtr> items;
};
