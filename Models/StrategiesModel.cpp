// The strategies collection with one group per strategy type, and the
// look-ups of a strategy across the colour-settings tree.
#include "AppServices/TextLookup.h"
#include "Models/StrategiesModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/HeldGroup.h"
#include "Models/InkModel.h"
#include "Models/ModelTexts.h"
#include "Models/StrategyModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextUtilities.h"

#include "Keywords/Exception.h"
#include "Keywords/SearchCriteria.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <map>
#include <mutex>

// Null both when no strategy has the name and when there is no root model yet, so callers cannot
// tell the two apart.
StrategyModelPtr findStrategyByName(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->strategies()->findStrategy(name) : StrategyModelPtr();
}

// A placeholder is made once per name and shared while somebody holds it. The real collection is
// asked first on each call, so a strategy that turns up later wins over a placeholder still in the
// cache. The placeholder is not added to the collection.
StrategyModelPtr findStrategyOrPlaceholder(const std::string& name)
{
    if (StrategyModelPtr found = findStrategyByName(name))
        return found;
    logErrorStream() << "Could not find strategy: " << name << '\n';
    // Models are made on several threads; the cache is shared by all.
    static std::mutex lock;
    // Weak pointers keep the cache from prolonging a placeholder's life. The keys are compared
    // exactly, so two spellings that differ in case get two placeholders, although the look-up
    // above ignores case.
    static std::map<std::string, boost::weak_ptr<StrategyModel>> placeholders;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = placeholders.find(name); it != placeholders.end()) {
        if (StrategyModelPtr alive = it->second.lock())
            return alive;
        // The last holder has let go of this placeholder; the dead entry makes room for the new
        // one stored below.
        placeholders.erase(it);
    }
    // Type -1 lies outside the types 1 to 3 that fillChildren lists, so the key is not built with
    // the type of a listed strategy.
    StrategyModelPtr model(new StrategyModel(makeStrategyKey(name, -1), -1));
    model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    placeholders[name] = model;
    return model;
}

// Profiles are compared with isSameObject, so two model instances may still match. The filter runs
// last, on strategies whose profile already fits.
StrategyModelPtr findStrategyForConfiguration(const DigitalPressCalibrationModelPtr& configuration,
                                              const ColorObjectFilter& filter)
{
    const ProfileModelPtr profile = configuration ? configuration->profile() : ProfileModelPtr();
    const auto root = colorObjectDatabaseModel();
    if (!profile || !root || !root->strategies())
        return StrategyModelPtr();
    StrategiesModel& strategies = *root->strategies();
    for (int i = 0; i < strategies.numStrategies(); ++i) {
        const StrategyModelPtr s = strategies.strategy(i);
        const ProfileModelPtr effective = s ? s->effectiveProfile() : ProfileModelPtr();
        if (effective && effective->isSameObject(profile) && applyFilter(filter, s))
            return s;
    }
    return StrategyModelPtr();
}

// Compares the profile pointers themselves, unlike findStrategyForConfiguration. A null profile
// therefore collects the strategies that have no destination profile.
std::vector<StrategyModelPtr> strategiesWithDestinationProfile(StrategiesModel& strategies,
                                                               const ProfileModelPtr& profile)
{
    std::vector<StrategyModelPtr> result;
    const int n = strategies.numStrategies();
    for (int i = 0; i < n; ++i) {
        StrategyModelPtr s = strategies.strategy(i);
        if (s->destinationProfileOrNull() == profile)
            result.push_back(s);
    }
    return result;
}

// Case is ignored, as in findStrategy: with "Offset" in the collection, "OFFSET" is not free.
// Without a root model each name counts as free.
bool isStrategyNameFree(const std::string& name) { return !findStrategyByName(name); }

// takenNames lets a caller reserve names that the collection does not hold yet; isStrategyNameFree
// answers for those it does hold.
std::string uniqueStrategyName(const std::string& baseName, const std::vector<std::string>& takenNames)
{
    return makeUniqueName(baseName, {}, takenNames, isStrategyNameFree);
}

template <int Type>
StrategiesOfTypeGroup<Type>::StrategiesOfTypeGroup(const ColorObjectWithChildrenModelPtr& strategies,
                                                   const std::string& title)
    : ColorObjectFilteredGroupModel(strategies, title)
{}

