// The refresh of one name in a collection whose children are found by
// their exact name (curves, layouts): after the store changed, the child
// of that name is added, kept or dropped as the store now has it.
#pragma once

#include "Models/ColorObjectWithChildrenModel.h"

#include <string>

template <class Model, class Make>
boost::shared_ptr<Model> refreshChildNamed(ColorObjectWithChildrenModel& collection, const std::string& name,
                                           bool exists, Make make)
{
    int found = -1;
    const int n = collection.numChildren();
    for (int i = 0; i < n && found < 0; ++i)
        if (collection.child(i)->key().name() == name)
            found = i;
    if (exists && found < 0) {
        const boost::shared_ptr<Model> model = make();
        collection.addChild(model);
        return model;
    }
    if (exists)
        return boost::static_pointer_cast<Model>(collection.child(found));
    if (found >= 0)
        collection.removeChild(found);
    return boost::shared_ptr<Model>();
}
