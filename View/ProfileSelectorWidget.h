// The one-profile selector field: a colour-object selector over the
// profiles of the colour-object database that a filter accepts.
#pragma once

#include "View/ColorObjectSelectorWidget.h"

class ProfileModel;

class ProfileSelectorWidget : public ColorObjectSelectorWidget
{
public:
    // Emitted when the user picked, dropped, pasted or cleared a profile
    // other than the one shown (null when cleared).
    boost::signals2::signal<void(const boost::shared_ptr<ProfileModel>&)> profileChosen;

    // Offers and accepts only the profiles the filter accepts (all of them
    // for an empty filter).
    ProfileSelectorWidget(QWidget* parent, const AcceptFilter& filter);
    ~ProfileSelectorWidget() override;

    boost::shared_ptr<ProfileModel> currentProfile() const;
    // Shows the profile without emitting profileChosen.
    void setProfile(const boost::shared_ptr<ProfileModel>& profile);
    // While locked the user cannot change the profile.
    void setLocked(bool locked) { setReadOnly(locked); }

    void notifyColorObjectChosen() override;
};