// Type uses the same numbers as the library's type lists in fillChildren: 1 proofing, 2 Octavane,
// 3 digital. The last branch takes whatever is neither 1 nor 2.
template <int Type>
bool StrategiesOfTypeGroup<Type>::accepts(const ColorObjectModelPtr& model) const
{
    if (!model)
        return false;
    return Type == 1   ? model->isProofingStrategy()
           : Type == 2 ? model->isOctavaneStrategy()
                       : model->isDigitalStrategy();
}

// The template bodies exist only in this file and the header declares these instantiations extern.
// A further type number needs a line here and one there, or its users will not link.
template class StrategiesOfTypeGroup<1>;
template class StrategiesOfTypeGroup<2>;
template class StrategiesOfTypeGroup<3>;

StrategiesModel::StrategiesModel() : ColorObjectGroupModel(localizeKey("COLOR STRATEGIES")) {}
StrategiesModel::~StrategiesModel() = default;

std::string StrategiesModel::doIconPath() const { return ":/SmallStrategiesIcon.png"; }

// Rebuilds the list from the library but reuses the model already present for a key, so pointers
// held elsewhere keep referring to the child in the list. Strategies the library no longer lists
// drop out. The order is type 1, then 2, then 3, which decides what "first" means for the
// index-order look-ups.
void StrategiesModel::fillChildren(Progress*)
{
    const auto library = colorLibrary();
    auto present = childrenByKey();
    ColorObjectModelList strategies;
    for (int type = 1; type <= 3; ++type) {
        std::vector<std::string> names;
        TCMSDB_ColTransfListAll(library, &names, type);
        for (const std::string& name : names) {
            // The names "linear" and "preview" are left out in any spelling of case, but only for
            // type 1; a strategy of type 2 or 3 may bear them and is listed.
            if (name.empty()
                || (type == 1 && (strcmp_ci(name.c_str(), "linear") == 0 || strcmp_ci(name.c_str(), "preview") == 0)))
                continue;
            const Keywords::ObjectKey key = makeStrategyKey(name, type);
            auto it = present.find(key);
            strategies.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new StrategyModel(key, type)));
        }
    }
    // The list is replaced in one step after all types were read, so the old children stay in
    // place until then.
    setChildren(strategies);
}

// The class name is escaped so that it matches literally, while the "%" after it is a wildcard for
// the rest of the path. The current children are handed over as the objects to compare with.
void StrategiesModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("ColorStrategy"), "%"});
    removeStaleDatabaseObjects(children(), criteria);
}

int StrategiesModel::numStrategies() { return numChildren(); }

// The cast is unchecked. It relies on this collection holding nothing but StrategyModel objects,
// as fillChildren and refreshStrategy ensure; a child of another class would be undefined
// behaviour.
StrategyModelPtr StrategiesModel::strategy(int index)
{
    return boost::static_pointer_cast<StrategyModel>(child(index));
}

StrategyModelPtr StrategiesModel::loadedStrategy(const std::string& name)
{
    const int n = numStrategies();
    for (int i = 0; i < n; ++i) {
        StrategyModelPtr s = strategy(i);
        if (strcmp_ci(s->strategyName().c_str(), name.c_str()) == 0)
            return s;
    }
    return StrategyModelPtr();
}

// Answers from the collection alone. The library is asked only after a miss, to log that the
// collection lags behind it; the result is null even then. refreshStrategy is the method that adds
// the missing model.
StrategyModelPtr StrategiesModel::findStrategy(const std::string& name)
{
    if (StrategyModelPtr s = loadedStrategy(name))
        return s;
    if (TColTransf* h = TCMS_ColTransfDBNew(colorLibrary(), name.c_str())) {
        // The strategy was opened only to learn whether it exists, so the handle is closed at
        // once.
        TCMS_ColTransfKill(h);
        logErrorStream() << "Failed to find strategy which exists: " << name << '\n';
    }
    return StrategyModelPtr();
}

