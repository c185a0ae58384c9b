// The profiles module's start-up: its explorer replaces the library's
// collection explorer of the section.
#include "Profiles/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Profiles/ProfileInfoWidget.h"
#include "Profiles/ProfilesExplorerController.h"
#include "View/ProfileSelectorWidget.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(ProfilesSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new ProfilesExplorerController(library));
    });
    ProfileSelectorWidget::setInfoShower([](const boost::shared_ptr<ProfileModel>& profile, QWidget* parent) {
        showProfileInfoDialog(profile, parent, Qt::WindowFlags());
    });
    initialised = true;
    return true;
}
