// Collections for the list, search and selector tests: a vector collection
// whose paste answers and removal refusal the test sets, and builders of
// named objects and sections.
#pragma once

#include "ColorObjectTestModels.h"

#include "Models/ColorObjectGroupModel.h"

#include <string>
#include <vector>

namespace ListTest {

class Collection : public ColorObjectGroupModel
{
public:
    explicit Collection(const std::string& title) : ColorObjectGroupModel(title) {}

    bool acceptsObjects(const ColorObjectModelList& objects) override
    {
        acceptAsked.push_back(objects);
        return accepts;
    }
    bool canPaste() const override { return pasteable; }
    void filterObjectsToStore(ColorObjectModelList& objects) override
    {
        ++prepared;
        if (dropFirstOnPrepare && !objects.empty())
            objects.erase(objects.begin());
    }
    int childSortMode() const override { return sortMode; }

    bool accepts = true;
    bool pasteable = true;
    bool dropFirstOnPrepare = false;
    bool refuseRemoval = false;
    int prepared = 0;
    int sortMode = 1;
    std::vector<ColorObjectModelList> acceptAsked;

protected:
    bool doRemoveChildren(int first, int count) override
    {
        return !refuseRemoval && ColorObjectGroupModel::doRemoveChildren(first, count);
    }
};

using CollectionPtr = boost::shared_ptr<Collection>;

inline CollectionPtr collection(const std::string& title, const ColorObjectModelList& children)
{
    CollectionPtr c(new Collection(title));
    c->setChildren(children);
    return c;
}

inline ColorObjectModelList objects(const std::vector<std::string>& names)
{
    ColorObjectModelList list;
    for (const std::string& name : names)
        list.push_back(RowTest::object(name));
    return list;
}

inline std::vector<std::string> names(const ColorObjectModelList& list)
{
    std::vector<std::string> result;
    for (const auto& o : list)
        result.push_back(o ? o->name() : std::string("<null>"));
    return result;
}

} // namespace ListTest
