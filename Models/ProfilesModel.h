// The collection of the profiles that the colour-management database lists
// (print, monitor and scanner profiles it manages).
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/ProfileModel.h"

#include <boost/weak_ptr.hpp>

#include <vector>

struct TProc;

// The profiles of one kind of the profiles collection.
class VantrelProfilesGroup : public ColorObjectFilteredGroupModel
{
public:
    explicit VantrelProfilesGroup(const ColorObjectWithChildrenModelPtr& profiles);
    bool accepts(const ColorObjectModelPtr& model) const override;
};

class ICCProfilesGroup : public ColorObjectFilteredGroupModel
{
public:
    explicit ICCProfilesGroup(const ColorObjectWithChildrenModelPtr& profiles);
    bool accepts(const ColorObjectModelPtr& model) const override;
};

// The profiles of an ink set ("%1 PROFILES"), optionally also those of the
// ink sets that contain it.
class ProfilesWithInkSetGroup : public ColorObjectFilteredGroupModel
{
public:
    ProfilesWithInkSetGroup(const ColorObjectWithChildrenModelPtr& profiles, int inkSet, bool includeContaining);
    bool accepts(const ColorObjectModelPtr& model) const override;
    const std::vector<int>& inkSets() const { return m_inkSets; }

private:
    std::vector<int> m_inkSets;
};

class ProfilesModel : public ColorObjectGroupModel
{
public:
    ProfilesModel();

    int numProfiles();
    ProfileModelPtr profile(int index);
    // Compared without regard to case; null when none.
    ProfileModelPtr findProfile(const std::string& name);
    // The listed profile of that name (without regard to case), or null; a
    // profile the library has and the list not yet is no fault here.
    ProfileModelPtr findListedProfile(const std::string& name);
    // After a profile was created, saved, imported or removed: the model of
    // the profile now stored under name, or null (its child dropped).
    ProfileModelPtr refreshProfile(const std::string& name);
    static bool isListedProfile(const TProc* handle);

    // Made on the first call and kept while anyone holds them.
    boost::shared_ptr<VantrelProfilesGroup> vantrelProfiles();
    boost::shared_ptr<ICCProfilesGroup> iccProfiles();

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    // Weak: each group holds this collection as its source.
    boost::weak_ptr<VantrelProfilesGroup> m_vantrelProfiles;
    boost::weak_ptr<ICCProfilesGroup> m_iccProfiles;
};

// Groups over the root's profiles collection, new on every call; null
// while there is no root model.
boost::shared_ptr<ProfilesWithInkSetGroup> makeProfilesWithInkSetGroup(int inkSet, bool includeContaining = false);
// The proof profiles among the profiles of the ink set.
ColorObjectWithChildrenModelPtr makeProofProfilesWithInkSetGroup(int inkSet, bool includeContaining);
ColorObjectWithChildrenModelPtr makeMonitorProfilesGroup();
// Predicates over a profile model (taken as one unchecked).
bool isMonitorProfileObject(const ColorObjectModelPtr& model);
bool isProofProfileObject(const ColorObjectModelPtr& model);

// The profile of that name in the model tree, or null.
ProfileModelPtr findProfile(const std::string& name);
// Never null: the shared placeholder when there is no such profile.
ProfileModelPtr findProfileOrPlaceholder(const std::string& name);
