// What the warehouse needs of the colour-object selector under its tab bar:
// the selector's widget and its two list views (which the warehouse names),
// the collection it shows, its current section and selection, and its two
// change notifications. By default it is the program's colour-object
// selector view; tests install a factory of their own.
#pragma once

#include <QWidget>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorObjectModel;
class ColorObjectWithChildrenModel;

class WarehouseSelector
{
public:
    using Objects = std::vector<boost::shared_ptr<ColorObjectModel>>;

    virtual ~WarehouseSelector();

    // The widgets belong to their Qt parents, not to the selector object.
    virtual QWidget* widget() = 0;
    virtual QWidget* sectionListView() = 0;
    virtual QWidget* itemListView() = 0;

    // Null: show nothing. Resets the search and focuses the section list.
    virtual void setCollection(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection) = 0;
    // Null when no section is chosen.
    virtual boost::shared_ptr<ColorObjectWithChildrenModel> currentSection() = 0;
    virtual Objects selectedObjects() = 0;
    // Selects the objects in the item list and the named section again.
    virtual void restoreSelection(const Objects& objects, const std::string& sectionName) = 0;

    virtual boost::signals2::connection connectSectionChanged(const boost::function<void()>& slot) = 0;
    virtual boost::signals2::connection connectSelectionChanged(const boost::function<void()>& slot) = 0;
};

// Makes the selector with the given parent for its widget. An empty
// factory brings the colour-object selector view back.
using WarehouseSelectorFactory = boost::function<std::unique_ptr<WarehouseSelector>(QWidget* parent)>;
void setWarehouseSelectorFactory(const WarehouseSelectorFactory& factory);
std::unique_ptr<WarehouseSelector> createWarehouseSelector(QWidget* parent);
