// The collection of the profiles that the colour-management database lists
// (print, monitor and scanner profiles it manages).
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/ProfileModel.h"

struct TProc;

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

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;
};

// The profile of that name in the model tree, or null.
ProfileModelPtr findProfile(const std::string& name);
// Never null: the shared placeholder when there is no such profile.
ProfileModelPtr findProfileOrPlaceholder(const std::string& name);
