/*
 * Keeps the tree's collection of profiles in step with the colour-management database and offers
 * filtered views of it. A full fill scans the library, while refreshProfile updates the one child
 * whose stored profile changed; both decide through isListedProfile what belongs in the list, and
 * both reuse a model that is already there. Look-ups by name compare against the children. The
 * groups take this collection as their source and narrow it by kind or ink set; the group makers
 * start from the root model and give null while there is none.
 */
#include "Models/ProfilesModel.h"

#include "Keywords/SearchCriteria.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/HeldGroup.h"
#include "Models/InkSetNames.h"
#include "Models/ModelTexts.h"

#include "AppServices/TextLookup.h"

#include "AppServices/LogStreams.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileScan.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>

ProfileModelPtr findProfile(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->profiles()->findProfile(name) : ProfileModelPtr();
}

ProfileModelPtr findProfileOrPlaceholder(const std::string& name)
{
    if (ProfileModelPtr found = findProfile(name))
        return found;
    logErrorStream() << "Could not find profile: " << name << '\n';
    return missingProfileModel(name);
}

ProfilesModel::ProfilesModel() : ColorObjectGroupModel(localizeKey("PROFILES")) {}

std::string ProfilesModel::doIconPath() const { return ":/SmallProfilesIcon.png"; }

// A null handle counts as not listed, so refreshProfile can pass on the result of a failed open
// unchecked. The type names are compared exactly, with regard to case.
bool ProfilesModel::isListedProfile(const TProc* handle)
{
    if (!handle || TCMS_ProcIsDatabaseProc(handle) != 1)
        return false;
    const char* type = TCMS_ProcGetType(handle);
    return type
           && (std::strcmp(type, "print") == 0 || std::strcmp(type, "mon") == 0 || std::strcmp(type, "scanrf") == 0);
}

void ProfilesModel::fillChildren(Progress*)
{
    const auto library = colorLibrary();
    auto present = childrenByKey();
    ColorObjectModelList profiles;
    int cursor = 0;
    while (const char* scanned = TCMSDB_ProcScanAll(library, &cursor, nullptr, 0, nullptr)) {
        // Copied at once, so the name does not depend on how long the scan's pointer stays valid
        // during the library calls below.
        const std::string name = scanned;
        TProc* h = TCMS_ProcDBNew(library, name.c_str());
        if (!h)
            continue;
        const bool listed = isListedProfile(h);
        // The handle serves only to learn the kind and is closed before either way out of this
        // pass, so a long scan holds one profile open at a time here.
        TCMS_ProcKill(h);
        if (!listed)
            continue;
        const Keywords::ObjectKey key = createProfileModel(name);
        // A model already listed under the same key is kept, so pointers held elsewhere go on
        // meaning the listed object; a new model is made only for a key not seen before.
        auto it = present.find(key);
        profiles.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new ProfileModel(key)));
    }
    setChildren(profiles);
}

void ProfilesModel::synchronizeKeywordDatabase()
{
    // The trailing % takes in every type below the two profile classes, while the class names are
    // escaped so that they match literally. Records of other classes stay outside the criteria.
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("VantrelProfile"), "%"});
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("ICCProfile"), "%"});
    removeStaleDatabaseObjects(children(), criteria);
}

int ProfilesModel::numProfiles() { return numChildren(); }

ProfileModelPtr ProfilesModel::profile(int index) { return boost::static_pointer_cast<ProfileModel>(child(index)); }

ProfileModelPtr ProfilesModel::findListedProfile(const std::string& name)
{
    // Asked for every colour a strategy predicts, over every profile of the
    // library: each name is compared where the key keeps it, not copied.
    static const std::string unnamed;
    for (const ColorObjectModelPtr& c : children()) {
        const Keywords::ObjectKeyPath& path = c->key().objectPathRef();
        const std::string& listed = path.empty() ? unnamed : path.back();
        // The length test spares most of the character comparisons: "Press 2" is passed over for
        // "PRESS" by size alone, and "Press" goes on to strcmp_ci and matches.
        if (listed.size() == name.size() && strcmp_ci(listed.c_str(), name.c_str()) == 0)
            return boost::static_pointer_cast<ProfileModel>(c);
    }
    return ProfileModelPtr();
}

ProfileModelPtr ProfilesModel::findProfile(const std::string& name)
{
    if (ProfileModelPtr p = findListedProfile(name))
        return p;
    // Serves the log only: a profile that the library has but the list lacks is reported, and the
    // caller still gets null.
    if (TCMSDB_ProcPresent(colorLibrary(), name.c_str()))
        logErrorStream() << "Failed to find profile which exists: " << name << '\n';
    return ProfileModelPtr();
}

// Three outcomes: a listed profile with a model keeps that model, one without gets a new child,
// and a profile that is gone or of an unlisted type loses its child and yields null.
ProfileModelPtr ProfilesModel::refreshProfile(const std::string& name)
{
    TProc* h = TCMS_ProcDBNew(colorLibrary(), name.c_str());
    const bool listed = isListedProfile(h);
    if (h && listed) {
        ProfileModelPtr model = findListedProfile(name);
        if (model) {
            // The model stays the same object but gives up its handle, which may show the profile
            // as it was before it was stored again.
            model->setHandle(nullptr);
        } else {
            model.reset(new ProfileModel(createProfileModel(name)));
            model->markRecentlyUsed();
            addChild(model);
        }
        TCMS_ProcKill(h);
        return model;
    }
    if (h)
        TCMS_ProcKill(h);
    const int n = numProfiles();
    for (int i = 0; i < n; ++i)
        if (profile(i)->profileName() == name) {
            // The loop must end here: after the removal the later children have moved down and n
            // no longer fits the list.
            removeChild(i);
            break;
        }
    return ProfileModelPtr();
}