// Brings one entry in line with the library without refilling the list. A strategy the library can
// open gets a model unless it has one; one it cannot open loses its model, and the result is null.
StrategyModelPtr StrategiesModel::refreshStrategy(const std::string& name)
{
    const auto library = colorLibrary();
    if (TColTransf* h = TCMS_ColTransfDBNew(library, name.c_str())) {
        TCMS_ColTransfKill(h);
        // A strategy the library has and no model yet is what a refresh is
        // for: no error of a failed look-up.
        StrategyModelPtr model = loadedStrategy(name);
        if (!model) {
            const int type = TCMSDB_ColTransfGetType(library, name.c_str());
            model.reset(new StrategyModel(makeStrategyKey(name, type), type));
            // Only a model made here is marked as recently used; refreshing one already in the
            // list leaves its mark alone.
            model->markRecentlyUsed();
            addChild(model);
        }
        return model;
    }
    const int n = numStrategies();
    for (int i = 0; i < n; ++i)
        if (strategy(i)->strategyName() == name) {
            // Removal shifts the later children down and makes n too large, so the loop must end
            // here.
            removeChild(i);
            break;
        }
    return StrategyModelPtr();
}

// Builds the strategy in the library, saves it under the name, closes it and lets refreshStrategy
// supply the model. With an empty profileName the making is skipped, but a strategy the library
// already has under that name is still returned.
StrategyModelPtr StrategiesModel::createStrategy(const std::string& name, const std::string& profileName,
                                                 const std::string& firstProfileName,
                                                 const std::vector<InkModelPtr>& inks)
{
    if (!profileName.empty()) {
        // Without a first profile the destination profile serves as both ends.
        const std::string first = firstProfileName.empty() ? profileName : firstProfileName;
        // The name texts live until the library has returned.
        std::vector<std::string> books, names;
        for (const auto& ink : inks) {
            books.push_back(ink->bookName());
            names.push_back(ink->inkName());
        }
        // The pointers are collected in a second pass, once both string vectors are complete: a
        // push_back that reallocates would leave earlier c_str() pointers dangling.
        std::vector<const char*> bookTexts, nameTexts;
        for (size_t i = 0; i < books.size(); ++i) {
            bookTexts.push_back(books[i].c_str());
            nameTexts.push_back(names[i].c_str());
        }
        const bool none = inks.empty();
        TColTransf* handle =
            TCMS_ColTransfNew(colorLibrary(), 3, "coltrfrmpl", first.c_str(), profileName.c_str(), 0, 0, 3,
                              int(inks.size()), none ? nullptr : bookTexts.data(), none ? nullptr : nameTexts.data());
        const bool saved = handle && TCMS_ColTransfSave(handle, name.c_str(), nullptr) == 0;
        // The reason is fetched before the handle is closed, so that closing it cannot disturb the
        // library's last error.
        const std::string reason = saved ? std::string() : lastErrorText();
        // The handle is released before the throw below, so a failed save does not leak it.
        if (handle)
            TCMS_ColTransfKill(handle);
        if (!saved) {
            logErrorStream() << "Error in StrategiesModel::createStrategy() : " << reason << '\n';
            throw Exceptions::Exception(reason);
        }
    }
    return refreshStrategy(name);
}

namespace {

// shared_from_this requires that a boost::shared_ptr already owns the collection, so a group
// cannot be requested from the constructor. The title is a key, translated when the group is
// built.
template <class Group>
boost::shared_ptr<Group> typeGroup(boost::weak_ptr<Group>& held, StrategiesModel& strategies, const char* title)
{
    return heldGroup(held, [&] {
        return new Group(boost::static_pointer_cast<ColorObjectWithChildrenModel>(strategies.shared_from_this()),
                         localizeKey(title));
    });
}

} // namespace

// This getter and the two below differ only in group class, weak member and title key; the caller
// must keep the returned pointer, since the collection does not keep the group alive.
boost::shared_ptr<ProofingStrategiesGroup> StrategiesModel::proofingStrategies()
{
    return typeGroup(m_proofing, *this, "CLASSIC COLOR STRATEGIES");
}

boost::shared_ptr<OctavaneStrategiesGroup> StrategiesModel::octavaneStrategies()
{
    return typeGroup(m_octavane, *this, "OCTAVANE COLOR STRATEGIES");
}

boost::shared_ptr<DigitalStrategiesGroup> StrategiesModel::digitalStrategies()
{
    return typeGroup(m_digital, *this, "DIGITAL PRINTING STRATEGIES");
}
