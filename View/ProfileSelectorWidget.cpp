// The profile selector field.
#include "View/ProfileSelectorWidget.h"

#include "View/ProfileLists.h"
#include "View/TranslatedTexts.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectsProvider.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/SectionLists.h"

namespace {

// Built when the user asks, so that it lists the profiles as they are then:
// groups of profiles (the recently used, all), as the selector dialog lists
// groups at the top and the members of the chosen one below. The filtered
// profiles themselves at the top were groups without members: nothing could
// be chosen.
ColorObjectModelPtr acceptedProfiles(const ColorObjectSelectorWidget::AcceptFilter& filter)
{
    if (!colorObjectDatabaseModel())
        return nullptr;
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addProfiles(
        [filter](const ColorObjectModelPtr& object) {
            return object && object->isProfile() && (!filter || filter(object));
        },
        std::string());
    return builder.model();
}

ProfileSelectorWidget::InfoShower& infoShower()
{
    static ProfileSelectorWidget::InfoShower shower;
    return shower;
}

} // namespace

void ProfileSelectorWidget::setInfoShower(const InfoShower& shower) { infoShower() = shower; }

ProfileSelectorWidget::ProfileSelectorWidget(QWidget* parent, const AcceptFilter& filter)
    : ColorObjectSelectorWidget(parent)
{
    setAcceptFilter([filter](const ColorObjectModelPtr& object) {
        return object && object->isProfile() && (!filter || filter(object));
    });
    setObjectsProvider(makeColorObjectsProviderFromFunction([filter] { return acceptedProfiles(filter); }));
    setDialogMessage(translateToQString("SELECT A PROFILE:"));
    setColumns(createProfileColumnDelegates({}));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
}

ProfileSelectorWidget::~ProfileSelectorWidget() = default;

boost::shared_ptr<ProfileModel> ProfileSelectorWidget::profile() const
{
    return boost::dynamic_pointer_cast<ProfileModel>(colorObject());
}

bool ProfileSelectorWidget::setProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    if (boost::shared_ptr<ColorObjectModel>(profile) == colorObject())
        return false;
    setColorObject(profile);
    return true;
}

void ProfileSelectorWidget::notifyColorObjectChosen()
{
    ColorObjectSelectorWidget::notifyColorObjectChosen();
    profileSelected(profile());
}

void ProfileSelectorWidget::notifyColorObjectChanged()
{
    ColorObjectSelectorWidget::notifyColorObjectChanged();
    profileChanged(profile());
}

void ProfileSelectorWidget::notifyInfoRequested()
{
    ColorObjectSelectorWidget::notifyInfoRequested();
    if (const boost::shared_ptr<ProfileModel> shown = profile(); shown && infoShower())
        infoShower()(shown, this);
}