VantrelProfilesGroup::VantrelProfilesGroup(const ColorObjectWithChildrenModelPtr& profiles)
    : ColorObjectFilteredGroupModel(profiles, localizeKey("VANTREL PROFILES"))
{}

bool VantrelProfilesGroup::accepts(const ColorObjectModelPtr& model) const
{
    return model && model->isVantrelProfile();
}

ICCProfilesGroup::ICCProfilesGroup(const ColorObjectWithChildrenModelPtr& profiles)
    : ColorObjectFilteredGroupModel(profiles, localizeKey("ICC PROFILES"))
{}

bool ICCProfilesGroup::accepts(const ColorObjectModelPtr& model) const { return model && model->isICCProfile(); }

// m_inkSets is settled once, at construction: either the sets that contain inkSet or the single
// standardized number, so accepts needs only a search.
ProfilesWithInkSetGroup::ProfilesWithInkSetGroup(const ColorObjectWithChildrenModelPtr& profiles, int inkSet,
                                                 bool includeContaining)
    : ColorObjectFilteredGroupModel(profiles,
                                    localizeReplace1("%1 PROFILES", {"%1", inkSetName(inkSet, 1)}, std::string())),
      m_inkSets(includeContaining ? inkSetsContaining(inkSet) : std::vector<int>{TIDB_StandardizeInkSetNumber(inkSet)})
{}

bool ProfilesWithInkSetGroup::accepts(const ColorObjectModelPtr& model) const
{
    // A checked cast, so a null model or one that is no profile is refused instead of being read
    // as one.
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(model);
    if (!profile)
        return false;
    // The profile's number is standardized just as the requested one was; compared raw, two
    // numbers for the same ink set could miss each other.
    const int own = TIDB_StandardizeInkSetNumber(profile->inkSetNumber());
    return std::find(m_inkSets.begin(), m_inkSets.end(), own) != m_inkSets.end();
}

boost::shared_ptr<VantrelProfilesGroup> ProfilesModel::vantrelProfiles()
{
    // The new group receives this collection through shared_from_this, so the collection must
    // already be owned by a shared_ptr; a call from its constructor would fail.
    return heldGroup(m_vantrelProfiles, [this] {
        return new VantrelProfilesGroup(boost::static_pointer_cast<ColorObjectWithChildrenModel>(shared_from_this()));
    });
}

boost::shared_ptr<ICCProfilesGroup> ProfilesModel::iccProfiles()
{
    return heldGroup(m_iccProfiles, [this] {
        return new ICCProfilesGroup(boost::static_pointer_cast<ColorObjectWithChildrenModel>(shared_from_this()));
    });
}

namespace {

ColorObjectWithChildrenModelPtr rootProfiles()
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->profiles() : ColorObjectWithChildrenModelPtr();
}

ColorObjectWithChildrenModelPtr filteredBy(const ColorObjectWithChildrenModelPtr& source,
                                           bool (*predicate)(const ColorObjectModelPtr&))
{
    // A null source is handed back as it is, which lets the callers below pass on a missing root
    // without a test of their own.
    if (!source)
        return source;
    const auto group = boost::make_shared<ColorObjectFilteredGroupModel>(source, std::string());
    group->setFilter(predicate);
    return group;
}

} // namespace

boost::shared_ptr<ProfilesWithInkSetGroup> makeProfilesWithInkSetGroup(int inkSet, bool includeContaining)
{
    const ColorObjectWithChildrenModelPtr profiles = rootProfiles();
    if (!profiles)
        return boost::shared_ptr<ProfilesWithInkSetGroup>();
    return boost::make_shared<ProfilesWithInkSetGroup>(profiles, inkSet, includeContaining);
}

ColorObjectWithChildrenModelPtr makeProofProfilesWithInkSetGroup(int inkSet, bool includeContaining)
{
    // Two filters in a row: the inner group selects by ink set, and the outer one asks the
    // predicate only about what that group lets through.
    return filteredBy(makeProfilesWithInkSetGroup(inkSet, includeContaining), isProofProfileObject);
}

ColorObjectWithChildrenModelPtr makeMonitorProfilesGroup()
{
    return filteredBy(rootProfiles(), isMonitorProfileObject);
}

bool isMonitorProfileObject(const ColorObjectModelPtr& model)
{
    // The unchecked cast holds because fillChildren and refreshProfile put nothing but
    // ProfileModel objects into the profiles collection. Use the predicate only on groups drawn
    // from there.
    return model && boost::static_pointer_cast<ProfileModel>(model)->profileType() == "mon";
}

bool isProofProfileObject(const ColorObjectModelPtr& model)
{
    return model && boost::static_pointer_cast<ProfileModel>(model)->isProofProfile();
}
