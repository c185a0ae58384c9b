// The one-profile selector field: a colour-object selector over the
// profiles of the colour-object database that a filter accepts.
#pragma once

#include "View/ColorObjectSelectorWidget.h"

#include <boost/function.hpp>

class ProfileModel;

class ProfileSelectorWidget : public ColorObjectSelectorWidget
{
public:
    // Emitted when the user picked, dropped, pasted or cleared a profile
    // other than the one shown (null when cleared).
    boost::signals2::signal<void(const boost::shared_ptr<ProfileModel>&)> profileSelected;
    // Emitted whenever the profile shown changes, by the program or by the
    // user (null when cleared).
    boost::signals2::signal<void(const boost::shared_ptr<ProfileModel>&)> profileChanged;

    // How the information button shows a profile; the profiles module,
    // which owns the information dialog, sets it when it starts.
    using InfoShower = boost::function<void(const boost::shared_ptr<ProfileModel>&, QWidget* parent)>;
    static void setInfoShower(const InfoShower& shower);

    // Offers and accepts only the profiles the filter accepts (all of them
    // for an empty filter).
    ProfileSelectorWidget(QWidget* parent, const AcceptFilter& filter);
    ~ProfileSelectorWidget() override;

    boost::shared_ptr<ProfileModel> profile() const;
    // Shows the profile without emitting profileSelected; true when it is
    // another profile than the one shown.
    bool setProfile(const boost::shared_ptr<ProfileModel>& profile);
    // While locked the user cannot change the profile.
    void setLocked(bool locked) { setReadOnly(locked); }

    void notifyColorObjectChosen() override;
    void notifyColorObjectChanged() override;
    void notifyInfoRequested() override;
};
