// The ink-limitations collection over the ink-limit library's listing.
#include "Models/InkLimitationsModel.h"

#include "Keywords/SearchCriteria.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectFilters.h"
#include "Models/InkSetNames.h"
#include "Models/ModelTexts.h"

#include "AppServices/TextLookup.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"

#include <boost/make_shared.hpp>

#include <algorithm>

// What the set models reach while this collection exists.
class InkLimitationsModel::Installed : public InkLimitationCollection
{
public:
    // The hook is a single pointer, so this relies on one collection existing at a time: a second
    // would take the place of the first, and the destruction of either clears it.
    explicit Installed(InkLimitationsModel& owner) : m_owner(owner) { setInkLimitationCollection(this); }
    ~Installed() override { setInkLimitationCollection(nullptr); }
    InkLimitationModelPtr findInkLimitation(const std::string& name) override
    {
        return m_owner.findInkLimitation(name);
    }
    void refreshInkLimitation(const std::string& name) override { m_owner.refreshInkLimitation(name); }

private:
    // The owner holds this object through a unique_ptr, so the reference stays valid for as long
    // as the object exists.
    InkLimitationsModel& m_owner;
};

InkLimitationsModel::InkLimitationsModel()
    : ColorObjectGroupModel(localizeKey("INK LIMITATIONS")), m_installed(new Installed(*this))
{}

// Defined here because the unique_ptr must see the complete Installed class to delete it. The
// member goes before the base class, so the hook is already cleared when the base releases the
// children.
InkLimitationsModel::~InkLimitationsModel() = default;

std::string InkLimitationsModel::doIconPath() const { return ":/SmallInkLimitationSetIcon.png"; }

void InkLimitationsModel::fillChildren(Progress*)
{
    // Sets that are still listed keep their model and its open handle; a model is constructed, and
    // a handle opened, just for names without one.
    auto present = childrenByKey();
    ColorObjectModelList list;
    for (const std::string& name : TCMSIL_ListAll(colorLibrary(), true)) {
        const auto it = present.find(inkLimitationKey(name));
        list.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new InkLimitationModel(name)));
    }
    setChildren(list);
}

void InkLimitationsModel::synchronizeKeywordDatabase()
{
    // The class path the set models bear ("Ink Limitation").
    Keywords::SearchCriteria criteria;
    // The key is built merely to read its class path, which keeps that text in one place,
    // inkLimitationKey. Escaping makes the pattern match it literally.
    criteria.addClassPath(Keywords::ObjectKeyPath{
        Keywords::escapeLikePattern(inkLimitationKey(std::string()).classPath().firstElement())});
    removeStaleDatabaseObjects(children(), criteria);
}

int InkLimitationsModel::numInkLimitations() { return numChildren(); }

InkLimitationModelPtr InkLimitationsModel::inkLimitation(int index)
{
    // The cast is unchecked: fillChildren and refreshInkLimitation add InkLimitationModel objects
    // and nothing else.
    return boost::static_pointer_cast<InkLimitationModel>(child(index));
}

InkLimitationModelPtr InkLimitationsModel::findInkLimitation(const std::string& name)
{
    const int n = numInkLimitations();
    for (int i = 0; i < n; ++i)
        if (InkLimitationModelPtr l = inkLimitation(i); strcmp_ci(l->name().c_str(), name.c_str()) == 0)
            return l;
    return InkLimitationModelPtr();
}

InkLimitationModelPtr InkLimitationsModel::refreshInkLimitation(const std::string& name)
{
    // Opening the set serves as the test that it exists. This handle is separate from the model's
    // own and is released below on both branches.
    if (TCMSIL_InkLimit* handle = TCMSIL_InkLimitDBNew(colorLibrary(), name.c_str())) {
        InkLimitationModelPtr model = findInkLimitation(name);
        if (model) {
            // The model's handle dates from before the set was stored, so it is opened anew. As
            // the search ignores case, the model also takes over the given spelling: a child
            // "Coated" refreshed as "coated" is renamed to that.
            model->reopen(name);
        } else {
            model.reset(new InkLimitationModel(name));
            model->markRecentlyUsed();
            addChild(model);
        }
        TCMSIL_InkLimitKill(handle);
        return model;
    }
    const int n = numInkLimitations();
    for (int i = 0; i < n; ++i)
        if (inkLimitation(i)->name() == name) {
            removeChild(i);
            // The removal shifts the later children and makes n too large, so the loop must not go
            // on.
            break;
        }
    return InkLimitationModelPtr();
}

// Without a root database the group gets a null source. m_inkSets is initialized after the base
// class, so accepts() can be relied on just once construction has finished.
InkLimitationsWithInkSetGroup::InkLimitationsWithInkSetGroup(int inkSet, bool includeContaining)
    : ColorObjectFilteredGroupModel(
        colorObjectDatabaseModel() ? colorObjectDatabaseModel()->inkLimitations() : ColorObjectWithChildrenModelPtr(),
        localizeReplace1("%1 INK LIMITATIONS", {"%1", inkSetName(inkSet, 1)}, std::string())),
      m_inkSets(includeContaining ? inkSetsContaining(inkSet) : std::vector<int>{TIDB_StandardizeInkSetNumber(inkSet)})
{}

InkLimitationsWithInkSetGroup::~InkLimitationsWithInkSetGroup() = default;

bool InkLimitationsWithInkSetGroup::accepts(const ColorObjectModelPtr& model) const
{
    const auto limitation = boost::dynamic_pointer_cast<InkLimitationModel>(model);
    if (!limitation)
        return false;
    // Both sides are standardized, so different numbers that stand for the same ink set compare
    // equal.
    const int own = TIDB_StandardizeInkSetNumber(limitation->inkSetNumber());
    return std::find(m_inkSets.begin(), m_inkSets.end(), own) != m_inkSets.end();
}

boost::shared_ptr<InkLimitationsWithInkSetGroup> makeInkLimitationsWithInkSetGroup(int inkSet, bool includeContaining)
{
    return boost::make_shared<InkLimitationsWithInkSetGroup>(inkSet, includeContaining);
}
